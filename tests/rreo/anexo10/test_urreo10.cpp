// The annex X dialog opened from the RREO list on the started shell: the
// balance typed in its box, the projection typed in the entry grid that the
// "Parâmetros" button opens and closes, then the print, which previews the
// report and leaves the projection in the program's store.

#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"

#include "platform/ui/DBGrid.h"
#include "rreo/anexo10/URREO10.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/SaidaRelatorio.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::VisualizadorFalso;

class FormAnx10 : public ShellFixture {};

TEST_F(FormAnx10, TheListOpensTheFormWhoseGridTakesTheProjectionBeforeThePrint)
{
    start();
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    QStringList abertos;
    QString rotulo;
    int linhasGrade = 0;
    bool imprimirComGrade = true, painelAberto = false, painelFechado = true;
    const auto mostraAntes = TFrmMenuRREO::MostraModal;
    TFrmMenuRREO::MostraModal = [&](QDialog *&f) {
        abertos << f->objectName();
        if (auto *a10 = qobject_cast<TFrmRREO10 *>(f)) {
            a10->show();
            rotulo = a10->lblSaldo->text();
            a10->combomes->setCurrentIndex(0);
            a10->EvNumEdit1->setValue(1500.75);
            a10->EvNumEdit1Exit();
            a10->BitBtn1Click();
            painelAberto = a10->Panel4->isVisibleTo(a10);
            imprimirComGrade = a10->BtnImprimir->isEnabled();
            auto *m = a10->DBGrid->Model();
            linhasGrade = m->rowCount();
            // The first year's revenue and expense, typed in their cells.
            m->setData(m->index(0, 1), QStringLiteral("200,50"), Qt::EditRole);
            m->setData(m->index(0, 2), QStringLiteral("50"), Qt::EditRole);
            m->submit();
            a10->BitBtn1Click();
            painelFechado = !a10->Panel4->isVisibleTo(a10);
            a10->BtnImprimirClick();
            a10->close();
        }
        return 0;
    };
    {
        TFrmMenuRREO menu(nullptr, &dm->Conexao);
        menu.setAttribute(Qt::WA_DeleteOnClose, false);
        menu.ListView1Click(9);
    }
    TFrmMenuRREO::MostraModal = mostraAntes;
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);

    EXPECT_EQ(abertos, QStringList{QStringLiteral("FrmRREO10")});
    EXPECT_EQ(rotulo, QStringLiteral("Saldo Financeiro do Exercício de 2013:"));
    EXPECT_TRUE(painelAberto);
    EXPECT_FALSE(imprimirComGrade);
    EXPECT_EQ(linhasGrade, 75);
    EXPECT_TRUE(painelFechado);
    EXPECT_EQ(vis->vezes, 1) << recorder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(vis->texto.contains(QStringLiteral("PERIODO: 2013 a 2087")));

    TContextoTdm ctx;
    TClientDataSet t;
    ASSERT_TRUE(ctx.tabelas().load(kAnx10Projecao, t));
    ASSERT_TRUE(t.Locate(QStringLiteral("ANO"), {2013}));
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("RECEITA"))->AsFloat(), 200.5);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("SALDO"))->AsFloat(), 1500.75);
    ASSERT_TRUE(t.Locate(QStringLiteral("ANO"), {2014}));
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("SALDO"))->AsFloat(), 1500.75);
    EXPECT_EQ(FrmRREO10, nullptr); // the list freed it
}

} // namespace
