#pragma once
// Whether a grid shows its column titles whole: the room the header's style
// leaves a section's label, for the column's width and less the sort arrow's
// room where the arrow may show, against the title's width in the header's
// font. And whether a combo box shows each of its items whole.

#include "platform/ui/DBGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStringList>

#include <string>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>

namespace testsupport {

// The titles cut, as "TITLE (precisa N, tem M)" joined by " | "; empty when
// none is. `ordenaPeloTitulo`: a title click orders the rows, so any title may
// show the arrow; otherwise only the column the dataset is ordered by shows
// it. The grid must be shown.
inline std::string titulosCortados(const w284::ui::DBGrid &grade, bool ordenaPeloTitulo)
{
    QStringList cortados;
    const QHeaderView *h = grade.horizontalHeader();
    const int ordenada = grade.SortedColumn();
    for (int c = 0; c < grade.model()->columnCount(); ++c) {
        if (grade.isColumnHidden(c))
            continue;
        QStyleOptionHeader o;
        o.initFrom(h);
        o.state |= QStyle::State_Horizontal;
        o.orientation = Qt::Horizontal;
        o.section = c;
        o.rect = QRect(0, 0, grade.columnWidth(c), h->height());
        o.text = grade.model()->headerData(c, Qt::Horizontal).toString();
        o.fontMetrics = h->fontMetrics();
        o.sortIndicator = ordenaPeloTitulo || c == ordenada ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
        const int tem = h->style()->subElementRect(QStyle::SE_HeaderLabel, &o, h).width();
        const int precisa = h->fontMetrics().horizontalAdvance(o.text);
        if (tem < precisa)
            cortados << QStringLiteral("%1 (precisa %2, tem %3)").arg(o.text).arg(precisa).arg(tem);
    }
    return cortados.join(QStringLiteral(" | ")).toStdString();
}

// The items a combo box cuts when chosen, as the titles above. The box must
// be shown.
inline std::string itensCortados(const QComboBox &caixa)
{
    QStyleOptionComboBox o;
    o.initFrom(&caixa);
    o.editable = caixa.isEditable();
    o.frame = caixa.hasFrame();
    o.subControls = QStyle::SC_All;
    const QRect texto = caixa.style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, &caixa);
    QStringList cortados;
    for (int i = 0; i < caixa.count(); ++i) {
        const int precisa = caixa.fontMetrics().horizontalAdvance(caixa.itemText(i));
        // The label is drawn a pixel in from each side of its field.
        if (texto.width() - 2 < precisa)
            cortados << QStringLiteral("%1 (precisa %2, tem %3)").arg(caixa.itemText(i)).arg(precisa).arg(texto.width() - 2);
    }
    return cortados.join(QStringLiteral(" | ")).toStdString();
}

} // namespace testsupport
