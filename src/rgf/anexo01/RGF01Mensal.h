#pragma once
// The monthly analysis of RGF annex I ("RGF_ANEXO01_MENSAL.XML"): the twelve
// months that end with the chosen month, one column each (valor02 the
// oldest, valor13 the chosen month), per expense line; the net and total
// expense, the RCL of the chosen month with the expense's share and the
// limits; the monthly RCL and the monthly share.
//
// The expense lines come from the analysis's own sums on both exercises
// (TRGF_ANX1::CalculaMensal), each line with its own conditions.

#include "rgf/anexo01/RGF01Quadro.h"
#include "rgf/anexo01/RGF_ANX1.h"
#include "rgf/frame/FrameRGF.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class TClientDataSet;

namespace rgf {

inline const QString kAnx1Mensal = QStringLiteral("RGF_ANEXO01_MENSAL.XML");

struct LinhaMensal {
    int tipo = 0, grupo = 1, pagina = 1, linhama = 0;
    QString descricao, sigap;
    std::array<double, 12> valores{}; // valor02 .. valor13
    double valorRP = 0;
    double total = 0;
};

struct QuadroMensal {
    std::vector<LinhaMensal> linhas;
    bool faltaRcl = false;
    LinhaMensal *linha(int tipo);
    const LinhaMensal *linha(int tipo) const;
    double total(int tipo) const;
    // "JUN/2023" for each column, oldest first.
    QStringList titulos;
    void ParaDataSet(TClientDataSet &cds) const;
};

// "JAN" .. "DEZ"; the text unchanged for any other number.
QString Mes_Abreviado(int n, const QString &atual = {});

struct EntradaMensal {
    int mes = 12, exercicio = 0;
    bool camara = false;
    bool linhasRO = false, linhaPACS = false; // RO: 11, 12, 13; PI: 12
    QString nomePACS;                          // line 12's text
    LimitesPoder limites;
    const std::vector<LinhaAnx1> *anterior = nullptr;
    const std::vector<LinhaAnx1> *atual = nullptr;
    // Typed previous-exercise lines of a chosen entity (nothing: none chosen).
    const QuadroAnx1 *digitado = nullptr;
    int seqMaximoDigitado = 9;                 // 18 PR, 13 RO/PI, 9 elsewhere
    std::array<double, 12> rclMeses{};         // h, oldest first
    // The RCL of the twelve months ending with the chosen month as annex III
    // stored it (non-chamber); nothing: the totals table is missing.
    std::optional<double> rclTotal;
};

QuadroMensal MontaQuadroMensal(const EntradaMensal &e);

} // namespace rgf
