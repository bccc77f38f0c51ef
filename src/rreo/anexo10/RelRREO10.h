#pragma once
// Layout of RREO annex X (portrait A4): the heading, one line per year of the
// projection, the notes with the valuation date, the signatures; source and
// regulation lines in the footer.
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <QDate>

#include <memory>
#include <vector>

namespace rreo {

struct AnoProjecaoAnx10 {
    int ano = 0;
    double receita = 0, despesa = 0, resultado = 0, saldo = 0;
};

struct DadosRelRREO10 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    bool layoutPI = false;
    QString rotuloReferencia;
    QDate dataAvaliacao;
    std::vector<AnoProjecaoAnx10> anos; // in the printed unit
};

// "1. Projeção atuarial elaborada em dd/mm/aaaa e oficialmente enviada ..."
QString NotaAvaliacaoAnx10(const QDate &data);

std::shared_ptr<rpt::Document> MontaRelRREO10(const DadosRelRREO10 &dados);

} // namespace rreo
