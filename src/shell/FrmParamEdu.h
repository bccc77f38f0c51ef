/*
 * Takes a ParametrosModulo in through mostra and gives one back through valores, with check boxes
 * in between. The connection is kept as a reference, so the object passed in, dm->Conexao in
 * FrmPrincipalW284.cpp, must outlive the dialog.
 */
#pragma once

// The module parameters dialog ("Nos Relatórios ..."): five report options.

#include "shell/ParametrosModulo.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class TSQLConnection;

class TFrmParamEdu : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmParamEdu(TSQLConnection &conexao, QWidget *parent = nullptr);
    ~TFrmParamEdu() override;

    QCheckBox *Rd;
    QCheckBox *ChMes;
    QCheckBox *ch34;
    QCheckBox *chPublica;
    QCheckBox *chEmpenhoPR;

    ParametrosModulo valores() const;
    void mostra(const ParametrosModulo &p);

    void btnOKClick();
    void btnCancelaClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    static void pinta(QCheckBox *caixa);
    TSQLConnection &m_conexao;
};
extern TFrmParamEdu *FrmParamEdu;
