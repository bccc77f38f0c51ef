#pragma once
// The treasury's SICONFI annual-statement workbook filled from the DCA line
// tables: the sheets I-C, I-D, I-E, I-F and I-G by account-prefix sums, and,
// for a PCASP entity with a workbook that is not the QDCC model, the balance
// sheets I-AB and I-HI with their fixed cells from the court-chart ledger.
//
// The workbook is filled through the workbook layer and saved as a copy
// beside the template (never over it); the template and the relationships
// are never changed. Rows are matched by in-memory prefix comparison: what
// column A says never becomes a filter expression.

#include "exports/siconfi/TabelasDCA.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class TSQLConnection;

namespace w284::workbook {
class Workbook;
}

namespace siconfi {

// Row keys from column A (1-based positions as the family counts them).
QString ChaveReceita(const QString &colunaA);   // first 16 characters, cut by the revenue masks
QString ChaveNatureza(const QString &colunaA);  // first 15 characters, cut by the nature masks
QString ChaveFuncao(const QString &colunaA);    // the text before the first "-"; empty without one
QString ChaveConta(const QString &colunaA);     // first 15 characters, not cut

// Revenue deductions of the year by SICONFI account (VALOR = minus the receipts deducted).
struct Deducao {
    QString siconfi;
    double valor = 0;
};
std::vector<Deducao> LeDeducoes(TSQLConnection &c, int exercicio);

// The court-chart ledger values of the balance-sheet sheets.
struct SaldosRazao {
    double ativoFinanceiro = 0, ativoPermanente = 0, passivoFinanceiro = 0, passivoPermanente = 0;
    std::map<int, double> gruposHI;  // groups 1 to 4 that have rows
};
SaldosRazao LeSaldosRazao(TSQLConnection &c, int exercicio);

struct DadosPlanilha {
    TabelasDCA tabelas;
    std::vector<Deducao> deducoes;
    SaldosRazao razao;
    int exercicio = 0;
    bool pcasp = false;
};
// The tables with the year's deductions and, under PCASP, the ledger values.
DadosPlanilha LeDadosPlanilha(TSQLConnection &c, const TabelasDCA &tabelas, int exercicio, bool pcasp);

// Where the filling of a sheet stands: the sheet's letters ("AB", "C" ...),
// the row in hand, the rows done and the rows the sheet has (its used rows
// less the first one). A sheet begins with `feitas` 0.
struct ProgressoPlanilha {
    QString letras;
    int linha = 0;
    int feitas = 0;
    int total = 0;
};

// What the export tells its window as it goes; every call may be ignored.
class IAndamentoPlanilha {
public:
    virtual ~IAndamentoPlanilha() = default;
    // The stage ("Aguarde, Verificando Relacionamentos", "Abrindo Planilha").
    virtual void estado(const QString &) {}
    // The relationship checks run between true and false (false also when one fails).
    virtual void verificando(bool /*inicio*/) {}
    virtual void linha(const ProgressoPlanilha &) {}
};

struct ResultadoPlanilha {
    bool modelo2014 = false;
    bool qdcc = false;
    // Sheet name -> cells written with a matched value (zeros of the clearing not counted).
    std::vector<std::pair<QString, int>> celulas;
};

// Fills the open workbook. Throws w284::workbook::WorkbookError (a sheet
// missing, a protected cell that must take a value) with a Portuguese message.
ResultadoPlanilha PreenchePlanilha(w284::workbook::Workbook &wb, const DadosPlanilha &dados,
                                   IAndamentoPlanilha *andamento = nullptr);

// The sheet of annex I-`letras` ("AB", "C" ... "HI"): "DCA-Anexo I-X" in the
// 2014 model, else "Anexo I-X", "DCA-" in front from 2015.
QString NomeFolha(const QString &letras, bool modelo2014, int exercicio);

// The name of the filled copy beside the template: "NAME - preenchida.xlsx"
// (".xlsm" kept), never the template's own name.
QString CaminhoCopiaPreenchida(const QString &modelo);

// The messages of the end of an export.
QString MensagemQdcc();
QString MensagemValidar();
QString MensagemCriterio();
QString MensagemPlanilhaAusente(const QString &caminho);

// The whole export as the form and the headless tool run it: the template's
// existence, the relationship checks, an .xls converted by LibreOffice when
// installed, the filling and the copy. Returns the copy's path and the
// counts; throws std::runtime_error with the message to show when it stops.
// With `grava` the copy's path and contents go to it (a run that puts its
// files in place together) instead of being written at once.
struct ExportacaoSiconfi {
    QString copia;
    ResultadoPlanilha resultado;
};
ExportacaoSiconfi ExportaPlanilhaSiconfi(TSQLConnection &c, const QString &modelo, const QString &pastaSaida,
                                         const TabelasDCA &tabelas, int exercicio, bool pcasp,
                                         IAndamentoPlanilha *andamento = nullptr,
                                         const std::function<void(const QString &, const QByteArray &)> &grava = {});

} // namespace siconfi
