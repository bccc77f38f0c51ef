#pragma once
// "Pesquisa no Plano de Contas TCE": a multi-select search over the court's
// chart, with each account's balance in the period; the caller reads the
// marked analytic accounts after "&Selecionar".
#include "inputs/contas/ListaContas.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSQLConnection;
namespace w284::ui {
class DBGrid;
}

class TFrmPesConplaTce : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPesConplaTce(TSQLConnection &conexao, QWidget *parent = nullptr);
    ~TFrmPesConplaTce() override;

    QDate VAR_DTI;
    QDate VAR_DTF;

    QLineEdit *edConta;
    QLineEdit *edDescricao;
    QPushButton *btnPesquisar;
    QPushButton *btnSelecionar;
    QPushButton *btnCancelar;
    w284::ui::DBGrid *grid;
    QPlainTextEdit *memoFuncao;

    inputs::TPesquisaConplaTce pesquisa;
    TClientDataSet &CdsBalco() { return pesquisa.CdsBalco; }

    // "&Pesquisar", Enter in either field: reads the chart again with the
    // typed texts; a database error is shown and the list stays as it was.
    void PesquisarClick();
    void MarcarTodos() { pesquisa.MarcaTodos(true); }
    void DesmarcarTodos() { pesquisa.MarcaTodos(false); }
    // Opens the balances and, the first time, the chart (the show handler).
    void Iniciar();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostraFuncao();
    bool m_iniciado = false;
};
extern TFrmPesConplaTce *FrmPesConplaTce;
