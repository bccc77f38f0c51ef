/*
 * Runs a list of statements on a pool of worker threads while the calling thread reports the
 * results in list order. One mutex guards the state of each run, which goes from waiting to
 * running to ended, and one condition variable wakes both the workers and the reporter. Workers
 * pick the first waiting run whose earlier dependencies have ended and execute it outside the
 * lock. The results may be collected only after every worker has been joined.
 */
#include "rreo/frame/AnexosSimultaneos.h"

#include "platform/data/DataSet.h"
#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"

#include <QElapsedTimer>
#include <QThread>

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace rreo {

namespace {

// Counts only the calling thread's processor time, so a difference is meaningful just between two
// readings on the same thread.
double cpuDaLinha()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The list's runs and where each stands; the threads take the first run
// whose sources ended, the calling thread reports the ended ones in order.
class FilaLista {
public:
    FilaLista(const QList<ExecucaoLista> &lista, bool paraNaFalha)
        : m_lista(lista), m_dependencias(DependenciasLista(lista)), m_estado(size_t(lista.size()), Estado::Espera),
          m_resultados(size_t(lista.size())), m_paraNaFalha(paraNaFalha)
    {
    }

    // A thread's work: runs until none is left to start. Its data module is
    // made at its first run and serves every run it takes.
    void trabalha()
    {
        std::unique_ptr<Tdm> modulo;
        for (;;) {
            int i = -1;
            {
                std::unique_lock l(m_trava);
                // The predicate also leaves the chosen index in i. A thread sleeps while waiting
                // runs are blocked by running ones, and leaves with i at -1 once nothing waits,
                // even if other runs are still going, because a running one never adds work.
                m_mudou.wait(l, [&] {
                    i = proximaPronta();
                    return i >= 0 || !restaAlguma();
                });
                if (i < 0)
                    return;
                // Marked under the same lock that chose it, so no two threads take the same run.
                m_estado[size_t(i)] = Estado::Rodando;
            }
            ResultadoLista r = executa(m_lista.at(i), modulo);
            {
                std::lock_guard l(m_trava);
                // A statement that is not available counts as a failure here too, and so stops the
                // rest when m_paraNaFalha is set.
                const bool falhou = !r.concluida();
                m_resultados[size_t(i)] = std::move(r);
                m_estado[size_t(i)] = Estado::Feita;
                if (falhou && m_paraNaFalha)
                    cancelaEspera();
            }
            // Workers and the reporter wait on the same variable for different conditions, so
            // waking just one thread could wake the wrong one.
            m_mudou.notify_all();
        }
    }

    // Hands the ended runs to `aoConcluir` in the list's order as they end.
    void relata(const std::function<void(int, const ResultadoLista &)> &aoConcluir)
    {
        for (int proxima = 0; proxima < m_lista.size(); ++proxima) {
            {
                std::unique_lock l(m_trava);
                m_mudou.wait(l, [&] { return m_estado[size_t(proxima)] == Estado::Feita; });
            }
            // An ended run's result is no longer touched by the threads.
            if (aoConcluir)
                aoConcluir(proxima, m_resultados[size_t(proxima)]);
        }
    }

    // Moves the results out, so it may be called once, after the joins.
    std::vector<ResultadoLista> resultados() { return std::move(m_resultados); }

private:
    enum class Estado { Espera, Rodando, Feita };

    // Call with m_trava held. Dependencies point only to lower indices, so the first waiting run
    // depends on running or ended ones alone and the queue cannot deadlock.
    int proximaPronta() const
    {
        for (int i = 0; i < m_lista.size(); ++i) {
            if (m_estado[size_t(i)] != Estado::Espera)
                continue;
            const QList<int> &antes = m_dependencias[size_t(i)];
            if (std::all_of(antes.begin(), antes.end(), [&](int a) { return m_estado[size_t(a)] == Estado::Feita; }))
                return i;
        }
        return -1;
    }

    bool restaAlguma() const
    {
        return std::find(m_estado.begin(), m_estado.end(), Estado::Espera) != m_estado.end();
    }

    // Call with m_trava held. Waiting runs go straight to Feita, which lets relata pass over them
    // and the workers leave; runs in progress are untouched.
    void cancelaEspera()
    {
        for (size_t i = 0; i < m_estado.size(); ++i) {
            if (m_estado[i] != Estado::Espera)
                continue;
            const DescricaoAnexo *d = ProcuraAnexo(m_lista.at(int(i)).codigo);
            m_resultados[i].disponivel = d && d->construido();
            m_resultados[i].naoExecutada = true;
            m_estado[i] = Estado::Feita;
        }
    }

    // Turns every exception of the run into a result, since one that escaped a thread's function
    // would terminate the program. A cancel leaves erro empty and resultado unassigned.
    static ResultadoLista executa(const ExecucaoLista &e, std::unique_ptr<Tdm> &modulo)
    {
        ResultadoLista r;
        const DescricaoAnexo *d = ProcuraAnexo(e.codigo);
        r.disponivel = d && d->construido();
        if (!r.disponivel)
            return r;
        QElapsedTimer relogio;
        // The clock starts before the data module opens, so a thread's first run also bears the
        // cost of connecting.
        relogio.start();
        const double cpu = cpuDaLinha();
        TInterfaceLote ui; // this thread's messages, recorded
        try {
            if (!modulo)
                modulo = std::make_unique<Tdm>(Tdm::Papel::Execucao);
            TTabelasTdm tabelas;
            TContextoTdm contexto(tabelas);
            r.resultado = d->executa(e.pedido, contexto, ui);
        } catch (const EAbort &) {
        } catch (const EDatabaseError &x) {
            r.erro = x.message();
        } catch (const std::exception &x) {
            r.erro = QString::fromUtf8(x.what());
        } catch (...) {
            r.erro = QStringLiteral("erro inesperado.");
        }
        r.mensagens = ui.mensagens();
        r.segundos = double(relogio.nsecsElapsed()) / 1e9;
        r.segundosCpu = cpuDaLinha() - cpu;
        return r;
    }

    // A reference, not a copy: the caller's list must live until the threads are joined.
    const QList<ExecucaoLista> &m_lista;
    const std::vector<QList<int>> m_dependencias;
    std::mutex m_trava;
    std::condition_variable m_mudou;
    std::vector<Estado> m_estado;
    std::vector<ResultadoLista> m_resultados;
    const bool m_paraNaFalha;
};

} // namespace

bool ResultadoLista::concluida() const
{
    // A run that reached its end still fails if it showed a message of kind Erro.
    if (!disponivel || naoExecutada || !erro.isEmpty() || !resultado.concluido)
        return false;
    return std::none_of(mensagens.begin(), mensagens.end(),
                        [](const TInterfaceLote::Mensagem &m) { return m.tipo == w284::ui::MessageKind::Erro; });
}

int AnexosSimultaneos()
{
    bool ok = false;
    // A value that is not a number, or is below 1, is ignored and the processors are counted
    // instead.
    const int pedidas = qEnvironmentVariableIntValue("W284_ANEXOS_SIMULTANEOS", &ok);
    if (ok && pedidas >= 1)
        return pedidas;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0)
        return std::max(1, CPU_COUNT(&cpus));
    return std::max(1, QThread::idealThreadCount());
}

// Both directions count: a later reader needs the source's new tables, and a later source must not
// overwrite tables an earlier run is still reading. If the third of three runs reads the first's
// tables, the result is {}, {}, {0}. A code not in the catalogue has no dependencies.
std::vector<QList<int>> DependenciasLista(const QList<ExecucaoLista> &lista)
{
    std::vector<const DescricaoAnexo *> d;
    for (const ExecucaoLista &e : lista)
        d.push_back(ProcuraAnexo(e.codigo));
    auto le = [](const DescricaoAnexo *leitor, const DescricaoAnexo *fonte) {
        return leitor && fonte && leitor->leTabelasDe.contains(fonte->codigo);
    };
    std::vector<QList<int>> r(d.size());
    for (size_t j = 0; j < d.size(); ++j)
        for (size_t i = 0; i < j; ++i)
            // The same statement twice writes the same tables: in order too.
            if (le(d[j], d[i]) || le(d[i], d[j]) || (d[i] && d[i] == d[j]))
                r[j] << int(i);
    return r;
}

std::vector<ResultadoLista> ExecutaLista(const QList<ExecucaoLista> &lista, const OpcoesLista &opcoes,
                                         const std::function<void(int, const ResultadoLista &)> &aoConcluir)
{
    if (lista.isEmpty())
        return {};
    // With 8 allowed and 3 runs listed, 3 threads start.
    const int simultaneas =
        std::min<qsizetype>(opcoes.simultaneas > 0 ? opcoes.simultaneas : AnexosSimultaneos(), lista.size());
    FilaLista fila(lista, opcoes.paraNaFalha);
    std::vector<std::thread> linhas;
    for (int i = 0; i < simultaneas; ++i)
        linhas.emplace_back([&fila] { fila.trabalha(); });
    // The threads end their work whatever the report does.
    std::exception_ptr falhaRelato;
    // An exception from aoConcluir is held until the joins are done, because destroying a thread
    // that is still joinable terminates the program. The remaining runs go on meanwhile.
    try {
        fila.relata(aoConcluir);
    } catch (...) {
        falhaRelato = std::current_exception();
    }
    for (std::thread &t : linhas)
        t.join();
    if (falhaRelato)
        std::rethrow_exception(falhaRelato);
    return fila.resultados();
}

} // namespace rreo
