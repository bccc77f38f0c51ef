#pragma once
// RREO annex IX, the golden rule: the revenue from credit operations of the
// exercise against the capital expenses, in six rows of three small tables —
// the revenue (ORDEM 1, "RREO_ANEXO09_R.XML"), the capital expenses with
// their two deductions and the net figure (ORDEM 2-5, "_D") and the result
// (ORDEM 6, "_A").
//
// Headless: a connection and the period's last day in, the six rows out in
// reais; the tables are filled in the printed unit from them. Errors are
// thrown to the caller.

#include <QDate>
#include <QString>

#include <array>
#include <optional>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx9Receitas = QStringLiteral("RREO_ANEXO09_R.XML");
inline const QString kAnx9Despesas = QStringLiteral("RREO_ANEXO09_D.XML");
inline const QString kAnx9Apuracao = QStringLiteral("RREO_ANEXO09_A.XML");
inline const QString kSufixoSigapAnx9R = QStringLiteral("_RREO_ANEXO09_SIGAP_R.XML");
inline const QString kSufixoSigapAnx9D = QStringLiteral("_RREO_ANEXO09_SIGAP_D.XML");
inline const QString kSufixoSigapAnx9A = QStringLiteral("_RREO_ANEXO09_SIGAP_A.XML");

// One row of the annex, amounts in reais.
struct LinhaAnx9 {
    QString natur;     // "C" revenue, "D" expense and result
    int grupo = 0;     // 1 revenue, 2 capital expenses, 3 result
    int ordem = 0;     // 1..6
    QString codigo;
    QString nome;
    QString exportar;  // line code of AN11-560.TXT; empty: not exported
    // The initial forecast or appropriation; empty on the result row, which
    // has no such column.
    std::optional<double> prevInicial;
    double prevAtual = 0, periodo = 0, acumulada = 0, saldo = 0;
    int linhaMA = 0;
    QString filtro;    // text of the row's last query
    QString sigap;
};

using LinhasAnx9 = std::array<LinhaAnx9, 6>;

struct Anx9Estatisticas {
    int consultas = 0;
};

class TRREO_ANX9 {
public:
    // The six rows for the period ending on `dataFinal` (the last day of the
    // bimester). The unprocessed unpaid commitments count only when the
    // period ends on 31 December.
    static LinhasAnx9 Calcula(TSQLConnection &conexao, const QDate &dataFinal, Anx9Estatisticas *estatisticas = nullptr);

    // The three tables (field definitions made afresh), amounts divided by
    // `divisor` and not rounded. Every row also carries the divisor (UNIDADE)
    // and the bimester (BIM, left empty when 0), so a reader of the stored
    // tables knows their unit and period.
    static void PreencheTabelas(const LinhasAnx9 &linhas, int divisor, TClientDataSet &cdsReceitas,
                                TClientDataSet &cdsDespesas, TClientDataSet &cdsApuracao, int bimestre = 0);
    static void DefineCampos(TClientDataSet &cds);
};

// One AN11 detail record: "11", the kind ("Rec" or "Des"), the line code cut
// or padded to 10, year and month of the period's end, then the amounts
// (two for "Rec" followed by 32 blanks, four for "Des").
QString RegistroAN11(const QString &tipo, const QString &codigo, const QDate &dataFinal,
                     std::initializer_list<double> valores);

} // namespace rreo
