#pragma once
// The Maranhão workbook as the annex tests see it: a filler that keeps the
// sheet chosen and every cell written, and a batch form that names a
// workbook path and hands that filler to the run.

#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/IWorkbookFiller.h"

#include <QString>
#include <QVariant>

#include <map>

namespace testsupport {

struct PlanilhaFalsa : rreo::IWorkbookFiller {
    int folha = 0;
    std::map<QString, QVariant> celulas;
    void abre(const QString &) override {}
    void selecionaPlanilha(int i) override { folha = i; }
    void escreve(const QString &celula, const QVariant &v) override { celulas[celula] = v; }
    void conclui() override {}
};

struct FormPlanilha : rreo::TInterfaceLote {
    QString caminho;
    PlanilhaFalsa p;
    bool semPlanilha = false; // no spreadsheet program
    QString caminhoPlanilha() override { return caminho; }
    rreo::IWorkbookFiller *planilha() override { return semPlanilha ? nullptr : &p; }
};

} // namespace testsupport
