#pragma once
// Layout of RGF annex I for a four-month period or a semester (portrait A4):
// the branch and entity, the window of twelve months, the expense lines with
// their liquidated (committed, PR) and year-end unpaid columns, the RCL part
// with the percentage and the limits, the return-to-limit trajectory when
// the history calls for it, the note, the AUDESP note, the signatures.
#include "rgf/anexo01/RGF01Quadro.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>

namespace rgf {

struct DadosRelRGF01 {
    rreo::CabecalhoAnexo cabecalho;
    rreo::AssinaturasAnexo assinaturas;
    QString poder;          // "SANTA AURORA - PODER EXECUTIVO"
    QString entidade;       // cli1
    QString demonstrativo;  // ppDesmon
    QString rotuloPeriodo;  // "PERIODO:Mai/2013 a Abri/2014"
    QString meses;          // "Mai/2013 a Abri/2014"
    QString rotuloUnidade;  // "R$ 1" / "R$ Milhares"
    QString mascara;
    QString colunaValor;    // "LIQUIDADAS" / "EMPENHADAS"
    bool mostraRestos = false;
    bool layoutPI = false;
    QString referenciaPI;
    bool audesp = false;
    QuadroAnx1 quadro;      // in the printed unit
    Trajetoria trajetoria;
    bool mostraLinhasTribunal = false; // lines 11 to 19
};

std::shared_ptr<rpt::Document> MontaRelRGF01(const DadosRelRGF01 &d);

// The note memo's lines as the report prints them.
QStringList NotaRGF01();

} // namespace rgf
