#pragma once
// RREO annex V dialog: the period and unit, the account lists of the lines
// ("Contas"), the fiscal goal ("Parâmetros", a panel over the whole form) and
// the print run, which lives in TRREO05Impressao; this form only mirrors its
// controls and shows what the run asks.
#include "rreo/anexo05/RREO05Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

#include <functional>

class QLineEdit;
class QWidget;

class TFrmRREO05 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO05(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO05() override;

    rreo::TRREO05Impressao &impressao() { return *m_run; }

    QPushButton *BtnContas, *BitBtn1;   // "Contas", "Parâmetros"
    QWidget *Panel4;                    // the goal panel
    QLabel *lblUnidadeMeta;
    QLineEdit *edMETA;
    QPushButton *BitBtn2, *BitBtn3;     // "Confirmar", "Fechar"
    QLabel *Panel1;                     // the note on the pension part
    QProgressBar *progresso;

    void BtnContasClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    // Shows the account-list dialog; tests replace it.
    std::function<void(const QList<inputs::LinhaConfSQL> &, const QDate &, const QDate &)> mostraContas;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void aoMostrar() override;

private:
    rreo::TRREO05Impressao *m_run;
};

extern TFrmRREO05 *FrmRREO05;
