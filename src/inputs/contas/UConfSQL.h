#pragma once
// "Configurações do Relatório": the lines of one statement that take their
// amounts from account lists. The report form that owns the statement fills
// `cdsDADOS` with its lines and shows it from its "Contas" button; a line's
// list opens with a double click.
#include "inputs/contas/ListaContas.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class TSQLConnection;
class TfrmConfFiltro;
namespace w284::ui {
class DBGrid;
}

class TfrmConfSQL : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConfSQL(TSQLConnection &conexao, QWidget *parent = nullptr);
    ~TfrmConfSQL() override;

    QDate VAR_DTI;
    QDate VAR_DTF;

    // ANEXO, EXERCICIO, ITEM, DESCRICAO, TITULO, TIPO; ordinary lines first.
    TClientDataSet cdsDADOS{QStringLiteral("cdsDADOS")};
    QLabel *PnTitulo;
    w284::ui::DBGrid *grid;
    QPushButton *btnFechar;
    QGroupBox *pnAdm;       // " Imprimir - ADM", developer mode only
    QPushButton *btnImprimir;

    // Shows a line's list modally unless a test replaces it.
    std::function<void(TfrmConfFiltro &)> mostraFiltro;

    // The current line's list; a heading line has none ("Linha Referente à Título!").
    void AbreListaLinha();
    // The developer listing of the delivered accounts: stored as XML in
    // `pastaListagem` + "TEMP.XML" and previewed.
    void ImprimirClick();
    QString pastaListagem;

    // Developer mode: the second command-line argument is "design".
    static bool ModoDesenvolvedor(const QStringList &argumentos);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TSQLConnection &m_conexao;
};
extern TfrmConfSQL *frmConfSQL;

// The caller's protocol in one call: fills the lines, sets the period and the
// statement's title, shows the dialog over `dono` and frees it.
void MOSTRA_CONF_SQL(TSQLConnection &conexao, const QString &titulo, const QList<inputs::LinhaConfSQL> &linhas,
                     const QDate &dti, const QDate &dtf, QWidget *dono = nullptr);
