/*
 * Shares out each thread's time among steps: opening an Escopo stops the one enclosing it, closing
 * it starts that one again, and every stop adds the elapsed wall and processor time to global
 * counters that totais() reads.
 */
#include "platform/medida/Etapas.h"

#include <atomic>
#include <ctime>

namespace w284::medida {

namespace {

std::atomic<long long> g_ns[kEtapas], g_cpuNs[kEtapas];
thread_local Escopo *t_atual = nullptr;

long long agora(clockid_t relogio)
{
    timespec t{};
    clock_gettime(relogio, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

} // namespace

Escopo::Escopo(Etapa etapa) : m_etapa(etapa), m_externo(t_atual)
{
    // The outer step is stopped before this one starts, so no stretch of time counts for both.
    if (m_externo)
        m_externo->para();
    t_atual = this;
    retoma();
}

Escopo::~Escopo()
{
    para();
    t_atual = m_externo;
    if (m_externo)
        m_externo->retoma();
}

void Escopo::para()
{
    const int i = static_cast<int>(m_etapa);
    g_ns[i].fetch_add(agora(CLOCK_MONOTONIC) - m_inicioNs, std::memory_order_relaxed);
    g_cpuNs[i].fetch_add(agora(CLOCK_THREAD_CPUTIME_ID) - m_inicioCpuNs, std::memory_order_relaxed);
}

void Escopo::retoma()
{
    m_inicioNs = agora(CLOCK_MONOTONIC);
    m_inicioCpuNs = agora(CLOCK_THREAD_CPUTIME_ID);
}

Totais totais()
{
    Totais t;
    for (int i = 0; i < kEtapas; ++i) {
        t.segundos[i] = g_ns[i].load(std::memory_order_relaxed) / 1e9;
        t.cpu[i] = g_cpuNs[i].load(std::memory_order_relaxed) / 1e9;
    }
    return t;
}

} // namespace w284::medida
