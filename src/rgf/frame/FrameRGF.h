#pragma once
// What the RGF annex forms share: the period by four months, semester or
// month with its dates, its twelve-month window, its PDF, portal and SIGAP
// names; the chamber test; the personnel-expense limits of each branch; the
// net current revenue that RREO annex III stored for the period.
//
// No widgets: the forms and their print runs read these.

#include "rreo/frame/StoredTables.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TSQLConnection;
class TSQLQuery;

namespace rreo {
class IAnnexUi;
}

namespace rgf {

// The period kinds in the order of annex I's radio group.
enum class TipoPeriodoRGF { Mensal = 0, Quadrimestral = 1, Semestral = 2 };

// The combo items, exactly as the forms show them.
QStringList ItensQuadrimestre();
QStringList ItensSemestre();
QStringList ItensMes();
// The caption over the period boxes (`PnlRef`) for the kind shown:
// "Informe o Quadrimestre Desejado" and so on.
QString LegendaPeriodoRGF(TipoPeriodoRGF tipo);

struct PeriodoRGF {
    TipoPeriodoRGF tipo = TipoPeriodoRGF::Quadrimestral;
    int indice = 0;     // item index in its combo
    int exercicio = 0;

    static PeriodoRGF quadrimestre(int n, int exercicio) { return {TipoPeriodoRGF::Quadrimestral, n - 1, exercicio}; }
    static PeriodoRGF semestre(int n, int exercicio) { return {TipoPeriodoRGF::Semestral, n - 1, exercicio}; }
    static PeriodoRGF mes(int m, int exercicio) { return {TipoPeriodoRGF::Mensal, m - 1, exercicio}; }

    bool mensal() const { return tipo == TipoPeriodoRGF::Mensal; }
    bool semestral() const { return tipo == TipoPeriodoRGF::Semestral; }
    QString textoCombo() const;
    // The period's digit as the combo text starts: 1..3, 1 or 7, 1..12.
    int numeroCombo() const;
    int mesFinal() const;
    // A semester covers the year up to its end: both semesters start on 01/01.
    QDate dataInicial() const;
    QDate dataFinal() const;
    bool terminaEmDezembro() const { return mesFinal() == 12; }
    // Last column (VALORnn, 13..24) of the twelve-month window of the statement.
    int ultimaColuna() const { return 12 + mesFinal(); }
    // "Mai/2013 a Abri/2014" (the report's caption of the window).
    QString rotuloMeses() const;
    // The column of "RREO_ANEXO03_TOT.XML" holding the period's RCL ("BIM2").
    QString colunaRcl() const;
    // "1º Quadrimestre", "1º Semestre  " (as the revenue messages name it).
    QString nomeMensagem() const;
    // The history's period: a semester counts as the third four-month period.
    int quadrimestreHistorico() const { return semestral() ? 3 : indice + 1; }
    // "QUA2", "SEM7", "MES6": the period part of the SIGAP keys.
    QString parteSigap() const;
    // "2QUAD.PDF", "7SEM.PDF", "6MES.PDF"
    QString sufixoPdf() const;
};

// The report's period caption: "PERIODO: JANEIRO A AGOSTO/2014".
QString RotuloPeriodoRGF(const PeriodoRGF &p);
// The TCE-PI layout's reference: "Referência: MAIO/2014 A AGOSTO/2014", or
// counted from January (`desdeJaneiro`) "Referência: JANEIRO A AGOSTO/2014".
QString ReferenciaPIRGF(const PeriodoRGF &p, bool desdeJaneiro);
// The report's entity caption: the name of entity `codigo` (a bound value),
// else `padrao` (the header's CLNT1) when no code is given or none has it.
QString NomeEntidadeRGF(TSQLConnection &conexao, const QString &codigo, const QString &padrao);

// The statements' unit caption ("R$ 1", "R$ Milhares") and the number
// format of their amounts for a divisor of 1 or 1000.
QString RotuloUnidadeRGF(int divisor);
QString MascaraUnidadeRGF(int divisor);

// The first column of a query's first row, trimmed; empty when there is no
// row or it is null.
QString UmTexto(TSQLConnection &conexao, const QString &sql);
// Opens `q`, its statement and parameters set, counts it in `consultas`
// (when given), hands `linha` each row and closes it.
void PercorreConsulta(TSQLQuery &q, int *consultas, const std::function<void(TSQLQuery &)> &linha);

// ---------------------------------------------------------------- branches
// The entity is a municipal chamber: TABEMPRESA.TIPO 2, or no type and a
// name beginning with "C". `codigo` empty: the entity of CADCLI (its
// TABEMPRESA row, else CADCLI's own name). The code reaches SQL bound.
bool EhCamara(TSQLConnection &conexao, const QString &codigo);

enum class Poder { Executivo, Camara, Consolidado };

struct LimitesPoder {
    double maximo = 0, prudencial = 0, alerta = 0;
    QString textoMaximo, textoPrudencial, textoAlerta; // "54", "51,3", "48,6"
};
// Executive 54 / 51,3 / 48,6; chamber 6 / 5,7 / 5,4; consolidated 60 / 57 / 54.
LimitesPoder LimitesDoPoder(Poder p);

// ---------------------------------------------------------------- revenue
// The RCL of the period as RREO annex III stored it for the exercise (its
// column of the totals row); nothing when the table or the row is missing.
std::optional<double> RclDoPeriodo(rreo::IStoredTables &store, int exercicio, const PeriodoRGF &p);
// The RCL of the twelve months ending in a month (column MESm).
std::optional<double> RclDoMes(rreo::IStoredTables &store, int exercicio, int mes);

inline const QString kAnx3Tot = QStringLiteral("RREO_ANEXO03_TOT.XML");

// The portaria's number in the revenue messages ("637" when none is set).
QString NumeroPortariaRGF();
// The question of an annex whose period's RCL was not computed. Yes opens
// RREO annex III's form ("FrmRREO03", through `abreFormulario`) and asks the
// user to print again; No, or a run with no form to open, tells how to get
// the revenue. `nomePeriodo` as the message names the period ("1º
// Quadrimestre", "Quadrimestre Abril").
void OfereceCalculoAnexo3(const QString &nomePeriodo, const std::function<void(const QString &)> &abreFormulario);
// Tells the user to compute RREO annex III first: "Atenção: Favor Calcular o
// Anexo III da Portaria 637" followed by `sufixo` (" para o Quadrimestre
// Desejado!!!").
void AvisaCalcularAnexo3(const QString &sufixo);
// The period's RCL as RREO annex III stored it, when positive. Otherwise
// nothing, the user told: asked to compute annex III when its totals table
// is missing, offered to compute it now (OfereceCalculoAnexo3) when the
// period's revenue is missing or not positive.
std::optional<double> RclCalculadaDoPeriodo(rreo::IStoredTables &store, const PeriodoRGF &p,
                                            const std::function<void(const QString &)> &abreFormulario);

// ---------------------------------------------------------------- messages
inline const QString kInformeQuadrimestre = QStringLiteral("Atenção Informe o Quadrimestre Desejado");
inline const QString kInformeSemestre = QStringLiteral("Atenção Informe o Semestre Desejado");
inline const QString kInformeMes = QStringLiteral("Atenção Informe o Mês Desejado");

// The period chosen on a form; nothing, with the user told which kind to
// choose (`op` 0: four-month, else semester) and the period box focused,
// when none is.
std::optional<PeriodoRGF> ExigePeriodo(const std::optional<PeriodoRGF> &escolhido, int op, rreo::IAnnexUi &ui);

// ---------------------------------------------------------------- help
// The help topic of an annex's form (1..6; annex VII has no help button):
// annexes II to IV name their AUDESP topic when the entity keeps its ledger
// in the court's chart (`usaPlanoTCE` "S"). The shared help form ignores it.
QString TopicoAjudaRGF(int anexo, const QString &usaPlanoTCE);

} // namespace rgf
