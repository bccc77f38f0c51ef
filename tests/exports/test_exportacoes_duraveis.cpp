// Nothing lost, nothing half-written: the court exports (TCE-MS's
// transparency file, TCE-RO's SIGAP files) through w284-exporta, on a full
// file system and killed at several moments of their runs. Each time every
// file of the folder is found whole, either as the previous run left it or
// as the new run writes it, and never missing; a run that could not write its
// files says which and why and ends with 1.

#include "exports/tcems/LayoutsDemoMS.h"

#include "platform/ini/IniFile.h"
#include "sqlset/SQLConnection.h"
#include "support/DemoConexao.h"
#include "support/DemoFixture.h"
#include "support/ExportacaoDuravel.h"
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

using testsupport::ArquivosDaPasta;
using Arquivos = QMap<QString, QByteArray>;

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

// One export of one demo installation: the request, the folder its files go
// to, and how to make the next run's files differ from the previous run's.
struct Exportacao {
    const char *nome;
    std::function<std::unique_ptr<testsupport::DemoInstallation>()> instala;
    QStringList pedido;                        // after --config, without --saida
    QString subpasta;                          // where the files are, under --saida
    std::function<void(testsupport::DemoInstallation &)> muda; // the next run writes other bytes
    int tamanhoKb;                             // a file system a little larger than the files
    int folgaKb;                               // room for some of the files, not all
};

QList<Exportacao> exportacoes()
{
    return {
        {"TCE-MS",
         [] {
             auto inst = std::make_unique<testsupport::DemoInstallation>(2014);
             testsupport::conectaArquivo(inst->databasePath(2014))->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = 'MS'"));
             tcems::GravaLayoutsDemoMS(inst->baseDir() + QStringLiteral("TABDEF"));
             return inst;
         },
         {QStringLiteral("tcems"), QStringLiteral("--tipo"), QStringLiteral("QUA"), QStringLiteral("--ref"), QStringLiteral("1")},
         QString(),
         [](testsupport::DemoInstallation &inst) {
             w284::ini::IniFile ini(inst.configDir() + QStringLiteral("parSTN.ini"));
             ini.writeString(QStringLiteral("LRFMS"), QStringLiteral("SCHEMALOCATION"), QStringLiteral("outro.xsd"));
         },
         512, 0},
        {"SIGAP",
         [] { return std::make_unique<testsupport::DemoInstallation>(2014, true, QStringLiteral("RO")); },
         {QStringLiteral("sigap"), QStringLiteral("--tipo"), QStringLiteral("BIM"), QStringLiteral("--ref"), QStringLiteral("2")},
         QStringLiteral("Abril"),
         // The court's code: in every file but the valuation records.
         [](testsupport::DemoInstallation &inst) {
             testsupport::conectaArquivo(inst.databasePath(2014))->ExecuteDirect(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = '1002'"));
         },
         2048, 300},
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
        saida = inst->root() + QStringLiteral("/saida");
        ASSERT_TRUE(QDir().mkpath(saida));
        // The previous run's files, then the bytes the next run writes.
        testsupport::SaidaFerramenta r = roda(saida);
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        anteriores = ArquivosDaPasta(saida);
        ASSERT_FALSE(anteriores.isEmpty());
        copiaAnteriores = inst->root() + QStringLiteral("/anteriores");
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), saida, copiaAnteriores}), 0);
        e.muda(*inst);
        const QString outra = inst->root() + QStringLiteral("/novos");
        ASSERT_TRUE(QDir().mkpath(outra));
        QElapsedTimer relogio;
        relogio.start();
        r = roda(outra);
        duracao = relogio.elapsed();
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        novos = ArquivosDaPasta(outra);
        ASSERT_EQ(novos.keys(), anteriores.keys());
        // Every file that carries the changed value differs.
        int diferentes = 0;
        for (auto it = novos.cbegin(); it != novos.cend(); ++it)
            diferentes += it.value() != anteriores.value(it.key()) ? 1 : 0;
        ASSERT_GE(diferentes * 2, int(novos.size()));
    }

    QStringList argumentos(const QString &pasta) const
    {
        return QStringList{QStringLiteral("--config"), inst->configDir()} + e.pedido + QStringList{QStringLiteral("--saida"), pasta};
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

    // Every file of the previous run is there, whole, old or new.
    void confereInteiros(const Arquivos &achados) const
    {
        for (auto it = anteriores.cbegin(); it != anteriores.cend(); ++it) {
            ASSERT_TRUE(achados.contains(it.key())) << it.key().toStdString() << " is missing";
            EXPECT_TRUE(achados.value(it.key()) == it.value() || achados.value(it.key()) == novos.value(it.key()))
                << it.key().toStdString() << " is neither the previous file nor the new one";
        }
        EXPECT_EQ(achados.size(), anteriores.size()) << QStringList(achados.keys()).join(u' ').toStdString();
    }

    Exportacao e;
    std::unique_ptr<testsupport::DemoInstallation> inst;
    QString saida, copiaAnteriores;
    Arquivos anteriores, novos;
    qint64 duracao = 0;
};

// A full disk, and one with room for some of the files only: the run ends
// with 1 naming a file and the cause, and the folder is as it was.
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
        EXPECT_FALSE(r.saida.contains(QStringLiteral("Arquivo: "))) << r.saida.toStdString();
        EXPECT_EQ(r.arquivos, anteriores);
        EXPECT_EQ(r.temporarios, 0);
    }
}

// Killed at several moments, among them as its first temporary appears and as
// its first file takes its name: every file is the previous one or the new one.
TEST_P(ExportacaoDuravel, KilledRunLeavesEveryFileWhole)
{
    const QString pastaArquivos = e.subpasta.isEmpty() ? saida : saida + QLatin1Char('/') + e.subpasta;
    auto inicia = [&](QProcess &p) {
        p.setProcessEnvironment(ambiente());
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
    EXPECT_EQ(ArquivosDaPasta(saida), novos);
}

INSTANTIATE_TEST_SUITE_P(Exportacoes, ExportacaoDuravel, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return i.param == 0 ? std::string("TceMs") : std::string("Sigap");
                         });

} // namespace
