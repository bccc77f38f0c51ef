// The annex I dialog on a private copy of the demo databases: its controls,
// the intra-budget detail boxes reaching the engines, and a print whose two
// progress bars fill while the computation runs.

#include "support/ContextoRreoTeste.h"
#include "support/DemoFixture.h"
#include "support/VisualizadorFalso.h"

#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo01/URREO01.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace rreo;
using w284::ui::MessageRecorder;

namespace {

using ContextoFormTeste = testsupport::ContextoFormRreoTeste;

using testsupport::VisualizadorFalso;

} // namespace

TEST(FormAnx1, DetailBoxesReachTheEnginesAndBothBarsFill)
{
    testsupport::DemoInstallation inst;
    QTemporaryDir dir;
    auto atual = std::make_unique<TSQLConnection>(QStringLiteral("Conexao"));
    atual->SetDriverName(QStringLiteral("Firebird"));
    atual->Params.SetValue(QStringLiteral("Database"), inst.databasePath(2014));
    atual->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    atual->LoginPrompt = false;
    TMemoryStoredTables store;
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    auto mensagens = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};

    auto contexto = std::make_unique<ContextoFormTeste>(*atual, store, dir.path());
    contexto->pastaExp = dir.path(); // an export folder chosen, its import file not asked for
    contexto->lrf = false;
    auto f = std::make_unique<TFrmRREO01>(nullptr, std::move(contexto));
    f->show();
    // The title, with the regulation, is not cut by the title bar.
    EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("RREO - Anexo I - "))) << f->windowTitle().toStdString();
    EXPECT_GE(f->width(), f->larguraTitulo());
    EXPECT_GT(f->larguraTitulo(), f->fontMetrics().horizontalAdvance(f->windowTitle()));
    EXPECT_EQ(f->chRecIntra->text(), QStringLiteral("Detalhar Receita Intra-Orçamentárias"));
    EXPECT_EQ(f->chDespIntra->text(), QStringLiteral("Detalhar Despesa Intra-Orçamentárias"));
    EXPECT_EQ(f->combomes->count(), 6);
    f->combomes->setCurrentIndex(0);
    f->chRecIntra->setChecked(true);
    int rec = -1, des = -1;
    vis->aoVisualizar = [&] {
        rec = f->progressoREC->value();
        des = f->progressoDES->value();
    };
    f->BtnImprimirClick();
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f->impressao().ultimaReceita.ANX1REC_Detalhar, QStringLiteral("S"));
    EXPECT_TRUE(f->impressao().ultimaDespesa.ANX1DES_Detalhar.isEmpty());
    EXPECT_EQ(rec, f->progressoREC->maximum());
    EXPECT_EQ(des, f->progressoDES->maximum());
    EXPECT_TRUE(store.exists(kAnx1Rec));
    EXPECT_TRUE(store.exists(kAnx1Des));
    // Saving from the preview offers the statement's PDF in the export folder.
    EXPECT_EQ(vis->pdfOferecido, QDir(dir.path()).filePath(QStringLiteral("STN_RREO_ANX011.PDF")));
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);
}
