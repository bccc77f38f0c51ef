#pragma once
// A report preview that shows nothing: it counts the previews, keeps the last
// document and its first page's text, and may run a step of the test while
// the preview would be open (a modal preview returns only when it closes).
// Also what the form tests ask of a group of choices.

#include "platform/report/ReportDocument.h"
#include "shell/SaidaRelatorio.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace testsupport {

struct VisualizadorFalso : IVisualizadorRelatorio {
    int vezes = 0;
    QString texto; // the first page's text, lines joined by '\n'
    std::shared_ptr<const rpt::Document> ultimo;
    std::function<void()> aoVisualizar;
    QString pdfOferecido; // what the save dialog would offer
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &, const QString &pdf) override
    {
        ++vezes;
        pdfOferecido = pdf;
        texto = d && d->pageCount() > 0 ? d->pageTexts(0).join(QLatin1Char('\n')) : QString();
        ultimo = std::move(d);
        if (aoVisualizar)
            aoVisualizar();
    }
    // Every page's texts of the last preview, in order.
    QStringList textos() const
    {
        QStringList r;
        if (ultimo)
            for (int i = 0; i < ultimo->pageCount(); ++i)
                r << ultimo->pageTexts(i);
        return r;
    }
};

// True when every choice of the group can be clicked.
inline bool habilitados(const QButtonGroup *g)
{
    for (const QAbstractButton *b : g->buttons())
        if (!b->isEnabled())
            return false;
    return true;
}

} // namespace testsupport
