// The headless print of statements: the catalogue of statement codes and
// their periods, the batch UI's answers, and w284-anexo — its library entry
// for annex III on every bimester of a demo installation (PDF, import text
// file, stored tables), the program's own folders without --saida, the
// requests it refuses and the program itself without a display.

#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ProgramaAnexo.h"
#include "support/TextoPdf.h"

#include "platform/ui/Messages.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/BaseDados.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace rreo;

namespace {

// ---------------------------------------------------------------- catalogue

TEST(RegistroAnexos, CodesAndPeriodsOfEveryStatement)
{
    // The count adds up from the families that the refusal message lists further down: 14 RREO, 7
    // RGF, 8 AMF, ARF1 and DCA give 31. A statement added to the catalogue changes this number and
    // that message together.
    ASSERT_EQ(CatalogoAnexos().size(), 31);
    ASSERT_NE(ProcuraAnexo(QStringLiteral("RREO3")), nullptr);
    // Lookup ignores surrounding blanks, letter case and a leading zero in the number. Comparing
    // the pointers, not the fields, also shows that both spellings lead to the same catalogue
    // entry.
    EXPECT_EQ(ProcuraAnexo(QStringLiteral(" rreo03 ")), ProcuraAnexo(QStringLiteral("RREO3")));
    EXPECT_TRUE(ProcuraAnexo(QStringLiteral("RREO3"))->construido());
    // An entry exists before its statement can run: RGF1 has no run attached here, yet its periods
    // are interpreted in the table below just like those of RREO3.
    EXPECT_FALSE(ProcuraAnexo(QStringLiteral("RGF1"))->construido());
    // Each family is closed at both ends: RREO15 and RGF8 are one past the last, RREO0 is one
    // before the first. A prefix that is no family, an empty text and a bare number find nothing
    // either, and the answer is a null pointer, not an error.
    for (const char *desconhecido : {"RREO15", "RREO0", "RGF8", "ANEXO3", "", "3"})
        EXPECT_EQ(ProcuraAnexo(QString::fromLatin1(desconhecido)), nullptr) << desconhecido;

    using T = TipoPeriodo;
    // In a refused row tipo and numero are fillers ({} and 0); the loop compares them only when
    // aceito is true.
    struct Caso {
        const char *anexo, *texto;
        bool aceito;
        T tipo;
        int numero;
    };
    // A bare number counts in the statement's main period, so "3" is the third quadrimestre for
    // RGF1 but would be a bimester for RREO3. S and M select semester or month, in either case,
    // and only where the statement admits them: RGF1 takes M12, RGF2 refuses M1. The yearly
    // statements take an empty text or "1" and both give number 1, which is why RREO11 refuses
    // "6".
    const Caso casos[] = {
        {"RREO3", "1", true, T::Bimestre, 1},     {"RREO3", "6", true, T::Bimestre, 6},
        {"RREO3", " 2 ", true, T::Bimestre, 2},   {"RREO3", "7", false, {}, 0},
        {"RREO3", "0", false, {}, 0},             {"RREO3", "", false, {}, 0},
        {"RREO3", "S1", false, {}, 0},            {"RREO3", "M2", false, {}, 0},
        {"RREO3", "2a", false, {}, 0},            {"RREO3", "-1", false, {}, 0},
        {"RREO10", "", true, T::Exercicio, 1},    {"RREO11", "1", true, T::Exercicio, 1},
        {"RREO11", "6", false, {}, 0},            {"RGF1", "3", true, T::Quadrimestre, 3},
        {"RGF1", "s2", true, T::Semestre, 2},     {"RGF1", "M12", true, T::Mes, 12},
        {"RGF1", "M13", false, {}, 0},            {"RGF1", "4", false, {}, 0},
        {"RGF1", "S3", false, {}, 0},             {"RGF2", "M1", false, {}, 0},
        {"RGF7", "S1", true, T::Semestre, 1},     {"RGF5", "", true, T::Exercicio, 1},
        {"RGF6", "2", false, {}, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.anexo) + " \"" + c.texto + "\"");
        const DescricaoAnexo *d = ProcuraAnexo(QString::fromLatin1(c.anexo));
        // A fatal check, because d is dereferenced on the next line; a row with a mistyped code
        // would otherwise crash the test program instead of failing.
        ASSERT_NE(d, nullptr);
        const InterpretacaoPeriodo r = InterpretaPeriodo(*d, QString::fromLatin1(c.texto));
        // The presence of a period is settled before r.periodo is read: reading an empty optional
        // is undefined. On an unexpected refusal the parser's own message is printed.
        ASSERT_EQ(r.periodo.has_value(), c.aceito) << r.erro.toStdString();
        if (c.aceito) {
            EXPECT_EQ(r.periodo->tipo, c.tipo);
            EXPECT_EQ(r.periodo->numero, c.numero);
        } else {
            // Whatever was typed, a refusal names the statement by its catalogue code and the
            // option to correct, so the user can tell which argument was wrong.
            EXPECT_TRUE(r.erro.contains(d->codigo)) << r.erro.toStdString();
            EXPECT_TRUE(r.erro.contains(QStringLiteral("--periodo"))) << r.erro.toStdString();
        }
    }
    // The two complete messages fix the wording for one kind of period and for several: the
    // accepted ranges are joined by "ou" in the order number, semester, month.
    EXPECT_EQ(InterpretaPeriodo(*ProcuraAnexo(QStringLiteral("RREO3")), QStringLiteral("7")).erro,
              QStringLiteral("Período inválido para o RREO3: \"7\". Use --periodo 1 a 6 (bimestre)."));
    EXPECT_EQ(InterpretaPeriodo(*ProcuraAnexo(QStringLiteral("RGF1")), QStringLiteral("M0")).erro,
              QStringLiteral("Período inválido para o RGF1: \"M0\". Use --periodo 1 a 3 (quadrimestre), ou S1 ou S2 "
                             "(semestre), ou M1 a M12 (mês)."));

    // A statement of a later layer attaches its run to its catalogue line.
    const DescricaoAnexo *rgf7 = ProcuraAnexo(QStringLiteral("RGF7"));
    // The pointer in rgf7 was taken before the registration and is asked again after it, so
    // registering has to change the catalogue entry in place and not replace it.
    EXPECT_TRUE(RegistraExecucaoAnexo(QStringLiteral("RGF7"),
                                      [](const PedidoAnexo &, TContextoAnexo &, IAnnexUi &) { return ResultadoAnexo{}; }));
    EXPECT_TRUE(rgf7->construido());
    // Registering an empty function detaches the run. Besides checking that, it puts the shared
    // catalogue back as it was, since later tests in this process read the same entries.
    EXPECT_TRUE(RegistraExecucaoAnexo(QStringLiteral("RGF7"), {}));
    EXPECT_FALSE(rgf7->construido());
    // A code outside the catalogue is reported by the return value; registration does not add a
    // new entry.
    EXPECT_FALSE(RegistraExecucaoAnexo(QStringLiteral("RGF9"), {}));
}

// ---------------------------------------------------------------- batch UI

TEST(InterfaceLote, AnswersAsABatchAndRecords)
{
    using namespace w284::ui;
    // This recorder stands for whatever sink was in use before the batch. It has to be installed
    // before the TInterfaceLote below is built, because the last check of the test is that
    // messages return to it.
    auto anterior = std::make_shared<MessageRecorder>();
    ScopedMessageSink externo(anterior);
    {
        // Building the object is enough to take over the message functions; no call installs it.
        // The inner block ends its life, and with it the takeover, at a known point.
        TInterfaceLote ui;
        // The default button when the box has one; else No or Cancel; else the first button.
        EXPECT_EQ(message(MessageKind::Confirmacao, QStringLiteral("Publicar?"), mbYes | mbNo, {}, {}, 0, mrYes), mrYes);
        // Without a default button the answer is the one that does nothing further: No here, and
        // Cancel in the next box, which has no No button. confirma follows the same rule and gives
        // false, so an unattended run does not agree to anything by itself.
        EXPECT_EQ(message(MessageKind::Confirmacao, QStringLiteral("Planilha?"), mbYes | mbNo), mrNo);
        EXPECT_EQ(message(MessageKind::Confirmacao, QStringLiteral("Continuar?"), mbOK | mbCancel), mrCancel);
        EXPECT_FALSE(confirma(QStringLiteral("Gravar?")));
        erro(QStringLiteral("Falhou\r\nao gravar"));
        informacao(QStringLiteral("Pronto"));
        // Questions are recorded as well as notices: three boxes, one confirma, one error and one
        // information make six. The size is asserted because at(4) is read below.
        ASSERT_EQ(ui.mensagens().size(), 6u);
        // The error list keeps the text as given, line break included, while linha turns it into
        // one console line with its kind in front: the CR LF pair becomes a single blank. Index 4
        // is the error because the four questions before it take 0 to 3.
        EXPECT_EQ(ui.erros(), QStringList{QStringLiteral("Falhou\r\nao gravar")});
        EXPECT_EQ(TInterfaceLote::linha(ui.mensagens().at(4)), QStringLiteral("[Erro] Falhou ao gravar"));
        // A batch has nobody to choose a spreadsheet, so the path is empty and the object null;
        // callers have to cope with both.
        EXPECT_TRUE(ui.caminhoPlanilha().isEmpty());
        EXPECT_EQ(ui.planilha(), nullptr);
        // Progress reaches the callback once for each call, with the position and total left to
        // the caller.
        int posicoes = 0;
        ui.aoProgredir = [&](int, int) { ++posicoes; };
        ui.progresso(5, 50);
        EXPECT_EQ(posicoes, 1);
    }
    // The sink in use before comes back.
    informacao(QStringLiteral("depois"));
    // One message, not seven: what the batch UI received inside the block was kept there and not
    // passed on to the outer recorder.
    EXPECT_EQ(anterior->count(), 1u);
}

// ---------------------------------------------------------------- the tool

struct Saida {
    // The starting value is none of the codes the tests expect (0 for success, 1 for a run that
    // failed, 2 for a wrong request), so a result that was never filled in cannot pass for one.
    int codigo = -1;
    QString out, err;
};

// Runs the tool's library entry inside the test process, with both output streams writing to
// strings. Globals set by one run are therefore still visible to the next test, unlike with the
// separate program started at the end of the file.
Saida ferramenta(const QStringList &args)
{
    Saida s;
    QTextStream o(&s.out), e(&s.err);
    s.codigo = ExecutaFerramentaAnexo(args, o, e);
    // The streams hold pointers to the strings of s and are destroyed only after the return value
    // has been made, so anything they still buffer must be written out before the return.
    o.flush();
    e.flush();
    return s;
}

// Both outputs in one text, streamed into the assertions so that a failing run shows what the tool
// said.
std::string texto(const Saida &s) { return (QStringLiteral("out: ") + s.out + QStringLiteral("\nerr: ") + s.err).toStdString(); }

// Keys stored in the installation's database.
QStringList tabelasGravadas(const QString &banco)
{
    // Reads the database through a connection of its own, so the result is what the runs really
    // left stored and not what the tool says it stored.
    TSQLConnection c(QStringLiteral("Verifica"));
    c.SetDriverName(QStringLiteral("Firebird"));
    c.Params.SetValue(QStringLiteral("Database"), banco);
    c.Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    c.LoginPrompt = false;
    TSQLQuery q;
    q.SetSQLConnection(&c);
    // The pattern is anchored at the start of the name, so a key with a prefix, such as
    // BIM4_RREO_ANEXO03_SIGAP.XML, is not returned. The ordering lets the caller compare with a
    // fixed list.
    q.SQL.SetText(QStringLiteral("SELECT NOMEARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO LIKE 'RREO_ANEXO03%' ORDER BY 1"));
    q.Open();
    QStringList r;
    for (; !q.Eof(); q.Next())
        r << q.Fields()[0]->AsString().trimmed();
    q.Close();
    c.Close();
    return r;
}

// GoogleTest builds a new object of this fixture for each test, so a test may rewrite the
// configuration or damage a database without touching the next one. The temporary output folder is
// deleted with the object.
class FerramentaAnexo : public ::testing::Test {
protected:
    testsupport::DemoInstallation inst;
    QTemporaryDir saida;
};

// The six runs share one installation on purpose: the tables stored by bimester 1 are there when
// bimester 2 runs, which is why the first run's output differs from the others.
TEST_F(FerramentaAnexo, AnnexThreeOnEveryBimester)
{
    for (int b = 1; b <= 6; ++b) {
        SCOPED_TRACE(b);
        // A folder for each bimester, because the import file has the same name in all of them and
        // a later run would replace the earlier one. The PDF name does carry the bimester: annex
        // 03 and bimester 1 give STN_RREO_ANX031.PDF.
        const QString pasta = saida.path() + QStringLiteral("/bim%1").arg(b);
        const Saida s = ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"),
                                    QStringLiteral("RREO3"), QStringLiteral("--periodo"), QString::number(b),
                                    QStringLiteral("--saida"), pasta});
        ASSERT_EQ(s.codigo, 0) << texto(s);
        const QString pdf = pasta + QStringLiteral("/STN_RREO_ANX03%1.PDF").arg(b);
        const QString txt = pasta + QStringLiteral("/AN03-560.TXT");
        // The form stores its line list on every show; the first run also
        // creates the typed-data table.
        const QString criadas = QStringLiteral("Tabela: RREO_ANEXO03_CONF.XML\n") +
                                (b == 1 ? QStringLiteral("Tabela: RREO_ANEXO03_DADOS.XML\n") : QString());
        // The whole output is compared, not searched, so the order of the lines counts too: PDF,
        // text file, then the tables. A script that reads this output depends on that order.
        EXPECT_EQ((QStringLiteral("PDF: %1\nArquivo: %2\n").arg(pdf, txt) + criadas +
                   QStringLiteral("Tabela: RREO_ANEXO03_RCL.XML\nTabela: RREO_ANEXO03_PRINT.XML\n"
                                  "Tabela: RREO_ANEXO03_TOT.XML\n"))
                      .toStdString(),
                  s.out.toStdString())
            << texto(s);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5) == "%PDF-");
        QFile t(txt);
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        // The second line is the first one checked for month and year. Bimester b begins at month
        // 2b - 1, padded to two digits: b = 1 gives "01", b = 3 gives "05" and b = 6 gives "11".
        const QList<QByteArray> linhas = t.readAll().split('\n');
        ASSERT_GT(linhas.size(), 3);
        // Detail records of the bimester's two months.
        EXPECT_TRUE(linhas.at(1).startsWith("03   RECCORRENT2014" + QByteArray::number(2 * b - 1).rightJustified(2, '0')))
            << linhas.at(1).toStdString();
    }
    // Six runs leave five keys, so each run replaces its tables under the same name instead of
    // adding more. The list is alphabetical because of the query's ordering, not in the order in
    // which the tool reports the tables.
    EXPECT_EQ(tabelasGravadas(inst.databasePath(2014)),
              (QStringList{QStringLiteral("RREO_ANEXO03_CONF.XML"), QStringLiteral("RREO_ANEXO03_DADOS.XML"),
                           QStringLiteral("RREO_ANEXO03_PRINT.XML"), QStringLiteral("RREO_ANEXO03_RCL.XML"),
                           QStringLiteral("RREO_ANEXO03_TOT.XML")}));
}

// Options are given here both as --name=value and as --name value, and the annex as "rreo03", so
// the two spellings are covered by a run that really prints.
TEST_F(FerramentaAnexo, ThousandsSigapCopyAndTheProgramsOwnFolders)
{
    // Without --saida: the PDF in the publication folder, the text file in the
    // configured export folder (the demo entity exports).
    const QString exporta = inst.root() + QStringLiteral("/exporta/");
    // The folder must exist before the configuration names it; the test does not count on the run
    // to create it.
    ASSERT_TRUE(QDir().mkpath(exporta));
    inst.writeIni(QStringLiteral("2014"), QStringLiteral("[EXPORTACAO]\r\nPUBLICA=") + exporta);
    const Saida s = ferramenta({QStringLiteral("--config=") + inst.configDir(), QStringLiteral("--anexo=rreo03"),
                                QStringLiteral("--periodo=4"), QStringLiteral("--unidade"), QStringLiteral("1000"),
                                QStringLiteral("--sigap")});
    ASSERT_EQ(s.codigo, 0) << texto(s);
    const QString pdf = inst.baseDir() + QStringLiteral("PAGINA/2014/STN_RREO_ANX034.PDF");
    // The path may be printed as composed or with its separators normalised; both name the same
    // file, and the check below uses the composed one.
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("PDF: ") + QDir::cleanPath(pdf) + QLatin1Char('\n')) ||
                s.out.startsWith(QStringLiteral("PDF: ") + pdf + QLatin1Char('\n')))
        << texto(s);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(s.out.contains(QStringLiteral("Arquivo: ") + exporta + QStringLiteral("AN03-560.TXT\n"))) << texto(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Tabela: BIM4_RREO_ANEXO03_SIGAP.XML\n"))) << texto(s);
    // The amounts' unit can only be seen in the printed text, so the PDF is converted by
    // pdftotext, with "-" sending the text to standard output. If the command is not installed,
    // waitForFinished returns false and the test stops here.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("R$ Milhares")));
    // GeraSIGAP is a global of this process. Left on by the run with --sigap, it would make the
    // later runs of this test program produce the SIGAP copy as well.
    EXPECT_FALSE(GeraSIGAP); // the flag is the run's only
}

// Each row has one thing wrong. All of them are wrong requests, so they end with exit code 2,
// print the usage text after the reason and leave standard output empty, so that a script reading
// the file names gets none.
TEST_F(FerramentaAnexo, RefusedRequestsSayWhy)
{
    const QString cfg = inst.configDir();
    struct Caso {
        QStringList args;
        int codigo;
        const char *mensagem;
    };
    // The messages are matched as fragments, which allows a prefix or a path around them. The row
    // with --bimestre gives no --config and is still told about the unknown option, and chRecIntra
    // is refused for RREO3 although RREO1 has it.
    const Caso casos[] = {
        {{QStringLiteral("--config"), cfg, QStringLiteral("--anexo"), QStringLiteral("RREO15"), QStringLiteral("--periodo"),
          QStringLiteral("1")},
         2, "anexo desconhecido: \"RREO15\". Os anexos são RREO1 a RREO14, RGF1 a RGF7, AMF1 a AMF8, ARF1, DCA."},
        {{QStringLiteral("--config"), cfg, QStringLiteral("--anexo"), QStringLiteral("RREO3"), QStringLiteral("--periodo"),
          QStringLiteral("7")},
         2, "Período inválido para o RREO3: \"7\". Use --periodo 1 a 6 (bimestre)."},
        {{QStringLiteral("--config"), cfg, QStringLiteral("--anexo"), QStringLiteral("RREO3")},
         2, "Informe o período do RREO3 (--periodo)."},
        {{QStringLiteral("--config"), cfg, QStringLiteral("--anexo"), QStringLiteral("RREO3"), QStringLiteral("--periodo"),
          QStringLiteral("1"), QStringLiteral("--unidade"), QStringLiteral("100")},
         2, "unidade inválida: \"100\""},
        {{QStringLiteral("--anexo"), QStringLiteral("RREO3"), QStringLiteral("--periodo"), QStringLiteral("1"),
          QStringLiteral("--bimestre"), QStringLiteral("1")},
         2, "opção desconhecida: \"--bimestre\"."},
        {{QStringLiteral("--config"), inst.root() + QStringLiteral("/nao-existe"), QStringLiteral("--anexo"),
          QStringLiteral("RREO3"), QStringLiteral("--periodo"), QStringLiteral("1")},
         2, "a pasta de configuração"},
        {{QStringLiteral("--periodo"), QStringLiteral("1")}, 2, "informe o anexo (--anexo)"},
        {{QStringLiteral("--config"), cfg, QStringLiteral("--anexo"), QStringLiteral("RREO3"), QStringLiteral("--periodo"),
          QStringLiteral("1"), QStringLiteral("--opcao"), QStringLiteral("chRecIntra=1")},
         2, "o RREO3 não tem a opção \"chRecIntra\""},
        {{QStringLiteral("--config"), cfg, QStringLiteral("--anexo"), QStringLiteral("RREO1"), QStringLiteral("--periodo"),
          QStringLiteral("1"), QStringLiteral("--opcao"), QStringLiteral("chRecIntra")},
         2, "--opcao espera NOME=VALOR"},
        {{QStringLiteral("--config"), cfg, QStringLiteral("--anexo"), QStringLiteral("RREO1"), QStringLiteral("--periodo"),
          QStringLiteral("1"), QStringLiteral("--entidade"), QStringLiteral("987")},
         2, "a entidade \"987\" não existe"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Saida s = ferramenta(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << texto(s);
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensagem))) << texto(s);
        EXPECT_TRUE(s.err.contains(kUsoFerramentaAnexo)) << texto(s);
        EXPECT_TRUE(s.out.isEmpty()) << texto(s);
    }
}

// The form's choices reach a batch run: listed by name, and a plain print
// of annex I as a user makes it with the intra-budget revenue detailed.
TEST_F(FerramentaAnexo, ChoicesOfTheFormByName)
{
    // The list needs neither configuration nor period: it describes the form, not an installation.
    // Each name is searched with its "=" so that a longer name beginning the same way does not
    // count.
    const Saida lista = ferramenta({QStringLiteral("--opcoes"), QStringLiteral("RREO1")});
    EXPECT_EQ(lista.codigo, 0) << texto(lista);
    for (const char *nome : {"ckms=", "chValor=", "chRecIntra=", "chDespIntra="})
        EXPECT_TRUE(lista.out.contains(QString::fromLatin1(nome))) << texto(lista);
    // --opcao takes one NAME=VALUE and is repeated for each box to set. In the expected file name,
    // 016 is annex 01 followed by bimester 6.
    const Saida s = ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"),
                                QStringLiteral("RREO1"), QStringLiteral("--periodo"), QStringLiteral("6"),
                                QStringLiteral("--sem-exportacao"), QStringLiteral("--opcao"), QStringLiteral("chRecIntra=1"),
                                QStringLiteral("--opcao"), QStringLiteral("ckms=0"), QStringLiteral("--saida"), saida.path()});
    EXPECT_EQ(s.codigo, 0) << texto(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("STN_RREO_ANX016.PDF"))) << texto(s);
}

// Annex III's boxes of its own reach a batch run where the form shows them:
// the FUNDEB deduction to SP, the audit court's method to RO and PI.
TEST(FerramentaAnexoRreo3, FundebAndCourtMethodBoxesWhereTheFormShowsThem)
{
    // Asked without an installation, the list shows chFundeb and chRO together; which of them an
    // entity may use is decided only when a run opens its database.
    const Saida lista = ferramenta({QStringLiteral("--opcoes"), QStringLiteral("RREO3")});
    EXPECT_EQ(lista.codigo, 0) << texto(lista);
    for (const char *nome : {"ckms=", "chValor=", "rg=", "chFundeb=", "chRO="})
        EXPECT_TRUE(lista.out.contains(QString::fromLatin1(nome))) << texto(lista);

    QTemporaryDir saida;
    // The installation is a parameter because the same request is made for two states. Both write
    // to the same folder, so a later print replaces the PDF of an earlier one.
    auto imprime = [&](const testsupport::DemoInstallation &inst, const QString &opcao) {
        return ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), QStringLiteral("RREO3"),
                           QStringLiteral("--periodo"), QStringLiteral("6"), QStringLiteral("--opcao"), opcao,
                           QStringLiteral("--saida"), saida.path()});
    };
    {
        testsupport::DemoInstallation sp;
        Saida s = imprime(sp, QStringLiteral("chFundeb=0"));
        EXPECT_EQ(s.codigo, 0) << texto(s);
        // The exit code is 1 and not 2: the option exists for RREO3, so the request is well
        // formed, but this entity cannot use it. An option the statement does not have at all ends
        // with 2.
        s = imprime(sp, QStringLiteral("chRO=1"));
        EXPECT_EQ(s.codigo, 1) << texto(s);
        EXPECT_TRUE(s.err.contains(QStringLiteral("a opção chRO só existe para entidades de RO e PI."))) << texto(s);
    }
    testsupport::DemoInstallation ro(2014, true, QStringLiteral("RO"));
    Saida s = imprime(ro, QStringLiteral("chFundeb=1"));
    EXPECT_EQ(s.codigo, 1) << texto(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("a opção chFundeb só existe para entidades de SP."))) << texto(s);
    s = imprime(ro, QStringLiteral("chRO=1"));
    EXPECT_EQ(s.codigo, 0) << texto(s);
    // The SP run left a PDF of the same name in this folder. The exit code checked just above
    // tells that the RO run succeeded, and the court's name in the text tells that the file is now
    // its print.
    const QString pdf = testsupport::textoPdf(saida.path() + QStringLiteral("/STN_RREO_ANX036.PDF"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("TCE/RO"))) << pdf.toStdString();
}

TEST_F(FerramentaAnexo, MissingDatabaseAndFailedRunEndNonZero)
{
    // An exercise without its database: the program's message, nothing written.
    inst.writeIni(QStringLiteral("2031"));
    // The configuration is readable and names a year, 2031, that has no database. That is a failed
    // run, code 1, and not a wrong request.
    Saida s = ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), QStringLiteral("RREO3"),
                          QStringLiteral("--periodo"), QStringLiteral("1"), QStringLiteral("--saida"), saida.path()});
    EXPECT_EQ(s.codigo, 1) << texto(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Base de Dados do sistema não encontrada"))) << texto(s);
    EXPECT_TRUE(s.out.isEmpty()) << texto(s);

    // An output folder that cannot take the files: the run reports it and fails.
    inst.writeIni();
    // A plain file takes the place of the output folder, so no folder can be created or written
    // under that path. The test asks only for a code other than 0 and a message with the program's
    // name.
    QFile ocupado(saida.path() + QStringLiteral("/arquivo"));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    s = ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), QStringLiteral("RREO3"),
                    QStringLiteral("--periodo"), QStringLiteral("1"), QStringLiteral("--saida"), ocupado.fileName()});
    EXPECT_NE(s.codigo, 0) << texto(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("w284-anexo: "))) << texto(s);
}

// A batch run's module that cannot attach again between two of its steps
// (here the database is gone meanwhile) says the step failed, in the words of
// a run without a window, not those of a program that stays open.
TEST(ModuloLote, AFailedReattachIsToldAsTheBatchsStep)
{
    testsupport::DemoInstallation inst;
    auto gravador = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink(gravador);
    QString erro;
    // The recorder is installed before the module is opened, so that messages from opening are
    // caught too; they are cleared later, before the step under test.
    const std::unique_ptr<Tdm> modulo = AbreModuloLote(erro);
    ASSERT_TRUE(modulo) << erro.toStdString();
    // Closing the connection first forces the next query to attach again, and the renamed file
    // then makes that attachment fail. The order matters: the database has to be present for
    // AbreModuloLote and absent for the query.
    modulo->Conexao.Close();
    const QString caminho = inst.databasePath(2014);
    ASSERT_TRUE(QFile::rename(caminho, caminho + QStringLiteral(".fora")));
    // From here the count covers the failed step alone, so exactly one message means that the
    // failure was told once.
    gravador->clear();
    modulo->QrAux.SQL.SetText(QStringLiteral("SELECT MEXER FROM CADCLI"));
    // The exception is EAbort because the user has already been told through the message sink; the
    // text is checked there, not in the exception.
    EXPECT_THROW(modulo->QrAux.Open(), EAbort);
    ASSERT_EQ(gravador->count(), 1u);
    const QString texto = gravador->last().text;
    EXPECT_TRUE(texto.contains(caminho)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("a execução em lote termina com erro"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("continua aberto"))) << texto.toStdString();
    // The file goes back under its own name before the module and then the installation are
    // destroyed, in the reverse order of their declaration.
    ASSERT_TRUE(QFile::rename(caminho + QStringLiteral(".fora"), caminho));
}

// A configuration that names no usable exercise, the file itself missing
// included, is told as such with exit 1 (a run that cannot be made, not a
// wrong request): the file and the key, never a database "not found" built
// from an empty or wrong year; a path saved in UTF-8 by a text editor is read
// as written.
TEST_F(FerramentaAnexo, ConfigurationFaultsNameTheFileAndTheKey)
{
    const QString ini = inst.iniPath();
    // Bytes are written untouched, since the encoding of the file is part of what is tested. The
    // local QFile closes when the lambda returns, so the content is on disk before the tool reads
    // it.
    auto grava = [&](const QByteArray &bytes) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // The folder given is a good one, so in the rows that use it the year is the only fault, and a
    // message about the database would be misplaced.
    const QByteArray caminho = "Caminho_Base_Dados=" + inst.baseDir().toUtf8() + "\r\n";
    struct Caso {
        const char *nome;
        QByteArray conteudo;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"sem arquivo", QByteArray(), "não foi encontrado: ele informa o exercício (seção [ZORV], chave Ano)"},
        {"lixo", QByteArray("\x01\x02 n\xE3o \xFF\xFE [[[ ==="), "falta a chave Ano da seção [ZORV]"},
        {"vazio", QByteArray(), "falta a chave Ano da seção [ZORV]"},
        {"sem seção", "ano=2014\r\n" + caminho, "falta a chave Ano da seção [ZORV]"},
        {"ano abc", "[ZORV]\r\nano=abc\r\n" + caminho, "O exercício \"abc\" configurado no arquivo"},
        {"ano 1899", "[ZORV]\r\nano=1899\r\n" + caminho, "O exercício \"1899\" configurado no arquivo"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        grava(c.conteudo);
        // nome is a char pointer; through string_view the characters are compared, where == on two
        // pointers would compare addresses. The file is written first and then removed, which
        // leaves the row without any file.
        if (c.nome == std::string_view("sem arquivo"))
            ASSERT_TRUE(QFile::remove(ini));
        const Saida s = ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"),
                                    QStringLiteral("RREO3"), QStringLiteral("--periodo"), QStringLiteral("1"),
                                    QStringLiteral("--saida"), saida.path()});
        EXPECT_EQ(s.codigo, 1) << texto(s);
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensagem))) << texto(s);
        EXPECT_TRUE(s.err.contains(ini)) << texto(s);
        EXPECT_TRUE(s.err.contains(QStringLiteral("Ano"))) << texto(s);
        // The feminine "não encontrada" belongs to the message about the database; the one for the
        // missing file says "não foi encontrado", so this check does not clash with the first row.
        EXPECT_FALSE(s.err.contains(QStringLiteral("não encontrada"))) << texto(s);
        EXPECT_FALSE(s.err.contains(kUsoFerramentaAnexo)) << texto(s); // no wrong request
        EXPECT_TRUE(s.out.isEmpty()) << texto(s);
    }

    // Saved in UTF-8: the folder is named as written.
    grava("[ZORV]\r\nano=2014\r\nCaminho_Base_Dados=" + inst.root().toUtf8() + "/d\xC3\xA1" "dos S\xC3\xA3o/\r\n");
    // The accented folder is never created, so the run must fail, and the path in its message
    // shows how the name was read. Under the configured folder the database of 2014 is looked for
    // as ARQ2014/ZORV2014.FDB.
    const Saida s = ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"),
                                QStringLiteral("RREO3"), QStringLiteral("--periodo"), QStringLiteral("1"),
                                QStringLiteral("--saida"), saida.path()});
    EXPECT_EQ(s.codigo, 1) << texto(s);
    EXPECT_TRUE(s.err.contains(inst.root() + QStringLiteral("/dádos São/ARQ2014/ZORV2014.FDB"))) << texto(s);
}

// A previous exercise's database that exists but does not open is no missing
// one: every statement that reads it stops with exit 1, naming the file and
// the cause, and stores and writes nothing (its figures would otherwise print
// as 0,00 as if they were the year's).
TEST_F(FerramentaAnexo, APreviousDatabaseDamagedOrHeldStopsTheRunsThatReadIt)
{
    const QString caminho = inst.databasePath(2013);
    const QString reserva = caminho + QStringLiteral(".reserva");
    // The spare copy is taken before any fault is applied; each round of the loop is restored from
    // it.
    ASSERT_TRUE(QFile::copy(caminho, reserva));
    QProcess outro; // another program's embedded engine holding the file
    const std::pair<const char *, const char *> anexos[] = {{"RREO3", "3"}, {"RREO4", "3"}, {"RREO6", "3"}};
    for (const testsupport::DatabaseFault &c : testsupport::faultsOfAnExistingDatabase(caminho, outro)) {
        c.apply();
        for (const auto &[anexo, periodo] : anexos) {
            SCOPED_TRACE(std::string(c.name) + " " + anexo);
            const QString pasta = saida.path() + QLatin1Char('/') + QString::fromUtf8(c.name) + QString::fromLatin1(anexo);
            const Saida s = ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"),
                                        QString::fromLatin1(anexo), QStringLiteral("--periodo"), QString::fromLatin1(periodo),
                                        QStringLiteral("--saida"), pasta});
            EXPECT_EQ(s.codigo, 1) << texto(s);
            EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.cause))) << texto(s);
            EXPECT_TRUE(s.err.contains(QStringLiteral("Base de Dados do ano anterior (2013)"))) << texto(s);
            EXPECT_TRUE(s.err.contains(caminho)) << texto(s);
            EXPECT_FALSE(s.err.contains(QStringLiteral("Não foi encontrada"))) << texto(s);
            EXPECT_FALSE(s.out.contains(QStringLiteral("PDF:"))) << texto(s);
            // A folder that was never created lists no files either, so this holds whether the run
            // stopped before or after making it. The folder name joins fault and annex, so nothing
            // from another run can be in it.
            EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty()) << texto(s);
        }
        // The other process must let go of the file before it is replaced. The damaged file is
        // then removed because QFile::copy does not overwrite an existing one and would return
        // false.
        testsupport::releaseDatabase(outro);
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::copy(reserva, caminho));
    }
    // Put right, the same statement prints.
    const Saida s = ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), QStringLiteral("RREO3"),
                                QStringLiteral("--periodo"), QStringLiteral("3"), QStringLiteral("--saida"), saida.path()});
    // Success with the restored file shows that the failures above came from the faults and not
    // from the installation or the request.
    EXPECT_EQ(s.codigo, 0) << texto(s);
}

// A previous exercise's database that opens but is damaged further in (its
// postings' pages) is met only by the statement that reads them: the run
// stops as at open, naming the file and the damage in the program's words,
// never the engine's text nor a call to update the tables' structure.
TEST_F(FerramentaAnexo, APreviousDatabaseDamagedFurtherInIsNamedWhenRead)
{
    const QString caminho = inst.databasePath(2013);
    const QString reserva = caminho + QStringLiteral(".reserva");
    ASSERT_TRUE(QFile::copy(caminho, reserva));
    const std::pair<const char *, const char *> anexos[] = {{"RREO3", "3"}, {"RREO4", "3"}, {"RREO6", "3"}};
    const QStringList lancamentos = {QStringLiteral("RECEIT"), QStringLiteral("DESPES"), QStringLiteral("DESLIQ"),
                                     QStringLiteral("DESPAG"), QStringLiteral("CONDIA")};
    for (const char lixo : {'\x78', '\xFF'}) {
        testsupport::damageDataPagesOf(caminho, lancamentos, lixo);
        for (const auto &[anexo, periodo] : anexos) {
            // The cast to quint8 matters where char is signed: 0xFF would be -1 there and the
            // label and folder name would be wrong. With it the folders are 120RREO3 for 0x78 and
            // 255RREO3 for 0xFF.
            SCOPED_TRACE(QStringLiteral("%1 over pages of 0x%2").arg(QLatin1String(anexo)).arg(quint8(lixo), 2, 16).toStdString());
            const QString pasta = saida.path() + QLatin1Char('/') + QString::number(quint8(lixo)) + QLatin1String(anexo);
            const Saida s = ferramenta({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"),
                                        QString::fromLatin1(anexo), QStringLiteral("--periodo"), QString::fromLatin1(periodo),
                                        QStringLiteral("--saida"), pasta});
            EXPECT_EQ(s.codigo, 1) << texto(s);
            EXPECT_TRUE(s.err.contains(QStringLiteral("A Base de Dados do ano anterior (2013) está danificada"))) << texto(s);
            EXPECT_TRUE(s.err.contains(QStringLiteral("Arquivo: ") + caminho)) << texto(s);
            // These are texts of the database engine and the table-update hint; a user who saw
            // them would be sent after the wrong cause.
            for (const char *alheio : {"Missing crypt plugin", "wrong type", "appears corrupt", "TABDEF"})
                EXPECT_FALSE(s.err.contains(QLatin1String(alheio))) << texto(s);
            EXPECT_FALSE(s.out.contains(QStringLiteral("PDF:")) || s.out.contains(QStringLiteral("Arquivo:"))) << texto(s);
            EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty()) << texto(s);
        }
        // Restored before the next byte value, so that each kind of damage is applied to an intact
        // database and not on top of the previous one.
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::copy(reserva, caminho));
    }
}

// The program itself, as a user starts it: no display, no platform chosen.
TEST_F(FerramentaAnexo, ProgramRunsWithoutADisplay)
{
    // The program is a separate build target that may be absent; the test is then skipped and not
    // counted as a failure.
    if (!testsupport::FerramentaAnexoConstruida())
        GTEST_SKIP() << "w284-anexo not built";
    const testsupport::SaidaFerramenta r = testsupport::RodaFerramentaAnexo(
        inst, {QStringLiteral("--anexo"), QStringLiteral("RREO3"), QStringLiteral("--periodo"), QStringLiteral("2"),
               QStringLiteral("--saida"), saida.path()},
        true);
    // Checked before the exit code, which means nothing for a process that did not finish.
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.startsWith(QStringLiteral("PDF: ") + saida.path() + QStringLiteral("/STN_RREO_ANX032.PDF\n")))
        << r.saida.toStdString() << r.erros.toStdString();
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/AN03-560.TXT")));
    // The footer names the module's version, as the program's prints do.
    const QString texto = testsupport::textoPdf(saida.path() + QStringLiteral("/STN_RREO_ANX032.PDF"));
    EXPECT_FALSE(texto.contains(QStringLiteral("[]"))) << texto.toStdString();
    // The version must have at least two numbers joined by dots: [1.2] matches, [1] does not.
    // Empty brackets, refused above, would mean a footer printed without a version.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\[\\d+(\\.\\d+)+\\]")))) << texto.toStdString();
}

} // namespace
