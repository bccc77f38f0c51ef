#pragma once

// What the main window decides from the entity at its first showing, and the
// run-time flags it writes for the report subsystems. No widgets: the window
// shows what these functions decide, and tests check them headless.

#include <QString>

class Tdm;

// ---------------------------------------------------------------- run-time flags
extern bool EntidadeCamara;            // the default entity is a municipal chamber
extern bool EntidadeTipoCamara;        // ... by its TABEMPRESA.TIPO 2 (or the chosen chamber)
extern QString UsaPlanoTCE;            // "S" / "N": ledger in the court's chart (CONDIA_TCE)
extern bool GeraSIGAP;                 // the annexes also store their SIGAP copies
extern QString ExercicioPublicacao;    // the header's MEXER
extern QString NomeEntidadeSelecionada; // name of the chamber chosen on the main window

// The facts the decision needs, as read from the database.
struct DadosEntidadePrincipal
{
    QString tipo;              // COALESCE(TABEMPRESA.TIPO, CADCLI.CLNT1), trimmed
    bool existeCamara = false; // TABEMPRESA holds an entity of TIPO 2
    bool temCondiaTce = false; // CONDIA_TCE holds a row
    QString est;               // the header's state, as stored
    QString mexer;             // the header's exercise
    QString nomeEntidade;      // the header's CLNT1
};

struct DecisaoPrincipal
{
    bool entidadeCamara = false;
    bool entidadeTipoCamara = false;
    bool mostraRCL = false;
    bool mostraPainelCamara = false;
    bool mostraLRFMS = false;  // group "LRF - MS"
    bool mostraSIGAP = false;  // item "LRF SIGAP - RO"
    bool mostraLDO = false;    // never
    bool geraSIGAP = true;
    QString usaPlanoTCE = QStringLiteral("N");
};

// camaraIni: "parSTN.ini" [STN] CAMARA as written ("1" hides the panel).
DecisaoPrincipal DECIDE_PRINCIPAL(const DadosEntidadePrincipal &dados, const QString &camaraIni);

// Reads the facts through the data module's header and scratch query. The
// chamber test asks TABEMPRESA for a TIPO 2 only when the entity is no chamber.
DadosEntidadePrincipal LE_DADOS_PRINCIPAL(Tdm &dm);

// Writes the flags of a decision into the run-time globals.
void APLICA_DECISAO_PRINCIPAL(const DecisaoPrincipal &decisao, const DadosEntidadePrincipal &dados);

// "parSTN.ini" [STN] CAMARA, and its writer ("1" when ticked, else empty).
QString LE_CAMARA_INI();
void GRAVA_CAMARA_INI(bool naoExibir);

// The chamber choice: the TIPO of the chosen entity code (empty when none).
QString TIPO_EMPRESA(Tdm &dm, const QString &empresa);
