#pragma once
// "Filtro": the account list of one statement line with each account's
// balance before and in the period; accounts are added from the court's
// chart, removed, and the delivered ones restored.
#include "inputs/contas/ListaContas.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class TSQLConnection;
namespace w284::ui {
class DBGrid;
}

class TfrmConfFiltro : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConfFiltro(TSQLConnection &conexao, QWidget *parent = nullptr);
    ~TfrmConfFiltro() override;

    QString VAR_ANEXO;
    QString VAR_EXERCICIO;
    double VAR_ITEM = 0;
    QDate VAR_DTI;
    QDate VAR_DTF;
    QString VAR_TIPO;

    QLabel *lblCONTA;
    QLabel *lblAviso; // says when the line has no account
    QCheckBox *chSaldo;
    QCheckBox *chPrevidencia;
    QPushButton *btnAdicionar;
    QPushButton *btnRemover;
    QPushButton *btnPadrao;
    QPushButton *btnFechar;
    QLabel *lblTotalAnt;
    QLabel *lblTotal;
    w284::ui::DBGrid *grid;

    inputs::TListaContas lista;
    TClientDataSet &cdsFILTROS() { return lista.cdsFILTROS; }

    // The accounts picked in the chart search; nullopt when cancelled. Shows
    // the search dialog unless a test replaces it.
    std::function<std::optional<QStringList>(TfrmConfFiltro &)> escolheContas;

    // The show handler: the pension box by the line's kind, then the list.
    void Iniciar();
    // Reads the list again ("Abrir"); a failure is shown and the list emptied.
    void Abrir();
    void AdicionarClick();
    void RemoverClick();
    void VoltarPadraoClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void atualizaTotais();
    bool m_iniciado = false;
};
extern TfrmConfFiltro *frmConfFiltro;
