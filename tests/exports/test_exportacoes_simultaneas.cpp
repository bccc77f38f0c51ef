// The headless exports run their annexes side by side; a run that fails is
// told as it was when they ran one after the other: its messages whole, in
// the list's place, the others' lines in the list's order. SIGAP goes on with
// the other annexes and fails at the end; TCE-MS fails at the first, and tells
// nothing of the annexes after it.

#include "support/DemoConexao.h"
#include "support/DemoFixture.h"
#include "support/ProgramaAnexo.h"

#include "exports/tcems/LayoutsDemoMS.h"
#include "sqlset/SQLConnection.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using testsupport::SaidaFerramenta;

// Annex XII's list of health resources damaged: annex XII's run fails,
// naming the table; no other annex reads it.
void estragaListaAnexo12(const testsupport::DemoInstallation &inst)
{
    auto c = testsupport::conectaArquivo(inst.databasePath(inst.year()));
    c->ExecuteDirect(QStringLiteral("UPDATE OR INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) "
                                    "VALUES ('RREO_ANEXO12_SUS.XML', 'nada') MATCHING (NOMEARQUIVO)"));
}

QStringList anexosImpressos(const QString &saida)
{
    QStringList r;
    static const QRegularExpression linha(QStringLiteral("^Anexo: (\\S+) "), QRegularExpression::MultilineOption);
    for (auto it = linha.globalMatch(saida); it.hasNext();)
        r << it.next().captured(1);
    return r;
}

TEST(ExportacoesSimultaneas, SigapToldEveryAnnexInOrderAndFailsForTheOneThatFailed)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    testsupport::DemoInstallation inst(2014, true, QStringLiteral("RO"));
    estragaListaAnexo12(inst);
    QTemporaryDir saida;
    const SaidaFerramenta r = testsupport::RodaProgramaDemo(
        testsupport::ProgramaExporta(), inst,
        {"sigap", "--tipo", "BIM", "--ref", "6", "--saida", saida.path()});
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
    // XIV, which sums up XII's table, waited for XII and failed with it.
    EXPECT_EQ(anexosImpressos(r.saida), (QStringList{"RREO1", "RREO2", "RREO3", "RREO4", "RREO5", "RREO6", "RREO7",
                                                     "RREO8", "RREO9", "RREO10", "RREO11"}))
        << r.saida.toStdString();
    // Annex XII's messages, then its failure, one after the other.
    const QStringList erros = r.erros.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto linha = [&](const QString &texto) {
        for (qsizetype i = 0; i < erros.size(); ++i)
            if (erros.at(i).contains(texto))
                return i;
        return qsizetype(-1);
    };
    const qsizetype falha = linha(QStringLiteral("a impressão do RREO12 não foi concluída"));
    ASSERT_GT(falha, 0) << r.erros.toStdString();
    EXPECT_TRUE(erros.at(falha - 1).contains(QStringLiteral("RREO_ANEXO12_SUS.XML"))) << r.erros.toStdString();
    EXPECT_GT(linha(QStringLiteral("a impressão do RREO14 não foi concluída")), falha) << r.erros.toStdString();
}

TEST(ExportacoesSimultaneas, TcemsFailsAtTheFirstAnnexThatFailsAndTellsNoneAfterIt)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    testsupport::DemoInstallation inst(2014, true, QStringLiteral("MS"));
    tcems::GravaLayoutsDemoMS(inst.baseDir() + QStringLiteral("TABDEF"));
    estragaListaAnexo12(inst);
    QTemporaryDir saida;
    const SaidaFerramenta r = testsupport::RodaProgramaDemo(testsupport::ProgramaExporta(), inst,
                                                            {"tcems", "--tipo", "BIM", "--ref", "3", "--saida", saida.path()});
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
    EXPECT_EQ(anexosImpressos(r.saida), (QStringList{"RREO1", "RREO2", "RREO3", "RREO4", "RREO5", "RREO6", "RREO7", "RREO8"}))
        << r.saida.toStdString();
    const QStringList erros = r.erros.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(erros.size(), 2) << r.erros.toStdString();
    EXPECT_TRUE(erros.last().contains(QStringLiteral("RREO12"))) << r.erros.toStdString();
    EXPECT_TRUE(erros.last().contains(QStringLiteral("RREO_ANEXO12_SUS.XML"))) << r.erros.toStdString();
    EXPECT_TRUE(QDir(saida.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
