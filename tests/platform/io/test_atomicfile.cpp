// Results a user asked for (text files, PDFs) come out with the mode the
// user's umask gives a new file, not the private mode of the temporary file
// they were written through; a replaced file keeps its own mode. A write
// that the disk refuses midway keeps the previous file and says why, and
// the temporaries of a killed write are cleared away.

#include "platform/io/AtomicFile.h"
#include "platform/report/ReportOutput.h"
#include "support/LimiteTamanho.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace {

unsigned modo(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return unsigned(st.st_mode & 07777);
}

// Runs with a given umask and restores the previous one.
class ComUmask
{
public:
    explicit ComUmask(mode_t m) : m_antiga(::umask(m)) {}
    ~ComUmask() { ::umask(m_antiga); }

private:
    mode_t m_antiga;
};

using testsupport::LimiteTamanho;

QByteArray conteudo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QStringList temporarios(const QString &pasta) { return QDir(pasta).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden); }

} // namespace

TEST(AtomicFile, WriteRefusedMidwayKeepsThePreviousFileAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    rpt::Document doc;
    doc.pageSize = QSizeF(210, 297);
    doc.pages.resize(3);
    struct Caso {
        const char *nome;
        QString arquivo;
        std::function<void(const QString &)> grava;
    };
    const std::vector<Caso> casos = {
        {"text file", QStringLiteral("AN01-560.TXT"),
         [](const QString &p) { w284::io::writeTextFileAtomically(p, QByteArray(64 * 1024, 'x')); }},
        {"PDF", QStringLiteral("STN_RREO_ANX011.PDF"), [&](const QString &p) { rpt::writePdf(doc, p); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString path = dir.filePath(c.arquivo);
        w284::io::writeFileAtomically(path, "anterior");
        QString mensagem;
        {
            LimiteTamanho limite(16);
            try {
                c.grava(path);
            } catch (const std::runtime_error &e) {
                mensagem = QString::fromUtf8(e.what());
            }
        }
        EXPECT_TRUE(mensagem.contains(path)) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QStringLiteral("excede o tamanho máximo"))) << mensagem.toStdString();
        EXPECT_EQ(conteudo(path), "anterior");
        EXPECT_TRUE(temporarios(dir.path()).isEmpty()) << temporarios(dir.path()).join(' ').toStdString();
        // Without the limit the same write goes through.
        c.grava(path);
        EXPECT_NE(conteudo(path), "anterior");
    }
}

TEST(AtomicFile, TemporariesOfAKilledWriteAreClearedAway)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto cria = [&](const QString &nome, int segundosAtras) {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 meio");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundosAtras), QFileDevice::FileModificationTime));
    };
    cria(QStringLiteral("STN_RREO_ANX011.PDF.a1B2c3.tmp"), 3600);   // a killed print, an hour ago
    cria(QStringLiteral("AN01-560.TXT.Zz9x8Y.tmp"), 3600);          // a killed import file
    cria(QStringLiteral("STN_RREO_ANX012.PDF.q1w2e3.tmp"), 5);      // another program writing now
    cria(QStringLiteral("notas.tmp"), 3600);                        // not ours
    cria(QStringLiteral("STN_RGF_ANX01.PDF.abc.tmp"), 3600);        // not our pattern
    w284::io::writeFileAtomically(dir.filePath(QStringLiteral("AN02-560.TXT")), "x");
    QStringList restam = temporarios(dir.path());
    restam.sort();
    EXPECT_EQ(restam, (QStringList{QStringLiteral("STN_RGF_ANX01.PDF.abc.tmp"), QStringLiteral("STN_RREO_ANX012.PDF.q1w2e3.tmp"),
                                   QStringLiteral("notas.tmp")}))
        << restam.join(QLatin1Char(' ')).toStdString();
}

TEST(AtomicFile, NewFilesFollowTheUmaskReplacedOnesKeepTheirMode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const mode_t m : {mode_t(022), mode_t(002), mode_t(077)}) {
        ComUmask u(m);
        EXPECT_EQ(w284::io::newFileMode(), 0666u & ~unsigned(m));
        const QString txt = dir.filePath(QStringLiteral("AN03-560-%1.TXT").arg(m));
        w284::io::writeTextFileAtomically(txt, "linha\r\n");
        EXPECT_EQ(modo(txt), 0666u & ~unsigned(m)) << std::oct << m;
    }
    // An existing file's mode (chosen by its owner) survives the rewrite.
    const QString existente = dir.filePath(QStringLiteral("existente.txt"));
    w284::io::writeTextFileAtomically(existente, "a");
    ASSERT_EQ(::chmod(QFile::encodeName(existente).constData(), 0640), 0);
    w284::io::writeTextFileAtomically(existente, "b");
    EXPECT_EQ(modo(existente), 0640u);
}

TEST(AtomicFile, PdfsGetTheModeOfANewFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ComUmask u(022);
    rpt::Document doc;
    doc.pageSize = QSizeF(210, 297);
    doc.pages.resize(1);
    const QString pdf = dir.filePath(QStringLiteral("anexo.pdf"));
    rpt::writePdf(doc, pdf);
    EXPECT_EQ(modo(pdf), 0644u);
    ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), 0600), 0);
    rpt::writePdf(doc, pdf);
    EXPECT_EQ(modo(pdf), 0600u);
}

// A set of files is replaced as one: while any of them cannot be written
// whole, every previous file stays and no temporary is left; a file that
// cannot take its new name is told by name and does not hold back the others.
TEST(AtomicFile, AFileSetReplacesEveryFileOrNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList nomes = {QStringLiteral("A.xml"), QStringLiteral("B.xml"), QStringLiteral("C.xml")};
    for (const QString &n : nomes)
        w284::io::writeFileAtomically(dir.filePath(n), "anterior");

    // The third file is too big for the disk.
    QString mensagem;
    {
        w284::io::FileSet conjunto;
        conjunto.add(dir.filePath(nomes[0]), "novo");
        conjunto.add(dir.filePath(nomes[1]), "novo");
        conjunto.add(dir.filePath(nomes[2]), QByteArray(64 * 1024, 'x'));
        LimiteTamanho limite(1024);
        try {
            conjunto.renameAll();
        } catch (const w284::io::FileWriteError &e) {
            mensagem = QString::fromUtf8(e.what());
        }
    }
    EXPECT_TRUE(mensagem.contains(dir.filePath(nomes[2]))) << mensagem.toStdString();
    for (const QString &n : nomes)
        EXPECT_EQ(conteudo(dir.filePath(n)), "anterior") << n.toStdString();
    EXPECT_TRUE(temporarios(dir.path()).isEmpty()) << temporarios(dir.path()).join(' ').toStdString();

    // Written but dropped before the renames: nothing changes either.
    {
        w284::io::FileSet conjunto;
        conjunto.add(dir.filePath(nomes[0]), "novo");
        conjunto.writeTemporaries();
        EXPECT_EQ(temporarios(dir.path()).size(), 1);
    }
    EXPECT_EQ(conteudo(dir.filePath(nomes[0])), "anterior");
    EXPECT_TRUE(temporarios(dir.path()).isEmpty());

    // B's name is taken by a folder: B is named, A and C are replaced.
    ASSERT_TRUE(QFile::remove(dir.filePath(nomes[1])));
    ASSERT_TRUE(QDir(dir.path()).mkpath(nomes[1] + QStringLiteral("/dentro")));
    w284::io::FileSet conjunto;
    for (const QString &n : nomes)
        conjunto.add(dir.filePath(n), "novo " + n.toLatin1());
    const auto falhas = conjunto.renameAll();
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_EQ(falhas[0].path, dir.filePath(nomes[1]));
    EXPECT_TRUE(falhas[0].message.contains(dir.filePath(nomes[1]))) << falhas[0].message.toStdString();
    EXPECT_EQ(conteudo(dir.filePath(nomes[0])), "novo A.xml");
    EXPECT_EQ(conteudo(dir.filePath(nomes[2])), "novo C.xml");
    EXPECT_TRUE(conjunto.isEmpty());
    EXPECT_TRUE(temporarios(dir.path()).isEmpty()) << temporarios(dir.path()).join(' ').toStdString();
}

// A file written again before the renames goes in with its last contents,
// its first temporary gone.
TEST(AtomicFile, AFileSetKeepsTheLastContentsOfAFileAddedAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("A.PDF")), b = dir.filePath(QStringLiteral("B.TXT"));
    w284::io::FileSet conjunto;
    conjunto.add(a, "primeiro");
    conjunto.writeTemporaries();
    conjunto.add(a, "segundo");
    conjunto.add(b, "b");
    conjunto.writeTemporaries();
    EXPECT_EQ(temporarios(dir.path()).size(), 2);
    ASSERT_TRUE(QDir().mkpath(b + QStringLiteral("/dentro")));
    const std::vector<w284::io::FileSet::RenameFailure> falhas = conjunto.renameAll();
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_EQ(falhas[0].path, b);
    EXPECT_EQ(conteudo(a), "segundo");
    EXPECT_TRUE(temporarios(dir.path()).isEmpty());
}
