// Nothing lost, nothing half-written: the exports of w284-exporta (TCE-MS's
// transparency file, TCE-RO's SIGAP files, the filled SICONFI workbook with
// the DCA tables it stores, the publication site) on a full file system and
// killed at several moments of their runs. Each time every file of the folder
// and every stored table is found whole, either as the previous run left it
// or as the new run writes it, and never missing; a run that could not write
// its files says which and why, ends with 1 and leaves them as they were.

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/PaginasPublicacao.h"
#include "exports/tcems/LayoutsDemoMS.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ini/IniFile.h"
#include "shell/ConfigPastas.h"
#include "sqlset/SQLConnection.h"
#include "support/DemoConexao.h"
#include "support/DemoFixture.h"
#include "support/ExportacaoDuravel.h"
#include "support/PlanilhaTeste.h"
#include "support/ProgramaAnexo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

using Arquivos = QMap<QString, QByteArray>;

// The files of a folder as two runs of the same request make them: a
// workbook (a zip file that records when it was written) by its parts.
Arquivos comparaveis(Arquivos arquivos)
{
    for (auto it = arquivos.begin(); it != arquivos.end(); ++it)
        if (it.key().endsWith(QLatin1String(".xlsx")))
            it.value() = testsupport::partesZip(it.value());
    return arquivos;
}

Arquivos ArquivosDaPasta(const QString &pasta) { return comparaveis(testsupport::ArquivosDaPasta(pasta)); }

QProcessEnvironment ambiente()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("W284_CONFIG_DIR"));
    return env;
}

// For a run in a private namespace: the database's lock files of its own,
// for those of the usual folder belong to a user the namespace does not know.
QProcessEnvironment ambienteIsolado(const testsupport::DemoInstallation &inst)
{
    QProcessEnvironment env = ambiente();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), inst.root() + QStringLiteral("/travas"));
    return env;
}

void gravaArquivo(const QString &arquivo, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The names under which `a` and `b` differ (one lacks it, or other bytes).
std::string diferentes(const Arquivos &a, const Arquivos &b)
{
    QStringList r;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!b.contains(it.key()) || b.value(it.key()) != it.value())
            r << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            r << it.key();
    return r.join(u' ').toStdString();
}

// The demo workbook the SICONFI export fills, outside its output folder.
QString modeloSiconfi(const testsupport::DemoInstallation &inst)
{
    return inst.root() + QStringLiteral("/modelo/SICONFI_DCA_2014.xlsx");
}

// One export of one demo installation: the request, the folder its files go
// to, and how to make the next run's files differ from the previous run's.
struct Exportacao {
    using Instalacao = testsupport::DemoInstallation;
    const char *nome;                          // the test's
    std::function<std::unique_ptr<Instalacao>()> instala;
    std::function<QStringList(const Instalacao &)> pedido; // after --config, without --saida
    QString subpasta;                          // where the files are, under the folder
    std::function<void(Instalacao &)> muda;    // the next run writes other bytes
    int tamanhoKb;                             // a file system a little larger than the files
    int folgaKb;                               // room for some of the files, not all
    // The folder of an export that takes no --saida (its place is the
    // installation's); unset: --saida.
    std::function<QString()> pastaPropria = {};
    bool guardaTabelas = false;                // it stores tables in the database too
};

QStringList pedidoFixo(std::initializer_list<const char *> args)
{
    QStringList r;
    for (const char *a : args)
        r << QString::fromLatin1(a);
    return r;
}

QList<Exportacao> exportacoes()
{
    return {
        {"TceMs",
         [] {
             auto inst = std::make_unique<testsupport::DemoInstallation>(2014);
             testsupport::conectaArquivo(inst->databasePath(2014))->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = 'MS'"));
             tcems::GravaLayoutsDemoMS(inst->baseDir() + QStringLiteral("TABDEF"));
             return inst;
         },
         [](const auto &) { return pedidoFixo({"tcems", "--tipo", "QUA", "--ref", "1"}); },
         QString(),
         [](testsupport::DemoInstallation &inst) {
             w284::ini::IniFile ini(inst.configDir() + QStringLiteral("parSTN.ini"));
             ini.writeString(QStringLiteral("LRFMS"), QStringLiteral("SCHEMALOCATION"), QStringLiteral("outro.xsd"));
         },
         512, 0},
        {"Sigap",
         [] { return std::make_unique<testsupport::DemoInstallation>(2014, true, QStringLiteral("RO")); },
         [](const auto &) { return pedidoFixo({"sigap", "--tipo", "BIM", "--ref", "2"}); },
         QStringLiteral("Abril"),
         // The court's code: in every file but the valuation records.
         [](testsupport::DemoInstallation &inst) {
             testsupport::conectaArquivo(inst.databasePath(2014))->ExecuteDirect(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = '1002'"));
         },
         2048, 300},
        {"Siconfi",
         [] {
             auto inst = std::make_unique<testsupport::DemoInstallation>(2014);
             siconfi::EscrevePlanilhaDemo(*testsupport::conectaArquivo(inst->databasePath(2014)), 2014,
                                          QFileInfo(modeloSiconfi(*inst)).absolutePath());
             return inst;
         },
         [](const auto &inst) { return QStringList{QStringLiteral("siconfi"), QStringLiteral("--planilha"), modeloSiconfi(inst)}; },
         QString(),
         // Every receipt doubled: the revenue table and the workbook's cells.
         [](testsupport::DemoInstallation &inst) {
             testsupport::conectaArquivo(inst.databasePath(2014))->ExecuteDirect(QStringLiteral("UPDATE RECEIT SET VAREC = 2 * VAREC"));
         },
         512, 0, {}, true},
        {"Paginas",
         [] {
             auto inst = std::make_unique<testsupport::DemoInstallation>(2014);
             siconfi::EscreveModelosPaginasDemo(RETORNA_DIRETORIO(QStringLiteral("TD")), 2014);
             for (const char *pdf : {"STN_RGF_ANX01_1QUAD.PDF", "STN_RREO_ANX011.PDF", "STN_RREO_ANX012.PDF", "STN_RREO_ANX141.PDF"})
                 gravaArquivo(siconfi::RaizPublicacao() + QStringLiteral("2014/") + QLatin1String(pdf), "%PDF-1.4\n");
             return inst;
         },
         [](const auto &) { return pedidoFixo({"paginas"}); },
         QString(),
         // A record more in each template: one line more on every page
         // written again (the static ones, written once, stay).
         [](testsupport::DemoInstallation &) {
             for (const char *modelo : {"STN637_2014.XML", "637RGF.XML", "637RREO.XML"}) {
                 const QString arquivo = RETORNA_DIRETORIO(QStringLiteral("TD")) + QLatin1String(modelo);
                 TClientDataSet cds(QStringLiteral("cdsModelo"));
                 cds.LoadFromFile(arquivo);
                 cds.Append();
                 cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(99);
                 cds.Post();
                 cds.MergeChangeLog();
                 cds.SaveToFile(arquivo);
             }
         },
         512, 24, [] { return QDir::cleanPath(siconfi::RaizPublicacao()); }},
    };
}

class ExportacaoDuravel : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
            GTEST_SKIP() << "w284-exporta not built";
        e = exportacoes().at(GetParam());
        inst = e.instala();
        saida = e.pastaPropria ? e.pastaPropria() : inst->root() + QStringLiteral("/saida");
        ASSERT_TRUE(QDir().mkpath(saida));
        // The previous run's files and tables, then the bytes the next run writes.
        testsupport::SaidaFerramenta r = roda(saida);
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        anteriores = ArquivosDaPasta(saida);
        ASSERT_FALSE(anteriores.isEmpty());
        copiaAnteriores = inst->root() + QStringLiteral("/anteriores");
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), saida, copiaAnteriores}), 0);
        tabelasAnteriores = tabelas();
        e.muda(*inst);
        // A run into a folder of its own, or in place and then undone (the
        // previous files put back, and the database as it was before it).
        const QString banco = inst->databasePath(2014), copiaBanco = inst->root() + QStringLiteral("/anterior.fdb");
        ASSERT_TRUE(QFile::copy(banco, copiaBanco));
        const QString outra = e.pastaPropria ? saida : inst->root() + QStringLiteral("/novos");
        ASSERT_TRUE(QDir().mkpath(outra));
        QElapsedTimer relogio;
        relogio.start();
        r = roda(outra);
        duracao = relogio.elapsed();
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        novos = ArquivosDaPasta(outra);
        tabelasNovas = tabelas();
        ASSERT_TRUE(QFile::remove(banco) && QFile::rename(copiaBanco, banco));
        if (e.pastaPropria) {
            ASSERT_TRUE(QDir(saida).removeRecursively());
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), copiaAnteriores, saida}), 0);
            ASSERT_EQ(diferentes(ArquivosDaPasta(saida), anteriores), "");
        }
        ASSERT_EQ(diferentes(tabelas(), tabelasAnteriores), "");
        ASSERT_EQ(novos.keys(), anteriores.keys());
        // Every file that carries the changed value differs.
        int mudaram = 0;
        for (auto it = novos.cbegin(); it != novos.cend(); ++it)
            mudaram += it.value() != anteriores.value(it.key()) ? 1 : 0;
        ASSERT_GE(mudaram * 2, int(novos.size()));
        if (e.guardaTabelas) {
            ASSERT_NE(diferentes(tabelasNovas, tabelasAnteriores), "");
        }
    }

    QStringList argumentos(const QString &pasta) const
    {
        QStringList r = QStringList{QStringLiteral("--config"), inst->configDir()} + e.pedido(*inst);
        if (!e.pastaPropria)
            r << QStringLiteral("--saida") << pasta;
        return r;
    }
    testsupport::SaidaFerramenta roda(const QString &pasta) const
    {
        QProcess p;
        p.setProcessEnvironment(ambiente());
        p.start(testsupport::ProgramaExporta(), argumentos(pasta));
        testsupport::SaidaFerramenta r;
        r.terminou = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit;
        r.codigo = r.terminou ? p.exitCode() : -1;
        r.saida = QString::fromUtf8(p.readAllStandardOutput());
        r.erros = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // The tables the export stores (none for one that stores none).
    Arquivos tabelas() const { return e.guardaTabelas ? testsupport::tabelasArmazenadas(inst->databasePath(2014)) : Arquivos(); }

    // Every file of the previous run is there, whole, old or new.
    void confereInteiros(const Arquivos &achados) const
    {
        for (auto it = anteriores.cbegin(); it != anteriores.cend(); ++it) {
            ASSERT_TRUE(achados.contains(it.key())) << it.key().toStdString() << " is missing";
            EXPECT_TRUE(achados.value(it.key()) == it.value() || achados.value(it.key()) == novos.value(it.key()))
                << it.key().toStdString() << " is neither the previous file nor the new one";
        }
        EXPECT_EQ(achados.size(), anteriores.size()) << QStringList(achados.keys()).join(u' ').toStdString();
        // And so is every stored table.
        const Arquivos guardadas = tabelas();
        EXPECT_EQ(guardadas.keys(), tabelasAnteriores.keys());
        for (auto it = guardadas.cbegin(); it != guardadas.cend(); ++it)
            EXPECT_TRUE(it.value() == tabelasAnteriores.value(it.key()) || it.value() == tabelasNovas.value(it.key()))
                << "table " << it.key().toStdString() << " is neither the previous one nor the new one";
    }

    Exportacao e;
    std::unique_ptr<testsupport::DemoInstallation> inst;
    QString saida, copiaAnteriores;
    Arquivos anteriores, novos, tabelasAnteriores, tabelasNovas;
    qint64 duracao = 0;
};

// A full disk, and one with room for some of the files only: the run ends
// with 1 naming a file and the cause, and the folder and the stored tables
// are as they were.
TEST_P(ExportacaoDuravel, FullDiskKeepsEveryPreviousFile)
{
    for (const int folga : {0, e.folgaKb}) {
        SCOPED_TRACE(folga);
        const testsupport::ResultadoDiscoCheio r =
            testsupport::RodaComDiscoCheio(saida, copiaAnteriores, e.tamanhoKb, folga, testsupport::ProgramaExporta(),
                                           argumentos(saida), ambienteIsolado(*inst));
        if (!r.montado)
            GTEST_SKIP() << r.motivo.toStdString();
        EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(QStringLiteral("não há espaço livre no disco"))) << r.erros.toStdString();
        for (const char *escrito : {"Arquivo: ", "Planilha: ", "Página: ", "Imagem: "})
            EXPECT_FALSE(r.saida.contains(QString::fromUtf8(escrito))) << r.saida.toStdString();
        EXPECT_EQ(diferentes(comparaveis(r.arquivos), anteriores), "");
        EXPECT_EQ(r.temporarios, 0);
        EXPECT_EQ(diferentes(tabelas(), tabelasAnteriores), "");
    }
}

// Killed at several moments, among them as its first temporary appears and as
// its first file takes its name: every file is the previous one or the new one.
TEST_P(ExportacaoDuravel, KilledRunLeavesEveryFileWhole)
{
    const QString pastaArquivos = e.subpasta.isEmpty() ? saida : saida + QLatin1Char('/') + e.subpasta;
    // Each run it kills gets a lock folder of its own: a kill inside the
    // engine's lock must stall neither the next run nor the tests beside it.
    int mortas = 0;
    auto inicia = [&](QProcess &p) {
        QProcessEnvironment env = ambiente();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), inst->root() + QStringLiteral("/travas-morta-%1").arg(++mortas));
        p.setProcessEnvironment(env);
        p.start(testsupport::ProgramaExporta(), argumentos(saida));
        ASSERT_TRUE(p.waitForStarted());
    };
    for (const auto momento : {testsupport::MomentoMorte::PrimeiroTemporario, testsupport::MomentoMorte::PrimeiraTroca}) {
        SCOPED_TRACE(int(momento));
        QProcess p;
        inicia(p);
        testsupport::MataNoMomento(p, pastaArquivos, momento);
        confereInteiros(ArquivosDaPasta(saida));
    }
    for (const double fracao : {0.5, 0.9, 0.98}) {
        SCOPED_TRACE(fracao);
        QProcess p;
        inicia(p);
        QThread::msleep(static_cast<unsigned long>(duracao * fracao));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(30000);
        confereInteiros(ArquivosDaPasta(saida));
    }
    // And the next run puts every new file in place.
    ASSERT_EQ(roda(saida).codigo, 0);
    EXPECT_EQ(diferentes(ArquivosDaPasta(saida), novos), "");
    EXPECT_EQ(diferentes(tabelas(), tabelasNovas), "");
}

INSTANTIATE_TEST_SUITE_P(Exportacoes, ExportacaoDuravel, ::testing::Range(0, int(exportacoes().size())),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(exportacoes().at(i.param).nome);
                         });

} // namespace
