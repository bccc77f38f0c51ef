/*
 * Connects the annex dialog to its print run, m_run, which holds the options, the link lists and
 * the flags for what is shown. dosControles copies the controls into the run and paraControles
 * copies the run back to the controls; handlers that change the run's state call the first, then
 * the run, then the second. Two panels in the body, the link lists and the minimum percentages,
 * start hidden and follow the run's flags. Links are picked through TFrmPesquisaVinculo, either
 * into the edit boxes or into one of the lists.
 */
#include "rreo/anexo12/URREO12.h"

#include "rreo/anexo12/ULocalizaVinculo.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Points to the form constructed last, and is null once that form is destroyed.
TFrmRREO12 *FrmRREO12 = nullptr;

namespace {

// Builds a two-column view of a link list, where g and k are the field names for group and code.
// It is read-only: rows are added through reticencias and removed through RzBitBtn3Click.
w284::ui::DBGrid *gradeLista(QWidget *pai, TClientDataSet &cds, const QString &g, const QString &k, const QString &nome)
{
    auto *grade = new w284::ui::DBGrid(pai);
    grade->setObjectName(nome);
    grade->SetDataSet(&cds);
    grade->SetColumns({w284::ui::DBGridColumn(g, QStringLiteral("GRUPO"), 120),
                       w284::ui::DBGridColumn(k, QStringLiteral("CÓDIGO"), 120)});
    grade->SetReadOnly(true);
    return grade;
}

} // namespace

TFrmRREO12::TFrmRREO12(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO12"), QStringLiteral("RREO - Anexo XII"))
{
    // The run has to exist before the controls, because the grids below bind to its datasets and
    // the handlers call it.
    m_run = criaRun<rreo::TRREO12Impressao>();
    criaControles(QStringLiteral("Receita e Despesa - SAÚDE"), true);

    PAINELVINCULO = new QGroupBox(QStringLiteral("Despesas com Saúde Não Computadas na Apuração do %"), this);
    editvincpre = new QLineEdit(PAINELVINCULO);
    editvincpre->setObjectName(QStringLiteral("editvincpre"));
    editvinccod = new QLineEdit(PAINELVINCULO);
    editvinccod->setObjectName(QStringLiteral("editvinccod"));
    for (QLineEdit *e : {editvincpre, editvinccod})
        e->setMaxLength(3);
    btnconsultaPre = new QPushButton(QStringLiteral("..."), PAINELVINCULO);
    btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    LGRUPO = new QLabel(PAINELVINCULO);
    LCODIGO = new QLabel(PAINELVINCULO);
    RzBitBtn1 = new QPushButton(QStringLiteral("Usar Lista de Códigos de Aplicação"), PAINELVINCULO);
    auto *lv = new QVBoxLayout(PAINELVINCULO);
    auto *par = new QHBoxLayout;
    par->addWidget(editvincpre);
    par->addWidget(editvinccod);
    par->addWidget(btnconsultaPre);
    par->addWidget(LGRUPO, 1);
    lv->addLayout(par);
    lv->addWidget(LCODIGO);
    lv->addWidget(RzBitBtn1);
    adicionaOpcao(PAINELVINCULO);

    chINTRA = new QCheckBox(QStringLiteral("Considerar Despesas Intra-Orçamentárias como Aplicação"), this);
    ChPercentual = new QCheckBox(QStringLiteral("Para Efeito de Apuração Considerar o Empenhado"), this);
    adicionaOpcao(chINTRA);
    adicionaOpcao(ChPercentual);
    adicionaOpcao(criaChValor());
    BitBtn1 = new QPushButton(QStringLiteral("Parâmetros"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    adicionaOpcao(BitBtn1);

    // The link lists' panel.
    pnlVinculos = new QWidget(this);
    pnlVinculos->setObjectName(QStringLiteral("pnlVinculos"));
    abas = new QTabWidget(pnlVinculos);
    // The pages and their "..." buttons start without a parent. The layout in montaAba adopts each
    // button, and addTab adopts the pages.
    auto *abaSus = new QWidget;
    auto *abaAcoes = new QWidget;
    DBGridVinculo = gradeLista(abaSus, m_run->cdsSUS, QStringLiteral("VINGRUPOSUS"), QStringLiteral("VINCODIGOSUS"),
                               QStringLiteral("DBGridVinculo"));
    DBGridAcoes = gradeLista(abaAcoes, m_run->cdsAcoes, QStringLiteral("VINGRUPOACOES"), QStringLiteral("VINCODIGOACOES"),
                             QStringLiteral("DBGridAcoes"));
    auto montaAba = [](QWidget *aba, const QString &titulo, w284::ui::DBGrid *grade, QPushButton *mais) {
        auto *l = new QVBoxLayout(aba);
        l->addWidget(new QLabel(titulo, aba));
        l->addWidget(grade, 1);
        l->addWidget(mais);
    };
    auto *maisSus = new QPushButton(QStringLiteral("..."));
    auto *maisAcoes = new QPushButton(QStringLiteral("..."));
    montaAba(abaSus, QStringLiteral("  Lista de Códigos de Aplicação para Vinculos do SUS"), DBGridVinculo, maisSus);
    montaAba(abaAcoes, QStringLiteral("  Lista de Códigos de Aplicação para Vinculos de Outras Ações"), DBGridAcoes, maisAcoes);
    abas->addTab(abaSus, QStringLiteral("  &SUS   "));
    abas->addTab(abaAcoes, QStringLiteral("   &Outras Ações    "));
    auto *voltar = new QPushButton(QStringLiteral("Voltar"), pnlVinculos);
    auto *remover = new QPushButton(QStringLiteral("Remover"), pnlVinculos);
    auto *lp = new QVBoxLayout(pnlVinculos);
    lp->addWidget(abas, 1);
    auto *lb = new QHBoxLayout;
    lb->addWidget(voltar);
    lb->addWidget(remover);
    lp->addLayout(lb);
    pnlVinculos->hide();
    corpo()->addWidget(pnlVinculos);

    // The minimum-percentage panel.
    panelsaude = new QWidget(this);
    panelsaude->setObjectName(QStringLiteral("panelsaude"));
    DBGrid = new w284::ui::DBGrid(panelsaude);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    // Only the data is bound here. The columns wait for BitBtn1Click, because their year titles
    // come from the run.
    DBGrid->SetDataSet(&m_run->cdsXML);
    auto *ls = new QVBoxLayout(panelsaude);
    ls->addWidget(DBGrid, 1);
    ls->addWidget(new QLabel(QStringLiteral("Evolução do Percentual Mínimo Aplicado com Saúde"), panelsaude));
    panelsaude->hide();
    corpo()->addWidget(panelsaude);

    progresso = criaBarra(QStringLiteral("progresso"), 50);
    concluiControles({progresso}, progresso);

    connect(btnconsultaPre, &QPushButton::clicked, this, &TFrmRREO12::btnconsultaPreClick);
    connect(editvincpre, &QLineEdit::editingFinished, this, &TFrmRREO12::editvincpreExit);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmRREO12::RzBitBtn1Click);
    connect(voltar, &QPushButton::clicked, this, &TFrmRREO12::RzBitBtn2Click);
    connect(remover, &QPushButton::clicked, this, &TFrmRREO12::RzBitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmRREO12::BitBtn1Click);
    connect(maisSus, &QPushButton::clicked, this, [this] { reticencias(true); });
    connect(maisAcoes, &QPushButton::clicked, this, [this] { reticencias(false); });
    // Moving to another column first commits the cell being edited, so colunaSaida works on the
    // typed value. The connection is to the selection model the grid has now and would not follow
    // a replacement.
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this, [this] {
        DBGrid->CommitEdit();
        m_run->colunaSaida();
    });
    FrmRREO12 = this;
}

TFrmRREO12::~TFrmRREO12()
{
    // A newer form may have taken over the pointer; clearing it without this test would lose that
    // one.
    if (FrmRREO12 == this)
        FrmRREO12 = nullptr;
}

// Overwrites the controls with the run's state, so anything typed but not yet read by dosControles
// is lost.
void TFrmRREO12::paraControles()
{
    TFrmAnexoRREO::paraControles();
    rreo::TRREO12Impressao &r = *m_run;
    editvincpre->setText(r.editvincpre);
    editvinccod->setText(r.editvinccod);
    editvincpre->setEnabled(r.vinculoHabilitado);
    editvinccod->setEnabled(r.vinculoHabilitado);
    btnconsultaPre->setEnabled(r.vinculoHabilitado);
    chINTRA->setChecked(r.chINTRA);
    ChPercentual->setChecked(r.ChPercentual);
    ChPercentual->setVisible(r.ChPercentualVisivel);
    pnlVinculos->setVisible(r.pnlVinculosVisivel);
    panelsaude->setVisible(r.panelsaudeVisivel);
    // While the link lists are open, parameters, print and cancel are locked, and "Voltar" is the
    // button that asks the run to go back. The minimum-percentage panel does not lock them, since
    // "Parâmetros" must stay usable there.
    BitBtn1->setEnabled(!r.pnlVinculosVisivel);
    BtnImprimir->setEnabled(!r.pnlVinculosVisivel);
    btncancel->setEnabled(!r.pnlVinculosVisivel);
}

// Carries only what the user can edit. The visibility and enabling flags go one way, from the run
// to the controls.
void TFrmRREO12::dosControles()
{
    TFrmAnexoRREO::dosControles();
    rreo::TRREO12Impressao &r = *m_run;
    r.editvincpre = editvincpre->text().trimmed();
    r.editvinccod = editvinccod->text().trimmed();
    r.chINTRA = chINTRA->isChecked();
    r.ChPercentual = ChPercentual->isChecked();
}

void TFrmRREO12::btnconsultaPreClick()
{
    TFrmPesquisaVinculo f(m_run->conexao(), this);
    if (f.exec() == QDialog::Accepted) {
        if (const auto v = f.escolhido()) {
            // Setting the text from code does not emit editingFinished, so the group check in
            // editvincpreExit runs only when the user later leaves the box or presses Enter.
            editvincpre->setText(v->vingrupo);
            editvinccod->setText(v->vincodigo);
            LGRUPO->setText(v->vinGRUPONOME);
            LCODIGO->setText(v->vinCODIGONOME);
        }
    }
    // The focus returns to the group box after a cancelled lookup as well.
    editvincpre->setFocus();
}

void TFrmRREO12::editvincpreExit()
{
    const QString t = editvincpre->text().trimmed();
    // An empty group is accepted without a query, so the user can leave the box blank.
    if (t.isEmpty())
        return;
    QString erro;
    try {
        erro = rreo::VerificaVinculo(m_run->conexao(), t, QString());
    } catch (const std::exception &e) {
        // A database failure takes the same path as a refused link: its text is shown and the
        // lookup opens.
        erro = QString::fromUtf8(e.what());
    }
    if (erro.isEmpty())
        return;
    w284::ui::message(w284::ui::MessageKind::Atencao, erro, w284::ui::mbOK, QStringLiteral("Atenção"));
    btnconsultaPreClick();
}

void TFrmRREO12::RzBitBtn1Click()
{
    // Reads the controls first, because paraControles below writes every option back from the run
    // and would undo unsaved typing.
    dosControles();
    m_run->usarLista();
    paraControles();
}

void TFrmRREO12::RzBitBtn2Click()
{
    dosControles();
    m_run->voltar();
    paraControles();
}

void TFrmRREO12::RzBitBtn3Click()
{
    // Relies on the order of the addTab calls: index 0 is the SUS page and passes true, index 1 is
    // the other actions and passes false.
    m_run->remover(abas->currentIndex() == 0);
}

// The list changes only when the lookup is accepted with a code; cancelling leaves it as it was.
void TFrmRREO12::reticencias(bool sus)
{
    TFrmPesquisaVinculo f(m_run->conexao(), this);
    if (f.exec() != QDialog::Accepted)
        return;
    if (const auto v = f.escolhido())
        m_run->adicionaVinculo(sus, v->vingrupo, v->vincodigo);
}

void TFrmRREO12::BitBtn1Click()
{
    dosControles();
    // The cell still being edited must reach cdsXML before parametros runs, or its value would be
    // missed.
    DBGrid->CommitEdit();
    m_run->parametros();
    // The flag is read after the call, since parametros can change it. The columns are rebuilt
    // each time the panel is showing, so the titles match the run's current years.
    if (m_run->panelsaudeVisivel) {
        QList<w284::ui::DBGridColumn> cols;
        w284::ui::DBGridColumn nome(QStringLiteral("NOME"), QStringLiteral("ANO"), 125);
        nome.ReadOnly = true;
        nome.Alignment = Qt::AlignCenter;
        cols << nome;
        const QStringList anos = m_run->titulosAnos();
        for (int i = 0; i < 5; ++i) {
            // Field names run from ANO1 to ANO5 for i from 0 to 4. If the run gives fewer than
            // five titles, value(i) leaves the remaining headings empty.
            w284::ui::DBGridColumn c(QStringLiteral("ANO%1").arg(i + 1), anos.value(i), 45);
            c.Alignment = Qt::AlignCenter;
            cols << c;
        }
        DBGrid->SetColumns(cols);
        DBGrid->SetCellStyle([](const w284::ui::DBGridCell &c, w284::ui::DBGridRowStyle &s) {
            if (c.Column == 0)
                s.Background = QColor(0xFF, 0xFF, 0x80); // 8454143
        });
    }
    // Runs last so the panel is shown with its columns already in place.
    paraControles();
}

// Closing the form with the minimum-percentage panel open keeps what was typed.
void TFrmRREO12::closeEvent(QCloseEvent *e)
{
    // As in BitBtn1Click, the commit comes before parametros so the last cell is included. The
    // base handler receives the event whether the panel was open or not.
    if (m_run->panelsaudeVisivel) {
        DBGrid->CommitEdit();
        m_run->parametros();
    }
    TFrmAnexoRREO::closeEvent(e);
}
