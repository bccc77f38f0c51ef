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
    {
        TClientDataSet copia;
        copia.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
        copia.FieldDefs().Add(QStringLiteral("NOCAT"), ftString, 130);
        copia.FieldDefs().Add(QStringLiteral("TOTAL"), ftFloat);
        copia.FieldDefs().Add(QStringLiteral("RESTOS"), ftFloat);
        copia.FieldDefs().Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
        copia.CreateDataSet();
        copia.Append();
        const QVariantList linha = {1, QStringLiteral("Pessoal Ativo"), 100.0, 1.0, QStringLiteral("0201010100000000")};
        for (int i = 0; i < linha.size(); ++i)
            copia.Fields().at(i)->SetValue(linha.at(i));
        copia.Post();
        p.tabelas.save(QStringLiteral("QUA3_RGF_ANEXO01_SIGAP.XML"), copia);
    }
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

TEST(SigapFerramenta, SixthBimesterRunWritesIntoTheMonthFolder)
{
    if (!QFileInfo(programa()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    testsupport::DemoInstallation inst(2014, true, QStringLiteral("RO"));
    QTemporaryDir saida;
    const Saida s = roda(inst, {QStringLiteral("--tipo"), QStringLiteral("BIM"), QStringLiteral("--ref"), QStringLiteral("6"),
                                QStringLiteral("--saida"), saida.path()});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    const QString pasta = saida.filePath(QStringLiteral("Dezembro"));
    for (const char *f : {"RREOProjecaoAtuarial.xml", "Publicidade.xml", "ProjecaoAtuarial.xml"}) {
        EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(QString::fromLatin1(f)))) << f;
        EXPECT_TRUE(s.out.contains(QDir::toNativeSeparators(QDir(pasta).filePath(QString::fromLatin1(f))))) << f;
    }
    EXPECT_TRUE(s.out.contains(QStringLiteral("Anexo: RREO10")));

    const Saida ruim = roda(inst, {QStringLiteral("--tipo"), QStringLiteral("QUA"), QStringLiteral("--ref"), QStringLiteral("4")});
    EXPECT_EQ(ruim.codigo, 2);
    EXPECT_TRUE(ruim.err.contains(QStringLiteral("período inválido")));
}
