#pragma once
// The annex runs of a headless export side by side. Each run goes on a
// thread of its own with a data module of its own (its connections to both
// exercises and its store: Tdm::Papel::Execucao) and its own message
// recorder, at most as many at once as the processors the program may use.
// A run whose statement reads the stored tables of another in the list
// (DescricaoAnexo::leTabelasDe) waits until that one ended, so it reads what
// it would have read with the runs one after the other. Each run stores its
// tables in its own transaction, all or nothing, as it does alone. What each
// run told is kept whole and handed back in the list's order as soon as the
// run and every one before it ended: an export reports the runs as it did
// one after the other, and its report still moves while they run.

#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace rreo {

// One run of the list: a statement of the catalogue and its request.
struct ExecucaoLista {
    QString codigo; // "RREO3"
    PedidoAnexo pedido;
};

struct ResultadoLista {
    // The catalogue has the statement built (else nothing ran).
    bool disponivel = false;
    // Not run: an earlier run of the list failed and the caller asked to
    // start no other after a failure.
    bool naoExecutada = false;
    ResultadoAnexo resultado;
    // Every message of the run, in order.
    std::vector<TInterfaceLote::Mensagem> mensagens;
    // What ended the run when it threw (its data module that did not open, a
    // database or any other error); empty when it ended by itself or was
    // cancelled.
    QString erro;
    double segundos = 0;    // the run's own wall time
    double segundosCpu = 0; // its thread's processor time
    // It reached its end with no error message: what an export asks of it.
    bool concluida() const;
};

struct OpcoesLista {
    // How many runs at once; 0: W284_ANEXOS_SIMULTANEOS when set, else the
    // processors this process may use.
    int simultaneas = 0;
    // After a run that did not complete, start no other (the rest are
    // handed back not run); the runs already started end as they would.
    bool paraNaFalha = false;
};

// A run's own time, for the benchmark.
struct MedidaExecucao {
    QString codigo;
    double segundos = 0;
    double segundosCpu = 0;
};

// How many runs go at once by default (at least 1).
int AnexosSimultaneos();

// For each run of the list, the earlier runs it waits for: run j waits for
// run i < j when either's statement reads the other's stored tables.
std::vector<QList<int>> DependenciasLista(const QList<ExecucaoLista> &lista);

// Runs the list, calling `aoConcluir` on the calling thread for each run in
// the list's order, as soon as it and every run before it ended. Returns the
// results in the list's order. Never throws for a run's failure; the calling
// thread's own data module and message sink are not used by the runs.
std::vector<ResultadoLista> ExecutaLista(const QList<ExecucaoLista> &lista, const OpcoesLista &opcoes,
                                         const std::function<void(int indice, const ResultadoLista &)> &aoConcluir = {});

} // namespace rreo
