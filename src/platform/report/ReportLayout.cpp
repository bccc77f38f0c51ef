/*
 * Builds and searches the tree that describes a report: a report has bands and groups, bands hold
 * elements, and an element can hold further elements or a nested report. The factory calls each
 * append one element of a given kind, fill in the members that kind needs and return a reference
 * for further setup. Bands are created when first asked for, so an unused one stays null and the
 * searches have to skip it. Lookups by name walk the same tree and return the first match.
 */
#include "platform/report/ReportLayout.h"

#include <stdexcept>

namespace rpt {

QFont FontSpec::toQFont() const
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Metrics measured at layout time must hold on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// Destroying the owned elements needs the complete Element type, which is available here.
Container::~Container() = default;

// Each element has its own heap allocation, so a returned reference stays valid when later calls
// make the vector grow.
Element &Container::add(ElementKind k, const QRectF &r)
{
    m_elements.push_back(std::make_unique<Element>(k, r));
    return *m_elements.back();
}

Element &Container::label(const QString &text, const QRectF &r)
{
    Element &e = add(ElementKind::Label, r);
    e.m_text = text;
    return e;
}

Element &Container::field(const QString &f, const QRectF &r)
{
    Element &e = add(ElementKind::Field, r);
    e.m_field = f;
    return e;
}

// Sets the source as well; the shorter overload leaves m_source at its default.
Element &Container::field(const QString &source, const QString &f, const QRectF &r)
{
    Element &e = add(ElementKind::Field, r);
    e.m_source = source;
    e.m_field = f;
    return e;
}

Element &Container::expr(ValueFn fn, const QRectF &r)
{
    Element &e = add(ElementKind::Expression, r);
    e.m_fn = std::move(fn);
    return e;
}

Element &Container::sum(const QString &f, const QRectF &r)
{
    Element &e = add(ElementKind::Aggregate, r);
    e.m_field = f;
    e.m_agg = AggregateFn::Sum;
    return e;
}

Element &Container::sum(ValueFn fn, const QRectF &r)
{
    Element &e = add(ElementKind::Aggregate, r);
    e.m_fn = std::move(fn);
    e.m_agg = AggregateFn::Sum;
    return e;
}

Element &Container::count(const QRectF &r)
{
    Element &e = add(ElementKind::Aggregate, r);
    e.m_agg = AggregateFn::Count;
    return e;
}

Element &Container::variable(const QString &name, const QRectF &r)
{
    Element &e = add(ElementKind::Variable, r);
    e.m_field = name;
    return e;
}

Element &Container::system(SystemVar v, const QRectF &r)
{
    Element &e = add(ElementKind::System, r);
    e.m_sys = v;
    return e;
}

// From (0, 10) to (20, 0) the size is 20 by -10. Normalizing that rectangle would turn the line
// into the opposite diagonal.
Element &Container::line(double x1, double y1, double x2, double y2)
{
    // A line keeps its direction in the sign of the rectangle's size.
    return add(ElementKind::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)));
}

Element &Container::rect(const QRectF &r)
{
    Element &e = add(ElementKind::Rect, r);
    e.m_border = true;
    return e;
}

Element &Container::image(const QImage &img, const QRectF &r)
{
    Element &e = add(ElementKind::Image, r);
    e.m_image = img;
    return e;
}

Element &Container::region(const QString &name, const QRectF &r)
{
    Element &e = add(ElementKind::Region, r);
    e.m_name = name;
    return e;
}

// Returns the nested report, not the element that owns it. The name goes on the element, so find()
// can still reach that element.
Report &Container::subReport(const QRectF &r, const QString &name)
{
    Element &e = add(ElementKind::SubReport, r);
    e.m_name = name;
    e.m_sub = std::make_unique<Report>();
    return *e.m_sub;
}

// Depth first and ignoring case: an element is tested before its children, and its children before
// its next sibling. With duplicate names the first one wins. The contents of a nested report are
// not searched here.
Element *Container::find(const QString &name)
{
    for (auto &e : m_elements) {
        if (e->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return e.get();
        if (Element *c = e->find(name))
            return c;
    }
    return nullptr;
}

Element &Container::at(const QString &name)
{
    if (Element *e = find(name))
        return *e;
    throw std::out_of_range("report element not found: " + name.toStdString());
}

Element &Element::font(const QString &family, double size, bool b)
{
    m_font.family = family;
    m_font.pointSize = size;
    m_font.bold = b;
    return *this;
}

// The first call creates the band, even with height 0. Later calls return the same band and change
// its height only if h is positive: header(8) followed by header(0) stays at 8.
Band &Group::header(double h)
{
    if (!m_header)
        m_header = std::make_unique<Band>(BandKind::GroupHeader, h);
    else if (h > 0)
        m_header->height(h);
    return *m_header;
}

Band &Group::footer(double h)
{
    if (!m_footer)
        m_footer = std::make_unique<Band>(BandKind::GroupFooter, h);
    else if (h > 0)
        m_footer->height(h);
    return *m_footer;
}

Report::Report() = default;
Report::~Report() = default;

// Landscape swaps the sides: A4, 210 x 297, becomes 297 x 210.
QSizeF Report::pageSizeMm() const
{
    QSizeF s = QPageSize(m_pageSize).size(QPageSize::Millimeter);
    return m_landscape ? s.transposed() : s;
}

// Passes an empty key function, so only the field name identifies the key.
Group &Report::group(const QString &field)
{
    m_groups.push_back(std::make_unique<Group>(field, ValueFn{}));
    return *m_groups.back();
}

Group &Report::group(const QString &name, ValueFn key)
{
    m_groups.push_back(std::make_unique<Group>(name, std::move(key)));
    return *m_groups.back();
}

// Names are looked up in upper case, so keys in m_vars must be stored that way. An unknown name
// gives an invalid QVariant.
QVariant Report::variable(const QString &name) const
{
    auto it = m_vars.find(name.toUpper());
    return it == m_vars.end() ? QVariant() : it->second;
}

Band &Report::band(std::unique_ptr<Band> &slot, BandKind k, double h)
{
    if (!slot)
        slot = std::make_unique<Band>(k, h);
    else if (h > 0)
        slot->height(h);
    return *slot;
}

// Searches the report's own bands first, then each group's header and footer in the order the
// groups were added. This decides which element wins when bands share a name.
Element *Report::find(const QString &name)
{
    for (Band *b : {m_titleBand.get(), m_pageHeader.get(), m_columnHeader.get(), m_detail.get(), m_summary.get(),
                    m_pageFooter.get()}) {
        if (b)
            if (Element *e = b->find(name))
                return e;
    }
    for (auto &g : m_groups)
        for (Band *b : {g->headerBand(), g->footerBand()})
            if (b)
                if (Element *e = b->find(name))
                    return e;
    return nullptr;
}

// For names that must exist: throws where find() would return null.
Element &Report::at(const QString &name)
{
    if (Element *e = find(name))
        return *e;
    throw std::out_of_range("report element not found: " + name.toStdString());
}

} // namespace rpt
