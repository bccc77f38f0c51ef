#pragma once
// "EDUCAÇÃO INFANTIL": the dialog that marks each early-education expense
// line as "Creche" or "Pré-Escola" by clicking its mark column; "&Confirmar"
// and "Sair (Esc)" write the pending marks (TEDInfantilDados).
#include "rreo/anexo08/EDInfantil.h"

#include <QDialog>

#include <memory>

namespace w284::ui {
class DBGrid;
}

class TfrmEDInfantil : public QDialog {
    Q_OBJECT
public:
    TfrmEDInfantil(TSQLConnection &conexao, QWidget *parent = nullptr);
    ~TfrmEDInfantil() override;

    rreo::TEDInfantilDados &dados() { return *m_dados; }
    w284::ui::DBGrid *DBGrid1 = nullptr;

    void FormShow();
    // A click on a cell of the grid (row and column of the grid).
    void DBGrid1CellClick(int linha, int coluna);
    bool BtnOkClick();
    void BtnSairClick();

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    std::unique_ptr<rreo::TEDInfantilDados> m_dados;
};
