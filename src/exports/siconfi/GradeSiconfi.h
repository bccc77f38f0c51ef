#pragma once
// The row in hand in the SICONFI grids (the relationships' pages and the
// account look-up): each grid gives the rule that draws a selected cell; the
// other cells keep their items' colours.

#include <QStyledItemDelegate>

#include <functional>

class QTableWidget;

namespace siconfi {

class TDelegadoLinhaAtual : public QStyledItemDelegate {
public:
    // Sets the selected cell's background, text colour and font on the option.
    using Regra = std::function<void(QStyleOptionViewItem &, const QModelIndex &)>;
    TDelegadoLinhaAtual(Regra regra, QObject *parent);

    // The option a cell is painted with.
    QStyleOptionViewItem opcao(const QStyleOptionViewItem &base, const QModelIndex &index) const;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Room for the text in bold, which any row may take when it is the one in hand.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Regra m_regra;
};

// A grid of codes: one line per row, each code and heading shown whole.
void AjustaGradeCodigos(QTableWidget *grade);

} // namespace siconfi
