// RGF annexes II and III through the headless print program itself, on a
// demo installation: annex I first (it stores the year's RCL), then both
// annexes for the third four-month period, each with its PDF, import text
// file, stored copies and summary rows.

#include "support/DemoFixture.h"
#include "support/ProgramaAnexo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FerramentaRgf0203, ThirdFourMonthPeriodFromTheProgram)
{
    if (!testsupport::FerramentaAnexoConstruida())
        GTEST_SKIP() << "w284-anexo not built";
    testsupport::DemoInstallation inst;
    QTemporaryDir saida;
    auto roda = [&](const char *anexo, QString *out) {
        const testsupport::SaidaFerramenta r = testsupport::RodaFerramentaAnexo(
            inst, {QStringLiteral("--anexo"), QString::fromLatin1(anexo), QStringLiteral("--periodo"), QStringLiteral("3"),
                   QStringLiteral("--saida"), saida.path()});
        *out = r.saida + r.erros;
        return r.terminou ? r.codigo : -1;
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
