#pragma once
// The window in which users type the previous exercise's figures of RGF
// annex I (per entity), RREO annexes III and IV and the primary result, and
// save them with their total lines computed. The work is Digitacao.h's; this
// is the screen around it.

#include "inputs/digitacao/Digitacao.h"

#include <QColor>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
namespace w284::ui {
class DBGrid;
}

namespace inputs {

// The grid's colours: the description and line columns in blue tones with
// white text, the cell being edited or selected in orange with black text.
inline const QColor kCorDescricao{0, 128, 192};
inline const QColor kCorLinha{128, 128, 192};
inline const QColor kCorCelulaAtual{255, 128, 64};

class TFrmDigita : public QWidget {
    Q_OBJECT
public:
    explicit TFrmDigita(QWidget *parent = nullptr);

    QComboBox *cmbAnexos = nullptr;
    QComboBox *cmbEntidade = nullptr;
    QComboBox *cmbAno = nullptr;
    QLabel *lblEntidade = nullptr;
    QWidget *pagina = nullptr;
    // What the window holds before an annex is chosen (the page is hidden).
    QLabel *lblEscolha = nullptr;
    QFrame *pnlAjuda = nullptr;
    w284::ui::DBGrid *grid = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancela = nullptr;
    QPushButton *btnRecriar = nullptr;
    QPushButton *btnAjuda = nullptr;

    TClientDataSet cdsDigita{QStringLiteral("cdsDigita")};

    void FormShow();
    void cmbAnexosChange();
    void cmbAnoChange();
    void btnSalvarClick();
    void btnCancelaClick();
    void btnRecriarClick();
    // The entity code of the choice (the first three characters, trimmed).
    QString EntidadeEscolhida() const;
    AnexoDigitacao AnexoEscolhido() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaColunas();
    void fecha();
    bool m_mostrado = false;
    bool m_camara = false;
    TabelaDigitacao m_tabela;
};

// The maker that the main window's item "Digitação para Preenchimento de
// Dados do Exercício Anterior" opens as an MDI child ("FrmDigita").
QWidget *CriaFrmDigita();

} // namespace inputs
