#pragma once
// One run of the annual statement (DCA): the ledger's closing checked, the
// three line tables rebuilt when missing or when the user asks, the printed
// statement, and the treasury workbook filled. No widgets: the form, the
// main window's items and the headless tools drive it through the UI below.

#include "exports/siconfi/PlanilhaSiconfi.h"
#include "exports/siconfi/RelDCA.h"

#include "rreo/frame/StoredTables.h"

namespace rreo {
class TAlteracoesExecucao;
}

#include <functional>
#include <memory>
#include <optional>

class TSQLConnection;

namespace siconfi {

// "S" when the entity keeps its ledger in the court's chart (CONDIA_TCE has rows).
bool UsaPlanoTceDe(TSQLConnection &c);
// The 14th-month trial balance of the court's chart has some balance.
bool TemBalancete14(TSQLConnection &c);
QString MensagemSemBalancete14();

// The ledger's closing, in the variant of the chart; nothing when the run may
// go on, else the message box to show (caption and text).
struct Pendencia {
    QString titulo;
    QString texto;
};
std::optional<Pendencia> VerificaFinalizacao(TSQLConnection &c, bool pcasp);

// The entity record: the print's header and the exercise.
CabecalhoDCA LeCabecalhoDCA(TSQLConnection &c, int *exercicio);

// The run's window; the workbook export's progress comes through the base.
class IExecucaoDCAUi : public IAndamentoPlanilha {
public:
    // The closing check passed: the run starts (the window locks its buttons).
    virtual void inicio() {}
    // "Deseja recalcular Relatório?" when the three tables are stored.
    virtual bool perguntaRecalcular() = 0;
    // The tables are being built or read, between true and false (false also on a failure).
    virtual void calculando(bool /*inicio*/) {}
    // The preview; returns when it is closed.
    virtual void visualiza(std::shared_ptr<const rpt::Document> doc) = 0;
    // The filled copy handed to the user.
    virtual void abrePlanilha(const QString & /*caminho*/) {}
};

// A run without a window (batch print, command-line tools): the tables are
// rebuilt without asking and nothing is shown.
class UiSemJanelaDCA : public IExecucaoDCAUi {
public:
    bool perguntaRecalcular() override { return true; }
    void visualiza(std::shared_ptr<const rpt::Document>) override {}
};

struct OpcoesDCA {
    bool imprimir = false;     // "Visualizar Impressão do Relatório"
    bool exportar = false;     // "Exportar para Planilha do SICONFI"
    QString planilha;          // the template's path
    QString pastaSaida;        // where the filled copy goes; empty: beside the template
    QString pdf;               // also write the print to this PDF (headless runs)
    bool recalcular = false;   // rebuild without asking (headless runs)
};

struct ResultadoDCA {
    bool concluido = false;
    bool recalculou = false;
    TabelasDCA tabelas;
    std::shared_ptr<rpt::Document> documento;
    std::optional<ExportacaoSiconfi> exportacao;
};

// The whole run, as one change: the tables, the PDF and the filled copy take
// effect together once it completes (see rreo/frame/AlteracoesExecucao.h),
// then the user hears of the copy. Messages go through the message layer;
// failures are shown there and leave `concluido` false, with every previous
// table and file in place (no exception leaves the run).
ResultadoDCA ExecutaDCA(TSQLConnection &c, rreo::IStoredTables &tabelas, bool usaPlanoTCE, bool pcasp,
                        const OpcoesDCA &opcoes, IExecucaoDCAUi &ui);
// The same with its changes left in `alteracoes` (a run of the statement
// catalogue, which holds them in its context); ConcluiDCA then runs
// `conclui` when the run reached its end, telling a failure and clearing
// `concluido`.
ResultadoDCA ExecutaDCA(TSQLConnection &c, rreo::TAlteracoesExecucao &alteracoes, bool usaPlanoTCE, bool pcasp,
                        const OpcoesDCA &opcoes, IExecucaoDCAUi &ui);
void ConcluiDCA(ResultadoDCA &r, const std::function<void()> &conclui);

} // namespace siconfi
