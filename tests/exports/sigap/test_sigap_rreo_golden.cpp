// Whole RREO runs of the headless export on the demo databases of an entity
// of Rondônia: every annex file the run reaches, against golden copies.
#include "support/DemoFixture.h"
#include "support/GoldenDump.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// W284_SOURCE_DIR must expand to a string literal, because the compiler joins it to the path that
// follows.
const QString kGoldenRreo = QStringLiteral(W284_SOURCE_DIR "/tests/exports/sigap/golden/");

QString exportaSigap() { return QStringLiteral(W284_BINARY_DIR "/tools/w284-exporta"); }

// Runs the exporter once for one bimester. It returns the exit code, or -1 when the process does
// not start, crashes or runs past the limit. On -1 *erros keeps what it held before, so a failed
// second run would print the text of the first.
int rodaBimestre(const testsupport::DemoInstallation &inst, int bimestre, const QString &saida, QString *erros)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A value inherited from the caller's shell would otherwise reach the child beside the folder
    // given by --config.
    env.remove(QStringLiteral("W284_CONFIG_DIR"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(exportaSigap(), {QStringLiteral("--config"), inst.configDir(), QStringLiteral("sigap"), QStringLiteral("--tipo"),
                         QStringLiteral("BIM"), QStringLiteral("--ref"), QString::number(bimestre),
                         QStringLiteral("--saida"), saida});
    // The limit is ten minutes. waitForFinished also returns false when the program could not be
    // started, so both cases end in -1.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    *erros = QString::fromUtf8(p.readAllStandardError()) + QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode();
}

// Maps file name to raw bytes, in name order. A file that cannot be opened is left out, so confere
// sees it as a missing name.
QMap<QString, QByteArray> arquivosRreo(const QString &pasta)
{
    QMap<QString, QByteArray> r;
    for (const QString &nome : QDir(pasta).entryList({QStringLiteral("RREO*.xml")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(pasta).filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            r.insert(nome, f.readAll());
    }
    return r;
}

// Returns void because the ASSERT and SKIP macros leave the function with a bare return. They end
// only this helper, which is why it is the single call of each test.
void confere(int ano, int bimestre, const QString &mes, const QStringList &esperados)
{
    if (!QFileInfo(exportaSigap()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    testsupport::DemoInstallation inst(ano, true, QStringLiteral("RO"));
    QTemporaryDir saida;
    QString erros;
    ASSERT_EQ(rodaBimestre(inst, bimestre, saida.path(), &erros), 0) << erros.toStdString();
    const QString pasta = saida.filePath(mes);
    const auto gerados = arquivosRreo(pasta);
    // QMap gives its keys in sorted order, while a caller may list names in another, as the 2014
    // list does with RREOProjecaoAtuarial.xml after the RREOReceitas names.
    QStringList nomes = esperados;
    nomes.sort();
    EXPECT_EQ(QStringList(gerados.keys()).join(QLatin1Char(' ')), nomes.join(QLatin1Char(' '))) << erros.toStdString();
    // For 2014 and bimester 6 the folder is golden/2014-bim6/.
    const QString dir = kGoldenRreo + QStringLiteral("%1-bim%2/").arg(ano).arg(bimestre);
    // Every LF must belong to a CR LF pair: "a\r\nb\n" has two LF but one pair and fails.
    for (auto it = gerados.cbegin(); it != gerados.cend(); ++it) {
        // The files are Latin-1 with CR LF; the golden copies keep the text.
        EXPECT_FALSE(it.value().contains("\n\n") || it.value().count('\n') != it.value().count("\r\n")) << it.key().toStdString();
        QString texto = QString::fromLatin1(it.value());
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_TRUE(testsupport::matchesGolden(texto, dir + it.key() + QStringLiteral(".txt")));
    }

    // A second run writes the same bytes.
    ASSERT_EQ(rodaBimestre(inst, bimestre, saida.path(), &erros), 0) << erros.toStdString();
    // Both runs share one folder, so an extra RREO file left by the second would also break the
    // equality.
    EXPECT_EQ(arquivosRreo(pasta), gerados);
}

} // namespace

TEST(SigapRREOGolden, SixthBimester2014)
{
    confere(2014, 6, QStringLiteral("Dezembro"),
            {"RREOAlienacaoAtivoAplicRecursos.xml", "RREOBalancoFuncao.xml", "RREOBalancoOrcamentario.xml",
             "RREODemonstrativoSimplificado.xml", "RREODespesaReceitaRPPS.xml", "RREOOperacDeCreditoDespCapital.xml",
             "RREOReceitasEDespesasMDE.xml", "RREOReceitasEDespesasSaude.xml", "RREOProjecaoAtuarial.xml",
             "RREORecCorrenteLiquida.xml", "RREOResultadoNominal.xml", "RREOResultadoPrimario.xml",
             "RREORestosAPagar.xml"});
}

TEST(SigapRREOGolden, SecondBimester2013)
{
    // Against the December list, this one lacks RREOAlienacaoAtivoAplicRecursos.xml and
    // RREOProjecaoAtuarial.xml.
    confere(2013, 2, QStringLiteral("Abril"),
            {"RREOBalancoFuncao.xml", "RREOBalancoOrcamentario.xml", "RREODemonstrativoSimplificado.xml",
             "RREODespesaReceitaRPPS.xml", "RREOOperacDeCreditoDespCapital.xml", "RREOReceitasEDespesasMDE.xml",
             "RREOReceitasEDespesasSaude.xml", "RREORecCorrenteLiquida.xml", "RREOResultadoNominal.xml",
             "RREOResultadoPrimario.xml", "RREORestosAPagar.xml"});
}
