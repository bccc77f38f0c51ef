#pragma once
// What the RGF annex print-run tests share: the program's context with its
// PDFs and import files in a temporary folder, a UI that records the preview
// and the closing, and the text of a PDF.
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/IWorkbookFiller.h"

#include "support/TextoPdf.h"

#include <QString>

#include <map>
#include <memory>

namespace testsupport {

class ContextoRgfTeste : public rreo::TContextoTdm {
public:
    explicit ContextoRgfTeste(QString raiz) : raiz(std::move(raiz)) {}
    QString raiz;
    int publicacoes = 0;
    QString ultimoCodigoPortal;
    QString pastaPdf(const QString &) override { return raiz + QStringLiteral("/PDF/"); }
    bool exportaLrf() override { return true; }
    std::optional<QString> pastaExportacao() override { return raiz; }
    bool ofereceAoPortal(const PublicacaoPortal &p) override
    {
        ++publicacoes;
        ultimoCodigoPortal = p.codigoRel;
        return false;
    }
};

struct PlanilhaRgfFalsa : rreo::IWorkbookFiller {
    QString aberta;
    int folha = 0;
    std::map<QString, QVariant> celulas;
    void abre(const QString &c) override { aberta = c; }
    void selecionaPlanilha(int i) override { folha = i; }
    void escreve(const QString &celula, const QVariant &v) override { celulas[celula] = v; }
    void conclui(rreo::TContextoAnexo &) override {}
};

struct UiRgfFalsa : rreo::IAnnexUi {
    int visualizacoes = 0, fechamentos = 0;
    QString caminho;               // the RGF list's workbook box
    PlanilhaRgfFalsa p;
    std::shared_ptr<const rpt::Document> doc;
    void mostraAguarde(const QString &) override {}
    void fechaAguarde() override {}
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &) override
    {
        ++visualizacoes;
        doc = std::move(d);
    }
    void fechaFormulario() override { ++fechamentos; }
    void focaPeriodo() override {}
    QString caminhoPlanilha() override { return caminho; }
    rreo::IWorkbookFiller *planilha() override { return &p; }
};

} // namespace testsupport
