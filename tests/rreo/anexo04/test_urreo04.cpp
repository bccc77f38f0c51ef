// The annex IV dialog on a private demo installation: the sixth bimester
// shows its option ticked from the module's switch, and a print in
// thousands previews the report and stores the statement table in reais.

#include "support/ContextoRreoTeste.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo04/URREO04.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::kAno;

using ContextoFormTeste = testsupport::ContextoFormEmpenhadoStnTeste;

// Stands in for the report viewer: it drops the document and only counts the calls, so the test
// can tell that a print reached the preview exactly once without a window opening.
struct VisualizadorFalso : IVisualizadorRelatorio {
    int vezes = 0;
    void visualiza(std::shared_ptr<const rpt::Document>, const ConfiguracaoVisualizacao &, const QString &) override { ++vezes; }
};

// Sets up a Firebird connection but does not open it. The login prompt is off because a dialog
// would stall an unattended run.
std::unique_ptr<TSQLConnection> conecta(const QString &arquivo, const QString &nome)
{
    auto c = std::make_unique<TSQLConnection>(nome);
    c->SetDriverName(QStringLiteral("Firebird"));
    c->Params.SetValue(QStringLiteral("Database"), arquivo);
    c->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("QVNZORV8"));
    c->LoginPrompt = false;
    return c;
}

} // namespace

TEST(FormAnx4, SixthBimesterOptionAndAPrintInThousands)
{
    testsupport::DemoInstallation inst;
    QTemporaryDir dir;
    auto c = conecta(inst.databasePath(kAno), QStringLiteral("Conexao"));
    auto ant = conecta(inst.databasePath(kAno - 1), QStringLiteral("ConexaoAnt"));
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    TMemoryStoredTables store;
    {
        // The form's context borrows both connections and the store, so the inner block destroys
        // the form while they are still alive.
        TFrmRREO04 f(nullptr, std::make_unique<ContextoFormTeste>(*c, ant.get(), store, dir.path()));
        f.show();
        EXPECT_FALSE(f.chValor->isVisibleTo(&f));
        f.combomes->setCurrentIndex(5);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends
        // it by hand. Index 5 is the sixth bimester.
        emit f.combomes->activated(5);
        EXPECT_TRUE(f.chValor->isVisibleTo(&f));
        EXPECT_TRUE(f.chValor->isChecked());
        f.unidade1000->setChecked(true);
        f.BtnImprimirClick();
        EXPECT_EQ(vis->vezes, 1) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(f.impressao().bancoAnterior);
        TClientDataSet t;
        ASSERT_TRUE(store.load(kAnx4, t));
        ASSERT_TRUE(t.Locate(QStringLiteral("SEQ"), QVariantList{27}));
        // SEQ counts from 1 and linhas from 0, so row 27 is compared with element 26.
        EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat(),
                         f.impressao().linhas.at(26).v[a4Acumulado]);
        // A magnitude check on the unit: a balance of R$ 250,000.00 stored in thousands would be
        // 250 and fail here.
        EXPECT_GT(t.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat(), 100000.0);
        f.btncancelClick();
    }
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);
}
