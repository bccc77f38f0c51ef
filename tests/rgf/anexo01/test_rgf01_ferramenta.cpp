// RGF annex I through the headless print program itself, on a demo
// installation, as a user or a batch export starts it: a four-month period
// and a month, each with its PDF, AN01-559.TXT and stored tables.

#include "support/DemoFixture.h"
#include "support/ProgramaAnexo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FerramentaRgf01, FourMonthPeriodAndMonthFromTheProgram)
{
    if (!testsupport::FerramentaAnexoConstruida())
        GTEST_SKIP() << "w284-anexo not built";
    testsupport::DemoInstallation inst;
    QTemporaryDir saida;
    auto roda = [&](const char *periodo) {
        return testsupport::RodaFerramentaAnexo(inst, {QStringLiteral("--anexo"), QStringLiteral("RGF1"),
                                                       QStringLiteral("--periodo"), QString::fromLatin1(periodo),
                                                       QStringLiteral("--saida"), saida.path()});
    };
    testsupport::SaidaFerramenta r = roda("2");
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString() << r.saida.toStdString();
    EXPECT_TRUE(r.saida.startsWith(QStringLiteral("PDF: ") + saida.path() + QStringLiteral("/STN_RGF_ANX01_2QUAD.PDF\n")))
        << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Tabela: RGF_ANEXO01_PRINT.XML"))) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Tabela: RGF_ANEXO07.XML"))) << r.saida.toStdString();
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/AN01-559.TXT")));

    r = roda("M12");
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString() << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("STN_RGF_ANX01_12MES.PDF"))) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Tabela: RGF_ANEXO01_MENSAL.XML"))) << r.saida.toStdString();
}

} // namespace
