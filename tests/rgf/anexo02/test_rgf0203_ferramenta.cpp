// RGF annexes II and III through the headless print program itself, on a
// demo installation: annex I first (it stores the year's RCL), then both
// annexes for the third four-month period, each with its PDF, import text
// file, stored copies and summary rows.

#include "support/DemoFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FerramentaRgf0203, ThirdFourMonthPeriodFromTheProgram)
{
    const QString programa = QStringLiteral(W284_BINARY_DIR "/tools/w284-anexo");
    if (!QFileInfo(programa).isExecutable())
        GTEST_SKIP() << "w284-anexo not built";
    testsupport::DemoInstallation inst;
    QTemporaryDir saida;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("W284_CONFIG_DIR"));
    auto roda = [&](const char *anexo, QString *out) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(programa, {QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), QString::fromLatin1(anexo),
                           QStringLiteral("--periodo"), QStringLiteral("3"), QStringLiteral("--saida"), saida.path()});
        if (!p.waitForFinished(180000))
            return -1;
        *out = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    QString out;
    ASSERT_EQ(roda("RGF1", &out), 0) << out.toStdString();
    ASSERT_EQ(roda("RGF2", &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("STN_RGF_ANX02_3QUAD.PDF"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tabela: RGF_ANEXO02_B_MA.XML"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tabela: RGF_ANEXO07.XML"))) << out.toStdString();
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/AN02-559.TXT")));
    ASSERT_EQ(roda("RGF3", &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("STN_RGF_ANX03_3QUAD.PDF"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tabela: RGF_ANEXO03_MA.XML"))) << out.toStdString();
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/AN03-559.TXT")));
}

} // namespace
