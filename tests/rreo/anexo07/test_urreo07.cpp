// The annex VII dialog opened from the RREO list on the started shell: the
// list makes the annex's own form; "Restos" opens the classification fixer,
// whose grid edits and saves a row and whose closing copies the codes to the
// cancellations; a print previews the report and leaves the tables in the
// program's store.

#include "shell/ShellFixture.h"
#include "support/DemoConexao.h"
#include "support/VisualizadorFalso.h"

#include "platform/ui/DBGrid.h"
#include "rreo/anexo07/RREO_ANX7.h"
#include "rreo/anexo07/URREO07.h"
#include "rreo/anexo07/URestosManutencao.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::VisualizadorFalso;

using testsupport::umTexto;

class FormAnx7 : public ShellFixture {};

TEST_F(FormAnx7, TheListOpensTheFormWhoseFixerSavesARowAndWhosePrintStoresTheTables)
{
    start();
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    QStringList abertos;
    int linhasGrade = 0, soErros = -1;
    QString pkEditado, unidadeNova;
    const auto mostraAntes = TFrmMenuRREO::MostraModal;
    const auto fixerAntes = TfrmrestosManu::MostraModal;
    TfrmrestosManu::MostraModal = [&](TfrmrestosManu &f) {
        f.show();
        TClientDataSet &q = f.restos.Query1;
        linhasGrade = f.DBGrid1->Model()->rowCount();
        // Edit the unit of a flagged row through the grid and save it.
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QStringLiteral("ERROCODLO"))->AsBoolean())
                break;
        pkEditado = q.FieldByName(QStringLiteral("PKEMP"))->AsString();
        unidadeNova = umTexto(f.restos.conexao(), QStringLiteral("SELECT MIN(CODLO) FROM TABUNIDADE WHERE CODLO NOT STARTING WITH '9'"));
        const int linha = f.DBGrid1->Model()->CurrentRow();
        const QModelIndex celula = f.DBGrid1->Model()->index(linha, 0);
        f.DBGrid1->Model()->setData(celula, unidadeNova);
        f.DBGrid1->Model()->submit();
        f.CKCASCATA->setChecked(true);
        soErros = f.DBGrid1->Model()->rowCount();
        f.btncancel->click();
        return int(f.result());
    };
    TFrmMenuRREO::MostraModal = [&](QDialog *&f) {
        abertos << f->objectName();
        if (auto *a7 = qobject_cast<TFrmRREO07 *>(f)) {
            a7->show();
            a7->BitBtn1Click();
            a7->combomes->setCurrentIndex(0);
            a7->BtnImprimirClick();
        }
        return 0;
    };
    {
        TFrmMenuRREO menu(nullptr, &dm->Conexao);
        menu.setAttribute(Qt::WA_DeleteOnClose, false);
        menu.ListView1Click(6);
    }
    TFrmMenuRREO::MostraModal = mostraAntes;
    TfrmrestosManu::MostraModal = fixerAntes;
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);

    EXPECT_EQ(abertos, QStringList{QStringLiteral("FrmRREO07")});
    EXPECT_GT(linhasGrade, 6);
    EXPECT_GE(soErros, 0);
    EXPECT_LT(soErros, linhasGrade);
    ASSERT_FALSE(pkEditado.isEmpty());
    EXPECT_EQ(umTexto(dm->Conexao, QStringLiteral("SELECT CODLO_ANT FROM DESPES WHERE PKEMP = ") + pkEditado), unidadeNova);
    EXPECT_EQ(vis->vezes, 1) << recorder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(vis->texto.contains(QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR POR PODER E ORGÃO")));
    TContextoTdm ctx;
    for (const QString &chave : {kAnx7, kAnx7Aux})
        EXPECT_TRUE(ctx.tabelas().exists(chave)) << chave.toStdString();
    EXPECT_EQ(FrmRREO07, nullptr);
    EXPECT_EQ(frmrestosManu, nullptr);
}

} // namespace
