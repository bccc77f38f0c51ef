// The annex II dialog on a private demo installation: the sixth bimester shows the
// empenhado-como-liquidado box; a print previews and stores the table, and
// the entity record's reserve-commitment option is never written.

#include "support/ContextoRreoTeste.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/VisualizadorFalso.h"

#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo02/URREO02.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::kAno;

using ContextoFormTeste = testsupport::ContextoFormEmpenhadoStnTeste;

using testsupport::VisualizadorFalso;

// The COALESCE turns an SQL null into the text <null>, which keeps a null option apart from an
// empty one. A new query on each call reads the value as the database holds it now, not as some
// dataset remembers it.
QString rdCadcli(TSQLConnection &c)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(QStringLiteral("SELECT COALESCE(RD_DESPESANIVEL, '<null>') FROM CADCLI"));
    q.Open();
    const QString v = q.Fields()[0]->AsString();
    q.Close();
    return v;
}

} // namespace

TEST(FormAnx2, SixthBimesterOptionAndPrintLeavesCadcliAlone)
{
    testsupport::DemoInstallation inst;
    QTemporaryDir dir;
    TSQLConnection c(QStringLiteral("Conexao"));
    c.SetDriverName(QStringLiteral("Firebird"));
    c.Params.SetValue(QStringLiteral("Database"), inst.databasePath(kAno));
    c.Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("QVNZORV8"));
    c.LoginPrompt = false;
    // Starting from null makes a later write to the option visible. The value expected from
    // opcaoRD() is the 'T' that the next statement puts in PARAMEDU.
    c.ExecuteDirect(QStringLiteral("UPDATE CADCLI SET RD_DESPESANIVEL = NULL"));
    c.ExecuteDirect(QStringLiteral("UPDATE PARAMEDU SET RD = 'T'"));
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    TMemoryStoredTables store;
    {
        // The form lives in an inner block so that the last check runs after its destruction and
        // also covers whatever closing it might write. The connection, the store and the folder
        // are declared outside because its context refers to them.
        TFrmRREO02 f(nullptr, std::make_unique<ContextoFormTeste>(c, store, dir.path()));
        f.show();
        EXPECT_EQ(f.impressao().opcaoRD(), QStringLiteral("T"));
        EXPECT_FALSE(f.chValor->isVisibleTo(&f));
        f.combomes->setCurrentIndex(5);
        // In Qt setCurrentIndex does not emit activated, which stands for a user's choice, so the
        // signal is emitted by hand to reach the form's handler.
        emit f.combomes->activated(5);
        EXPECT_TRUE(f.chValor->isVisibleTo(&f));
        EXPECT_TRUE(f.chValor->isChecked()); // the module's EMPENHADOSTN
        f.BtnImprimirClick();
        EXPECT_EQ(vis->vezes, 1) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(store.exists(kAnx2Des));
        // Committed taken as liquidated on every line.
        TClientDataSet &t = f.impressao().cdsRREO_ANX2_DES;
        // Walks the run's own dataset through a reference, not a copy loaded from the store.
        for (t.First(); !t.Eof(); t.Next())
            EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("DLIQ_ACUM"))->AsFloat(),
                             t.FieldByName(QStringLiteral("DEMP_ACUM"))->AsFloat());
        EXPECT_EQ(rdCadcli(c), QStringLiteral("<null>"));
        f.btncancelClick();
    }
    EXPECT_EQ(rdCadcli(c), QStringLiteral("<null>"));
    // Withdraws the fake viewer, so that later tests in the same process do not print into it.
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);
}
