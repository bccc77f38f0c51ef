// The annex VI dialog: its own title, the goal panel that shows the goal in
// the unit chosen, keeps a refused text as typed and stores the goal in
// reais, and a print that previews and stores the table.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/VisualizadorFalso.h"

#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo06/URREO06.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::kAno;

using ContextoFormTeste = testsupport::ContextoFormRreoTeste;

using testsupport::VisualizadorFalso;

} // namespace

// Drives the dialog by its own buttons and reads the results back from an in-memory store of
// tables, so no user is needed. The steps build on each other: the refused text comes first, the
// accepted goal is what the panel shows on its second opening, and the print runs last with the
// panel closed.
TEST(FormAnx6, GoalPanelAndPrint)
{
    testsupport::DemoInstallation inst;
    QTemporaryDir dir;
    auto c = testsupport::conectaArquivo(inst.databasePath(kAno));
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    TMemoryStoredTables store;
    TFrmRREO06 f(nullptr, std::make_unique<ContextoFormTeste>(*c, store, dir.path()));
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("RREO - Anexo VI"));
    EXPECT_FALSE(f.Panel4->isVisibleTo(&f));

    f.unidade1000->setChecked(true);
    f.BitBtn1->click();
    ASSERT_TRUE(f.Panel4->isVisibleTo(&f));
    // Words are no number, so the click must leave the panel open and store no goal from them.
    f.edMeta->setText(QStringLiteral("dois mil"));
    f.BitBtn2->click();
    EXPECT_TRUE(f.Panel4->isVisibleTo(&f));
    EXPECT_EQ(f.edMeta->text(), QStringLiteral("dois mil")); // nothing typed lost
    f.edMeta->setText(QStringLiteral("2000"));
    f.BitBtn2->click();
    EXPECT_FALSE(f.Panel4->isVisibleTo(&f));
    TClientDataSet dig;
    ASSERT_TRUE(store.load(inputs::kAnx6Dig, dig));
    // The goal sits in the row of SEQ 200: 2000 typed in thousands is 2000 x 1000 = 2000000.
    ASSERT_TRUE(dig.Locate(QStringLiteral("SEQ"), {200.0}));
    EXPECT_EQ(dig.FieldByName(QStringLiteral("VALOR01"))->AsFloat(), 2000000.0);
    // Shown again in reais.
    f.unidade1->setChecked(true);
    f.BitBtn1->click();
    EXPECT_EQ(f.edMeta->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 2000000.0);
    f.BitBtn3->click();
    EXPECT_FALSE(f.Panel4->isVisibleTo(&f));

    f.combomes->setCurrentIndex(0);
    f.BtnImprimirClick();
    // The collected messages go with the failure, since a stopped print gives its reason there.
    EXPECT_EQ(vis->vezes, 1) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(store.exists(QStringLiteral("RREO_ANEXO06.XML")));
}
