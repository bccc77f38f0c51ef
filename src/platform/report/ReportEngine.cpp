/*
 * Lays reports out into pages of drawing operations. Engine::run copies the main source into a
 * Table, finds where its groups break, and runs its Frame; each band is first prepared (event,
 * texts, heights) and then placed at the cursor m_y, which may start new pages. A sub-report is a
 * nested Frame that runs inside a band and shares cursor and pages. m_stack lists the open frames
 * so that newPage can repeat their headers. Page numbers stay as marks in the texts until the page
 * count is known.
 */
#include "platform/report/ReportEngine.h"
#include "platform/medida/Etapas.h"

#include "platform/report/DisplayFormat.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace rpt {
namespace {

// Slack in millimetres for comparing sums of doubles, so that a block exactly as tall as the room
// left still fits.
constexpr double kEps = 0.001;
constexpr double kRefDpi = 1200.0;

// Text is measured once, on a fixed high-resolution device, so the layout is
// the same whatever device paints it later.
QPaintDevice *refDevice()
{
    static QImage img = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        const int dpm = int(std::lround(kRefDpi / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &img;
}

double pxToMm(double px) { return px * 25.4 / kRefDpi; }
double mmToPx(double mm) { return mm * kRefDpi / 25.4; }

// A whole source copied into memory, so that counts, groups and totals can look ahead of the
// record being printed.
struct Table {
    QStringList names;
    QHash<QString, int> index;
    std::vector<QVariantList> rows;

    static Table read(ReportDataSource *src)
    {
        Table t;
        if (!src)
            return t;
        t.names = src->fieldNames();
        for (int i = 0; i < t.names.size(); ++i)
            t.index.insert(t.names.at(i).toUpper(), i);
        src->first();
        while (!src->eof()) {
            QVariantList row;
            row.reserve(t.names.size());
            for (const QString &n : std::as_const(t.names))
                row << src->value(n);
            t.rows.push_back(std::move(row));
            src->next();
        }
        // Left at the first record again: at eof every value read from the source would come out
        // invalid.
        src->first();
        return t;
    }
    int size() const { return int(rows.size()); }
    QVariant value(int row, const QString &field) const
    {
        if (row < 0 || row >= size())
            return {};
        auto it = index.constFind(field.toUpper());
        return it == index.constEnd() ? QVariant() : rows[size_t(row)].value(*it);
    }
};

struct Frame;

// The view of one record that element functions, group keys and band events receive. It holds a
// plain pointer to its Frame, so it must not outlive it.
class Ctx : public RecordContext {
public:
    Ctx(const Frame *f, int row) : m_f(f), m_row(row) {}
    QVariant value(const QString &field) const override;
    QVariant value(const QString &source, const QString &field) const override;
    QVariant variable(const QString &name) const override;
    const RecordContext *parent() const override;
    int recordIndex() const override { return m_row; }
    int recordCount() const override;

private:
    const Frame *m_f;
    int m_row;
};

// The state of one report while it runs: the main report has one Frame for the whole run, a
// sub-report a new one each time it is flowed. Row numbers count from 0, and -1 means no record.
struct Frame {
    Report *rep = nullptr;
    Table table;
    double x = 0; // mm from the body's left edge
    Frame *parent = nullptr;
    std::unique_ptr<Ctx> parentCtx;
    int row = -1;           // record being printed
    int lastDetail = -1;    // last record whose detail band was emitted
    int pageFirstRow = 0;   // first record printed on the current page
    // Between the column header and the summary: a new page repeats the
    // column header (and open group headers). The summary's pages carry no
    // rows of the frame, so they are not headed as if they did.
    bool started = false;
    std::vector<bool> groupOpen;
    // Per group level and record: the first and one-past-last record of the
    // group instance holding the record.
    std::vector<std::vector<int>> instBegin, instEnd;
    // Sums already made, by element and record range. The records of one group give the same range
    // and so share an entry; this relies on an element's function giving the same value for the
    // same record throughout the run.
    std::map<std::tuple<const Element *, int, int>, QVariant> aggCache;
};

QVariant Ctx::value(const QString &field) const { return m_f->table.value(m_row, field); }

QVariant Ctx::value(const QString &source, const QString &field) const
{
    const QString key = source.toUpper();
    // The nearest frame that knows the source decides, going outwards from the sub-report: when
    // its source is null or at eof the answer is invalid, and outer frames are not asked.
    for (const Frame *f = m_f; f; f = f->parent) {
        if (f->rep->hasLookup(key)) {
            ReportDataSource *src = f->rep->lookupSource(key);
            if (!src || src->eof())
                return {};
            return src->value(field);
        }
    }
    return {};
}

QVariant Ctx::variable(const QString &name) const
{
    for (const Frame *f = m_f; f; f = f->parent) {
        QVariant v = f->rep->variable(name);
        if (v.isValid())
            return v;
    }
    return {};
}

const RecordContext *Ctx::parent() const { return m_f->parentCtx.get(); }
int Ctx::recordCount() const { return m_f->table.size(); }

struct Laid {
    double height = 0;
    std::vector<DrawOp> ops;
    std::vector<std::pair<double, double>> lines; // text line boxes (top, bottom): no page cut inside
};

struct BandInfo {
    BandKind kind;
    int level = -1;
};

// Breaks a paragraph greedily into lines that fit widthPx. With room for ten equal characters,
// "aaaa bbbb cccc" gives "aaaa bbbb" and "cccc". A paragraph that fits is returned untouched, and
// an empty one gives one empty line.
QStringList wrapParagraph(const QString &para, const QFontMetricsF &fm, double widthPx)
{
    QStringList out;
    if (fm.horizontalAdvance(para) <= widthPx) {
        out << para;
        return out;
    }
    const QStringList words = para.split(' ');
    QString line;
    bool lineStarted = false;
    auto pushLong = [&](QString word) {
        // A word wider than the box is broken by characters.
        while (!word.isEmpty() && fm.horizontalAdvance(word) > widthPx) {
            // At least one character is taken even if it is too wide, or the loop would never end.
            int n = 1;
            while (n < word.size() && fm.horizontalAdvance(word.left(n + 1)) <= widthPx)
                ++n;
            out << word.left(n);
            word = word.mid(n);
        }
        return word;
    };
    for (const QString &w : words) {
        const QString candidate = lineStarted ? line + ' ' + w : w;
        if (fm.horizontalAdvance(candidate) <= widthPx) {
            line = candidate;
            lineStarted = true;
            continue;
        }
        if (lineStarted)
            out << line;
        line = pushLong(w);
        lineStarted = true;
    }
    if (lineStarted)
        out << line;
    return out;
}

} // namespace

double textWidthMm(const QString &text, const FontSpec &font)
{
    return pxToMm(QFontMetricsF(font.toQFont(), refDevice()).horizontalAdvance(text));
}

double lineHeightMm(const FontSpec &font)
{
    return pxToMm(QFontMetricsF(font.toQFont(), refDevice()).height());
}

// Runs one report, once: run() moves the finished document out. The cursor, the page limits and
// the stack are shared by the main frame and its sub-reports.
class Engine {
public:
    explicit Engine(Report &r) : m_main(r) {}

    // With resolveTokens false the page marks stay in the texts, for runSections to fill in once
    // all sections are joined.
    Document run(bool resolveTokens = true)
    {
        m_doc.pageSize = m_main.pageSizeMm();
        m_doc.title = m_main.m_title;
        m_doc.author = m_main.m_author;
        const Margins m = m_main.m_margins;
        m_left = m.left;
        m_bodyWidth = m_doc.pageSize.width() - m.left - m.right;
        // The lowest point a band may reach. On a 297 mm page with a 10 mm bottom margin and a 15
        // mm footer it is 272. The footer's design height is taken once here, so an event that
        // hides the footer later does not give its room back.
        m_footerTop = m_doc.pageSize.height() - m.bottom;
        if (m_main.m_pageFooter && m_main.m_pageFooter->isVisible())
            m_footerTop -= m_main.m_pageFooter->designHeight();

        Frame mainFrame;
        mainFrame.rep = &m_main;
        mainFrame.table = Table::read(m_main.m_data);
        prepareGroups(mainFrame);
        m_mainFrame = &mainFrame;
        // The row, m_mainFrame and the stack must be set before newPage, whose page header reads
        // them; the first record is already current for that header.
        mainFrame.row = mainFrame.table.size() > 0 ? 0 : -1;
        m_stack.push_back(&mainFrame);
        newPage();
        runFrame(mainFrame, /*alreadyOnStack=*/true);
        finishPage();
        if (resolveTokens)
            resolvePageTokens(m_doc);
        m_mainFrame = nullptr;
        return std::move(m_doc);
    }

    // Replaces the marks with the page's number and the document's total. It must run after the
    // last page is laid out, since the total is the number of pages at this moment.
    static void resolvePageTokens(Document &doc)
    {
        const QString total = QString::number(doc.pageCount());
        for (int i = 0; i < doc.pageCount(); ++i) {
            const QString num = QString::number(i + 1);
            for (DrawOp &op : doc.pages[size_t(i)].ops) {
                if (!op.pageTokens)
                    continue;
                op.text.replace(QLatin1String("{PAGE}"), num).replace(QLatin1String("{PAGES}"), total);
                op.pageTokens = false;
            }
        }
    }

private:
    // ---------- groups and aggregates
    static QVariant groupKey(const Group &g, const Frame &f, int row)
    {
        if (g.m_key)
            return g.m_key(Ctx(&f, row));
        return f.table.value(row, g.m_field);
    }

    // Works out where groups break and which records each group holds. Only neighbours are
    // compared, so equal keys that are not next to each other form separate groups: the source
    // must come sorted by them.
    void prepareGroups(Frame &f)
    {
        const int levels = int(f.rep->m_groups.size());
        const int n = f.table.size();
        f.groupOpen.assign(size_t(levels), false);
        f.instBegin.assign(size_t(levels), std::vector<int>(size_t(n)));
        f.instEnd.assign(size_t(levels), std::vector<int>(size_t(n)));
        std::vector<std::vector<QVariant>> keys(static_cast<size_t>(levels), std::vector<QVariant>(static_cast<size_t>(n)));
        for (int l = 0; l < levels; ++l)
            for (int i = 0; i < n; ++i)
                keys[size_t(l)][size_t(i)] = groupKey(*f.rep->m_groups[size_t(l)], f, i);
        f.table.rows.shrink_to_fit();
        m_breakLevel.clear();
        // brk holds the outermost level whose key changed, or the number of levels when none did.
        // Keys (A,1), (A,2), (B,2) give 0, 1, 0; the first record opens every level.
        std::vector<int> brk(size_t(n), levels);
        for (int i = 0; i < n; ++i) {
            if (i == 0) {
                brk[0] = 0;
                continue;
            }
            for (int l = 0; l < levels; ++l)
                if (keys[size_t(l)][size_t(i)] != keys[size_t(l)][size_t(i - 1)]) {
                    brk[size_t(i)] = l;
                    break;
                }
        }
        for (int l = 0; l < levels; ++l) {
            int begin = 0;
            for (int i = 1; i <= n; ++i) {
                // A change at an outer level ends the inner groups too. In the example above level
                // 0 holds records [0,2) and [2,3), while level 1 splits into [0,1), [1,2) and
                // [2,3), though the last two share the key 2.
                if (i == n || brk[size_t(i)] <= l) {
                    for (int k = begin; k < i; ++k) {
                        f.instBegin[size_t(l)][size_t(k)] = begin;
                        f.instEnd[size_t(l)][size_t(k)] = i;
                    }
                    begin = i;
                }
            }
        }
        m_breaks[&f] = std::move(brk);
    }

    // Counts or sums over the records [begin, end) that the scope selects. Auto means the group
    // instance in a group's header or footer, a running total in a detail, the current page in the
    // page footer and the whole report elsewhere. A header can show its group's total because the
    // ranges are known beforehand.
    QVariant aggregate(const Element &e, Frame &f, int row, BandInfo bi)
    {
        const int n = f.table.size();
        int begin = 0, end = n;
        AggregateScope scope = e.m_scope;
        if (scope == AggregateScope::Auto) {
            if ((bi.kind == BandKind::GroupHeader || bi.kind == BandKind::GroupFooter) && bi.level >= 0)
                scope = AggregateScope::Auto;
            else if (bi.kind == BandKind::Detail)
                scope = AggregateScope::Running;
            else if (bi.kind == BandKind::PageFooter)
                scope = AggregateScope::Page;
            else
                scope = AggregateScope::Report;
        }
        if (scope == AggregateScope::Auto) {
            if (row < 0 || row >= n)
                return 0.0;
            begin = f.instBegin[size_t(bi.level)][size_t(row)];
            end = f.instEnd[size_t(bi.level)][size_t(row)];
        } else if (scope == AggregateScope::Running) {
            end = std::min(row + 1, n);
        } else if (scope == AggregateScope::Page) {
            // A record counts on the page where its detail band ends. On a page begun after the
            // last record, begin equals end and the result is 0.
            begin = f.pageFirstRow;
            end = f.lastDetail + 1;
        }
        if (e.m_agg == AggregateFn::Count)
            return std::max(0, end - begin);
        const auto key = std::make_tuple(&e, begin, end);
        auto it = f.aggCache.find(key);
        if (it != f.aggCache.end())
            return it->second;
        double s = 0;
        for (int r = begin; r < end; ++r) {
            const QVariant v = e.m_fn ? e.m_fn(Ctx(&f, r)) : f.table.value(r, e.m_field);
            s += v.toDouble();
        }
        f.aggCache[key] = s;
        return s;
    }

    // ---------- element and band layout
    QString elementText(const Element &e, Frame &f, int row, BandInfo bi, bool &tokens)
    {
        // Set only for page marks, whose digits are unknown until resolvePageTokens; the line is
        // measured with the mark still in it.
        tokens = false;
        const Ctx ctx(&f, row);
        switch (e.m_kind) {
        case ElementKind::Label:
            return e.m_text;
        case ElementKind::Field:
            return displayText(e.m_source.isEmpty() ? ctx.value(e.m_field) : ctx.value(e.m_source, e.m_field), e.m_mask);
        case ElementKind::Expression:
            return displayText(e.m_fn(ctx), e.m_mask);
        case ElementKind::Aggregate:
            return displayText(aggregate(e, f, row, bi), e.m_mask);
        case ElementKind::Variable:
            return displayText(ctx.variable(e.m_field), e.m_mask);
        case ElementKind::System:
            switch (e.m_sys) {
            case SystemVar::PageNumber:
                tokens = true;
                return e.m_text.isEmpty() ? QStringLiteral("{PAGE}") : e.m_text;
            case SystemVar::PageCount:
                tokens = true;
                return e.m_text.isEmpty() ? QStringLiteral("{PAGES}") : e.m_text;
            case SystemVar::PageXofY:
                tokens = true;
                return e.m_text.isEmpty() ? QStringLiteral("Página {PAGE} de {PAGES}") : e.m_text;
            case SystemVar::Date:
                return formatDateMask(m_now, e.m_mask.isEmpty() ? "dd/mm/yyyy" : e.m_mask);
            case SystemVar::Time:
                return formatDateMask(m_now, e.m_mask.isEmpty() ? "hh:nn" : e.m_mask);
            case SystemVar::DateTime:
                return formatDateMask(m_now, e.m_mask.isEmpty() ? "dd/mm/yyyy hh:nn" : e.m_mask);
            }
            break;
        default:
            break;
        }
        return QString();
    }

    Laid layoutText(const Element &e, Frame &f, int row, BandInfo bi)
    {
        Laid out;
        bool tokens = false;
        const QString text = elementText(e, f, row, bi, tokens);
        const QRectF r = e.m_rect;
        const QFont qf = e.m_font.toQFont();
        const QFontMetricsF fm(qf, refDevice());
        const double lh = pxToMm(fm.height());
        QStringList lines;
        std::vector<bool> paragraphEnd;
        const QStringList paras = QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
        for (const QString &p : paras) {
            const QStringList w = e.m_wrap ? wrapParagraph(p, fm, mmToPx(r.width())) : QStringList{p};
            for (int i = 0; i < w.size(); ++i) {
                lines << w.at(i);
                paragraphEnd.push_back(i == w.size() - 1);
            }
        }
        double h = r.height();
        const double textH = lines.size() * lh;
        if (e.m_stretch)
            h = std::max(h, textH);
        int shown = lines.size();
        // With a height of 10 mm and lines of 4 mm, 2 lines are shown and the rest left out.
        if (!e.m_stretch) {
            // A fixed box shows the lines that fit (at least one).
            shown = std::max(1, std::min(int(lines.size()), int(std::floor((h + kEps) / lh))));
        }
        double top = 0;
        const double usedH = shown * lh;
        if (e.m_align & Qt::AlignVCenter)
            top = (h - usedH) / 2;
        else if (e.m_align & Qt::AlignBottom)
            top = h - usedH;
        if (e.m_fill.isValid() || e.m_border) {
            DrawOp box;
            box.type = DrawOp::Rect;
            box.rect = QRectF(0, 0, r.width(), h);
            box.fill = e.m_fill;
            box.pen = e.m_border ? e.m_pen : 0;
            box.color = e.m_color;
            out.ops.push_back(box);
        }
        const int hFlags = int(e.m_align & Qt::AlignHorizontal_Mask);
        for (int i = 0; i < shown; ++i) {
            const QRectF lr(0, top + i * lh, r.width(), lh);
            // Blank lines are recorded as well, so a page cut respects their height too.
            out.lines.emplace_back(lr.top(), lr.bottom());
            const QString &s = lines.at(i);
            if (s.isEmpty())
                continue;
            // A paragraph's last line is not spread out; it falls through to left alignment below.
            if ((hFlags & Qt::AlignJustify) && !paragraphEnd[size_t(i)] && s.contains(' ')) {
                justifyLine(out, s, lr, e, fm);
                continue;
            }
            DrawOp op;
            op.type = DrawOp::Text;
            op.rect = lr;
            op.text = s;
            op.font = e.m_font;
            op.color = e.m_color;
            op.flags = ((hFlags & Qt::AlignJustify) ? int(Qt::AlignLeft) : hFlags) | Qt::AlignVCenter;
            op.pageTokens = tokens;
            out.ops.push_back(op);
        }
        out.height = h;
        return out;
    }

    // Spreads the words over the full width, one operation each. Words of 20, 30 and 20 mm on a
    // line of 100 leave 30 for 2 gaps, so they start at 0, 35 and 80.
    void justifyLine(Laid &out, const QString &s, const QRectF &lr, const Element &e, const QFontMetricsF &fm)
    {
        const QStringList words = s.split(' ', Qt::SkipEmptyParts);
        double wordsW = 0;
        for (const QString &w : words)
            wordsW += pxToMm(fm.horizontalAdvance(w));
        const double gap = words.size() > 1 ? (lr.width() - wordsW) / (words.size() - 1) : 0;
        double x = 0;
        for (const QString &w : words) {
            DrawOp op;
            op.type = DrawOp::Text;
            const double ww = pxToMm(fm.horizontalAdvance(w));
            op.rect = QRectF(x, lr.top(), ww + 1, lr.height());
            op.text = w;
            op.font = e.m_font;
            op.color = e.m_color;
            op.flags = Qt::AlignLeft | Qt::AlignVCenter;
            out.ops.push_back(op);
            x += ww + gap;
        }
    }

    // Shape elements whose height may follow the band's growth.
    static void layoutShape(const Element &e, double extra, Laid &out)
    {
        // Positions are relative to the shape's own top left corner; layoutElements adds the place
        // in the band. A negative extra, from a band that shrank, changes nothing.
        DrawOp op;
        const QRectF r = e.m_rect;
        if (e.m_kind == ElementKind::Line) {
            op.type = DrawOp::Line;
            // The ends keep their order, so the resulting rectangle may have negative sides: a
            // line from (10,20) to (5,30) becomes (5,0) to (0,10).
            const QPointF p1 = r.topLeft(), p2 = r.bottomRight();
            const QPointF origin(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y()));
            QPointF a = p1 - origin, b = p2 - origin;
            if (extra > 0 && std::abs(p1.x() - p2.x()) < kEps) // vertical rule grows downwards
                (a.y() > b.y() ? a : b).ry() += extra;
            op.rect = QRectF(a, b);
            op.pen = e.m_pen;
            op.color = e.m_color;
        } else if (e.m_kind == ElementKind::Rect) {
            op.type = DrawOp::Rect;
            op.rect = QRectF(0, 0, r.width(), r.height() + std::max(0.0, extra));
            op.fill = e.m_fill;
            op.pen = e.m_border ? e.m_pen : 0;
            op.color = e.m_color;
        } else if (e.m_kind == ElementKind::Image) {
            op.type = DrawOp::Image;
            QSizeF sz = r.size();
            // Fits the picture inside the box, to be centred below: 100 by 50 pixels in a box of
            // 40 by 30 mm gives 40 by 20, placed 5 mm down.
            if (e.m_keepAspect && !e.m_image.isNull())
                sz = QSizeF(e.m_image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            op.rect = QRectF((r.width() - sz.width()) / 2, (r.height() - sz.height()) / 2, sz.width(), sz.height());
            op.image = e.m_image;
        }
        out.ops.push_back(op);
    }

    static double designTop(const Element &e) { return std::min(e.m_rect.top(), e.m_rect.bottom()); }
    static double designBottom(const Element &e) { return std::max(e.m_rect.top(), e.m_rect.bottom()); }

    // Lays out elements (not sub-reports) whose design tops are relative to
    // segTop, in a block of designHeight.
    Laid layoutElements(const std::vector<const Element *> &els, double segTop, double designHeight, bool shrink,
                        Frame &f, int row, BandInfo bi)
    {
        struct M {
            const Element *e = nullptr;
            bool visible = true;
            double top = 0;
            double delta = 0; // growth (visible) or collapse (hidden)
            Laid content;
            bool shape = false;
        };
        std::vector<M> ms;
        ms.reserve(els.size());
        for (const Element *e : els) {
            M m;
            m.e = e;
            m.visible = e->m_visible;
            ms.push_back(std::move(m));
        }
        // Sorted by top, since the shifting below needs the final place of every element above. It
        // also sets the drawing order: lower elements cover higher ones, and elements with equal
        // tops keep the order they came in.
        std::stable_sort(ms.begin(), ms.end(), [](const M &a, const M &b) { return designTop(*a.e) < designTop(*b.e); });

        double maxDesignBottom = 0;
        for (M &m : ms) {
            const Element &e = *m.e;
            maxDesignBottom = std::max(maxDesignBottom, designBottom(e) - segTop);
            if (!m.visible) {
                // A hidden element that collapses gives its height up as negative growth;
                // otherwise its space stays blank.
                m.delta = e.m_collapse ? -std::abs(e.m_rect.height()) : 0;
                continue;
            }
            switch (e.m_kind) {
            case ElementKind::Line:
            case ElementKind::Rect:
            case ElementKind::Image:
                // Shapes are drawn only once the block's height is known, as they may stretch with
                // it; here they count with their design height.
                m.shape = true;
                m.content.height = std::abs(e.m_rect.height());
                break;
            case ElementKind::Region:
                m.content = layoutRegion(e, f, row, bi);
                m.delta = m.content.height - e.m_rect.height();
                break;
            case ElementKind::SubReport:
                m.visible = false; // flowed by the band, not laid out here
                break;
            default:
                m.content = layoutText(e, f, row, bi);
                m.delta = m.content.height - e.m_rect.height();
                break;
            }
        }
        // Shifting: an element that shifts moves with the largest growth of the
        // elements above it and up by the height of hidden collapsing ones.
        double maxRenderedBottom = 0;
        bool anyVisible = false;
        for (size_t i = 0; i < ms.size(); ++i) {
            M &m = ms[i];
            double shift = 0;
            if (m.e->m_shift) {
                // An element at 0 to 5 mm that grows to 9 pushes one at 6 down to 10. An element
                // that was itself moved down passes its shift on through a.top. A hidden
                // collapsing element of 5 mm above moves this one up by 5.
                double grow = 0, collapse = 0;
                for (size_t j = 0; j < i; ++j) {
                    const M &a = ms[j];
                    if (designBottom(*a.e) > designTop(*m.e) + kEps)
                        continue;
                    if (a.visible)
                        grow = std::max(grow, (a.top - (designTop(*a.e) - segTop)) + std::max(0.0, a.delta));
                    else
                        collapse += a.delta;
                }
                shift = grow + collapse;
            }
            m.top = designTop(*m.e) - segTop + shift;
            if (m.visible) {
                anyVisible = true;
                maxRenderedBottom = std::max(maxRenderedBottom, m.top + m.content.height);
            }
        }
        double height = designHeight;
        // Space designed below the lowest element is kept. In a block of 20 mm whose elements end
        // at 15, content down to 22 gives a height of 27. With shrink and every element hidden,
        // growth is -15 and the height 5.
        const double growth = (anyVisible ? maxRenderedBottom : 0) - maxDesignBottom;
        if (growth > kEps || (shrink && growth < 0))
            height = std::max(0.0, designHeight + growth);
        const double bandExtra = height - designHeight;

        Laid out;
        out.height = height;
        for (M &m : ms) {
            if (!m.visible)
                continue;
            if (m.shape) {
                layoutShape(*m.e, m.e->m_stretchWithBand ? bandExtra : 0, m.content);
            }
            const double x = std::min(m.e->m_rect.left(), m.e->m_rect.right());
            for (DrawOp &op : m.content.ops) {
                op.rect.translate(x, m.top);
                out.ops.push_back(std::move(op));
            }
            for (auto &ln : m.content.lines)
                out.lines.emplace_back(ln.first + m.top, ln.second + m.top);
        }
        return out;
    }

    Laid layoutRegion(const Element &region, Frame &f, int row, BandInfo bi)
    {
        std::vector<const Element *> kids;
        for (auto &c : region.m_elements)
            kids.push_back(c.get());
        // Children count from the region's top. Without shrink the region never gets lower than
        // designed, so it can only push down what is below it.
        Laid l = layoutElements(kids, 0, region.m_rect.height(), false, f, row, bi);
        if (region.m_fill.isValid() || region.m_border) {
            DrawOp box;
            box.type = DrawOp::Rect;
            box.rect = QRectF(0, 0, region.m_rect.width(), l.height);
            box.fill = region.m_fill;
            box.pen = region.m_border ? region.m_pen : 0;
            box.color = region.m_color;
            l.ops.insert(l.ops.begin(), box);
        }
        return l;
    }

    // A band is cut at its sub-reports: the elements above a sub-report print,
    // the sub-report flows, then the elements below it.
    struct Segment {
        Laid laid;
        const Element *sub = nullptr;
    };
    // A band laid out but not yet on a page, so that runFrame can weigh its height before deciding
    // on a page break. It points to the band's elements, which must stay in place until it is
    // emitted.
    struct Prepared {
        bool visible = false;
        Band *band = nullptr;
        std::vector<Segment> segs;
        double firstStaticHeight() const { return segs.empty() || segs.front().sub ? 0 : segs.front().laid.height; }
    };

    // Runs the band's event, then lays out its static parts; nothing goes onto the page yet. A
    // missing or hidden band gives a Prepared with visible false, which emitBand and placeFixed
    // skip. The event may run more than once for a record, as headers are prepared again when a
    // new page repeats them.
    Prepared prepare(Band *b, Frame &f, int row, BandInfo bi)
    {
        Prepared p;
        p.band = b;
        if (!b)
            return p;
        // The event runs even for a hidden band: it is where a band hidden
        // for one record is shown again for the next.
        if (b->m_before) {
            const Ctx ctx(&f, row);
            b->m_before(*b, ctx);
        }
        if (!b->m_visible)
            return p;
        p.visible = true;
        std::vector<const Element *> subs;
        for (auto &e : b->m_elements)
            if (e->m_kind == ElementKind::SubReport && e->m_visible)
                subs.push_back(e.get());
        std::stable_sort(subs.begin(), subs.end(), [](auto *a, auto *c) { return a->m_rect.top() < c->m_rect.top(); });
        double segTop = 0;
        // A sub-report at 10 to 20 mm in a band of 40 gives the parts 0 to 10, the sub-report, and
        // 20 to 40. The upper bound is exclusive; the last part also takes whatever starts lower.
        auto staticPart = [&](double from, double to, bool last) {
            std::vector<const Element *> els;
            for (auto &e : b->m_elements) {
                if (e->m_kind == ElementKind::SubReport)
                    continue;
                const double t = designTop(*e);
                if (t >= from - kEps && (last || t < to - kEps))
                    els.push_back(e.get());
            }
            Segment s;
            s.laid = layoutElements(els, from, std::max(0.0, to - from), b->m_shrink, f, row, bi);
            return s;
        };
        for (const Element *s : subs) {
            const double top = s->m_rect.top();
            if (top > segTop + kEps)
                p.segs.push_back(staticPart(segTop, top, false));
            Segment ss;
            ss.sub = s;
            p.segs.push_back(std::move(ss));
            segTop = s->m_rect.bottom();
        }
        if (subs.empty() || b->m_height > segTop + kEps)
            p.segs.push_back(staticPart(segTop, std::max(segTop, b->m_height), true));
        return p;
    }

    void emitBand(Prepared &p, Frame &f, int row)
    {
        if (!p.visible)
            return;
        // An empty page already meets the wish for a new one; without the test a blank page would
        // come out.
        if (p.band->m_newPage && !pageEmpty())
            newPage();
        for (Segment &s : p.segs) {
            if (s.sub)
                runSub(*s.sub, f, row);
            else
                place(s.laid, f.x);
        }
    }

    void printBand(Band *b, Frame &f, int row, BandInfo bi)
    {
        Prepared p = prepare(b, f, row, bi);
        emitBand(p, f, row);
    }

    // ---------- pages
    bool pageEmpty() const { return m_y <= m_contentTop + kEps; }

    // Copies the slice from..to of a block to the current page, with the slice's top at y. For a
    // slice of 50 to 80 placed at 20, an operation at 60 lands at 30.
    void emitOps(const Laid &lo, double x, double y, double from, double to, bool clip)
    {
        Page &page = m_doc.pages.back();
        const QRectF clipRect(0, y, m_doc.pageSize.width(), to - from);
        for (const DrawOp &op : lo.ops) {
            const QRectF r = op.rect.normalized();
            if (clip && (r.bottom() <= from + kEps || r.top() >= to - kEps))
                continue;
            DrawOp o = op;
            o.rect.translate(m_left + x, y - from);
            // An operation that crosses a cut is drawn on both pages, and the clip lets each show
            // only its part.
            if (clip && (r.top() < from - kEps || r.bottom() > to + kEps))
                o.clip = clipRect;
            page.ops.push_back(std::move(o));
        }
    }

    // Places a laid-out block at the cursor: a block that does not fit moves
    // to the next page; one taller than a page is cut between text lines.
    void place(const Laid &lo, double x)
    {
        if (lo.height <= m_footerTop - m_y + kEps) {
            emitOps(lo, x, m_y, 0, lo.height, false);
            m_y += lo.height;
            return;
        }
        // On a page that holds nothing but its headers a new one would not help, only leave a
        // blank page, so the block is cut right away.
        if (!pageEmpty()) {
            newPage();
            if (lo.height <= m_footerTop - m_y + kEps) {
                emitOps(lo, x, m_y, 0, lo.height, false);
                m_y += lo.height;
                return;
            }
        }
        double offset = 0;
        while (offset < lo.height - kEps) {
            // At least 1 mm per round, so the loop ends even when the headers fill the page.
            const double avail = std::max(1.0, m_footerTop - m_y);
            const double to = std::min(lo.height, offset + avail);
            double cut = to;
            if (to < lo.height - kEps) {
                cut = offset;
                auto inside = [&](double c) {
                    for (auto &ln : lo.lines)
                        if (ln.first < c - kEps && ln.second > c + kEps)
                            return true;
                    return false;
                };
                // The lowest cut that crosses no line of text wins. With lines of 5 mm and 52 mm
                // of room, 52 falls inside the line at 50 to 55, so the cut is at 50.
                std::vector<double> candidates{to};
                for (auto &ln : lo.lines)
                    if (ln.first > offset + kEps && ln.first <= to + kEps)
                        candidates.push_back(ln.first);
                for (double c : candidates)
                    if (c > cut && !inside(c))
                        cut = c;
                // With no such place the cut goes through a line, as the loop must move forward.
                if (cut <= offset + kEps)
                    cut = to;
            }
            emitOps(lo, x, m_y, offset, cut, true);
            m_y += cut - offset;
            offset = cut;
            if (offset < lo.height - kEps)
                newPage();
        }
    }

    // Headers at the top of a page are placed as they are (clipped by the
    // page if a design makes them taller than it).
    void placeFixed(Band *b, Frame &f, int row, BandInfo bi)
    {
        // Unlike place(), this does not call newPage, which is what calls it; a page break in here
        // would start the headers over.
        Prepared p = prepare(b, f, row, bi);
        if (!p.visible)
            return;
        for (Segment &s : p.segs) {
            if (s.sub)
                continue; // sub-reports do not repeat in page-top bands
            emitOps(s.laid, f.x, m_y, 0, s.laid.height, false);
            m_y += s.laid.height;
        }
    }

    // Closes the page, opens the next and repeats the headers that apply. finishPage goes first,
    // because the footer's page totals still need the old pageFirstRow.
    void newPage()
    {
        if (!m_doc.pages.empty())
            finishPage();
        m_doc.pages.emplace_back();
        m_y = m_main.m_margins.top;
        Frame &mf = *m_mainFrame;
        for (Frame *f : m_stack)
            f->pageFirstRow = f->lastDetail + 1;
        if (m_main.m_pageHeader)
            placeFixed(m_main.m_pageHeader.get(), mf, mainRow(), {BandKind::PageHeader});
        for (Frame *f : m_stack) {
            if (!f->started)
                continue;
            // A sub-report's column header repeats only if the main report allows it as well.
            if (f->rep->m_columnHeader && f->rep->m_repeatColumnHeader && m_main.m_repeatColumnHeader)
                placeFixed(f->rep->m_columnHeader.get(), *f, std::max(f->row, 0), {BandKind::ColumnHeader});
            for (size_t l = 0; l < f->rep->m_groups.size(); ++l) {
                Group &g = *f->rep->m_groups[l];
                if (g.m_reprint && f->groupOpen[l] && g.m_header)
                    placeFixed(g.m_header.get(), *f, f->row, {BandKind::GroupHeader, int(l)});
            }
        }
        // Taken after the repeated headers, so a page with nothing else on it counts as empty.
        m_contentTop = m_y;
    }

    int mainRow() const
    {
        const Frame &mf = *m_mainFrame;
        if (mf.row >= 0)
            return mf.row;
        return mf.table.size() > 0 ? 0 : -1;
    }

    void finishPage()
    {
        Band *pf = m_main.m_pageFooter.get();
        if (!pf || m_doc.pages.empty())
            return;
        Frame &mf = *m_mainFrame;
        // The footer shows the last record whose detail was printed, not the one about to be.
        const int row = mf.lastDetail >= 0 ? mf.lastDetail : mainRow();
        Prepared p = prepare(pf, mf, row, {BandKind::PageFooter});
        if (!p.visible)
            return;
        double y = m_footerTop;
        for (Segment &s : p.segs) {
            if (s.sub)
                continue;
            emitOps(s.laid, 0, y, 0, s.laid.height, false);
            y += s.laid.height;
        }
    }

    // ---------- frames
    void runSub(const Element &el, Frame &parent, int row)
    {
        // Flows a sub-report from the cursor down, for one record of the parent. Its data is read
        // anew each time: from the factory, given the parent's record, or else from the
        // sub-report's own source, which Table::read rewinds.
        Report &c = *el.m_sub;
        std::shared_ptr<ReportDataSource> owned;
        ReportDataSource *src = c.m_data;
        if (el.m_sourceFactory) {
            owned = el.m_sourceFactory(Ctx(&parent, row));
            src = owned.get();
        }
        Frame sf;
        sf.rep = &c;
        sf.table = Table::read(src);
        sf.x = parent.x + el.m_rect.left();
        sf.parent = &parent;
        sf.parentCtx = std::make_unique<Ctx>(&parent, row);
        prepareGroups(sf);
        if (el.m_newPage && !pageEmpty())
            newPage();
        // On the stack while it runs, so that page breaks repeat its headers, and off it before
        // the parent goes on.
        m_stack.push_back(&sf);
        runFrame(sf, true);
        m_stack.pop_back();
    }

    // Prints a frame's bands in order: title, column header, the groups and detail of each record,
    // then the summary. Bands the report does not have are skipped by prepare.
    void runFrame(Frame &f, bool onStack)
    {
        Report &r = *f.rep;
        const int n = f.table.size();
        const int levels = int(r.m_groups.size());
        f.row = n > 0 ? 0 : -1;
        // With a no-data text, an empty report prints that alone, without title, column header or
        // summary.
        if (n == 0 && !r.m_noData.isEmpty()) {
            Band nb(BandKind::Detail, 10);
            nb.label(r.m_noData, {0, 2, std::max(10.0, m_bodyWidth - f.x), 6}).font("Arial", 10, true).center();
            printBand(&nb, f, -1, {BandKind::Detail});
            return;
        }
        printBand(r.m_titleBand.get(), f, f.row, {BandKind::Title});
        printBand(r.m_columnHeader.get(), f, f.row, {BandKind::ColumnHeader});
        // Set after the column header is out, or a page break while placing it would print it
        // twice.
        f.started = true;
        // Sub-reports add their own entries during the loop; std::map keeps this reference valid
        // meanwhile.
        const std::vector<int> &brk = m_breaks[&f];
        for (int i = 0; i < n; ++i) {
            const int level = brk[size_t(i)];
            // Groups close from the innermost out, with the previous record as theirs. Going from
            // keys (A,2) to (B,2) prints footers 1 and 0, then headers 0 and 1.
            if (i > 0)
                for (int l = levels - 1; l >= level; --l)
                    groupFooter(f, l, i - 1);
            f.row = i;
            // Headers of the groups that start here, kept with the first detail.
            std::vector<Prepared> headers;
            bool breakBefore = false;
            for (int l = level; l < levels; ++l) {
                Group &g = *r.m_groups[size_t(l)];
                if (g.m_newPage && i > 0)
                    breakBefore = true;
                headers.push_back(prepare(g.m_header.get(), f, i, {BandKind::GroupHeader, l}));
            }
            if (breakBefore && !pageEmpty())
                newPage();
            Prepared detail = prepare(r.m_detail.get(), f, i, {BandKind::Detail});
            double need = detail.firstStaticHeight();
            bool keep = false;
            for (size_t h = 0; h < headers.size(); ++h) {
                if (!headers[h].visible)
                    continue;
                keep = keep || r.m_groups[size_t(level) + h]->m_keep;
                for (auto &s : headers[h].segs) {
                    if (s.sub)
                        break;
                    need += s.laid.height;
                }
            }
            // Headers of 8 mm and a detail of 6 need 14; with 10 left they move to the next page
            // together. If they would not fit on an empty page either, moving gains nothing and
            // they print from here.
            if (keep && !headers.empty() && need > m_footerTop - m_y + kEps && !pageEmpty()
                && need <= m_footerTop - m_contentTop)
                newPage();
            for (size_t h = 0; h < headers.size(); ++h) {
                emitBand(headers[h], f, i);
                // Marked open only after it is printed, or a page break while placing the header
                // would repeat it above itself.
                f.groupOpen[size_t(level) + h] = true;
            }
            emitBand(detail, f, i);
            // Set after the band is out: when the detail moves to a new page, the footer of the
            // page left behind must not count it.
            f.lastDetail = i;
        }
        if (n > 0)
            for (int l = levels - 1; l >= 0; --l)
                groupFooter(f, l, n - 1);
        f.row = n > 0 ? n - 1 : -1;
        f.started = false;
        printBand(r.m_summary.get(), f, f.row, {BandKind::Summary});
        Q_UNUSED(onStack);
    }

    void groupFooter(Frame &f, int level, int row)
    {
        Group &g = *f.rep->m_groups[size_t(level)];
        const int saved = f.row;
        // The closing group's last record is made current, so that headers repeated by a page
        // break inside the footer still show this group.
        f.row = row;
        printBand(g.m_footer.get(), f, row, {BandKind::GroupFooter, level});
        f.groupOpen[size_t(level)] = false;
        if (g.m_gap > 0) {
            // The gap is dropped where it would pass the footer's top; it never opens a page.
            if (m_y + g.m_gap <= m_footerTop)
                m_y += g.m_gap;
        }
        f.row = saved;
    }

    Report &m_main;
    Document m_doc;
    Frame *m_mainFrame = nullptr;
    std::vector<Frame *> m_stack;
    std::map<const Frame *, std::vector<int>> m_breaks;
    std::vector<int> m_breakLevel;
    double m_left = 0, m_bodyWidth = 0, m_footerTop = 0, m_y = 0, m_contentTop = 0;
    // Read once per Engine, so every page of a section shows the same moment.
    QDateTime m_now = QDateTime::currentDateTime();
};

Document runReport(Report &report)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Relatorio);
    Engine e(report);
    return e.run();
}

// Joins reports into one document, each starting on a page of its own, with the title, author and
// page size of the first. Null entries are skipped; with none left the document is empty.
Document runSections(const std::vector<Report *> &sections)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Relatorio);
    Document doc;
    bool first = true;
    for (Report *section : sections) {
        if (!section)
            continue;
        Engine e(*section);
        Document part = e.run(/*resolveTokens=*/false);
        if (first) {
            doc = std::move(part);
            first = false;
            continue;
        }
        for (Page &page : part.pages) {
            // A section of another page size marks its pages with it, as the joined document holds
            // only one general size.
            if (page.size.isEmpty() && part.pageSize != doc.pageSize)
                page.size = part.pageSize;
            doc.pages.push_back(std::move(page));
        }
    }
    // Done after the last section, so the marks count through: with sections of 3 and 2 pages, the
    // second one starts at page 4 of 5.
    Engine::resolvePageTokens(doc);
    return doc;
}

} // namespace rpt
