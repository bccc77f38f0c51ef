#pragma once
// The Maranhão workbook as the annex tests see it: a filler that keeps the
// sheet chosen and every cell written, a form that names a workbook path
// (the window with the RREO list open) and hands that filler to the run, and
// the surroundings of such a run.

#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/IWorkbookFiller.h"

#include "platform/ui/MessageRecorder.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <map>
#include <memory>

namespace testsupport {

struct PlanilhaFalsa : rreo::IWorkbookFiller {
    int folha = 0;
    std::map<QString, QVariant> celulas;
    void abre(const QString &) override {}
    void selecionaPlanilha(int i) override { folha = i; }
    void escreve(const QString &celula, const QVariant &v) override { celulas[celula] = v; }
    void conclui(rreo::TContextoAnexo &) override {}
};

struct FormPlanilha : rreo::TInterfaceLote {
    QString caminho;
    PlanilhaFalsa p;
    bool semPlanilha = false; // no spreadsheet program
    QString caminhoPlanilha() override { return caminho; }
    rreo::IWorkbookFiller *planilha() override { return semPlanilha ? nullptr : &p; }
    bool emLote() const override { return false; } // the window, with the RREO list open
};

// A Maranhão run's surroundings: a temporary folder, the interface `Ui`
// that names the workbook, and the messages recorded, the first question
// (export to the workbook) answered Yes. Check `planilhaCriada` before running.
template <class Ui>
struct AmbientePlanilha {
    QTemporaryDir raiz;
    Ui ui;
    std::shared_ptr<w284::ui::MessageRecorder> mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    bool planilhaCriada = false;

    AmbientePlanilha() { mensagens->answerNext(w284::ui::mrYes); }
};

// ... with an empty workbook file "ma.xls" in the window stand-in.
struct ExecucaoPlanilha : AmbientePlanilha<FormPlanilha> {
    ExecucaoPlanilha()
    {
        ui.caminho = raiz.filePath(QStringLiteral("ma.xls"));
        QFile f(ui.caminho);
        planilhaCriada = f.open(QIODevice::WriteOnly);
    }
};

} // namespace testsupport
