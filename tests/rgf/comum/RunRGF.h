#pragma once
// What the RGF print-run tests share: the program's context with its files
// in a temporary folder (every portal offer accepted and counted) and the
// text of a written PDF, both from tests/support; a UI that keeps the
// previewed document and counts the form's closings, and one that also
// fills a Maranhão workbook.

#include "support/ContextoRgfTeste.h"

#include "rreo/frame/AnnexRun.h"

#include <QString>

#include <memory>

namespace testrgf {

class ContextoTeste : public testsupport::ContextoRgfTeste {
public:
    using ContextoRgfTeste::ContextoRgfTeste;
};
using PlanilhaFalsa = testsupport::PlanilhaRgfFalsa;
using testsupport::textoPdf;

struct UiFalsa : rreo::IAnnexUi {
    int visualizacoes = 0, fechamentos = 0;
    std::shared_ptr<const rpt::Document> doc;
    QString pdfOferecido; // the name the preview's save dialog starts with
    void mostraAguarde(const QString &) override {}
    void fechaAguarde() override {}
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &config) override
    {
        ++visualizacoes;
        doc = std::move(d);
        pdfOferecido = config.arquivoPdf;
    }
    void fechaFormulario() override { ++fechamentos; }
    void focaPeriodo() override {}
    QString caminhoPlanilha() override { return {}; }
    rreo::IWorkbookFiller *planilha() override { return nullptr; }
};

struct UiMaranhao : UiFalsa {
    QString caminho;
    PlanilhaFalsa p;
    QString caminhoPlanilha() override { return caminho; }
    rreo::IWorkbookFiller *planilha() override { return &p; }
};

} // namespace testrgf
