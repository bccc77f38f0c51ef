#pragma once
// Reading a laid-out report back as a reader sees it: the texts printed on
// one row of a page, left to right, and where a row's label first prints.

#include "platform/report/ReportDocument.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace testsupport {

struct PosicaoTexto {
    int pagina = -1;
    const rpt::DrawOp *op = nullptr;
};

// The first text drawn whose trimmed text is `rotulo`, searching the pages in order.
inline std::optional<PosicaoTexto> procuraTexto(const rpt::Document &doc, const QString &rotulo)
{
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const rpt::DrawOp &o : doc.pages[size_t(p)].ops)
            if (o.type == rpt::DrawOp::Text && o.text.trimmed() == rotulo)
                return PosicaoTexto{p, &o};
    return std::nullopt;
}

// The texts on the row of the first `rotulo` (drawn on the same line as it,
// to its right), left to right; blank texts left out. Empty when the label
// is not printed.
inline QStringList textosDaLinha(const rpt::Document &doc, const QString &rotulo)
{
    const std::optional<PosicaoTexto> r = procuraTexto(doc, rotulo);
    if (!r)
        return {};
    const double meio = r->op->rect.center().y();
    std::vector<const rpt::DrawOp *> linha;
    for (const rpt::DrawOp &o : doc.pages[size_t(r->pagina)].ops)
        if (o.type == rpt::DrawOp::Text && &o != r->op && o.rect.top() < meio && o.rect.bottom() > meio &&
            o.rect.left() > r->op->rect.left() && !o.text.trimmed().isEmpty())
            linha.push_back(&o);
    std::stable_sort(linha.begin(), linha.end(),
                     [](const rpt::DrawOp *a, const rpt::DrawOp *b) { return a->rect.left() < b->rect.left(); });
    QStringList textos;
    for (const rpt::DrawOp *o : linha)
        textos << o->text.trimmed();
    return textos;
}

} // namespace testsupport
