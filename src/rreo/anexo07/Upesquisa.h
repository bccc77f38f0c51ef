#pragma once
// "Localizar...": finds a budget classification code in one of the
// exercise's classification tables by its code or by its name, narrowing the
// list at every key released. The caller sets the kind (`Tag`, 1-13), the
// code's edit mask and, if it wants, a filter; shows it; and, on "&Ok", reads
// the chosen row of `cdsLocaliza`.
#include "rreo/anexo07/Localizadespesa.h"

#include "platform/data/ClientDataSet.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TSQLConnection;
namespace w284::ui {
class DBGrid;
}

class TFrmLocalizadespesa : public QDialog {
    Q_OBJECT
public:
    TFrmLocalizadespesa(TSQLConnection &conexao, QWidget *parent = nullptr);
    ~TFrmLocalizadespesa() override;

    int Tag = 0; // lookup kind
    TClientDataSet cdsLocaliza{QStringLiteral("cdsLocaliza")};
    // A filter kept through every search (a cdsLocaliza filter expression).
    void DefineFiltro(const QString &filtro);
    // The code edit's mask ("9999.99.99.99;1;_" by default).
    void DefineMascara(const QString &mascara);

    QLineEdit *editcodigo;
    QLineEdit *Editnome;
    w284::ui::DBGrid *gridpesquisa;
    QPushButton *BtnOk, *btncancel;

    // The searches (each key released in the edits).
    void editcodigoKeyUp();
    void EditnomeKeyUp();
    // Opens the whole table (the activation).
    void FormActivate();
    // A click on a column's title orders the list by its field, from the first row.
    void gridpesquisaTitleClick(const QString &campo);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void abre(const rreo::ConsultaLocaliza &c);
    TSQLConnection &m_c;
    QString m_filtro;
    bool m_ativado = false;
};

extern TFrmLocalizadespesa *FrmLocalizadespesa;
