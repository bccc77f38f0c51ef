// RGF annex I through the headless print program itself, on a demo
// installation, as a user or a batch export starts it: a four-month period
// and a month, each with its PDF, AN01-559.TXT and stored tables.

#include "support/DemoFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FerramentaRgf01, FourMonthPeriodAndMonthFromTheProgram)
{
    const QString programa = QStringLiteral(W284_BINARY_DIR "/tools/w284-anexo");
    if (!QFileInfo(programa).isExecutable())
        GTEST_SKIP() << "w284-anexo not built";
    testsupport::DemoInstallation inst;
    QTemporaryDir saida;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("W284_CONFIG_DIR"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa, {QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), QStringLiteral("RGF1"),
                       QStringLiteral("--periodo"), QStringLiteral("2"), QStringLiteral("--saida"), saida.path()});
    ASSERT_TRUE(p.waitForFinished(180000));
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString() << out.toStdString();
    EXPECT_TRUE(out.startsWith(QStringLiteral("PDF: ") + saida.path() + QStringLiteral("/STN_RGF_ANX01_2QUAD.PDF\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tabela: RGF_ANEXO01_PRINT.XML"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tabela: RGF_ANEXO07.XML"))) << out.toStdString();
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/AN01-559.TXT")));

    p.start(programa, {QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), QStringLiteral("RGF1"),
                       QStringLiteral("--periodo"), QStringLiteral("M12"), QStringLiteral("--saida"), saida.path()});
    ASSERT_TRUE(p.waitForFinished(180000));
    out = QString::fromUtf8(p.readAllStandardOutput());
    err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString() << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("STN_RGF_ANX01_12MES.PDF"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tabela: RGF_ANEXO01_MENSAL.XML"))) << out.toStdString();
}

} // namespace
