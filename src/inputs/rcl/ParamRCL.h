#pragma once
// The two dialogs in which an entity types its net current revenue: by
// bimester (TfrmparamRCL) and by month (TfrmparamRCL_mes). Both edit every
// row of the totals table through TEdicaoRCL.

#include "inputs/rcl/EdicaoRCL.h"

#include <QDialog>

namespace w284::ui {
class DBGrid;
}
class QPushButton;

namespace inputs {

// What the monthly dialog shows in its "NOME" column on every row.
inline const QString kDescricaoRclMensal = QStringLiteral("TOTAL DA RCL");

class TParamRCLBase : public QDialog {
    Q_OBJECT
public:
    TParamRCLBase(QuadroRCL quadro, QWidget *parent);

    // The showing's work (the table made ready); false when it could not be,
    // the user already told. The opener then does not show the dialog.
    bool Prepara();
    TEdicaoRCL &Edicao() { return m_edicao; }
    w284::ui::DBGrid *gridpesquisa = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnFechar = nullptr;

    void OkClick();
    void FecharClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void montaColunas();
    void ajustaLargura();
    TEdicaoRCL m_edicao;
    bool m_fechando = false;
};

class TfrmparamRCL : public TParamRCLBase {
    Q_OBJECT
public:
    explicit TfrmparamRCL(QWidget *parent = nullptr);
};

class TfrmparamRCL_mes : public TParamRCLBase {
    Q_OBJECT
public:
    explicit TfrmparamRCL_mes(QWidget *parent = nullptr);
};

// Creates the dialog, prepares and shows it modally, frees it: what the main
// window's RCL items do once the totals table is ready.
void MostraParamRCL(QuadroRCL quadro, QWidget *dono);

// The exercise of the report header (MEXER); 0 when it cannot be read.
int ExercicioCabecalho();

} // namespace inputs
