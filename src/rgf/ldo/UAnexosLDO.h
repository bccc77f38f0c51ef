#pragma once
// The nine LDO annex dialogs (AMF I to VIII, ARF I): the title panel, the
// period box with its single item, the unit and the buttons over one shared
// print run (TLDOImpressao). Each lives for one modal run from its list.
#include "rgf/frame/FormAnexoRGF.h"
#include "rgf/ldo/LDOImpressao.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;

namespace rgf {

class TFrmAnexoLDO : public TFormAnexoRGF {
    Q_OBJECT
public:
    TFrmAnexoLDO(const DescricaoLDO &anexo, QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto);
    ~TFrmAnexoLDO() override;

    int Tag = 0; // set to 0 by the lists; not read
    TLDOImpressao &run() { return *m_run; }

    QLabel *PnTitulo = nullptr;
    QComboBox *combomes = nullptr;
    QButtonGroup *grunid = nullptr;
    QPushButton *BtnImprimir = nullptr, *btncancel = nullptr, *spHelp = nullptr;

    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<TLDOImpressao> m_run;
    bool m_mostrado = false;
};

// Makes an LDO annex dialog by its component name ("FrmAMF03"); null for
// any other name.
QDialog *CriaFormularioLDO(const QString &nome, QWidget *parent);

} // namespace rgf

// The forms by the names the lists know them by.
class TFrmAMF01 : public rgf::TFrmAnexoLDO {
public:
    explicit TFrmAMF01(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
};
class TFrmAMF02 : public rgf::TFrmAnexoLDO {
public:
    explicit TFrmAMF02(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
};
class TFrmAMF03 : public rgf::TFrmAnexoLDO {
public:
    explicit TFrmAMF03(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
};
class TFrmAMF04 : public rgf::TFrmAnexoLDO {
public:
    explicit TFrmAMF04(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
};
class TFrmAMF05 : public rgf::TFrmAnexoLDO {
public:
    explicit TFrmAMF05(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
};
class TFrmAMF06 : public rgf::TFrmAnexoLDO {
public:
    explicit TFrmAMF06(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
};
class TFrmAMF07 : public rgf::TFrmAnexoLDO {
public:
    explicit TFrmAMF07(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
};
class TFrmAMF08 : public rgf::TFrmAnexoLDO {
public:
    explicit TFrmAMF08(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
};
class TFrmARF01 : public rgf::TFrmAnexoLDO {
public:
    explicit TFrmARF01(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
};
