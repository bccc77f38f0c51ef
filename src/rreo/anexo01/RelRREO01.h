#pragma once
// Layout of RREO annex I, the budget balance: the revenue section (portrait
// A4) and the expense section (landscape A4) in one document, each with its
// headings, unit and period labels, one line per statement line, source and
// regulation lines in the footer (the expense section's with the note of the
// sixth bimester when asked for) and the signatures in the summary.
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <QVariant>

#include <array>
#include <memory>
#include <vector>

namespace rreo {

struct LinhaRelRREO01Rec {
    int pagina = 0, grupo = 0;
    QString nome;
    // PREV_INICIAL, PREV_ATUAL, PERIODO, PERC1, ACUMULADA, PERC2, AREALIZAR (Null: blank)
    std::array<QVariant, 7> v;
};

struct LinhaRelRREO01Des {
    int grupo = 0;
    QString nome;
    // DOT_INICIAL, CRED_ADD, DOT_ATUAL, DEMP_PER, DEMP_ACUM, DLIQ_PER, DLIQ_ACUM,
    // RP_NAO_PROCESSADO, DLIQ_PERC, SALDO
    std::array<QVariant, 10> v;
};

struct DadosRelRREO01 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    QString mascara;
    bool layoutPI = false;
    QString rotuloReferencia;
    bool notaSextoBimestre = false;
    bool sextoBimestre = false;
    QString rotuloAteBimestre; // "JAN A ABR 2023"
    std::vector<LinhaRelRREO01Rec> receitas;
    std::vector<LinhaRelRREO01Des> despesas;
};

std::shared_ptr<rpt::Document> MontaRelRREO01(const DadosRelRREO01 &dados);

} // namespace rreo
