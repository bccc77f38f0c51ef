#pragma once
// Layout model of the band report engine, built in code with a small fluent API:
//
//   rpt::Report r;
//   r.pageSize(QPageSize::A4).margins(6.35);
//   auto &ph = r.pageHeader(18);
//   ph.field("Cliente", "CLNT1", {0, 0, 197, 5}).font("Times New Roman", 10, true).center();
//   auto &g = r.group("GRUPO");
//   g.header(5).field("GRUPO", {0, 0, 60, 5}).bold();
//   g.footer(5).sum("VALOR", {150, 0, 40, 5}).mask("#,0.00;-#,0.00").right();
//   r.detail(3.4).field("VALOR", {150, 0, 40, 3.4}).mask("#,0.00;-#,0.00").right();
//   r.pageFooter(7).system(rpt::SystemVar::PageXofY, {150, 1, 47, 4}).right();
//
// Geometry is in millimetres, relative to the band (or region) that holds the
// element. Texts, visibility and variables may be changed before a run and in
// band "before print" callbacks.
#include "platform/report/ReportDataSource.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace rpt {

class Report;
class Band;
class Element;
class Group;
class RecordContext;

using ValueFn = std::function<QVariant(const RecordContext &)>;
using BeforePrintFn = std::function<void(Band &, const RecordContext &)>;
using SourceFactory = std::function<std::shared_ptr<ReportDataSource>(const RecordContext &)>;

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QFont toQFont() const;
};

enum class ElementKind { Label, Field, Expression, Aggregate, Variable, System, Line, Rect, Image, Region, SubReport };
enum class SystemVar { PageNumber, PageCount, PageXofY, Date, Time, DateTime };
enum class AggregateFn { Sum, Count };
// Where an aggregate takes its rows from. Auto: the group of the band that
// holds it (group header or footer), the page (page footer), the rows printed
// so far (detail) or the whole report (title, summary, headers).
enum class AggregateScope { Auto, Report, Page, Running };

// Elements and containers (bands, regions) share the element factory.
class Container {
public:
    virtual ~Container();

    Element &label(const QString &text, const QRectF &r);
    Element &field(const QString &field, const QRectF &r);
    Element &field(const QString &source, const QString &field, const QRectF &r); // named lookup source
    Element &expr(ValueFn fn, const QRectF &r);
    Element &sum(const QString &field, const QRectF &r);
    Element &sum(ValueFn fn, const QRectF &r);
    Element &count(const QRectF &r);
    Element &variable(const QString &name, const QRectF &r);
    Element &system(SystemVar v, const QRectF &r);
    Element &line(double x1, double y1, double x2, double y2);
    Element &hline(double x1, double x2, double y) { return line(x1, y, x2, y); }
    Element &vline(double x, double y1, double y2) { return line(x, y1, x, y2); }
    Element &rect(const QRectF &r);
    Element &image(const QImage &img, const QRectF &r);
    // A named group of elements shown or hidden together; child geometry is
    // relative to the region.
    Element &region(const QString &name, const QRectF &r);
    // A child report over its own data source, flowing from this position
    // (across pages when long). The returned report is owned by the element.
    Report &subReport(const QRectF &r, const QString &name = {});

    // Finds an element by name, also inside regions (not inside sub-reports).
    Element *find(const QString &name);
    Element &at(const QString &name); // throws std::out_of_range
    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }

protected:
    Element &add(ElementKind k, const QRectF &r);
    std::vector<std::unique_ptr<Element>> m_elements;
};

class Element : public Container {
public:
    Element(ElementKind k, const QRectF &r) : m_kind(k), m_rect(r) {}

    // --- fluent setup
    Element &name(const QString &n) { m_name = n; return *this; }
    Element &font(const QString &family, double size, bool bold = false);
    Element &size(double pt) { m_font.pointSize = pt; return *this; }
    Element &bold(bool b = true) { m_font.bold = b; return *this; }
    Element &italic(bool b = true) { m_font.italic = b; return *this; }
    Element &align(Qt::Alignment a) { m_align = a; return *this; }
    Element &left() { return hAlign(Qt::AlignLeft); }
    Element &right() { return hAlign(Qt::AlignRight); }
    Element &center() { return hAlign(Qt::AlignHCenter); }
    Element &justify() { return hAlign(Qt::AlignJustify); }
    Element &vcenter() { m_align = (m_align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter; return *this; }
    Element &bottom() { m_align = (m_align & Qt::AlignHorizontal_Mask) | Qt::AlignBottom; return *this; }
    Element &wrap(bool w = true) { m_wrap = w; return *this; }
    // Auto height: the element grows to show all its lines (implies wrap);
    // the band grows with it.
    Element &stretch(bool s = true) { m_stretch = s; if (s) m_wrap = true; return *this; }
    Element &mask(const QString &m) { m_mask = m; return *this; }
    Element &text(const QString &t) { m_text = t; return *this; }
    Element &color(const QColor &c) { m_color = c; return *this; }
    Element &fill(const QColor &c) { m_fill = c; return *this; }
    Element &border(bool b = true) { m_border = b; return *this; }
    Element &pen(double mm) { m_pen = mm; return *this; }
    Element &visible(bool v) { m_visible = v; return *this; }
    // Moves down by the growth of the elements above it (and up by the height
    // of hidden collapsing elements above it).
    Element &shift(bool s = true) { m_shift = s; return *this; }
    // When hidden, the elements below that shift move up by its height.
    Element &collapse(bool c = true) { m_collapse = c; return *this; }
    // Lines and rectangles that grow with the band (vertical rules of a table).
    Element &stretchWithBand(bool s = true) { m_stretchWithBand = s; return *this; }
    Element &scope(AggregateScope s) { m_scope = s; return *this; }
    Element &keepAspect(bool k = true) { m_keepAspect = k; return *this; }
    // Sub-reports: start on a new page.
    Element &newPage(bool n = true) { m_newPage = n; return *this; }
    // Sub-reports: the data source for each print of the element (master-detail).
    Element &sourceFactory(SourceFactory f) { m_sourceFactory = std::move(f); return *this; }

    // --- run-time access
    void setText(const QString &t) { m_text = t; }
    void setVisible(bool v) { m_visible = v; }
    void setMask(const QString &m) { m_mask = m; }
    bool isVisible() const { return m_visible; }
    QString textValue() const { return m_text; }

    ElementKind kind() const { return m_kind; }
    const QString &elementName() const { return m_name; }
    QRectF geometry() const { return m_rect; }
    void setGeometry(const QRectF &r) { m_rect = r; }
    Report *child() const { return m_sub.get(); }

private:
    Element &hAlign(Qt::Alignment h) { m_align = (m_align & Qt::AlignVertical_Mask) | h; return *this; }

    friend class Container;
    friend class Engine;
    ElementKind m_kind;
    QRectF m_rect;
    QString m_name;
    FontSpec m_font;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignTop;
    bool m_wrap = false, m_stretch = false, m_visible = true, m_shift = false, m_collapse = false;
    bool m_stretchWithBand = false, m_border = false, m_keepAspect = true, m_newPage = false;
    QString m_text, m_source, m_field, m_mask;
    ValueFn m_fn;
    SystemVar m_sys = SystemVar::PageNumber;
    AggregateFn m_agg = AggregateFn::Sum;
    AggregateScope m_scope = AggregateScope::Auto;
    QColor m_color = Qt::black;
    QColor m_fill;
    double m_pen = 0.2;
    QImage m_image;
    std::unique_ptr<Report> m_sub;
    SourceFactory m_sourceFactory;
};

enum class BandKind { Title, PageHeader, ColumnHeader, Detail, GroupHeader, GroupFooter, Summary, PageFooter };

class Band : public Container {
public:
    Band(BandKind k, double h) : m_kind(k), m_height(h) {}
    Band &height(double h) { m_height = h; return *this; }
    Band &onBeforePrint(BeforePrintFn fn) { m_before = std::move(fn); return *this; }
    Band &newPage(bool n = true) { m_newPage = n; return *this; }
    // Hidden collapsing elements may make the band shorter than designed.
    Band &shrink(bool s = true) { m_shrink = s; return *this; }
    void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    BandKind kind() const { return m_kind; }
    double designHeight() const { return m_height; }

private:
    friend class Engine;
    BandKind m_kind;
    double m_height;
    bool m_visible = true, m_newPage = false, m_shrink = false;
    BeforePrintFn m_before;
};

class Group {
public:
    Group(QString field, ValueFn key) : m_field(std::move(field)), m_key(std::move(key)) {}
    Band &header(double h);
    Band &footer(double h);
    Band *headerBand() const { return m_header.get(); }
    Band *footerBand() const { return m_footer.get(); }
    Group &newPage(bool n = true) { m_newPage = n; return *this; }
    // Prints the header again at the top of a page that continues the group.
    Group &reprintHeader(bool r = true) { m_reprint = r; return *this; }
    // The header never ends a page alone: it moves with the first detail.
    Group &keepWithDetail(bool k = true) { m_keep = k; return *this; }
    Group &gapAfter(double mm) { m_gap = mm; return *this; }
    const QString &field() const { return m_field; }

private:
    friend class Engine;
    QString m_field;
    ValueFn m_key;
    std::unique_ptr<Band> m_header, m_footer;
    bool m_newPage = false, m_reprint = false, m_keep = true;
    double m_gap = 0;
};

struct Margins {
    double left = 10, top = 10, right = 10, bottom = 10;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // --- page (ignored by sub-reports)
    Report &pageSize(QPageSize::PageSizeId id) { m_pageSize = id; return *this; }
    Report &landscape(bool l = true) { m_landscape = l; return *this; }
    Report &margins(double all) { m_margins = {all, all, all, all}; return *this; }
    Report &margins(double l, double t, double r, double b) { m_margins = {l, t, r, b}; return *this; }
    QSizeF pageSizeMm() const;
    Margins pageMargins() const { return m_margins; }
    double bodyWidth() const { return pageSizeMm().width() - m_margins.left - m_margins.right; }

    // --- data
    Report &dataSource(ReportDataSource *src) { m_data = src; return *this; }
    Report &dataSource(std::shared_ptr<ReportDataSource> src) { m_ownedData = src; m_data = src.get(); return *this; }
    // A named source read at its current record from any band (single-row
    // pipelines such as the header "Cliente"). Sub-reports see their parents'.
    Report &lookup(const QString &name, ReportDataSource *src) { m_lookups[name.toUpper()] = src; return *this; }
    ReportDataSource *source() const { return m_data; }
    ReportDataSource *lookupSource(const QString &name) const
    {
        auto it = m_lookups.find(name.toUpper());
        return it == m_lookups.end() ? nullptr : it->second;
    }
    bool hasLookup(const QString &name) const { return m_lookups.count(name.toUpper()) > 0; }

    // --- document
    Report &documentTitle(const QString &t) { m_title = t; return *this; }
    Report &author(const QString &a) { m_author = a; return *this; }
    // Printed instead of the bands when the data source has no rows.
    Report &noDataText(const QString &t) { m_noData = t; return *this; }
    // Column headers (main and sub-reports) repeat at the top of each page.
    Report &repeatColumnHeader(bool r) { m_repeatColumnHeader = r; return *this; }

    // --- bands (created on first call; later calls return the same band)
    Band &title(double h = 0) { return band(m_titleBand, BandKind::Title, h); }
    Band &pageHeader(double h = 0) { return band(m_pageHeader, BandKind::PageHeader, h); }
    Band &columnHeader(double h = 0) { return band(m_columnHeader, BandKind::ColumnHeader, h); }
    Band &detail(double h = 0) { return band(m_detail, BandKind::Detail, h); }
    Band &summary(double h = 0) { return band(m_summary, BandKind::Summary, h); }
    Band &pageFooter(double h = 0) { return band(m_pageFooter, BandKind::PageFooter, h); }
    // Groups nest in the order they are added (the first is the outermost).
    Group &group(const QString &field);
    Group &group(const QString &name, ValueFn key);
    Group &groupAt(int level) { return *m_groups.at(level); }
    int groupCount() const { return int(m_groups.size()); }

    // --- run-time values
    void setVariable(const QString &name, const QVariant &v) { m_vars[name.toUpper()] = v; }
    QVariant variable(const QString &name) const;
    // Finds a named element in any band or group band of this report.
    Element *find(const QString &name);
    Element &at(const QString &name);

private:
    friend class Engine;
    Band &band(std::unique_ptr<Band> &slot, BandKind k, double h);

    QPageSize::PageSizeId m_pageSize = QPageSize::A4;
    bool m_landscape = false;
    Margins m_margins;
    ReportDataSource *m_data = nullptr;
    std::shared_ptr<ReportDataSource> m_ownedData;
    std::map<QString, ReportDataSource *> m_lookups;
    std::map<QString, QVariant> m_vars;
    QString m_title, m_author, m_noData;
    bool m_repeatColumnHeader = true;
    std::unique_ptr<Band> m_titleBand, m_pageHeader, m_columnHeader, m_detail, m_summary, m_pageFooter;
    std::vector<std::unique_ptr<Group>> m_groups;
};

// What expressions and "before print" callbacks see of the current record.
class RecordContext {
public:
    virtual ~RecordContext() = default;
    // A field of the current record of the band's report.
    virtual QVariant value(const QString &field) const = 0;
    // A field of a named lookup source.
    virtual QVariant value(const QString &source, const QString &field) const = 0;
    virtual QVariant variable(const QString &name) const = 0;
    // The record of the report that holds this sub-report (null at the top).
    virtual const RecordContext *parent() const = 0;
    // Index of the current record (0-based; -1 when there is none).
    virtual int recordIndex() const = 0;
    virtual int recordCount() const = 0;
};

} // namespace rpt
