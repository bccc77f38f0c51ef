#pragma once
// What RREO annex I reads of the database for a period, grouped, each source
// once for both sections: the revenue section's deficit is summed from the
// liquidations and the commitments not liquidated that the expense section
// groups by class, and the expense section's surplus from the realised
// revenue that the revenue section groups by account. A print builds both
// sections, and the import file's tables in reais, from one reading.

#include "rreo/anexo01/CondicaoAnx1.h"

#include <QString>

#include <vector>

class TSQLConnection;

namespace rreo {

struct Anx1Estatisticas {
    int consultas = 0;
};

namespace anx1 {

double arredonda(double v);

// One group: up to three codes and its sums.
struct GrupoLido {
    Registro reg;
    bool orcamentaria = false; // the revenue record's or the appropriation line's EXTRA = 'N'
    double a = 0, b = 0;
};

// A commitment not liquidated at the year's end, grouped by its class.
struct GrupoNaoLiquidado {
    Registro reg;              // DESPES.CATEC, TIPO, ELEMENTO
    bool orcamentaria = false; // its appropriation line's EXTRA = 'N'
    bool ateFim = false;       // committed up to the period's last day
    bool reserva = false;      // a reserve-of-appropriation commitment ('RD')
    double valor = 0;
};

enum SecaoAnx1 { SecaoReceita = 1, SecaoDespesa = 2, SecoesAnx1 = 3 };

struct LeituraAnx1 {
    QString dataInicial, dataFinal; // 'dd.mm.yyyy' with the quotes
    bool sexto = false;             // the period ends in December
    int secoes = SecoesAnx1;
    QString cgc, mexer;             // the entity record
    bool mostraRD = false;          // PARAMEDU.RD: reserve commitments count

    // Revenue: realised (bimester, year to date) by the record's code, its
    // EXTRA and the deducted record's code; forecast changes the same way;
    // the initial forecast by code.
    std::vector<GrupoLido> realizada, alteracoes, previsao;
    // Credits opened from the financial surplus (DESALD IE 3) to the last day.
    double superavitFinanceiro = 0;

    // Expense, by CATEC, TIPO and ELEMENTO: the appropriation, its changes,
    // the commitments (bimester, year to date; without the reserve ones
    // unless they count); the liquidations (bimester, year to date) by the
    // commitment's CATEC and its line's TIPO and ELEMENTO, with the line's
    // EXTRA; in the sixth bimester the commitments not liquidated.
    std::vector<GrupoLido> dotacao, creditos, empenhos, liquidacoes;
    std::vector<GrupoNaoLiquidado> naoLiquidados;

    // The budgetary sums of the other section's groups, exact to the cent.
    double liquidadoOrcamentario() const;   // liquidations of EXTRA 'N' lines up to the last day
    double naoProcessadoOrcamentario() const; // not liquidated, EXTRA 'N' lines, every commitment
    double receitaOrcamentaria() const;     // realised up to the last day, EXTRA 'N' records
};

// Reads what the sections asked need for the period (SQL date literals with
// their quotes; the last day's month 12 is the sixth bimester).
LeituraAnx1 LeAnx1(TSQLConnection &conexao, const QString &dataInicial, const QString &dataFinal, int secoes,
                   Anx1Estatisticas *estatisticas = nullptr);

} // namespace anx1
} // namespace rreo
