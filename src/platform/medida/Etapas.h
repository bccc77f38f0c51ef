#pragma once
// Where a run's time goes beyond its computation: the steps below are
// counted while they run, in wall seconds and in processor seconds of the
// thread they run on. A step inside another counts for itself only (the
// outer one's clocks stop meanwhile), so the totals add up. Counting costs
// four clock reads per step; w284-bench reads the totals around each
// statement it prints and calls the rest the statement's engine.

namespace w284::medida {

enum class Etapa {
    Relatorio, // the report laid out, and its PDF rendered and written
    Arquivo,   // the import text file composed and written
    Tabelas,   // the stored tables: their packets, reads and writes, commit
    Conexao,   // the database connections opened (with their checks) and closed
};
inline constexpr int kEtapas = 4;

struct Totais {
    double segundos[kEtapas] = {};
    double cpu[kEtapas] = {};
};

// Counts the time of its lifetime (less that of the steps inside it) for
// its step.
class Escopo {
public:
    explicit Escopo(Etapa etapa);
    ~Escopo();
    Escopo(const Escopo &) = delete;
    Escopo &operator=(const Escopo &) = delete;

private:
    void para();
    void retoma();
    Etapa m_etapa;
    Escopo *m_externo;
    long long m_inicioNs = 0, m_inicioCpuNs = 0;
};

// Every step's totals since the program started, all threads.
Totais totais();

} // namespace w284::medida
