#pragma once

// The module's main form: a maximised MDI frame from which every report
// list, data-entry form, dialog and export is opened. Its creation runs the
// launch handshake and connects both databases; its first showing decides the
// groups and menu items for the entity's state and kind and sets the run-time
// flags. Closing it ends the program.

#include "shell/EstadoPrincipal.h"
#include "shell/Handshake.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QToolBox;
class QToolButton;
class TEvXPStyle;

class TFrmPrincipalW284 : public QMainWindow
{
    Q_OBJECT
public:
    // argumentos: the program's command line (index 0 the program); the
    // transport defaults to the local socket of the family main module.
    explicit TFrmPrincipalW284(const QStringList &argumentos,
                               std::shared_ptr<handshake::Transporte> transporte = nullptr,
                               QWidget *parent = nullptr);
    ~TFrmPrincipalW284() override;

    // --- components
    QMdiArea *mdi;
    QFrame *pnlTopo;
    QLabel *imgLogo;
    QLabel *lblEntidade;
    QToolButton *btnfechar;
    QFrame *pnlEmpresa;
    QPushButton *BitEmpresa;
    QPushButton *BitCancelar;
    QCheckBox *rzChMess;
    QToolBox *Barra;
    QWidget *GroupLC101;
    QWidget *GroupInternet;
    QWidget *GroupLRFMs;
    QWidget *GroupLDO;
    QToolButton *BTN3; // RREO
    QToolButton *BTN4; // RGF
    QToolButton *BTN5; // SICONFI
    QToolButton *BTN_NET;
    QToolButton *SpeedButton1; // Transparência
    QToolButton *BTN1; // ARF
    QToolButton *BTN2; // AMF
    QToolButton *bitEntidade;
    QToolButton *BitHelp;
    QLabel *StatusPanel[4];
    QMenu *menuDigitacao;
    QMenu *menuConfiguracao;
    QMenu *RCL1;
    QAction *LRFSIGAPRO1;
    QAction *actSair;
    QMenu *popSICONFI;
    QAction *actImprimindoBalanco;
    QAction *actPreencherPlanilha;
    TEvXPStyle *EvXPStyle1;

    // --- state
    bool ModuloLiberado() const { return m_liberado; }
    // True when creation decided that the program must end.
    bool FinalizacaoPedida() const { return m_finalizar; }
    // Which groups of the bar are shown now.
    bool grupoVisivel(QWidget *grupo) const;
    const DecisaoPrincipal &decisao() const { return m_decisao; }
    // The MDI child shown now (nullptr when none).
    QWidget *filhoAtivo() const;

    // The chamber-entity picker; tests replace it. Returns (EMPRESA, NOME)
    // on OK, nullopt on cancel.
    std::function<std::optional<std::pair<QString, QString>>(QWidget *dono)> escolheEntidade;

    // --- handlers
    void FormCreate();
    void FormShow();
    void BitCancelarClick();
    void BitEmpresaClick();
    void btnfecharClick();
    void BitHelpClick();
    void BTN3Click();
    void BTN4Click();
    void BTN5Click();
    void BTN_NETClick();
    void SpeedButton1Click();
    void BTN1Click();
    void BTN2Click();
    void DigitacaoAnteriorClick();
    void ParametrosModuloClick();
    void AssinaturaClick();
    void DigitaodaReceitaCorrenteLquida1Click();
    void DigitaodaReceitaCorrenteLquidaQuadroMensal1Click();
    void LRFSIGAPRO1Click();
    void ImprimindoBalanoAnual1Click();
    void PreencherPlanilhaSICONFIDCAAnual1Click();

    // Opens a report list (or any registered MDI child) as the one maximised
    // MDI child; the publication-pages generator also uses it. The child's
    // frame closes with the child, however the child closes itself.
    QWidget *AbreFilhoMdi(const QString &nome);
    void MostraFilhoMdi(QWidget *filho);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montaTela();
    void montaMenus();
    void mostraGrupo(QWidget *grupo, bool visivel);
    bool fechaFilhoAtivo();
    void executaAcao(const QString &nome);
    void itemSiconfi(bool imprimir);
    void pedeFinalizacao();

    QStringList m_argumentos;
    std::shared_ptr<handshake::Transporte> m_transporte;
    struct Grupo
    {
        QWidget *pagina;
        QString titulo;
        int ordem;
    };
    QList<Grupo> m_grupos;
    DecisaoPrincipal m_decisao;
    bool m_liberado = false;
    bool m_finalizar = false;
    bool m_mostrado = false;
};

extern TFrmPrincipalW284 *FrmPrincipalW284;
