/*
 * Runs the modal marking dialog on top of one data object, which owns the records the grid shows.
 * Each showing reloads those records, a click moves the dataset to the clicked row and hands the
 * column's field name to the data object, and confirming asks it to write what is pending. Leaving
 * goes through the same confirmation, so the dialog closes by that path only once the write has
 * succeeded.
 */
#include "rreo/anexo08/UEDInfantil.h"

#include "platform/ui/DBGrid.h"
#include "shell/TrataErro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEDInfantil::TfrmEDInfantil(TSQLConnection &conexao, QWidget *parent)
    : QDialog(parent), m_dados(std::make_unique<rreo::TEDInfantilDados>(conexao))
{
    // TFrmRREO08::BitBtn1Click searches for an existing dialog by this exact object name, so the
    // two strings must stay equal.
    setObjectName(QStringLiteral("frmEDInfantil"));
    setWindowTitle(QStringLiteral("EDUCAÇÃO INFANTIL"));
    resize(760, 420);
    auto *l = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("EDUCAÇÃO INFANTIL\nMarque as Fichas se \"Creche\" ou \"Pré-Escola\""), this);
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    l->addWidget(titulo);
    DBGrid1 = new w284::ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    w284::ui::DBGridColumn creche(QStringLiteral("EDCRECHE"), QStringLiteral("Creche"), 60);
    creche.Alignment = Qt::AlignHCenter;
    w284::ui::DBGridColumn pre(QStringLiteral("EDPREESCOLA"), QStringLiteral("Pré-Escola"), 70);
    pre.Alignment = Qt::AlignHCenter;
    DBGrid1->SetColumns({creche, pre, w284::ui::DBGridColumn(QStringLiteral("TIPO"), QString(), 40),
                         w284::ui::DBGridColumn(QStringLiteral("FICHA"), QString(), 60),
                         w284::ui::DBGridColumn(QStringLiteral("PROGRAMA"), QString(), 240),
                         w284::ui::DBGridColumn(QStringLiteral("PROJ/ATIV."), QString(), 240)});
    DBGrid1->SetDataSet(&m_dados->Q_FICHA);
    l->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { DBGrid1CellClick(i.row(), i.column()); });
    auto *botoes = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&Confirmar"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    auto *sair = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    sair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(sair);
    l->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(sair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
}

TfrmEDInfantil::~TfrmEDInfantil() = default;

void TfrmEDInfantil::showEvent(QShowEvent *e)
{
    // The base handler runs first; the reload then happens on every show, not just the first.
    QDialog::showEvent(e);
    FormShow();
}

void TfrmEDInfantil::FormShow()
{
    try {
        m_dados->Abre();
    } catch (const EDatabaseError &e) {
        TRATA_ERRO_BANCO(e.message());
    }
}

void TfrmEDInfantil::DBGrid1CellClick(int linha, int coluna)
{
    TClientDataSet &q = m_dados->Q_FICHA;
    // A click can arrive with the dataset closed after a failed load, or with an index outside the
    // data; both are ignored.
    if (!q.Active() || linha < 0 || linha >= q.RecordCount())
        return;
    const auto colunas = DBGrid1->Model()->Columns();
    if (coluna < 0 || coluna >= colunas.size())
        return;
    // Grid rows count from 0 and records from 1: a click on row 0, column 1 selects record 1 and
    // passes "EDPREESCOLA". The record must be selected before Clica, which receives only the
    // field name.
    q.SetRecNo(linha + 1);
    m_dados->Clica(colunas.at(coluna).FieldName);
}

bool TfrmEDInfantil::BtnOkClick()
{
    try {
        return m_dados->Confirma();
    } catch (const EDatabaseError &e) {
        TRATA_ERRO_BANCO(e.message());
    }
    // Reached only after a database error has been reported; false tells BtnSairClick to keep the
    // dialog open.
    return false;
}

// Marks the database refused stay on screen for another try instead of
// being dropped with the dialog.
void TfrmEDInfantil::BtnSairClick()
{
    // The qualified call is essential: a plain reject() would come back here through the override
    // and recurse.
    if (BtnOkClick())
        QDialog::reject();
}

// Qt calls reject() for Esc and for closing the window, so both take the same route as the exit
// button.
void TfrmEDInfantil::reject() { BtnSairClick(); }
