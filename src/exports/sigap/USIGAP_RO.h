#pragma once
// The SIGAP export form of an entity of Rondônia ("LRF SIGAP - RO"): the
// output folder, the RREO bimester and the RGF period, one button per annex
// that runs it in SIGAP mode and turns blue once its copy for the period is
// stored, the generation buttons and the side-file editors. One class for
// both layouts: 2014 (exercises after 2013, TFrmSigapRO2014) and the older
// one (TFrmSigapRO); the run steps live in GeracaoSigap, the widgets here.

#include "exports/sigap/ContextoSigap.h"
#include "exports/sigap/EntidadeSigap.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace rreo {
class IStoredTables;
}

namespace sigap {

class TFrmSigapRO : public QDialog {
    Q_OBJECT
public:
    // `tabelas`: the store (the program's when null); `conexaoEntidade`
    // reading of the entity happens at FormShow through `leEntidade`.
    TFrmSigapRO(Layout layout, QWidget *parent = nullptr, rreo::IStoredTables *tabelas = nullptr);
    ~TFrmSigapRO() override;

    // How an annex run is made: the annex, the period chosen, the owner.
    // Returns the annex form's call mode afterwards (2 printed, 33 cancelled).
    // The program's opens the annex's form in SIGAP mode on the period, where
    // the user prints it; tests replace it.
    static std::function<int(Anexo, const Periodo &, QWidget *)> ExecutaAnexo;
    // How that annex form is shown (modally over the backdrop); tests drive
    // the form in its place.
    static std::function<int(QDialog *&)> MostraAnexo;
    // The entity's code, exercise and chamber flag (the program reads them
    // from the database); tests replace it.
    static std::function<EntidadeSigap()> LeEntidade;
    // Opens a side editor by its form name ("FrmPubLRF", "FrmProjecaoLRF",
    // "FrmArqContCM"); tests replace it.
    static std::function<void(const QString &, QWidget *)> AbreEditor;

    Layout layout() const { return m_layout; }
    const ContextoSigap &contexto() const { return m_ctx; }
    bool pronto(Anexo a) const { return m_prontos[int(a)]; }
    QPushButton *botao(Anexo a) const { return m_botoes[int(a)]; }
    Periodo periodoRREO() const;
    Periodo periodoRGF() const;
    QString MesFinalRGF() const;

    // The handlers the form's controls call.
    void FormShow();
    void FormClose();
    void ComboMesRREOChange();
    void ComboMesRGFChange();
    void RbRefClick();
    void TabSheetRGFEnter();
    void sbClick();
    void MARCA_BOTAO_RREO();
    void MARCA_BOTAO_RGF();
    void DESMARCA_BOTAO_RREO();
    void DESMARCA_BOTAO_RGF();
    void AnexoClick(Anexo a);
    void BtnGerarRREOClick();
    void BtnGerarRGFClick();
    void BtnPublicidadeClick();
    void BtnProjecaoClick();
    void btnCameraClick();

    QLineEdit *EdtLocal = nullptr;
    QPushButton *sb = nullptr;
    QTabWidget *RzPageSIGAP = nullptr;
    QWidget *TabSheetRREO = nullptr, *TabSheetRGF = nullptr;
    QComboBox *ComboMesRREO = nullptr, *ComboMesRGF = nullptr;
    QCheckBox *CkAnualRREO = nullptr, *CkAnualRGF = nullptr;
    QPushButton *BtnGerarRREO = nullptr, *BtnGerarRGF = nullptr;
    QButtonGroup *RbRef = nullptr;
    QLabel *LblArqRREO = nullptr;
    QProgressBar *prgStatus = nullptr, *prgGeral = nullptr;
    QPushButton *BtnPublicidade = nullptr, *BtnProjecao = nullptr, *btnCamera = nullptr, *btncancel = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void marca(Anexo a, bool pronto);
    bool noArmazem(Anexo a, const Periodo &p);
    TipoReferencia tipoRGF() const;
    void gera(bool rreo);
    rreo::IStoredTables &tabelas();

    Layout m_layout;
    ContextoSigap m_ctx;
    rreo::IStoredTables *m_tabelas;
    std::unique_ptr<rreo::IStoredTables> m_tabelasPrograma;
    std::array<QPushButton *, kNumAnexos> m_botoes{};
    std::array<bool, kNumAnexos> m_prontos{};
    bool m_mostrado = false;
    bool m_fechado = false;
};

// Registers the main window's actions "FrmSigapRO" and "FrmSigapRO2014".
void RegistraFormulariosSigap();

} // namespace sigap
