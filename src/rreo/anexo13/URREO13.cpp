/*
 * Shows the two typed tables of annex XIII in grids bound straight to the run's datasets, so
 * typing changes the data the print will save. The constructor builds empty grids; they get their
 * datasets and columns on show, once the tables are loaded. Before a print the form commits the
 * open cell, then the run posts the row and stores it. A grid whose table could not be read is
 * disabled.
 */
#include "rreo/anexo13/URREO13.h"

#include "rreo/anexo13/RelRREO13.h"

#include "platform/ui/DBGrid.h"

#include <QGroupBox>
#include <QLabel>

// Points to the form built last; null when that one is gone.
TFrmRREO13 *FrmRREO13 = nullptr;

namespace {

const QString kFormatoValor = QStringLiteral("#,0.00;-#,0.00");

// The family's zebra of these grids: odd records RGB(239, 239, 230), even
// RGB(247, 247, 239), the current cell RGB(247, 222, 156), black text; the
// title column bold where `negrito` says.
void estiloGrade(w284::ui::DBGrid *g, std::function<bool(const w284::ui::DBGridRow &)> negrito)
{
    // The predicate is copied into the style function, which the grid keeps and calls after this
    // function has returned.
    g->SetCellStyle([negrito](const w284::ui::DBGridCell &cel, w284::ui::DBGridRowStyle &s) {
        s.Background = cel.IsCurrent ? QColor(247, 222, 156)
                                     : (cel.Row.RecNo() % 2 ? QColor(239, 239, 230) : QColor(247, 247, 239));
        s.Foreground = Qt::black;
        s.Bold = cel.FieldName == QLatin1String("TITULO") && negrito(cel.Row);
    });
}

} // namespace

TFrmRREO13::TFrmRREO13(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO13"), QStringLiteral("RREO - Anexo XIII"))
{
    m_tituloComPortaria = false;
    m_run = criaRun<rreo::TRREO13Impressao>();
    criaControles(QStringLiteral("DEMONSTRATIVO DAS PARCERIAS PUBLICO-PRIVADAS"));
    // The amounts are always in reais.
    if (auto *grunid = findChild<QGroupBox *>(QStringLiteral("grunid")))
        grunid->hide();

    DBGrid1 = new w284::ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setMinimumSize(820, 300);
    adicionaOpcao(DBGrid1);
    DBGrid2 = new w284::ui::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setMinimumSize(820, 140);
    adicionaOpcao(DBGrid2);

    concluiControles({}, nullptr);
    FrmRREO13 = this;
}

TFrmRREO13::~TFrmRREO13()
{
    // Another form may have taken the pointer since, and it must not be cleared from here.
    if (FrmRREO13 == this)
        FrmRREO13 = nullptr;
}

// What a cell being typed holds goes into its row before the print saves.
void TFrmRREO13::dosControles()
{
    TFrmAnexoRREO::dosControles();
    // A grid without a dataset is one whose table did not load; it has no cell to commit.
    if (DBGrid1->DataSet())
        DBGrid1->CommitEdit();
    if (DBGrid2->DataSet())
        DBGrid2->CommitEdit();
}

// The grids open on the tables the show loaded, the expense columns headed
// by their years.
void TFrmRREO13::aoMostrar()
{
    using w284::ui::DBGridColumn;
    auto valor = [](const QString &campo, const QString &titulo) {
        DBGridColumn c(campo, titulo, 110);
        c.DisplayFormat = kFormatoValor;
        return c;
    };
    auto titulo = [](int largura) {
        DBGridColumn c(QStringLiteral("TITULO"), QStringLiteral("ESPECIFICAÇÃO"), largura);
        // Titles belong to the fixed rows, so only amounts can be typed.
        c.ReadOnly = true;
        return c;
    };
    if (m_run->espCarregada()) {
        DBGrid1->SetDataSet(&m_run->cdsXML_ESP);
        DBGrid1->SetColumns({titulo(300), valor(QStringLiteral("SALDO_INICIAL"), QStringLiteral(" SALDO ANTERIOR")),
                             valor(QStringLiteral("BIMESTRE"), QStringLiteral("NO BIMESTRE")),
                             valor(QStringLiteral("ACUMULADA"), QStringLiteral(" ATÉ O BIMESTRE")),
                             valor(QStringLiteral("SALDO"), QStringLiteral("SALDO TOTAL"))});
        // Bold depends on SEQ, not on the title text: row 5 is bold, row 6 is not.
        estiloGrade(DBGrid1, [](const w284::ui::DBGridRow &r) {
            return rreo::LinhaNegritoAnx13(r.Value(QStringLiteral("SEQ")).toInt());
        });
    }
    DBGrid1->setEnabled(m_run->espCarregada());
    if (m_run->desCarregada()) {
        DBGrid2->SetDataSet(&m_run->cdsXML_DES);
        QList<DBGridColumn> colunas{titulo(200)};
        const QStringList anos = m_run->titulosAnos();
        // Years and columns run in step: for exercise 2024, COLUNA00 is headed 2023 and COLUNA10
        // is headed 2033.
        for (int i = 0; i < anos.size(); ++i)
            colunas << valor(QStringLiteral("COLUNA%1").arg(i, 2, 10, QLatin1Char('0')), anos.at(i));
        DBGrid2->SetColumns(colunas);
        // Expense rows share SEQ 1, so there is nothing to look up; each title is bold.
        estiloGrade(DBGrid2, [](const w284::ui::DBGridRow &) { return true; });
    }
    DBGrid2->setEnabled(m_run->desCarregada());
}
