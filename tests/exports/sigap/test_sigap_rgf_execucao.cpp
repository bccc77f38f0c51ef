// The RGF runs of the SIGAP export through w284-exporta on the demo
// databases of an entity of Rondônia (its executive, and the same entity
// made a chamber): the annex runs store their copies, the generation run
// writes every file the period enables into the month folder, byte for byte
// as the golden files, and a second run gives the same bytes.
#include "support/DemoConexao.h"
#include "support/DemoFixture.h"
#include "support/GoldenDump.h"
#include "support/ProgramaAnexo.h"

#include "sqlset/SQLConnection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kGolden = QStringLiteral(W284_SOURCE_DIR "/tests/exports/sigap/golden/");

using testsupport::le;

// Name -> bytes of every file of the folder.
QMap<QString, QByteArray> arquivos(const QString &pasta)
{
    QMap<QString, QByteArray> r;
    for (const QString &n : QDir(pasta).entryList(QDir::Files))
        r.insert(n, le(QDir(pasta).filePath(n)));
    return r;
}

void confereGolden(const QString &caso, const QMap<QString, QByteArray> &feitos)
{
    const QString pasta = kGolden + caso + QLatin1Char('/');
    if (testsupport::updatingGoldens()) {
        QDir(pasta).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta));
        for (auto it = feitos.begin(); it != feitos.end(); ++it) {
            QFile g(pasta + it.key());
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(it.value());
        }
        return;
    }
    EXPECT_EQ(feitos.keys(), arquivos(pasta).keys()) << caso.toStdString();
    for (auto it = feitos.begin(); it != feitos.end(); ++it)
        EXPECT_EQ(it.value(), le(pasta + it.key()))
            << caso.toStdString() << "/" << it.key().toStdString() << " differs from its golden (W284_UPDATE_GOLDEN=1 rewrites it)";
}

struct Caso {
    int ano;
    bool camara;
    const char *tipo;
    int ref;
    const char *mes;
    QStringList esperados; // the RGF files of the period
};

} // namespace

TEST(SigapRGFExecucao, RunsOfTheExportWriteThePeriodsFiles)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    const QStringList quadrimestre = {"RGFDespesaComPessoal.xml", "RGFDividaConsolidada.xml", "RGFGarantiasEContragarantias.xml",
                                      "RGFOperacoesDeCredito.xml", "RGFDemonstrativoSimplificado.xml"};
    const QStringList dezembro = quadrimestre + QStringList{"RGFDisponibilidadeDeCaixa.xml", "RGFRestosAPagar.xml"};
    const Caso casos[] = {
        {2014, false, "QUA", 3, "Dezembro", dezembro},
        {2014, false, "QUA", 1, "Abril", quadrimestre},
        {2014, false, "MES", 10, "Outubro", {"RGFDespesaComPessoalDetalhada.xml"}},
        {2014, true, "SEM", 2, "Dezembro", dezembro},
        {2013, false, "QUA", 3, "Dezembro", dezembro},
        {2013, true, "SEM", 2, "Dezembro", dezembro},
    };
    for (const Caso &k : casos) {
        const QString nome = QStringLiteral("%1_%2_%3%4").arg(k.ano).arg(k.camara ? QStringLiteral("camara") : QStringLiteral("executivo"),
                                                              QString::fromLatin1(k.tipo)).arg(k.ref);
        SCOPED_TRACE(nome.toStdString());
        testsupport::DemoInstallation inst(k.ano, true, QStringLiteral("RO"));
        if (k.camara) {
            auto c = testsupport::conectaArquivo(inst.databasePath(k.ano));
            c->ExecuteDirect(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 2 WHERE EMPRESA = (SELECT EMPRESA FROM CADCLI)"));
        }
        if (k.camara) {
            // A chamber's personnel annex needs the net current revenue of
            // the period, which the user prints first.
            const testsupport::SaidaFerramenta rcl = testsupport::RodaFerramentaAnexo(
                inst, {QStringLiteral("--anexo"), QStringLiteral("RREO3"), QStringLiteral("--periodo"), QStringLiteral("6")});
            ASSERT_EQ(rcl.codigo, 0) << rcl.erros.toStdString();
        }
        QTemporaryDir saida;
        const QStringList args = {QStringLiteral("sigap"), QStringLiteral("--tipo"), QString::fromLatin1(k.tipo),
                                  QStringLiteral("--ref"), QString::number(k.ref), QStringLiteral("--saida"), saida.path()};
        const testsupport::SaidaFerramenta s = testsupport::RodaProgramaDemo(testsupport::ProgramaExporta(), inst, args);
        ASSERT_TRUE(s.terminou);
        EXPECT_EQ(s.codigo, 0) << s.erros.toStdString();
        const QString pasta = saida.filePath(QString::fromLatin1(k.mes));
        const QMap<QString, QByteArray> feitos = arquivos(pasta);
        QStringList rgf;
        for (const QString &n : feitos.keys())
            if (n.startsWith(QLatin1String("RGF")))
                rgf << n;
        QStringList esperados = k.esperados;
        esperados.sort();
        EXPECT_EQ(rgf, esperados) << s.saida.toStdString() << s.erros.toStdString();
        confereGolden(nome, feitos);

        // The same run again: the same bytes.
        const testsupport::SaidaFerramenta s2 = testsupport::RodaProgramaDemo(testsupport::ProgramaExporta(), inst, args);
        EXPECT_EQ(s2.codigo, 0) << s2.erros.toStdString();
        EXPECT_EQ(arquivos(pasta), feitos);
    }
}
