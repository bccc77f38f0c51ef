#pragma once
// "Manutenção de Restos a Pagar para adequação das classificações do Projeto
// do Tribunal": the grid of the carried commitments' previous-exercise codes,
// with the flagged cells in red, the look-ups on F1 (units) and F2
// (categories), "Corrigir p/ 99", "Visualizar apenas Erros" and, for São
// Paulo, "Imprimir Erros". The logic is TRestosManutencao's.
#include "rreo/anexo07/RestosManutencao.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TSQLConnection;
namespace w284::ui {
class DBGrid;
}

class TfrmrestosManu : public QDialog {
    Q_OBJECT
public:
    // `estado` and `entidade`: the header's "EST" and "CLNT1".
    TfrmrestosManu(TSQLConnection &conexao, const QString &estado, const QString &entidade, QWidget *parent = nullptr);
    ~TfrmrestosManu() override;

    rreo::TRestosManutencao restos;
    w284::ui::DBGrid *DBGrid1;
    QCheckBox *CKCASCATA;
    QPushButton *BitBtn1, *btnimprime, *BtnImprimir, *btncancel;
    QLabel *lbEmpenho, *lbFornecedor, *lbValor;
    QPlainTextEdit *memoHistorico;

    void BitBtn1Click();   // "Corrigir p/ 99"
    void btnimprimeClick(); // "Imprimir Erros"
    void CKCASCATAClick();
    // A click on a column's title orders the rows by its field, from the first.
    void DBGrid1TitleClick(const QString &campo);
    // F1 / F2 on the grid: the look-up, then the field of the current row.
    void Localiza(int tecla);
    // Where RPAUDESP.TXT goes (folder of code "D" unless a caller says).
    QString pastaErros;

    void done(int r) override;
    // How the annex form shows it (exec); tests replace it.
    static std::function<int(TfrmrestosManu &)> MostraModal;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void mostraAtual();
    QString m_entidade;
    bool m_aberto = false;
};

extern TfrmrestosManu *frmrestosManu;
