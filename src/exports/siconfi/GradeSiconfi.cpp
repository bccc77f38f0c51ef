/*
 * Draws and measures grid cells so that the selected one follows a rule given by the grid: paint
 * takes its option from opcao, which applies the rule, while sizeHint reserves the width that bold
 * text needs.
 */
#include "exports/siconfi/GradeSiconfi.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

namespace siconfi {

TDelegadoLinhaAtual::TDelegadoLinhaAtual(Regra regra, QObject *parent) : QStyledItemDelegate(parent), m_regra(std::move(regra)) {}

QStyleOptionViewItem TDelegadoLinhaAtual::opcao(const QStyleOptionViewItem &base, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = base;
    // The item's own text, font and colours are loaded first; done after the rule, this would
    // overwrite what the rule sets.
    initStyleOption(&opt, index);
    if (opt.state & QStyle::State_Selected) {
        // Drawn as a plain cell in the rule's colours, not in the style's highlight.
        opt.state &= ~QStyle::State_Selected;
        if (m_regra)
            m_regra(opt, index);
    }
    return opt;
}

void TDelegadoLinhaAtual::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStyleOptionViewItem opt = opcao(option, index);
    const QWidget *w = opt.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

QSize TDelegadoLinhaAtual::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.font.setBold(true);
    // The metrics do not follow the font by themselves and are rebuilt for the bold one.
    opt.fontMetrics = QFontMetrics(opt.font);
    const QWidget *w = opt.widget;
    return (w ? w->style() : QApplication::style())->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), w);
}

void AjustaGradeCodigos(QTableWidget *grade)
{
    grade->setWordWrap(false);
    grade->setTextElideMode(Qt::ElideRight);
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *h = grade->horizontalHeader();
    // Column widths come from the delegate's sizeHint, where it is installed, so they already
    // allow for bold.
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    h->setStretchLastSection(false);
}

} // namespace siconfi
