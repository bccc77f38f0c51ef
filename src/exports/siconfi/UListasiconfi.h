#pragma once
// The look-up dialog over a SICONFI account list ("LISTA"): search by code
// pattern and by description, pick a row with "&OK". Every close, "&Voltar"
// and Esc as well, checks the type rules on the row in hand and keeps the
// dialog open when it breaks them, unless no row of the list could satisfy
// them; only "&OK" picks the row.

#include "exports/siconfi/ListasSiconfi.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace siconfi {

// The family's mask ("!9.9.99;1;_") as an input mask of the code edit, every
// digit optional so that a partly typed code searches at once.
QString MascaraEdicao(const QString &mascaraFamilia);

class TFListasiconfi : public QDialog {
public:
    explicit TFListasiconfi(QWidget *parent = nullptr);

    QString LISTA;
    bool trava_analitica = false;
    QString mesmo_tipo;

    void CarregaLista(std::vector<ContaSiconfi> lista);
    void DefineTitulo(const QString &titulo);
    void DefineMascara(const QString &mascaraFamilia);
    // The code edit's initial text (runs the search) and the caret position in it.
    void DefineCodigo(const QString &codigo, int cursor);
    void DefineStatus(const QString &texto);

    // The row under the cursor; null when the filtered list is empty.
    const ContaSiconfi *ContaAtual() const;
    int LinhasVisiveis() const { return int(m_visiveis.size()); }

    void BitPesquisarClick();
    void btnOKClick();
    void spHelpClick();

    QLabel *pNome;
    QLineEdit *edCodigo;
    QLineEdit *edPesquisa;
    QPushButton *BitPesquisar;
    QTableWidget *DBGrid1;
    QLabel *lblStatus;
    QPushButton *btnOK;
    QPushButton *btncancelar;
    QPushButton *spHelp;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void preencheGrade();
    // The type rules' message when the row in hand may not close the dialog (empty: it may).
    QString impedeFechar() const;
    std::vector<ContaSiconfi> m_lista;
    std::vector<int> m_visiveis;
};

} // namespace siconfi
