// The annex VIII dialog and the early-education marking dialog, offscreen:
// the form has "Parâmetros" and a print previews and stores the table; in
// the marking dialog a click on a mark column marks the line and "Sair (Esc)"
// writes it before closing.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/VisualizadorFalso.h"

#include "platform/ui/DBGrid.h"
#include "rreo/anexo08/UEDInfantil.h"
#include "rreo/anexo08/URREO08.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"

#include <QFile>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ContextoFormTeste = testsupport::ContextoFormRreoTeste;

using testsupport::VisualizadorFalso;

// Each test copies the 2014 demo database into a temporary directory, opens the copy and calls the
// form's handlers directly, so the shared demo data stays as it was. The print test sends its
// output to a fake viewer and an in-memory table store. The marking test edits through the form's
// own dataset and then asks the database for the result.
TEST(FormAnx8, PrintPreviewsAndStoresTheTable)
{
    QTemporaryDir copia;
    const QString banco = copia.filePath(QStringLiteral("ZORV2014.FDB"));
    ASSERT_TRUE(QFile::copy(testsupport::demoDatabasePath(2014), banco));
    // QFile::copy carries over the source's permissions, so a read-only demo file would otherwise
    // give a copy that cannot be updated.
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    auto c = testsupport::conectaArquivo(banco);
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    // In place before the form exists, so messages raised from its construction onwards are
    // recorded and can explain a failed preview count.
    w284::ui::ScopedMessageSink sink{mensagens};
    rreo::TMemoryStoredTables store;
    TFrmRREO08 f(nullptr, std::make_unique<ContextoFormTeste>(*c, store, copia.path()));
    f.show();
    EXPECT_EQ(f.BitBtn1->text(), QStringLiteral("Parâmetros"));
    EXPECT_NE(f.windowTitle().indexOf(QStringLiteral("RREO - Anexo VIII")), -1);
    f.combomes->setCurrentIndex(0);
    f.BtnImprimirClick();
    EXPECT_EQ(vis->vezes, 1) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(store.exists(rreo::kAnx8));
    f.close();
}

TEST(FormEDInfantil, ClickMarksTheLineAndEscWritesItBeforeClosing)
{
    QTemporaryDir copia;
    const QString banco = copia.filePath(QStringLiteral("ZORV2014.FDB"));
    ASSERT_TRUE(QFile::copy(testsupport::demoDatabasePath(2014), banco));
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    auto c = testsupport::conectaArquivo(banco);
    // Both marks start as NULL on the 12.365 lines, so the 'S' and the 'N' found in the table at
    // the end must have been written during this test.
    c->ExecuteDirect(QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE CFPRO LIKE '12.365%'"));
    TfrmEDInfantil f(*c);
    EXPECT_EQ(f.objectName(), QStringLiteral("frmEDInfantil"));
    f.FormShow();
    TClientDataSet &q = f.dados().Q_FICHA;
    ASSERT_GT(q.RecordCount(), 0);
    f.DBGrid1CellClick(0, 1); // "Pré-Escola" of the first line
    q.First();
    const int ficha = q.FieldByName(QStringLiteral("FICHA"))->AsInteger();
    EXPECT_EQ(q.FieldByName(QStringLiteral("EDPREESCOLA"))->AsString(), QStringLiteral("S"));
    // A click outside the mark columns must leave the pending mark alone; the count below would
    // drop to 0 if it were lost.
    f.DBGrid1CellClick(0, 4); // the programme: nothing
    f.BtnSairClick();
    EXPECT_EQ(testsupport::escalar(*c, QStringLiteral("SELECT COUNT(*) FROM DESDIS WHERE FICHA = %1"
                                                      " AND EDPREESCOLA = 'S' AND EDCRECHE = 'N'").arg(ficha)),
              1.0);
    // With a single line, marking it leaves nothing unmarked; with more, the others are still NULL
    // from the reset and must be counted.
    EXPECT_EQ(rreo::ContaFichasInfantilSemMarca(*c) > 0, q.RecordCount() > 1);
}

} // namespace
