/*
 * Turns an INI configuration into folders and checks the answers: RETORNA_DIRETORIO gives the
 * folder of a code, PASTA_INI the configuration folder, and CAMINHO_LOCAL this system's form of a
 * Windows path. The fixture points the variables for the installation, the drives and the per-user
 * folder into one temporary tree, then a test writes its keys with configura and asks for folders.
 * Rewriting the file or a variable in the middle of a test changes the next answer, so the order
 * of the steps inside a test matters.
 */
#include "platform/ini/IniFile.h"
#include "platform/text/Convert.h"
#include "shell/ConfigPastas.h"
#include "shell/Configuracoes.h"
#include "shell/Rotinas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets environment variables for one test and restores them afterwards.
class Ambiente
{
public:
    ~Ambiente()
    {
        // Undone from the last change to the first, because one name may be recorded twice.
        // W284_DRIVE_C is set in SetUp and again in a test, so the list holds the value from
        // before the test and then the fixture's; going forward would leave the fixture's value
        // behind.
        for (auto it = m_antigos.rbegin(); it != m_antigos.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    // Records the present value before overwriting it, and adds an entry on each call, even for a
    // name already recorded.
    void define(const char *nome, const QString &valor)
    {
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // the separate check is what lets the destructor tell unsetting from setting to empty.
        m_antigos.emplace_back(nome, qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt);
        qputenv(nome, valor.toLocal8Bit());
    }
    void remove(const char *nome)
    {
        m_antigos.emplace_back(nome, qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt);
        qunsetenv(nome);
    }

private:
    // In order of change; an empty optional means that the variable was not set.
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_antigos;
};

// Makes the parent folders first and replaces any earlier content. It has to return void, because
// ASSERT_TRUE leaves the function with a plain return; a failed open ends only this helper, with
// the test marked as failed.
void grava(const QString &caminho, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

class PastasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on a tree that
        // was not made.
        ASSERT_TRUE(tmp.isValid());
        // The folder strings kept here end in a slash, so the tests can append names directly and
        // compare with results that end in one too.
        raiz = tmp.path() + u'/';
        instalacao = raiz + QStringLiteral("inst/W284/");
        QDir().mkpath(instalacao);
        amb.define("W284_CONFIG_DIR", instalacao);
        amb.define("W284_DRIVE_C", raiz + QStringLiteral("c"));
        amb.define("W284_DRIVE_Z", raiz + QStringLiteral("z"));
        amb.define("W284_DRIVES", raiz + QStringLiteral("drives"));
        amb.define("XDG_CONFIG_HOME", raiz + QStringLiteral("xdg"));
        // A domain set on the machine running the tests could otherwise alter the per-user folder
        // that PASTA_INI is expected to give.
        amb.remove("USERDOMAIN");
    }

    // ZORV.INI written as the family writes it (mixed-case name, cp1252, CR LF).
    void configura(const QByteArray &zorv)
    {
        // The section header is supplied here, so callers pass only keys; a text may still open a
        // further section, as the [W284] one does. The whole file is replaced, and keys from an
        // earlier call do not linger.
        grava(instalacao + QStringLiteral("Zorv.ini"), "[ZORV]\r\n" + zorv);
    }

    // Expected paths under the folders that stand for drives C: and Z:, so c("ZORV_8/") is the
    // temporary root followed by "c/ZORV_8/".
    QString c(const QString &resto) const { return raiz + QStringLiteral("c/") + resto; }
    QString z(const QString &resto) const { return raiz + QStringLiteral("z/") + resto; }

    QTemporaryDir tmp;
    // Declared after tmp and so destroyed before it: the variables are restored while the tree
    // they point into still exists.
    Ambiente amb;
    QString raiz, instalacao;
};

} // namespace

TEST_F(PastasTest, LocalModeCodes)
{
    // With no Servidor key the answers are plain local paths, for the B codes as well as the D
    // codes.
    configura("Ano=2023\r\nCaminho_Base_Dados=C:\\ZORV_8\\CIDADE\\\r\n");
    const QString tabdef = c(QStringLiteral("ZORV_8/TABDEF/"));
    // The number in a code is how many years to go back, and a bare A means one: from 2023, DA
    // gives 2022, DA3 gives 2020 and B3A gives 2020. The letters may be in either case.
    const struct { const char *codigo; QString esperado; } casos[] = {
        {"D", c(QStringLiteral("ZORV_8/CIDADE/ARQ2023/"))},
        {"d", c(QStringLiteral("ZORV_8/CIDADE/ARQ2023/"))},
        {"B", c(QStringLiteral("ZORV_8/CIDADE/ARQ2023/"))},
        {"DA", c(QStringLiteral("ZORV_8/CIDADE/ARQ2022/"))},
        {"DA3", c(QStringLiteral("ZORV_8/CIDADE/ARQ2020/"))},
        {"da3", c(QStringLiteral("ZORV_8/CIDADE/ARQ2020/"))},
        {"BA", c(QStringLiteral("ZORV_8/CIDADE/ARQ2022/"))},
        {"BA2", c(QStringLiteral("ZORV_8/CIDADE/ARQ2021/"))},
        {"B3A", c(QStringLiteral("ZORV_8/CIDADE/ARQ2020/"))},
        {"BK", c(QStringLiteral("ZORV_8/CIDADE/ARQ2023/"))},
        {"AP", c(QStringLiteral("ZORV_8/CIDADE/"))},
        {"TD", tabdef},
        {"EXE", c(QStringLiteral("ZORV_8/"))},
        // Codes of the other modules fall back to the table definitions.
        {"B5A", tabdef}, {"DS", tabdef}, {"BS", tabdef}, {"DF", tabdef}, {"BF", tabdef},
        {"TB", tabdef},  {"BKA", tabdef}, {"BKT", tabdef}, {"XYZ", tabdef},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(RETORNA_DIRETORIO(QString::fromLatin1(caso.codigo)), caso.esperado) << caso.codigo;
    // Checked after the loop, once TD and the codes that fall back to it have been asked for, so
    // it covers all those calls.
    EXPECT_FALSE(QFileInfo::exists(tabdef)); // created only in server mode
}

TEST_F(PastasTest, LocalModeCreatesTheWorkingFolders)
{
    configura("Ano=2023\r\nCaminho_Base_Dados=C:\\ZORV_8\\CIDADE\\\r\n");
    const struct { const char *codigo; const char *sub; } casos[] = {
        {"DE", "ARQ2023/EXPORTA/"}, {"DI", "ARQ2023/IMPORTA/"}, {"TPD", "ARQ2023/TEMP/"},
        {"TPB", "ARQ2023/TEMP/"},   {"BKAD", "ARQ2023/BCK/"},   {"BKAB", "ARQ2023/BCK/"},
        {"RTM", "RTM/"},
    };
    for (const auto &caso : casos) {
        const QString esperado = c(QStringLiteral("ZORV_8/CIDADE/") + QLatin1String(caso.sub));
        EXPECT_EQ(RETORNA_DIRETORIO(QString::fromLatin1(caso.codigo)), esperado) << caso.codigo;
        // The drive folder starts out missing, so the directory can only come from these calls.
        // TPD and TPB share a folder, as do BKAD and BKAB; the second of each pair finds it
        // already made.
        EXPECT_TRUE(QFileInfo(esperado).isDir()) << caso.codigo;
    }
}

TEST_F(PastasTest, FamilyRootIsFoundWithoutRegardToCase)
{
    configura("ano=2023\r\ncaminho_base_dados=c:\\zorv_8\\cidade\\\r\n");
    // The root is recognised in lower case, but what is built from it is written ZORV_8, while the
    // D folder below keeps the spelling of the INI file.
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("TD")), c(QStringLiteral("ZORV_8/TABDEF/")));
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("D")), c(QStringLiteral("zorv_8/cidade/ARQ2023/")));
}

TEST_F(PastasTest, PathsWrittenForThisSystemPassThrough)
{
    // An absolute path with forward slashes, outside the folders that stand for drives. It must
    // come back unmapped, and the table definitions are still found beside ENT, under ZORV_8.
    const QString base = raiz + QStringLiteral("dados/ZORV_8/ENT/");
    configura("Ano=2024\r\nCaminho_Base_Dados=" + base.toLocal8Bit() + "\r\n");
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("D")), base + QStringLiteral("ARQ2024/"));
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("TD")), raiz + QStringLiteral("dados/ZORV_8/TABDEF/"));
}

TEST_F(PastasTest, ServerModeOnALinuxServer)
{
    // Servidor switches to server mode. B codes then give host:path as the server sees it, D codes
    // go through the client's drive in Diretorio_Servidor, and BK codes give the server's path
    // without the host.
    configura("Ano=2023\r\nServidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/\r\n"
              "Diretorio_Servidor=Z:\\\r\nServidorFOTOS=fsrv\r\nCaminho_Base_Fotos=/fotos/\r\n");
    // A bare S goes one year forward, so DS gives 2024, while DS2 gives 2023 - 2 = 2021. An
    // unknown code gives an empty string here, not the table definitions as in local mode.
    const struct { const char *codigo; QString esperado; } casos[] = {
        {"B", QStringLiteral("srv:/dados/ARQ2023/")},
        {"D", z(QStringLiteral("ARQ2023/"))},
        {"BA", QStringLiteral("srv:/dados/ARQ2022/")},
        {"BA2", QStringLiteral("srv:/dados/ARQ2021/")},
        {"DA", z(QStringLiteral("ARQ2022/"))},
        {"DA3", z(QStringLiteral("ARQ2020/"))},
        {"DS", z(QStringLiteral("ARQ2024/"))},
        {"BS", QStringLiteral("srv:/dados/ARQ2024/")},
        {"DS2", z(QStringLiteral("ARQ2021/"))}, // numbered forms subtract, as the family does
        {"B4A", QStringLiteral("srv:/dados/ARQ2019/")},
        {"B5A", QStringLiteral("srv:/dados/ARQ2018/")},
        {"TB", QStringLiteral("srv:/dados/TABDEF/")},
        {"AP", z(QString())},
        {"EXE", z(QString())},
        {"DF", z(QStringLiteral("FOTOS/"))},
        {"BF", QStringLiteral("fsrv:/fotos/FOTOS/ZORVFOTOS.FDB")},
        {"BK", QStringLiteral("/dados/ARQ2023/")},
        {"BKA", QStringLiteral("/dados/ARQ2022/")},
        {"BKT", QStringLiteral("/dados/ARQ2023/TEMP/")},
        {"BKF", QStringLiteral("/fotos/FOTOS/ZORVFOTOS.FDB")},
        {"TPB", QStringLiteral("/dados/ARQ2023/TEMP/")},
        {"XYZ", QString()},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(RETORNA_DIRETORIO(QString::fromLatin1(caso.codigo)), caso.esperado) << caso.codigo;
    EXPECT_TRUE(QFileInfo(z(QStringLiteral("ARQ2023/TEMP/"))).isDir()); // TPB creates the client's copy

    // Asking for the table definitions in server mode also creates their folder, which local mode
    // does not do.
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("TD")), z(QStringLiteral("TABDEF/")));
    EXPECT_TRUE(QFileInfo(z(QStringLiteral("TABDEF/"))).isDir());
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("DE")), z(QStringLiteral("ARQ2023/EXPORTA/")));
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("RTM")), z(QStringLiteral("RTM/")));
    EXPECT_TRUE(QFileInfo(z(QStringLiteral("RTM/"))).isDir());
}

TEST_F(PastasTest, ServerModeOnAWindowsServerKeepsTheServersBackslashes)
{
    // Without SO_Servidor the server's paths keep their Windows form, and only the client's paths
    // are mapped onto this system.
    configura("Ano=2023\r\nServidor=srv\r\nCaminho_Base_Dados=C:\\ZORV_8\\CIDADE\\\r\n"
              "Diretorio_Servidor=Z:\\ZORV_8\\CIDADE\\\r\nDiretorio_Servidor_TABDEF=  \r\n"
              "ServidorFOTOS=fsrv\r\nCaminho_Base_Fotos=D:\\FOTOS\\ZF.fdb\r\n");
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("B")), QStringLiteral("srv:C:\\ZORV_8\\CIDADE\\ARQ2023\\"));
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("BA")), QStringLiteral("srv:C:\\ZORV_8\\CIDADE\\ARQ2022\\"));
    // The table definitions sit beside the CIDADE folder, not in it: the last folder of the base
    // is dropped before TABDEF is added.
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("TB")), QStringLiteral("srv:C:\\ZORV_8\\TABDEF\\"));
    // A photo base that already names an .fdb file is used as it stands; the Linux case, which
    // gives a folder, gets FOTOS/ZORVFOTOS.FDB appended.
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("BF")), QStringLiteral("fsrv:D:\\FOTOS\\ZF.fdb"));
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("D")), z(QStringLiteral("ZORV_8/CIDADE/ARQ2023/")));
    // A blank table-definitions folder falls back to the client's base folder.
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("TD")), z(QStringLiteral("ZORV_8/TABDEF/")));
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("EXE")), z(QStringLiteral("ZORV_8/")));
}

TEST_F(PastasTest, BadYearsAndFoldersThatCannotBeCreated)
{
    configura("Ano=abc\r\nCaminho_Base_Dados=C:\\ZORV_8\\CIDADE\\\r\n");
    // The year is pasted into the folder name as text, so a bad one passes for D; DA has to
    // subtract from it and fails in the conversion.
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("D")), c(QStringLiteral("ZORV_8/CIDADE/ARQabc/")));
    EXPECT_THROW(RETORNA_DIRETORIO(QStringLiteral("DA")), w284::text::ConversionError);

    // Numbers that are no exercise: a configuration error naming the value,
    // before any year arithmetic.
    for (const char *ano : {"-2147483648", "-$80000000", "2147483647", "0", "99999"}) {
        // The first two values are the same number, the second in hexadecimal, and taking one year
        // from it would leave the 32-bit range.
        configura(QByteArray("Ano=") + ano + "\r\nCaminho_Base_Dados=C:\\ZORV_8\\CIDADE\\\r\n");
        try {
            RETORNA_DIRETORIO(QStringLiteral("DA"));
            ADD_FAILURE() << ano;
        } catch (const ErroDiretorio &e) {
            // The message must show the value as it was typed, which is why the exception is
            // caught here and not merely expected.
            EXPECT_TRUE(e.mensagem().contains(QString::fromLatin1(ano))) << e.mensagem().toStdString();
        }
    }

    configura("Ano=2023\r\nCaminho_Base_Dados=C:\\ZORV_8\\CIDADE\\\r\n");
    // What follows DA is read as a whole number, sign included. X is refused, while -2147483648 is
    // subtracted from 2023 and gives 2147485671, so the expected value is computed in 64 bits.
    EXPECT_THROW(RETORNA_DIRETORIO(QStringLiteral("DAX")), w284::text::ConversionError);
    // Offsets at the ends of the integer range are years like any other.
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("DA-2147483648")),
              c(QStringLiteral("ZORV_8/CIDADE/ARQ%1/").arg(2023LL + 2147483648LL)));

    // The drive's folder is a file: nothing can be created under it.
    grava(raiz + QStringLiteral("arquivo"), "x");
    // Replaces the fixture's value for the rest of this test. DE is used next because it creates
    // its folder and so runs into the file.
    amb.define("W284_DRIVE_C", raiz + QStringLiteral("arquivo"));
    try {
        RETORNA_DIRETORIO(QStringLiteral("DE"));
        FAIL() << "no error";
    } catch (const ErroDiretorio &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Não é possível criar o diretório: ") + raiz +
                                    QStringLiteral("arquivo/ZORV_8/CIDADE/ARQ2023/EXPORTA/"));
    }

    // Missing keys: "ARQ" straight under an empty base.
    configura("");
    EXPECT_EQ(RETORNA_DIRETORIO(QStringLiteral("D")), QStringLiteral("ARQ/"));
}

TEST_F(PastasTest, ConfigurationFolderAndTerminalServices)
{
    configura("Ano=2023\r\n");
    EXPECT_EQ(PASTA_INI(QStringLiteral("ZORV.INI")), instalacao);

    // Blanks around the S do not matter.
    configura("Ano=2023\r\nTERMINAL_SERVICES= S \r\n");
    const QString pessoal = raiz + QStringLiteral("xdg/Quorvane/ZORV_8/");
    EXPECT_EQ(PASTA_INI(QStringLiteral("ZORV.INI")), pessoal);
    // The first request copied the installation's file into the user's folder under its own
    // spelling.
    EXPECT_TRUE(QFileInfo::exists(pessoal + QStringLiteral("Zorv.ini")));

    // The user's copy is never refreshed from the installation's.
    w284::ini::IniFile(pessoal + QStringLiteral("ZORV.INI"))
        .writeString(QStringLiteral("ZORV"), QStringLiteral("Ano"), QStringLiteral("2022"));
    // The installation still says 2023, so reading 2022 below shows that this second request left
    // the copy alone.
    EXPECT_EQ(PASTA_INI(QStringLiteral("ZORV.INI")), pessoal);
    EXPECT_EQ(w284::ini::IniFile(pessoal + QStringLiteral("zorv.ini"))
                  .readString(QStringLiteral("ZORV"), QStringLiteral("ano")),
              QStringLiteral("2022"));

    // The maker's domain adds the folder that holds the installation folder.
    configura("Ano=2023\r\nTERMINAL_SERVICES=S\r\n[W284]\r\nDOMINIO_FABRICANTE=QUORV\r\n");
    // The domain matches QUORV despite the blanks and the lower case.
    amb.define("USERDOMAIN", QStringLiteral(" quorv "));
    EXPECT_EQ(PASTA_INI(QStringLiteral("ZORV.INI")), raiz + QStringLiteral("xdg/Quorvane/inst/ZORV_8/"));

    // A per-user folder that cannot be made leaves the installation folder.
    amb.remove("USERDOMAIN");
    grava(raiz + QStringLiteral("xdgfile"), "x");
    // TERMINAL_SERVICES is still S from the last configura, so the installation folder comes from
    // the failed creation and not from a change of mode.
    amb.define("XDG_CONFIG_HOME", raiz + QStringLiteral("xdgfile"));
    EXPECT_EQ(PASTA_INI(QStringLiteral("ZORV.INI")), instalacao);
}

TEST_F(PastasTest, ExceptionHandlerInstallerRunsExceptUnderTheServerProgram)
{
    configura("Ano=2023\r\n");
    int chamadas = 0;
    // The counter shows one run of the installer for each of the two calls below.
    DEFINE_INSTALADOR_TRATADOR_EXCECAO([&] { ++chamadas; });
    PASTA_INI(QStringLiteral("ZORV.INI"));
    RETORNA_DIRETORIO(QStringLiteral("D"));
    EXPECT_EQ(chamadas, 2);

    // The blank before .exe is deliberate: the base name keeps it, and the program is still
    // recognised as the server program, so the count stays at 2.
    DEFINE_CAMINHO_EXECUTAVEL(QStringLiteral("/opt/zorv/Qorbo_Servidor .exe"));
    EXPECT_EQ(NomeBaseExecutavel(), QStringLiteral("Qorbo_Servidor "));
    PASTA_INI(QStringLiteral("ZORV.INI"));
    EXPECT_EQ(chamadas, 2);

    INICIA_CAMINHOS_MODULO();
    // The installed lambda refers to the local counter, so it must be replaced before the test
    // returns.
    DEFINE_INSTALADOR_TRATADOR_EXCECAO({});
}

TEST_F(PastasTest, WindowsPathsMapOntoThisSystem)
{
    // C: has a folder of its own from the fixture. D: has none and goes under the drives folder by
    // its lower-case letter, and a network path goes under unc by server and share. Paths without
    // a drive only have their backslashes turned.
    const struct { QString de; QString para; } casos[] = {
        {QStringLiteral("C:\\ZORV_8\\ARQ2023\\PAGINA\\"), c(QStringLiteral("ZORV_8/ARQ2023/PAGINA/"))},
        {QStringLiteral("c:/x"), c(QStringLiteral("x"))},
        {QStringLiteral("C:"), c(QString())},
        {QStringLiteral("D:\\PUBLICA\\"), raiz + QStringLiteral("drives/d/PUBLICA/")},
        {QStringLiteral("\\\\servidor\\zorv\\ARQ2023\\"), raiz + QStringLiteral("drives/unc/servidor/zorv/ARQ2023/")},
        {QStringLiteral("/srv/zorv\\ARQ2023\\"), QStringLiteral("/srv/zorv/ARQ2023/")},
        {QStringLiteral("relativo\\x"), QStringLiteral("relativo/x")},
        {QString(), QString()},
    };
    for (const auto &caso : casos) {
        EXPECT_EQ(CAMINHO_LOCAL(caso.de), caso.para) << qPrintable(caso.de);
        EXPECT_EQ(CAMINHO_LOCAL(caso.para), caso.para) << qPrintable(caso.para); // idempotent
    }
}
