#pragma once
// The RGF annex II dialog: the shared period dialog plus the pension fund
// code (resource group and code) and the account lists of the annex's lines.
#include "rgf/anexo02/RGF02Impressao.h"
#include "rgf/frame/FormRGFPeriodo.h"

class QLineEdit;

class TFrmRGF02 : public TFrmRGFPeriodo {
    Q_OBJECT
public:
    explicit TFrmRGF02(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
    ~TFrmRGF02() override;

    rgf::TRGF02Impressao &run() { return *m_run; }
    QLineEdit *VINGRUPO = nullptr, *VINCODIGO = nullptr;
    QPushButton *BtnContas = nullptr;

    void BtnContasClick();

protected:
    void paraControles() override;
    void dosControles() override;

private:
    std::unique_ptr<rgf::TRGF02Impressao> m_run;
};
