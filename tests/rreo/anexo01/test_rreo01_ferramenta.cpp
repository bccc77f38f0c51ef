// Annex I through the statement catalogue and w284-anexo on a demo
// installation: the sixth bimester prints its PDF, writes AN01-560.TXT and
// stores both tables.

#include "support/DemoFixture.h"

#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/RegistroAnexos.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace rreo;

// Looks the annex up in the catalogue, then calls the command-line tool's function in-process with
// its arguments as a list and both output streams captured in strings. The exit code, the captured
// text and the files in a temporary folder are then checked.
TEST(Anx1Ferramenta, CatalogueRunsAnnexOne)
{
    // The lookup uses rreo01 and the tool is given RREO1, so both spellings have to be accepted.
    const DescricaoAnexo *d = ProcuraAnexo(QStringLiteral("rreo01"));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->construido());

    testsupport::DemoInstallation inst;
    QTemporaryDir saida;
    QString out, err;
    QTextStream o(&out), e(&err);
    const int codigo = ExecutaFerramentaAnexo({QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"),
                                               QStringLiteral("RREO1"), QStringLiteral("--periodo"), QStringLiteral("6"),
                                               QStringLiteral("--saida"), saida.path()},
                                              o, e);
    o.flush();
    e.flush();
    // A failure ends the test here and shows both captured streams.
    ASSERT_EQ(codigo, 0) << out.toStdString() << err.toStdString();
    // The PDF line must come first in the output, while the table lines may stand anywhere in it.
    EXPECT_TRUE(out.startsWith(QStringLiteral("PDF: ") + saida.path() + QStringLiteral("/STN_RREO_ANX016.PDF\n")))
        << out.toStdString();
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/AN01-560.TXT")));
    EXPECT_TRUE(out.contains(QStringLiteral("Tabela: RREO_ANEXO01_REC.XML"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tabela: RREO_ANEXO01_DES.XML"))) << out.toStdString();
}
