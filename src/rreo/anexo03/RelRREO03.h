#pragma once
// Layout of RREO annex III, the net current revenue over the last twelve
// months (landscape A4): headings, the entity, period and unit labels, one
// line per printed statement line with its twelve months, their total and
// the updated forecast; signatures in the summary; source and regulation
// lines in the footer.
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace rreo {

struct LinhaRelRREO03 {
    int seq = 0;
    QString nocat;
    std::array<double, 12> meses{}; // oldest first
    double prevAtual = 0;
    double total() const;           // the twelve shown months, from 0
};

struct DadosRelRREO03 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;          // "MAR/2022 A FEV/2023"
    QString rotuloUnidade;          // "R$ 1" / "R$ Milhares"
    QString mascara;                // display format of the amounts
    QStringList titulosMeses;       // twelve, oldest first ("MAR/2022")
    bool layoutPI = false;          // TCE-PI heading region
    QString rotuloReferencia;       // "Referência: ..." of that region
    std::vector<LinhaRelRREO03> linhas;
};

std::shared_ptr<rpt::Document> MontaRelRREO03(const DadosRelRREO03 &dados);

} // namespace rreo
