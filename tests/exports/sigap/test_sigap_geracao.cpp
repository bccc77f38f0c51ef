// Generation runs and the headless export on the demo databases of an
// entity of Rondônia (its demo carries the court's code and publication
// records).
#include "exports/sigap/ArquivosLaterais.h"
#include "exports/sigap/EntidadeSigap.h"
#include "exports/sigap/GeracaoSigap.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"
#include "sqlset/SQLConnection.h"
#include "support/DemoConexao.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

using namespace sigap;

namespace {

QString programa() { return QStringLiteral(W284_BINARY_DIR "/tools/w284-exporta"); }

struct Saida {
    int codigo = -1;
    QString out, err;
};

Saida roda(const testsupport::DemoInstallation &inst, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("W284_CONFIG_DIR"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa(), QStringList{QStringLiteral("--config"), inst.configDir(), QStringLiteral("sigap")} + args);
    Saida s;
    if (p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit)
        s.codigo = p.exitCode();
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Name -> hash of every file under a folder.
QMap<QString, QByteArray> hashes(const QString &pasta)
{
    QMap<QString, QByteArray> r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile arq(f);
        arq.open(QIODevice::ReadOnly);
        r.insert(QDir(pasta).relativeFilePath(f), QCryptographicHash::hash(arq.readAll(), QCryptographicHash::Sha1));
    }
    return r;
}

// The program's data module over a demo installation, with the generation
// run's messages recorded.
struct Programa {
    testsupport::DemoInstallation inst;
    std::unique_ptr<Tdm> modulo;
    std::shared_ptr<w284::ui::MessageRecorder> mensagens = std::make_shared<w284::ui::MessageRecorder>();
    std::unique_ptr<w284::ui::ScopedMessageSink> sink;
    rreo::TTabelasTdm tabelas;
    ContextoSigap ctx;

    explicit Programa(int ano) : inst(ano, true, QStringLiteral("RO"))
    {
        sink = std::make_unique<w284::ui::ScopedMessageSink>(mensagens);
        modulo = std::make_unique<Tdm>();
        const EntidadeSigap e = LeEntidadeSigap(modulo->Conexao, QString());
        ctx.layout = LayoutDoExercicio(e.Exercicio.toInt());
        ctx.CodEntidade = e.CodEntidade;
        ctx.Exercicio = e.Exercicio;
        ctx.camara = e.camara;
        ctx.tabelas = &tabelas;
    }
};

// Annex I's SIGAP copy of the third four-month period, one line.
void guardaCopiaRGF1(rreo::IStoredTables &tabelas, double total)
{
    TClientDataSet copia;
    copia.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    copia.FieldDefs().Add(QStringLiteral("NOCAT"), ftString, 130);
    copia.FieldDefs().Add(QStringLiteral("TOTAL"), ftFloat);
    copia.FieldDefs().Add(QStringLiteral("RESTOS"), ftFloat);
    copia.FieldDefs().Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    copia.CreateDataSet();
    copia.Append();
    const QVariantList linha = {1, QStringLiteral("Pessoal Ativo"), total, 1.0, QStringLiteral("0201010100000000")};
    for (int i = 0; i < linha.size(); ++i)
        copia.Fields().at(i)->SetValue(linha.at(i));
    copia.Post();
    tabelas.save(QStringLiteral("QUA3_RGF_ANEXO01_SIGAP.XML"), copia);
}

QStringList temporarios(const QString &pasta)
{
    return QDir(pasta).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(SigapGeracao, RefusalsWriteNothing)
{
    Programa p(2014);
    EXPECT_EQ(p.ctx.CodEntidade, QStringLiteral("1001"));
    EXPECT_FALSE(p.ctx.camara);
    QTemporaryDir saida;
    PedidoGeracao pedido;
    pedido.periodo = Periodo{TipoReferencia::Bimestre, 0};
    pedido.pastaBase = saida.path();

    // No ready annex: the three-line warning, no side file.
    EXPECT_FALSE(GeraArquivosSigap(p.ctx, pedido).executada);
    EXPECT_EQ(p.mensagens->last().text, kMensagemSemAnexo);
    EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("Fevereiro/Publicidade.xml"))));

    pedido.prontos[int(Anexo::RREO13)] = true;
    pedido.pastaBase = QStringLiteral("  ");
    EXPECT_FALSE(GeraArquivosSigap(p.ctx, pedido).executada);
    EXPECT_EQ(p.mensagens->last().text, QStringLiteral("Informe o caminho onde o arquivo XML será gerado!!!"));

    // An entity without its court code is refused, never sent as entity 0.
    pedido.pastaBase = saida.path();
    ContextoSigap semCodigo = p.ctx;
    semCodigo.CodEntidade.clear();
    EXPECT_FALSE(GeraArquivosSigap(semCodigo, pedido).executada);
    EXPECT_TRUE(p.mensagens->last().text.contains(QStringLiteral("CODAUDESP")));

    // A code that is not a number is refused once, before any file.
    const size_t antes = p.mensagens->count();
    ContextoSigap letras = p.ctx;
    letras.CodEntidade = QStringLiteral("12A");
    EXPECT_FALSE(GeraArquivosSigap(letras, pedido).executada);
    ASSERT_EQ(p.mensagens->count(), antes + 1);
    EXPECT_TRUE(p.mensagens->last().text.contains(QStringLiteral("\"12A\" não é um número"))) << p.mensagens->last().text.toStdString();

    // A folder that cannot be made (a file stands in its path).
    QFile bloqueio(saida.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    PedidoGeracao semPasta = pedido;
    semPasta.pastaBase = saida.filePath(QStringLiteral("arquivo/sub"));
    EXPECT_FALSE(GeraArquivosSigap(p.ctx, semPasta).executada);
    EXPECT_TRUE(p.mensagens->last().text.contains(QDir::toNativeSeparators(saida.filePath(QStringLiteral("arquivo/sub/Fevereiro")))))
        << p.mensagens->last().text.toStdString();

    // A chamber asking for the RREO in the layout from 2014.
    ContextoSigap camara = p.ctx;
    camara.camara = true;
    EXPECT_FALSE(GeraArquivosSigap(camara, pedido).executada);
    EXPECT_EQ(p.mensagens->last().text, kMensagemCamara);

    // No publication table yet.
    ASSERT_TRUE(p.tabelas.remove(kTabelaPublicacao));
    EXPECT_FALSE(GeraArquivosSigap(p.ctx, pedido).executada);
    EXPECT_EQ(p.mensagens->last().text, QStringLiteral("Operação Cancelada!\rInforme os dados de Publicação [SIGAP]"));
}

TEST(SigapGeracao, ChamberRgfRunWritesItsFiguresFileAndRunsRepeatIdentically)
{
    Programa p(2014);
    ContextoSigap &ctx = p.ctx;
    ctx.camara = true; // the chamber's own figures ride on its RGF files
    QTemporaryDir saida;
    PedidoGeracao pedido;
    pedido.rreo = false;
    pedido.periodo = Periodo{TipoReferencia::Quadrimestre, 2};
    pedido.pastaBase = saida.path(); // no final separator: still the month folder inside it
    pedido.prontos[int(Anexo::RGF1)] = true;
    guardaCopiaRGF1(p.tabelas, 100.0);
    const ResultadoGeracao r = GeraArquivosSigap(ctx, pedido);
    ASSERT_TRUE(r.executada);
    EXPECT_TRUE(r.falhas().isEmpty()) << r.falhas().join(QLatin1Char(',')).toStdString();
    const QString pasta = saida.filePath(QStringLiteral("Dezembro"));
    EXPECT_EQ(ctx.DataReferencia, QStringLiteral("2014-12-31"));
    for (const char *f : {"RGFDespesaComPessoal.xml", "Publicidade.xml", "ProjecaoAtuarial.xml", "ArqContCM.xml"})
        EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(QString::fromLatin1(f)))) << f;
    QFile pub(QDir(pasta).filePath(QStringLiteral("Publicidade.xml")));
    ASSERT_TRUE(pub.open(QIODevice::ReadOnly));
    const QByteArray texto = pub.readAll();
    // The demo's RGF record of the third four-month period for entity 1001.
    EXPECT_TRUE(texto.contains("<pubCodigoEntidade>1001</pubCodigoEntidade>"));
    EXPECT_TRUE(texto.contains("<pubPeriodo>09</pubPeriodo>"));

    const auto antes = hashes(saida.path());
    ASSERT_TRUE(GeraArquivosSigap(ctx, pedido).executada);
    EXPECT_EQ(hashes(saida.path()), antes);
}

// A run puts its files in place together or not at all: a file that cannot
// be made leaves every file of the folder as it was (a full disk: the
// durable-export tests), and the message says nothing was written and why. A run that
// writes them says where, and which annexes of the period were not ready.
TEST(SigapGeracao, FilesAreReplacedAllTogetherOrNotAtAll)
{
    Programa p(2014);
    QTemporaryDir saida;
    PedidoGeracao pedido;
    pedido.rreo = false;
    pedido.periodo = Periodo{TipoReferencia::Quadrimestre, 2};
    pedido.pastaBase = saida.path();
    pedido.prontos[int(Anexo::RGF1)] = true;
    guardaCopiaRGF1(p.tabelas, 100.0);
    ASSERT_TRUE(GeraArquivosSigap(p.ctx, pedido).gravada());
    const QString pasta = saida.filePath(QStringLiteral("Dezembro"));
    const QString texto = p.mensagens->last().text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Arquivos de RGF gerados com sucesso na pasta ") +
                                 QDir::toNativeSeparators(pasta)))
        << texto.toStdString();
    // Of the seven annexes the period enables, six were not ready.
    for (const char *n : {"RGF - Anexo II (RGFDividaConsolidada.xml)", "RGF - Anexo V (RGFDisponibilidadeDeCaixa.xml)",
                          "RGF - Anexo VII (RGFDemonstrativoSimplificado.xml)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(n))) << n << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("RGF - Anexo I ("))) << texto.toStdString();
    const auto anteriores = hashes(saida.path());
    ASSERT_EQ(anteriores.size(), 3);

    // New figures for annex I, and annex III ready with a copy that lacks
    // its columns: nothing is replaced.
    guardaCopiaRGF1(p.tabelas, 200.0);
    {
        TClientDataSet ruim;
        ruim.FieldDefs().Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
        ruim.CreateDataSet();
        ruim.Append();
        ruim.Fields().at(0)->SetAsString(QStringLiteral("0203010000000000"));
        ruim.Post();
        p.tabelas.save(QStringLiteral("QUA3_RGF_ANEXO03_SIGAP.XML"), ruim);
    }
    PedidoGeracao comAnexo3 = pedido;
    comAnexo3.prontos[int(Anexo::RGF3)] = true;
    ResultadoGeracao r = GeraArquivosSigap(p.ctx, comAnexo3);
    EXPECT_TRUE(r.executada);
    EXPECT_FALSE(r.gravada());
    EXPECT_EQ(r.falhas(), QStringList{QStringLiteral("Anexo III")});
    EXPECT_EQ(hashes(saida.path()), anteriores);
    EXPECT_TRUE(temporarios(pasta).isEmpty());
    EXPECT_TRUE(p.mensagens->last().text.startsWith(QStringLiteral("Nenhum arquivo de RGF foi gravado na pasta ")))
        << p.mensagens->last().text.toStdString();

    // A file whose name cannot be taken (a folder stands there): the others
    // are put in place, and that one is named with its cause.
    const QString publicidade = QDir(pasta).filePath(QStringLiteral("Publicidade.xml"));
    ASSERT_TRUE(QFile::remove(publicidade));
    ASSERT_TRUE(QDir().mkpath(publicidade + QStringLiteral("/ocupada")));
    r = GeraArquivosSigap(p.ctx, pedido);
    EXPECT_FALSE(r.gravada());
    EXPECT_EQ(r.falhas(), QStringList{QStringLiteral("Publicidade.xml")});
    const QString texto2 = p.mensagens->last().text;
    EXPECT_TRUE(texto2.contains(QStringLiteral("exceto estes")) && texto2.contains(publicidade)) << texto2.toStdString();
    EXPECT_TRUE(temporarios(pasta).isEmpty()) << temporarios(pasta).join(u' ').toStdString();
    ASSERT_TRUE(QDir(publicidade).removeRecursively());

    // Put right, every file is replaced.
    r = GeraArquivosSigap(p.ctx, pedido);
    ASSERT_TRUE(r.gravada());
    const auto novos = hashes(saida.path());
    EXPECT_NE(novos.value(QStringLiteral("Dezembro/RGFDespesaComPessoal.xml")),
              anteriores.value(QStringLiteral("Dezembro/RGFDespesaComPessoal.xml")));
    EXPECT_EQ(novos.keys(), anteriores.keys());
}

// The sixth bimester in both layouts: the files go into the month folder,
// annex X's among them (in the older layout its copy carries no period, and
// its print in the run makes it ready).
TEST(SigapFerramenta, SixthBimesterRunWritesIntoTheMonthFolder)
{
    if (!QFileInfo(programa()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    struct Caso {
        int ano;
        QStringList arquivos;
    };
    for (const Caso &k : {Caso{2014, {"RREOProjecaoAtuarial.xml", "Publicidade.xml", "ProjecaoAtuarial.xml"}},
                          Caso{2013, {"RREOProjecaoAtuarial.xml", "Publicidade.xml"}}}) {
        SCOPED_TRACE(k.ano);
        testsupport::DemoInstallation inst(k.ano, true, QStringLiteral("RO"));
        QTemporaryDir saida;
        const Saida s = roda(inst, {QStringLiteral("--tipo"), QStringLiteral("BIM"), QStringLiteral("--ref"), QStringLiteral("6"),
                                    QStringLiteral("--saida"), saida.path()});
        EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
        const QString pasta = saida.filePath(QStringLiteral("Dezembro"));
        for (const QString &f : k.arquivos) {
            EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(f))) << f.toStdString();
            EXPECT_TRUE(s.out.contains(QDir::toNativeSeparators(QDir(pasta).filePath(f)))) << f.toStdString();
        }
        EXPECT_TRUE(s.out.contains(QStringLiteral("Anexo: RREO10")));
        EXPECT_TRUE(s.err.contains(QStringLiteral("gerados com sucesso na pasta ") + QDir::toNativeSeparators(pasta)))
            << s.err.toStdString();
    }

    testsupport::DemoInstallation inst(2014, true, QStringLiteral("RO"));
    const Saida ruim = roda(inst, {QStringLiteral("--tipo"), QStringLiteral("QUA"), QStringLiteral("--ref"), QStringLiteral("4")});
    EXPECT_EQ(ruim.codigo, 2);
    EXPECT_TRUE(ruim.err.contains(QStringLiteral("período inválido")));
}

// What would refuse the files refuses the run before its first annex, once:
// a court code that is not a number, a folder that cannot be made.
TEST(SigapFerramenta, ChecksComeBeforeTheFirstAnnex)
{
    if (!QFileInfo(programa()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    testsupport::DemoInstallation inst(2014, true, QStringLiteral("RO"));
    QTemporaryDir saida;
    QFile bloqueio(saida.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QStringList bimestre = {QStringLiteral("--tipo"), QStringLiteral("BIM"), QStringLiteral("--ref"), QStringLiteral("2"),
                                  QStringLiteral("--saida")};

    Saida s = roda(inst, bimestre + QStringList{saida.filePath(QStringLiteral("arquivo/sub"))});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_FALSE(s.out.contains(QStringLiteral("Anexo:"))) << s.out.toStdString();
    EXPECT_TRUE(s.err.contains(QDir::toNativeSeparators(saida.filePath(QStringLiteral("arquivo/sub/Abril"))))) << s.err.toStdString();

    testsupport::conectaArquivo(inst.databasePath(2014))->ExecuteDirect(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = '10A1'"));
    s = roda(inst, bimestre + QStringList{saida.path()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_FALSE(s.out.contains(QStringLiteral("Anexo:"))) << s.out.toStdString();
    EXPECT_EQ(s.err.count(QStringLiteral("CODAUDESP")), 1) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("\"10A1\" não é um número"))) << s.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("Abril"))));
}

// An annex whose print fails in the run does not get its file from the copy
// the store still holds: the previous file stays, the others are written, and
// the messages say which is which.
TEST(SigapFerramenta, AnAnnexWhosePrintFailsKeepsItsPreviousFile)
{
    if (!QFileInfo(programa()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    testsupport::DemoInstallation inst(2014, true, QStringLiteral("RO"));
    QTemporaryDir saida;
    const QStringList args = {QStringLiteral("--tipo"), QStringLiteral("BIM"), QStringLiteral("--ref"), QStringLiteral("2"),
                              QStringLiteral("--saida"), saida.path()};
    ASSERT_EQ(roda(inst, args).codigo, 0);
    const QString restos = saida.filePath(QStringLiteral("Abril/RREORestosAPagar.xml"));
    // Annex XIV's summary reads annex VII's tables.
    const QString resumo = saida.filePath(QStringLiteral("Abril/RREODemonstrativoSimplificado.xml"));
    for (const QString &arquivo : {restos, resumo}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    // Only annex VII reads the branches: its print fails.
    testsupport::conectaArquivo(inst.databasePath(2014))->ExecuteDirect(QStringLiteral("DROP TABLE TABPODER"));
    const Saida s = roda(inst, args);
    EXPECT_EQ(s.codigo, 1);
    for (const QString &arquivo : {restos, resumo}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("anterior")) << arquivo.toStdString();
    }
    EXPECT_FALSE(s.out.contains(QStringLiteral("RREORestosAPagar"))) << s.out.toStdString();
    EXPECT_FALSE(s.out.contains(QStringLiteral("RREODemonstrativoSimplificado"))) << s.out.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("o arquivo RREODemonstrativoSimplificado.xml não será gerado: o RREO14 lê as "
                                              "tabelas do RREO7, cuja impressão não foi concluída (o anterior é mantido).")))
        << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QDir::toNativeSeparators(saida.filePath(QStringLiteral("Abril/RREOBalancoOrcamentario.xml")))))
        << s.out.toStdString();
    EXPECT_FALSE(s.err.contains(QStringLiteral("com sucesso"))) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("a impressão do RREO7 não foi concluída; o arquivo RREORestosAPagar.xml não será "
                                              "gerado (o anterior é mantido)")))
        << s.err.toStdString();
}
