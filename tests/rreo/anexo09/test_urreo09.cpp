// The annex IX dialog opened from the RREO list on the started shell: the
// list makes the annex's own form; a print from it previews the report and
// leaves the three tables in the program's store.

#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"

#include "rreo/anexo09/RREO_ANX9.h"
#include "rreo/anexo09/URREO09.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/SaidaRelatorio.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::VisualizadorFalso;

class FormAnx9 : public ShellFixture {};

TEST_F(FormAnx9, TheListOpensTheAnnexFormWhichPrintsAndStoresItsTables)
{
    start();
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    QStringList abertos;
    bool ckmsVisivel = true, ckmsMarcado = false;
    const auto mostraAntes = TFrmMenuRREO::MostraModal;
    TFrmMenuRREO::MostraModal = [&](QDialog *&f) {
        abertos << f->objectName();
        if (auto *a9 = qobject_cast<TFrmRREO09 *>(f)) {
            a9->show();
            ckmsVisivel = a9->ckms->isVisibleTo(a9);
            ckmsMarcado = a9->ckms->isChecked();
            a9->combomes->setCurrentIndex(5);
            a9->BtnImprimirClick();
        }
        return 0;
    };
    {
        TFrmMenuRREO menu(nullptr, &dm->Conexao);
        menu.setAttribute(Qt::WA_DeleteOnClose, false);
        menu.ListView1Click(8);
    }
    TFrmMenuRREO::MostraModal = mostraAntes;
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);

    EXPECT_EQ(abertos, QStringList{QStringLiteral("FrmRREO09")});
    EXPECT_FALSE(ckmsVisivel); // SP: the TCE-MS box stays hidden, ticked
    EXPECT_TRUE(ckmsMarcado);
    EXPECT_EQ(vis->vezes, 1) << recorder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(vis->texto.contains(QStringLiteral("RECEITAS DE OPERAÇÃO DE CRÉDITO (I)")));
    TContextoTdm ctx;
    for (const QString &chave : {kAnx9Receitas, kAnx9Despesas, kAnx9Apuracao})
        EXPECT_TRUE(ctx.tabelas().exists(chave)) << chave.toStdString();
    EXPECT_EQ(FrmRREO09, nullptr); // the list freed it
}

} // namespace
