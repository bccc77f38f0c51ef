#pragma once
// The controls the RGF dialogs share, made and mirrored in one place: the
// period kind with its two period boxes, the unit, the TCE-PI layouts and
// the TCE-MS box. A dialog makes the ones it shows, lays them out, and
// copies its run's ControlesRGF (or ControlesPeriodoRGF) to them and back;
// the ones it does not make are skipped. Its first show is the same in every
// dialog: the caption with the regulation's, the run shown, the controls.
#include "rgf/frame/ControlesRGF.h"
#include "rgf/frame/FormAnexoRGF.h"

#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;

namespace rgf {

class TFormControlesRGF : public TFormAnexoRGF {
    Q_OBJECT
public:
    using TFormAnexoRGF::TFormAnexoRGF;

    QButtonGroup *OP = nullptr, *grunid = nullptr, *RG = nullptr;
    QLabel *PnlRef = nullptr; // the caption over the period boxes
    QComboBox *comboQ = nullptr, *comboS = nullptr;
    QCheckBox *ckms = nullptr;
    QGroupBox *grpRG = nullptr;

protected:
    // At the first show only: the caption takes the regulation's and fits the
    // title bar, the run learns how the dialog was called and shows
    // (`abreRun`), and the controls take what it set (`paraControles`). An
    // error while the run shows is told, never the end of the program, and
    // the dialog stays.
    void showEvent(QShowEvent *e) override;
    virtual void abreRun() {}
    virtual void paraControles() {}

    // One row: the period kinds (`tipos`, four-month first), the two period
    // boxes under their caption `PnlRef`, and the unit.
    QHBoxLayout *criaLinhaPeriodo(const QStringList &tipos);
    // The "Unidade" box, its two choices laid out along `orientacao`.
    QGroupBox *criaUnidade(Qt::Orientation orientacao);
    // The box of the TCE-PI layouts (`grpRG`).
    QGroupBox *criaLayoutsPI(const QStringList &layouts, Qt::Orientation orientacao);
    QCheckBox *criaCaixaMS();

    void mostra(const ControlesRGF &c);
    void mostra(const ControlesPeriodoRGF &c);
    void le(ControlesRGF &c) const;
    void le(ControlesPeriodoRGF &c) const;

    // The box of the period kind chosen takes the focus.
    void focaPeriodo() override;

private:
    bool m_mostrado = false;
};

} // namespace rgf
