/*
 * Exercises IniFile on real files in temporary folders, checking the values it reads and the exact
 * bytes it leaves on disk. Tests usually lay down a file with writeBytes, act through one or more
 * IniFile objects, and then compare with readBytes or read back through a fresh object. The
 * IniFileTest cases share one Windows-1252 sample written anew for each test; the others build
 * their own files. Several cases turn on one rule: an object keeps what it read until it reloads
 * or writes, while a newly built one sees the disk as it is now. The last test bounds the
 * processor time of repeated reads.
 */
#include "platform/ini/IniFile.h"
#include "platform/text/Codecs.h"
#include "support/TempoProcessador.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

using w284::ini::IniError;
using w284::ini::IniFile;

namespace {

// Opens without text translation, so \r\n arrives as stored and line ends can be compared. A file
// that cannot be opened gives an empty array, which fails any comparison with expected contents.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Replaces the whole file, and closes it on return so the next reader sees all the bytes.
// ASSERT_TRUE leaves only this helper, not the calling test: the test is marked failed but goes
// on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The name is in capitals because FindsTheFileWithoutRegardToCase asks for it in small
        // letters.
        path = dir.filePath(QStringLiteral("ZORV.INI"));
        // Windows-1252 bytes: \xE7 is ç and \xE3 is ã. A hex escape takes in every hex digit that
        // follows, so when editing this text a letter from a to f right after one needs the
        // literal split in two. The blanks around one equals sign, the quoted value, the empty
        // value and the bad number each serve a check below.
        writeBytes(path, QByteArray("; configura\xE7\xE3o\r\n"
                                    "[ZORV]\r\n"
                                    "Ano=2023\r\n"
                                    "Caminho_Base_Dados = C:\\ZORV_8\\CIDADE\\ \r\n"
                                    "Nome=Prefeitura de S\xE3o Jo\xE3o\r\n"
                                    "Aspas=\"  com brancos  \"\r\n"
                                    "Vazio=\r\n"
                                    "TERMINAL_SERVICES=S\r\n"
                                    "\r\n"
                                    "[Exportacao]\r\n"
                                    "PUBLICA=D:\\PUBLICA\\\r\n"
                                    "Flag=1\r\n"
                                    "Hex=$10\r\n"
                                    "Ruim=abc\r\n"));
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(IniFileTest, ReadsSectionsAndKeysWithoutRegardToCase)
{
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("zorv"), QStringLiteral("ano")), QStringLiteral("2023"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZORV"), QStringLiteral("ANO")), QStringLiteral("2023"));
    // The blanks around the equals sign and at the end of the line belong to neither the key nor
    // the value.
    EXPECT_EQ(ini.readString(QStringLiteral("ZORV"), QStringLiteral("caminho_base_dados")),
              QStringLiteral("C:\\ZORV_8\\CIDADE\\"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZORV"), QStringLiteral("Nome")),
              QStringLiteral("Prefeitura de São João"));
    // Quotes are removed but protect the blanks inside them, which would otherwise be trimmed.
    EXPECT_EQ(ini.readString(QStringLiteral("ZORV"), QStringLiteral("Aspas")), QStringLiteral("  com brancos  "));
    // A key that is present with nothing after the equals sign gives an empty string, not the
    // default. The default "x" is there to tell the two apart; the next two lines cover a missing
    // key and a missing section.
    EXPECT_EQ(ini.readString(QStringLiteral("ZORV"), QStringLiteral("Vazio"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.readString(QStringLiteral("ZORV"), QStringLiteral("Falta"), QStringLiteral("N")), QStringLiteral("N"));
    EXPECT_EQ(ini.readString(QStringLiteral("Outra"), QStringLiteral("Ano"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("ZORV"), QStringLiteral("Ano")), 2023);
    // A leading $ marks a hexadecimal number: $10 is 16.
    EXPECT_EQ(ini.readInteger(QStringLiteral("EXPORTACAO"), QStringLiteral("Hex")), 16);
    // Text that is not a number counts like a missing value and gives the default.
    EXPECT_EQ(ini.readInteger(QStringLiteral("EXPORTACAO"), QStringLiteral("Ruim"), -1), -1);
    EXPECT_TRUE(ini.readBool(QStringLiteral("EXPORTACAO"), QStringLiteral("Flag")));
    EXPECT_TRUE(ini.readBool(QStringLiteral("EXPORTACAO"), QStringLiteral("Falta"), true));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("exportacao")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("PLANILHA")));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("zorv"), QStringLiteral("vazio")));
    // PUBLICA exists, but in the other section: the lookup does not cross section limits.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("zorv"), QStringLiteral("PUBLICA")));
    // Names come back in file order and in the spelling of the file, not that of the caller.
    EXPECT_EQ(ini.readSections(), (QStringList{QStringLiteral("ZORV"), QStringLiteral("Exportacao")}));
    EXPECT_EQ(ini.readSection(QStringLiteral("EXPORTACAO")),
              (QStringList{QStringLiteral("PUBLICA"), QStringLiteral("Flag"), QStringLiteral("Hex"),
                           QStringLiteral("Ruim")}));
}

TEST_F(IniFileTest, FindsTheFileWithoutRegardToCase)
{
    IniFile ini(dir.filePath(QStringLiteral("zorv.ini")));
    EXPECT_TRUE(ini.exists());
    // fileName() gives the name found on disk, not the one asked for. On a case-sensitive file
    // system, writing under the requested name would make a second file.
    EXPECT_EQ(ini.fileName(), path);
    EXPECT_EQ(ini.readString(QStringLiteral("ZORV"), QStringLiteral("Ano")), QStringLiteral("2023"));
}

TEST_F(IniFileTest, WritesKeepTheRestOfTheFileAndItsEncoding)
{
    IniFile ini(path);
    // Section and key match in another case; only the value is replaced, and the line keeps its
    // place and its spelling "Ano".
    ini.writeString(QStringLiteral("zorv"), QStringLiteral("ANO"), QStringLiteral("2024"));
    ini.writeString(QStringLiteral("EXPORTACAO"), QStringLiteral("Novo"), QStringLiteral("Ação"));
    // There is no such section yet, so it is added at the end of the file, with no blank line
    // before it.
    ini.writeString(QStringLiteral("STN"), QStringLiteral("CAMARA"), QStringLiteral("1"));
    ini.deleteKey(QStringLiteral("exportacao"), QStringLiteral("ruim"));
    ini.writeBool(QStringLiteral("STN"), QStringLiteral("Ok"), false);

    // Everything not written must match byte for byte, including the comment, the blank at the end
    // of the path line and the quotes. The new key goes after the last one of its section, and its
    // accents are stored as single Windows-1252 bytes like the rest.
    const QByteArray expected("; configura\xE7\xE3o\r\n"
                              "[ZORV]\r\n"
                              "Ano=2024\r\n"
                              "Caminho_Base_Dados = C:\\ZORV_8\\CIDADE\\ \r\n"
                              "Nome=Prefeitura de S\xE3o Jo\xE3o\r\n"
                              "Aspas=\"  com brancos  \"\r\n"
                              "Vazio=\r\n"
                              "TERMINAL_SERVICES=S\r\n"
                              "\r\n"
                              "[Exportacao]\r\n"
                              "PUBLICA=D:\\PUBLICA\\\r\n"
                              "Flag=1\r\n"
                              "Hex=$10\r\n"
                              "Novo=A\xE7\xE3o\r\n"
                              "[STN]\r\n"
                              "CAMARA=1\r\n"
                              "Ok=0\r\n");
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("Exportacao"), QStringLiteral("novo")), QStringLiteral("Ação"));
}

TEST_F(IniFileTest, EraseSectionAndWritesOfAnotherObjectAreNotLost)
{
    IniFile a(path);
    // Both objects load the file before either writes, so each starts with a view that lacks the
    // other's section.
    IniFile b(path);
    a.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    b.writeString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2")); // b re-reads before writing
    // a last read the file before b wrote; without the reload it would not see section B.
    a.reload();
    EXPECT_EQ(a.readString(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(a.readString(QStringLiteral("B"), QStringLiteral("y")), QStringLiteral("2"));

    a.eraseSection(QStringLiteral("zorv"));
    EXPECT_FALSE(a.sectionExists(QStringLiteral("ZORV")));
    EXPECT_TRUE(a.sectionExists(QStringLiteral("Exportacao")));
    // Erasing takes the header, the keys and the blank line up to the next header; the comment
    // above the first section stays.
    EXPECT_TRUE(readBytes(path).startsWith("; configura\xE7\xE3o\r\n[Exportacao]\r\n"));
}

TEST(IniFileNew, CreatesTheFileOnFirstWriteAndReportsAnUnwritableOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("novo.ini"));
    // A missing file is no error here: reads give their defaults and nothing is created until the
    // first write.
    IniFile ini(path);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    ini.writeInteger(QStringLiteral("S"), QStringLiteral("K"), 42);
    // A new file gets \r\n line ends and no byte order mark.
    EXPECT_EQ(readBytes(path), QByteArray("[S]\r\nK=42\r\n"));

    // The parent folder does not exist and is not created for the caller, so the write has to
    // report an error.
    IniFile semPasta(dir.filePath(QStringLiteral("nao/existe/x.ini")));
    try {
        semPasta.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        FAIL() << "no error";
    } catch (const IniError &e) {
        // Only the fixed start of the message is compared, since what follows the colon is not the
        // same for every failure or path.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo de configuração: ")));
    }
}

TEST(IniFileNew, KeepsLfLineEndsAndUtf8WithBom)
{
    QTemporaryDir dir;
    const QString lf = dir.filePath(QStringLiteral("lf.ini"));
    writeBytes(lf, QByteArray("[A]\nk=1\n"));
    // Section and key match regardless of case, the key keeps its small k, and the file's bare \n
    // is kept instead of the \r\n used for new files.
    IniFile(lf).writeString(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("2"));
    EXPECT_EQ(readBytes(lf), QByteArray("[A]\nk=2\n"));

    const QString bom = dir.filePath(QStringLiteral("bom.ini"));
    writeBytes(bom, QByteArray("\xEF\xBB\xBF[A]\r\nk=São\r\n"));
    IniFile u(bom);
    EXPECT_EQ(u.readString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("São"));
    // The euro sign is one byte in Windows-1252 (\x80) and three in UTF-8 (\xE2\x82\xAC), so the
    // bytes below show which encoding the write used.
    u.writeString(QStringLiteral("A"), QStringLiteral("j"), QStringLiteral("€"));
    EXPECT_EQ(readBytes(bom), QByteArray("\xEF\xBB\xBF[A]\r\nk=São\r\nj=€\r\n"));
}

// A text editor saves UTF-8 without a mark: such a file is read as UTF-8 and
// written back so; the family's Windows-1252 (whose accented letters never
// form UTF-8) and plain ASCII read as before.
TEST(IniFileNew, Utf8WithoutMarkIsReadAsUtf8AndKeptSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    struct Caso {
        QByteArray bytes;
        QString esperado;
    };
    // The first two cases hold the same text in the two encodings and must read alike. In the
    // fourth, \x80 cannot start a UTF-8 character, so the whole file is taken as Windows-1252 and
    // even the valid euro sequence after it reads as â‚¬: the encoding is chosen per file, not per
    // character.
    const Caso casos[] = {
        {QByteArray("[ZORV]\r\nCaminho=/home/usu\xC3\xA1rio/dados S\xC3\xA3o Jo\xC3\xA3o/\r\n"),
         QStringLiteral("/home/usuário/dados São João/")},
        {QByteArray("[ZORV]\r\nCaminho=/home/usu\xE1rio/dados S\xE3o Jo\xE3o/\r\n"),
         QStringLiteral("/home/usuário/dados São João/")},
        {QByteArray("[ZORV]\r\nCaminho=\xC3\r\n"), QStringLiteral("Ã")},  // a lone lead byte is Windows-1252
        {QByteArray("[ZORV]\r\nCaminho=\x80 \xE2\x82\xAC\r\n"), QStringLiteral("€ â‚¬")},
        {QByteArray("[ZORV]\r\nCaminho=/dados/\r\n"), QStringLiteral("/dados/")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        // The same path is rewritten for each case, so each new object also has to notice that the
        // contents changed.
        writeBytes(path, c.bytes);
        EXPECT_EQ(IniFile(path).readString(QStringLiteral("zorv"), QStringLiteral("caminho")), c.esperado);
    }

    // The loop left the plain ASCII case on disk; the UTF-8 one is put back before testing a
    // write.
    writeBytes(path, casos[0].bytes);
    IniFile(path).writeString(QStringLiteral("ZORV"), QStringLiteral("Nome"), QStringLiteral("Câmara"));
    EXPECT_EQ(readBytes(path), casos[0].bytes + QByteArray("Nome=C\xC3\xA2mara\r\n"));
}

// Found by fuzzing: a section with a blank name, first in the file, was listed
// but could not be read.
TEST(IniFileNew, EverySectionListedCanBeRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    // Lines end in a lone \r here. "[A." has no closing bracket and is not listed as a section, "[
    // ]" is a section whose name trims to nothing, and "+pt" has no equals sign.
    writeBytes(path, QByteArray("[A.\rk=1\r[ ]\r[ZORV]\r+pt"));
    IniFile ini(path);
    EXPECT_EQ(ini.readSections(), (QStringList{QString(), QStringLiteral("ZORV")}));
    for (const QString &s : ini.readSections())
        EXPECT_TRUE(ini.sectionExists(s)) << s.toStdString();
    // "[ ]" and "[]" come to the same blank name; when a section is repeated, the first one
    // holding the key answers, so k is 1 and not 2.
    writeBytes(path, QByteArray("[ ]\r\nk=1\r\n[]\r\nk=2\r\n"));
    ini.reload();
    EXPECT_EQ(ini.readString(QString(), QStringLiteral("k")), QStringLiteral("1"));
}

// The file is read once and shared until it changes: a change on disk (even
// of the same size within the same second, or a file replaced under an old
// date) is seen by the next reader, and what the program writes is what the
// next reader gets.
TEST(IniFileShared, ChangesOnDiskAndOwnWritesAreSeen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ZORV.INI"));
    writeBytes(path, "[ZORV]\r\nAno=2023\r\n");
    IniFile primeiro(path);
    EXPECT_EQ(primeiro.readString("ZORV", "Ano"), "2023");

    // Only the last digit differs, so the size cannot give the change away.
    writeBytes(path, "[ZORV]\r\nAno=2024\r\n"); // same size, same second
    EXPECT_EQ(IniFile(path).readString("ZORV", "Ano"), "2024");
    EXPECT_EQ(primeiro.readString("ZORV", "Ano"), "2023"); // an object keeps what it read
    primeiro.reload();
    EXPECT_EQ(primeiro.readString("ZORV", "Ano"), "2024");

    // An old file replaced by another of the same size and date.
    const QDateTime antiga = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antiga, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(IniFile(path).readString("ZORV", "Ano"), "2024");
    const QString outro = dir.filePath(QStringLiteral("novo"));
    writeBytes(outro, "[ZORV]\r\nAno=2025\r\n");
    {
        QFile f(outro);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antiga, QFileDevice::FileModificationTime));
    }
    // std::rename replaces an existing target on POSIX systems, where QFile::rename would refuse.
    // Path, size and modification time are now all equal to those of the file read before, so a
    // check based on these alone would still answer 2024.
    ASSERT_EQ(std::rename(QFile::encodeName(outro).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_EQ(IniFile(path).readString("ZORV", "Ano"), "2025");

    // The program's own writes, through one object, reach every later reader.
    IniFile escritor(path);
    escritor.writeString("EXPORTACAO", "PUBLICA", "/tmp/saida/");
    escritor.writeString("ZORV", "Ano", "2026");
    // The writer sees its own writes at once, without a reload.
    EXPECT_EQ(escritor.readString("ZORV", "Ano"), "2026");
    const IniFile leitor(path);
    EXPECT_EQ(leitor.readString("ZORV", "Ano"), "2026");
    EXPECT_EQ(leitor.readString("exportacao", "publica"), "/tmp/saida/");
    escritor.deleteKey("EXPORTACAO", "PUBLICA");
    EXPECT_FALSE(IniFile(path).valueExists("EXPORTACAO", "PUBLICA"));

    // The file removed: nothing stale is read from memory.
    ASSERT_TRUE(QFile::remove(path));
    // A new object must notice that the file is gone rather than answer from the shared contents.
    EXPECT_FALSE(IniFile(path).sectionExists("ZORV"));
}

// A large configuration read as often as the program's start reads it (about
// 80 times): parsed once, not 80 times.
TEST(IniFileShared, ManyReadsOfALargeFileParseItOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ZORV.INI"));
    QByteArray grande = "[ZORV]\r\nAno=2023\r\n";
    // 4000 sections of 40 keys, 160,000 lines, make a repeated parse stand out in the time
    // measured below.
    for (int s = 0; s < 4000; ++s) {
        grande += "[SECAO" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 40; ++k)
            grande += "CHAVE" + QByteArray::number(k) + "=valor de configura\xE7\xE3o " + QByteArray::number(s * k) + "\r\n";
    }
    grande += "[FIM]\r\nUltima=sim\r\n";
    writeBytes(path, grande); // about 6 MB
    // Processor time rather than clock time, so waiting for other programs does not count against
    // the limit.
    const long long inicio = testsupport::msProcessadorDaThread();
    for (int i = 0; i < 80; ++i) {
        // A new object on each pass: the parsed contents have to be shared between objects, not
        // just kept inside one.
        const IniFile ini(path);
        ASSERT_EQ(ini.readString("ZORV", "Ano"), "2023");
        // The last key of the last numbered section, with the value 3999 * 39 = 155961, shows that
        // the file was read to its far end. fromLatin1 serves for the expected text because ç and
        // ã have the same codes in Latin-1 and Windows-1252.
        ASSERT_EQ(ini.readString("SECAO3999", "CHAVE39"), QString::fromLatin1("valor de configura\xE7\xE3o ") + QString::number(3999 * 39));
        ASSERT_EQ(ini.readString("fim", "ULTIMA"), "sim");
    }
    // Parsing it 80 times takes tens of seconds of processor time; once, well under one.
    const long long gasto = testsupport::msProcessadorDaThread() - inicio;
    // The limit lies well above one parse and well below 80, so a slower machine still passes.
    EXPECT_LT(gasto, 8000) << gasto << " ms";
}
