#pragma once
// The financial-obligations filter dialog: the chart of accounts in use
// (hidden choice in the states that use the SIAFI chart) and the grid of its
// account masks, each included ("FILTRA") or left out ("NÃO FILTRA"). The
// whole table, both charts, is stored again when the dialog closes; a stored
// table that cannot be read is told and never overwritten.
#include "rgf/anexo05/ObrigacoesRGF.h"
#include "rreo/frame/AnnexRun.h"

#include <QDialog>

#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QTableWidget;

class TFrmParamObrigacoes : public QDialog {
    Q_OBJECT
public:
    TFrmParamObrigacoes(rreo::TContextoAnexo &contexto, QWidget *parent = nullptr);

    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *tipoPlano = nullptr;
    QTableWidget *DBGrid1 = nullptr;

    void FormShow();
    void RadioGroup1Click(int indice); // 0 "Plano PCASP", 1 "Plano SIAFI"
    // Stores both charts; false when the table could not be read on show or
    // a typed mask is not one (told; nothing stored).
    bool FormClose();
    const std::optional<std::vector<rgf::PlanoObrigacoes>> &planos() const { return m_planos; }

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void mostraPlano();
    bool gradeParaPlano();
    rreo::TContextoAnexo &m_ctx;
    std::optional<std::vector<rgf::PlanoObrigacoes>> m_planos;
    bool m_mostrado = false;
};
