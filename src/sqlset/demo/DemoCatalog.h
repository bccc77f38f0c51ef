#pragma once
// Fixed catalogue of the demo municipality: entities, revenue accounts,
// appropriation accounts, resource links, bank accounts and court-chart
// accounts. Amounts are yearly figures in R$ (not scaled).

#include <QString>

#include <vector>

namespace sqlset::demo {

struct EntityDef {
    int empresa;
    const char *nome;
    int tipo;        // 1 executive, 2 chamber, 8 pension regime
    const char *adm; // D direct, I indirect
};

struct LinkDef {
    const char *grupo;
    const char *codigo;
    const char *nome;
    const char *tipo;  // 'R' own, 'U' linked, 'O' other; "" = NULL
    const char *codigoTce; // the audit court's resource code ("1": free resources)
};

struct RevenueDef {
    const char *codre;
    const char *nome;
    int empresa;
    const char *tipo;      // resource kind
    const char *link;      // "ggg/ccc"
    double annual;         // realised per year, R$
    const char *deduction; // deduction code made from it ("" none)
    int deductionPct;      // share deducted, percent
};

struct ExpenseDef {
    int empresa;
    const char *orgao;     // 2 digits; power is 01 for the chamber, 02 otherwise
    const char *funcao;
    const char *subfuncao;
    const char *programa;
    const char *projativ;
    const char *catec;     // "c.g.mm.ee.dd"
    const char *tipo;      // resource kind
    const char *link;      // "ggg/ccc"
    double dotacao;        // initial appropriation, R$
    bool reserve;          // never committed
};

struct BankDef {
    int conta;
    const char *nome;
    int empresa;
    const char *balco;     // own ledger account (3111 cash, 3112 bank, 3114 investments)
    const char *balcoTce;  // court-chart account
    const char *tipo;      // PR, FU, FA, AA or ""
    const char *link;
    double saldoInicial;
};

struct ChartDef {
    const char *balco;
    const char *titulo;
    const char *dc;        // natural side: D or C
    const char *supFin;    // F financial / P permanent
};

struct NamedCode {
    const char *code;
    const char *nome;
};

const std::vector<EntityDef> &entities();
const std::vector<LinkDef> &links();
const std::vector<RevenueDef> &revenues();
const std::vector<ExpenseDef> &expenses();
const std::vector<BankDef> &banks();
const std::vector<ChartDef> &courtChart();
const std::vector<NamedCode> &functions();
const std::vector<NamedCode> &subfunctions();
const std::vector<NamedCode> &programs();
const std::vector<NamedCode> &categories();
const std::vector<NamedCode> &groups();
const std::vector<NamedCode> &modalities();
const std::vector<NamedCode> &elements();
const std::vector<NamedCode> &organs();  // "ppoo" power + organ
// Names of revenue classification prefixes (digits only, 1 to 8 of them).
const std::vector<NamedCode> &revenueLevelNames();
const std::vector<const char *> &supplierNames();

// Standard account lists: annex, item, court-chart account.
struct AccountListDef {
    const char *anexo;
    double item;
    const char *balco;
};
const std::vector<AccountListDef> &accountLists();

}  // namespace sqlset::demo
