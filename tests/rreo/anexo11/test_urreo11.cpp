// The annex XI dialog opened from the RREO list on the started shell: the
// list makes the annex's own form with the single period of the exercise; a
// print from it previews the report and leaves the table in the program's
// store.

#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"

#include "rreo/anexo11/RREO_ANX11_REC_DES.h"
#include "rreo/anexo11/URREO11.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/SaidaRelatorio.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::VisualizadorFalso;

class FormAnx11 : public ShellFixture {};

TEST_F(FormAnx11, TheListOpensTheAnnexFormWhichPrintsAndStoresItsTable)
{
    start();
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    QStringList abertos, itens;
    const auto mostraAntes = TFrmMenuRREO::MostraModal;
    TFrmMenuRREO::MostraModal = [&](QDialog *&f) {
        abertos << f->objectName();
        if (auto *a11 = qobject_cast<TFrmRREO11 *>(f)) {
            a11->show();
            for (int i = 0; i < a11->combomes->count(); ++i)
                itens << a11->combomes->itemText(i);
            a11->combomes->setCurrentIndex(0);
            a11->BtnImprimirClick();
        }
        return 0;
    };
    {
        TFrmMenuRREO menu(nullptr, &dm->Conexao);
        menu.setAttribute(Qt::WA_DeleteOnClose, false);
        menu.ListView1Click(10);
    }
    TFrmMenuRREO::MostraModal = mostraAntes;
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);

    EXPECT_EQ(abertos, QStringList{QStringLiteral("FrmRREO11")});
    EXPECT_EQ(itens, QStringList{QStringLiteral("1 - Janeiro - Dezembro")});
    EXPECT_EQ(vis->vezes, 1) << recorder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(vis->texto.contains(QStringLiteral("SALDO FINANCEIRO A APLICAR")));
    TContextoTdm ctx;
    EXPECT_TRUE(ctx.tabelas().exists(kAnx11));
    EXPECT_EQ(FrmRREO11, nullptr); // the list freed it
}

} // namespace
