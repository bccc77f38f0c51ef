/*
 * Makes the widgets that the RGF dialogs share and copies values between them and a run's control
 * structs. `mostra` writes a struct to the widgets and `le` reads the user's choices back; both
 * skip the widgets the dialog did not make. The first show opens the run and then lets the derived
 * dialog fill its controls.
 */
#include "rgf/frame/FormControlesRGF.h"

#include "rgf/frame/FrameRGF.h"

#include "platform/data/DataSet.h"
#include "platform/ui/LarguraTitulo.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rgf {

namespace {

// Each button's id is its position in `textos`, so ids copy straight to and from fields such as
// `op` and `grunid`. The order of the texts is therefore part of the meaning.
QButtonGroup *grupoDeOpcoes(QWidget *dono, QGroupBox *caixa, const QStringList &textos, Qt::Orientation orientacao)
{
    QBoxLayout *l = orientacao == Qt::Vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(caixa))
                                               : static_cast<QBoxLayout *>(new QHBoxLayout(caixa));
    auto *g = new QButtonGroup(dono);
    for (int i = 0; i < textos.size(); ++i) {
        auto *b = new QRadioButton(textos.at(i), caixa);
        g->addButton(b, i);
        l->addWidget(b);
    }
    return g;
}

// An id without a button changes nothing. Ticking from code does not emit idClicked, so showing
// values does not set off the slots meant for the user's clicks.
void marca(QButtonGroup *g, int id)
{
    if (QAbstractButton *b = g->button(id))
        b->setChecked(true);
}

void habilita(QButtonGroup *g, bool habilitado)
{
    for (QAbstractButton *b : g->buttons())
        b->setEnabled(habilitado);
}

// checkedId is -1 while no button is ticked; that counts as the first choice, 0.
int escolhido(const QButtonGroup *g) { return g->checkedId() < 0 ? 0 : g->checkedId(); }

} // namespace

void TFormControlesRGF::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    // Set before the run opens, so that another show event arriving meanwhile does not open it
    // twice.
    m_mostrado = true;
    setWindowTitle(titulo() + QStringLiteral(" - ") + TituloPortaria);
    w284::ui::cabeTitulo(*this);
    try {
        abreRun();
    } catch (const EAbort &) {
    } catch (const std::exception &ex) {
        w284::ui::message(w284::ui::MessageKind::Erro, QString::fromUtf8(ex.what()));
    }
    // Reached after an error too, so the widgets show whatever the run had set by then.
    paraControles();
}

QHBoxLayout *TFormControlesRGF::criaLinhaPeriodo(const QStringList &tipos)
{
    auto *linha = new QHBoxLayout;
    auto *grupoOp = new QGroupBox(this);
    OP = grupoDeOpcoes(this, grupoOp, tipos, Qt::Vertical);
    linha->addWidget(grupoOp);
    auto *lc = new QVBoxLayout;
    comboQ = new QComboBox(this);
    comboQ->addItems(ItensQuadrimestre());
    comboS = new QComboBox(this);
    comboS->addItems(ItensSemestre());
    PnlRef = new QLabel(LegendaPeriodoRGF(TipoPeriodoRGF::Quadrimestral), this);
    PnlRef->setObjectName(QStringLiteral("PnlRef"));
    lc->addWidget(PnlRef);
    for (QComboBox *cb : {comboQ, comboS}) {
        // Filling an empty combo box selects its first item; -1 restores "none chosen", which
        // PeriodoEscolhido turns into no period.
        cb->setCurrentIndex(-1);
        lc->addWidget(cb);
    }
    linha->addLayout(lc, 1);
    linha->addWidget(criaUnidade(Qt::Vertical));
    return linha;
}

QGroupBox *TFormControlesRGF::criaUnidade(Qt::Orientation orientacao)
{
    auto *caixa = new QGroupBox(QStringLiteral("Unidade"), this);
    grunid = grupoDeOpcoes(this, caixa, {QStringLiteral("R$1"), QStringLiteral("R$1000")}, orientacao);
    return caixa;
}

QGroupBox *TFormControlesRGF::criaLayoutsPI(const QStringList &layouts, Qt::Orientation orientacao)
{
    grpRG = new QGroupBox(this);
    RG = grupoDeOpcoes(this, grpRG, layouts, orientacao);
    return grpRG;
}

QCheckBox *TFormControlesRGF::criaCaixaMS()
{
    ckms = new QCheckBox(QStringLiteral("Exportar arquivo LRF MS"), this);
    return ckms;
}

void TFormControlesRGF::mostra(const ControlesRGF &c)
{
    if (grunid) {
        marca(grunid, c.grunid);
        habilita(grunid, c.grunidHabilitado);
    }
    if (ckms) {
        ckms->setVisible(c.ckmsVisivel);
        ckms->setChecked(c.ckms);
        ckms->setEnabled(c.ckmsHabilitado);
    }
    if (grpRG)
        grpRG->setVisible(c.rgVisivel);
    if (RG)
        marca(RG, c.rg);
}

void TFormControlesRGF::mostra(const ControlesPeriodoRGF &c)
{
    if (OP) {
        marca(OP, c.op);
        habilita(OP, c.opHabilitado);
    }
    if (PnlRef)
        PnlRef->setText(LegendaPeriodoRGF(c.op == 1 ? TipoPeriodoRGF::Semestral : TipoPeriodoRGF::Quadrimestral));
    // One box shows at a time, but both take their index: with op 1, comboS is visible and comboQ
    // keeps its choice for a switch back.
    if (comboQ && comboS) {
        comboQ->setVisible(c.op == 0);
        comboS->setVisible(c.op == 1);
        comboQ->setCurrentIndex(c.comboQ);
        comboS->setCurrentIndex(c.comboS);
        for (QComboBox *cb : {comboQ, comboS})
            cb->setEnabled(c.combosHabilitados);
    }
    // The cast picks the overload for the base struct; without it this method would call itself
    // endlessly.
    mostra(static_cast<const ControlesRGF &>(c));
}

// Values alone are read back. Visibility and locks go one way, from the struct to the widgets.
void TFormControlesRGF::le(ControlesRGF &c) const
{
    if (grunid)
        c.grunid = escolhido(grunid);
    if (ckms)
        c.ckms = ckms->isChecked();
    if (RG)
        c.rg = escolhido(RG);
}

void TFormControlesRGF::le(ControlesPeriodoRGF &c) const
{
    if (OP)
        c.op = escolhido(OP);
    // The hidden box is read as well, so its choice survives the round trip through the struct.
    if (comboQ && comboS) {
        c.comboQ = comboQ->currentIndex();
        c.comboS = comboS->currentIndex();
    }
    le(static_cast<ControlesRGF &>(c));
}

void TFormControlesRGF::focaPeriodo()
{
    if (OP && comboQ && comboS)
        (escolhido(OP) == 1 ? comboS : comboQ)->setFocus();
}

} // namespace rgf
