// The annex XII dialog and the resource-link lookup, offscreen: the stored
// SUS pair in its boxes, "Parâmetros" showing the minimum-percentage grid
// with the five exercises as titles, the lists' panel disabling the print
// while it is open, a print that previews and stores the table; the lookup's
// search tree and the link its code node gives back.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/VisualizadorFalso.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo12/ULocalizaVinculo.h"
#include "rreo/anexo12/URREO12.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using ContextoFormTeste = testsupport::ContextoFormRreoTeste;

using testsupport::VisualizadorFalso;

// The caller owns the temporary folder and passes it in by address. Both tests declare it before
// the connection, so, locals being destroyed in reverse order, the connection goes before the
// folder is removed.
std::unique_ptr<TSQLConnection> copiaDemo(QTemporaryDir &copia) { return testsupport::conectaDemo(2014, &copia); }

TEST(FormAnx12, PairPanelsAndPrint)
{
    QTemporaryDir copia;
    auto c = copiaDemo(copia);
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    rreo::TMemoryStoredTables store;
    TFrmRREO12 f(nullptr, std::make_unique<ContextoFormTeste>(*c, store, copia.path()));
    f.show();
    EXPECT_NE(f.windowTitle().indexOf(QStringLiteral("RREO - Anexo XII")), -1);
    EXPECT_EQ(f.editvincpre->text(), QStringLiteral("002"));
    EXPECT_EQ(f.editvinccod->text(), QStringLiteral("212"));

    // The same button opens and closes the panel: this click shows it and the second one, after
    // the grid is checked, hides it again.
    f.BitBtn1Click();
    EXPECT_TRUE(f.panelsaude->isVisibleTo(&f));
    const auto cols = f.DBGrid->Model()->Columns();
    // One label column plus five exercises ending in the demo year, 2010 to 2014. A wrong count
    // stops the test here, before cols[5] is indexed.
    ASSERT_EQ(cols.size(), 6);
    EXPECT_EQ(cols[0].Title, QStringLiteral("ANO"));
    EXPECT_EQ(cols[1].Title, QStringLiteral("2010"));
    EXPECT_EQ(cols[5].Title, QStringLiteral("2014"));
    f.BitBtn1Click();
    EXPECT_FALSE(f.panelsaude->isVisibleTo(&f));

    // While this panel is open, both the print and the other panel's button must be disabled;
    // RzBitBtn2Click closes it and gives the print back.
    f.RzBitBtn1Click();
    EXPECT_TRUE(f.pnlVinculos->isVisibleTo(&f));
    EXPECT_FALSE(f.BtnImprimir->isEnabled());
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    f.RzBitBtn2Click();
    EXPECT_FALSE(f.pnlVinculos->isVisibleTo(&f));
    EXPECT_TRUE(f.BtnImprimir->isEnabled());
    EXPECT_TRUE(f.editvincpre->isEnabled());

    f.combomes->setCurrentIndex(0);
    f.BtnImprimirClick();
    // Exactly one preview is expected; if the print stops early, the recorded messages in the
    // failure text tell why.
    EXPECT_EQ(vis->vezes, 1) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(store.exists(rreo::kAnx12Aux));
    f.close();
}

TEST(FormPesquisaVinculo, SearchTreeAndTheChosenLink)
{
    QTemporaryDir copia;
    auto c = copiaDemo(copia);
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    TFrmPesquisaVinculo f(*c);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pesquisa de Vínculos"));
    EXPECT_GT(f.TreeView1->topLevelItemCount(), 1);
    // carrega() rebuilds the tree from the typed text: the unfiltered tree has more than one
    // group, and this search leaves a single group with a single link.
    f.Edit1->setText(QStringLiteral("sus;fundo"));
    f.carrega();
    ASSERT_EQ(f.TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem *grupo = f.TreeView1->topLevelItem(0);
    EXPECT_TRUE(grupo->text(0).startsWith(QStringLiteral("002   ")));
    ASSERT_EQ(grupo->childCount(), 1);
    // escolhido() follows the tree's current item, so the same form answers twice: empty on the
    // group, then the 002/212 pair on its child.
    f.TreeView1->setCurrentItem(grupo);
    EXPECT_FALSE(f.escolhido().has_value()); // a group node is no link
    f.TreeView1->setCurrentItem(grupo->child(0));
    const auto v = f.escolhido();
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->vingrupo, QStringLiteral("002"));
    EXPECT_EQ(v->vincodigo, QStringLiteral("212"));
    EXPECT_TRUE(grupo->child(0)->text(0).startsWith(QStringLiteral("002 212   SUS")));
}

} // namespace
