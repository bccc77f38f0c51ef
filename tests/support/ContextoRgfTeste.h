#pragma once
// What the RGF annex print-run tests share: the program's context with its
// PDFs and import files in a temporary folder, a UI that records the preview
// and the closing, and the text of a PDF.
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/IWorkbookFiller.h"

#include "support/GoldenDump.h"
#include "support/TextoPdf.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/frame/Anexo7_RGF.h"

#include <gtest/gtest.h>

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

    // A column of a row of annex VII's summary as stored; -1 without the
    // row, -2 when the column is null.
    double anexo7(int ordem, const char *campo)
    {
        TClientDataSet t;
        if (!tabelas().load(rgf::kAnexo7, t) || !t.Locate("ORDEM", {ordem}))
            return -1;
        return t.FieldByName(campo)->IsNull() ? -2 : t.FieldByName(campo)->AsFloat();
    }
    // A stored table's golden dump; a missing table fails the test.
    QString dump(const QString &chave)
    {
        TClientDataSet t;
        EXPECT_TRUE(tabelas().load(chave, t)) << chave.toStdString();
        return dumpTable(t, chave);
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
