// The annex XIII dialog opened from the RREO list on the started shell: the
// two fixed grids with their years, an amount typed in a cell, the print,
// which stores both tables and previews the report.

#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"

#include "platform/ui/DBGrid.h"
#include "rreo/anexo13/URREO13.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/SaidaRelatorio.h"

#include <QComboBox>
#include <QGroupBox>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::VisualizadorFalso;

class FormAnx13 : public ShellFixture {};

TEST_F(FormAnx13, TheListOpensTheTypedGridsWhichThePrintStores)
{
    start();
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    // Filled inside the hook, because the dialog is gone by the time they are checked.
    // unidadeVisivel starts true, so the test fails if the hook never meets the annex dialog.
    QStringList abertos, anos;
    int linhas1 = 0, linhas2 = 0;
    bool unidadeVisivel = true;
    const auto mostraAntes = TFrmMenuRREO::MostraModal;
    // Takes the place of the modal loop and works the dialog from code. The lambda refers to this
    // test's locals, so the saved hook must be put back before they go out of scope.
    TFrmMenuRREO::MostraModal = [&](QDialog *&f) {
        abertos << f->objectName();
        if (auto *a13 = qobject_cast<TFrmRREO13 *>(f)) {
            a13->show();
            unidadeVisivel = a13->findChild<QGroupBox *>(QStringLiteral("grunid"))->isVisibleTo(a13);
            auto *m1 = a13->DBGrid1->Model();
            auto *m2 = a13->DBGrid2->Model();
            linhas1 = m1->rowCount();
            linhas2 = m2->rowCount();
            // The years start at column 1, so column 11 of this grid is COLUNA10, the year 2023.
            for (int c = 1; c < m2->columnCount(); ++c)
                anos << m2->headerData(c, Qt::Horizontal).toString();
            m1->setData(m1->index(0, 4), QStringLiteral("1234,56"), Qt::EditRole);
            // Posts the first grid's row. The cell typed next in the second grid is not submitted,
            // so the print itself has to take it in.
            m1->submit();
            m2->setData(m2->index(2, 11), QStringLiteral("987,65"), Qt::EditRole);
            // Index 3 is the fourth bimester, July and August, which the previewed text must name.
            a13->combomes->setCurrentIndex(3);
            a13->BtnImprimirClick();
        }
        return 0;
    };
    {
        TFrmMenuRREO menu(nullptr, &dm->Conexao);
        // The menu lives on the stack, so Qt must not delete it when it closes.
        menu.setAttribute(Qt::WA_DeleteOnClose, false);
        menu.ListView1Click(12);
    }
    TFrmMenuRREO::MostraModal = mostraAntes;
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);

    EXPECT_EQ(abertos, QStringList{QStringLiteral("FrmRREO13")});
    EXPECT_FALSE(unidadeVisivel);
    EXPECT_EQ(linhas1, 21);
    EXPECT_EQ(linhas2, 5);
    ASSERT_EQ(anos.size(), 11);
    EXPECT_EQ(anos.first(), QStringLiteral("2013"));
    EXPECT_EQ(anos.last(), QStringLiteral("2023"));
    EXPECT_EQ(vis->vezes, 1) << recorder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(vis->texto.contains(QStringLiteral("Julho -  Agosto"))) << vis->texto.toStdString();

    // A new context reads the tables back, apart from the dialog's own datasets; row 2 of the
    // second grid is found there by its title.
    TContextoTdm ctx;
    TClientDataSet e, d;
    ASSERT_TRUE(ctx.tabelas().load(kAnx13Esp, e));
    ASSERT_TRUE(ctx.tabelas().load(kAnx13Des, d));
    e.First();
    EXPECT_DOUBLE_EQ(e.FieldByName(QStringLiteral("SALDO"))->AsFloat(), 1234.56);
    ASSERT_TRUE(d.Locate(QStringLiteral("TITULO"), {QStringLiteral("TOTAL DAS DESPESAS")}));
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("COLUNA10"))->AsFloat(), 987.65);
    EXPECT_EQ(FrmRREO13, nullptr);
}

} // namespace
