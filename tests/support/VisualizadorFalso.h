#pragma once
// A report preview that shows nothing: it counts the previews, keeps the
// first page's text and may run a step of the test while the preview would
// be open (a modal preview returns only when it closes).

#include "platform/report/ReportDocument.h"
#include "shell/SaidaRelatorio.h"

#include <QString>

#include <functional>
#include <memory>

namespace testsupport {

struct VisualizadorFalso : IVisualizadorRelatorio {
    int vezes = 0;
    QString texto; // the first page's text, lines joined by '\n'
    std::function<void()> aoVisualizar;
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &, const QString &) override
    {
        ++vezes;
        texto = d && d->pageCount() > 0 ? d->pageTexts(0).join(QLatin1Char('\n')) : QString();
        if (aoVisualizar)
            aoVisualizar();
    }
};

} // namespace testsupport
