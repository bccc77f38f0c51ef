#pragma once
// The TCE-MS export form ("LRF Transparência"): population, period kind and
// reference, the links of the annexes the court requires, "Gerar XML". Its
// steps are those of TExportacaoMS; the form only binds the controls.

#include "exports/tcems/ExportacaoMS.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmLRFTransparenciaMS : public QDialog {
public:
    explicit TFrmLRFTransparenciaMS(QWidget *parent = nullptr);

    tcems::TExportacaoMS exportacao;

    QLineEdit *EdtLocal = nullptr;
    QPushButton *Sb = nullptr;
    QComboBox *ComboPOP = nullptr, *ComboPER = nullptr, *ComboREF = nullptr;
    QLabel *PanelTIPO = nullptr;
    std::array<QLabel *, 14> LabAnexo{};
    QPushButton *BtnImprimirTodos = nullptr, *BtnGerar = nullptr, *Btncancel = nullptr;
    QCheckBox *CheckClose = nullptr, *CheckPular = nullptr;

    void FormShow();
    void ComboPOPChange();
    void ComboPERChange();
    void ComboREFChange();
    void SbClick();
    void LabAnexoClick(int anexo);
    void BtnImprimirTodosClick();
    void BtnGerarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void HabilitaAnexos();
    void marca(int anexo, bool visitado);
    bool m_mostrado = false, m_preenchendo = false;
};

namespace tcems {
// Registers the form as the main window's "LRF - MS" action.
void RegistraExportacaoMS();
} // namespace tcems
