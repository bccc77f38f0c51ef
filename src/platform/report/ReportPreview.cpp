/*
 * Shows a laid-out document as a scrolling column of pages and lets the user zoom, page through,
 * print, save or open an archived one. One shared, read-only document serves the canvas that
 * paints it and the print and save actions, so nothing is laid out again here. The current page
 * lives in m_page and is changed from two sides: goToPage moves the scroll bar to suit the page,
 * and syncPageFromScroll derives the page from the scroll bar, with m_movendoPagina keeping the
 * second from answering the first. Errors thrown while printing, saving or reading an archive end
 * as a message here.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/ReportArchive.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DialogoArquivo.h"
#include "platform/ui/Messages.h"
#include "platform/workbook/DesktopOpen.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace rpt {

namespace {
constexpr int kGap = 12; // pixels between pages at any zoom

// The save dialog hands back the chosen filter as text, and saveToFileInteractive compares it with
// these same constants to pick an extension, so the dialog and the comparison must keep sharing
// them.
const QString kFiltroPdf = QStringLiteral("Arquivo PDF (*.pdf)");
const QString kFiltroPlanilha = QStringLiteral("Planilha do Excel (*.xlsx)");
const QString kFiltroArquivo = QStringLiteral("Relatório arquivado (*.raf)");

// Takes what follows the last dot, in lower case: "Vendas.PDF" gives "pdf", a name without a dot
// gives an empty string.
QString suffixOf(const QString &path) { return QFileInfo(path).suffix().toLower(); }
} // namespace

// All pages stacked vertically (continuous pages), centred across the
// canvas, which always fills the scroll area's viewport: the grey around the
// pages is painted here, at whatever size the window takes.
class PagesCanvas : public QWidget {
public:
    PagesCanvas(const Document *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
    {
        // Qt no longer erases the background before a paint, so paintEvent has to cover the whole
        // exposed area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setZoom(1.0);
    }
    void setZoom(double z)
    {
        m_zoom = z;
        // The scroll area resizes this widget to its viewport, and the minimum size is what stops
        // it from shrinking below the pages and so gives the scroll bars their range.
        setMinimumSize(contentSize());
        updateGeometry();
        update();
    }
    // Sizes are cut to whole pixels page by page, exactly as in pageTop and paintEvent; rounding
    // the total instead would let the last pages drift from the canvas end. Three A4 pages at 96
    // dpi and zoom 1 are 793 x 1122 each, so the canvas is 793 + 24 = 817 wide and 3 * (1122 + 12)
    // + 12 = 3414 high.
    QSize contentSize() const
    {
        if (!m_doc->mixedPageSizes()) {
            const QSizeF s = pagePx();
            return QSize(int(s.width()) + 2 * kGap, m_doc->pageCount() * (int(s.height()) + kGap) + kGap);
        }
        int w = 0;
        for (int i = 0; i < m_doc->pageCount(); ++i)
            w = std::max(w, int(pagePx(i).width()));
        return QSize(w + 2 * kGap, pageTop(m_doc->pageCount()));
    }
    QSize sizeHint() const override { return contentSize(); }
    // The document's page size on screen, or one page's (sections printed
    // the other way round).
    QSizeF pagePx() const { return toPx(m_doc->pageSize); }
    QSizeF pagePx(int i) const { return toPx(m_doc->pageSizeOf(i)); }
    // Centres the page but keeps at least one gap at the left: in a width of 1000 a page of 793
    // starts at 103, in a width of 700 at 12.
    int pageLeft() const { return std::max(kGap, (width() - int(pagePx().width())) / 2); }
    int pageLeft(int i) const { return std::max(kGap, (width() - int(pagePx(i).width())) / 2); }
    // Top edge of page i; i may equal the page count, which gives the full canvas height that
    // contentSize relies on. With equal pages it is a product, with mixed sizes the heights before
    // i are added up.
    int pageTop(int i) const
    {
        if (!m_doc->mixedPageSizes())
            return kGap + i * (int(pagePx().height()) + kGap);
        int y = kGap;
        for (int k = 0; k < i && k < m_doc->pageCount(); ++k)
            y += int(pagePx(k).height()) + kGap;
        return y;
    }
    // Page whose area holds y, with the border between two pages in the middle of their gap. For
    // pages 1122 high, y = 1139 is still page 0 and y = 1140 is page 1. Positions above the first
    // or below the last page give the nearest one, and an empty document gives 0.
    int pageAt(int y) const
    {
        if (!m_doc->mixedPageSizes()) {
            const int h = int(pagePx().height()) + kGap;
            return std::clamp((y - kGap / 2) / std::max(1, h), 0, std::max(0, m_doc->pageCount() - 1));
        }
        for (int i = 1; i < m_doc->pageCount(); ++i)
            if (y < pageTop(i) - kGap / 2)
                return i - 1;
        return std::max(0, m_doc->pageCount() - 1);
    }

private:
    // Millimetres to screen pixels at the current zoom, with separate resolutions across and down:
    // 210 mm at 96 dpi and zoom 1 is about 793.7.
    QSizeF toPx(const QSizeF &mm) const
    {
        return QSizeF(mm.width() * logicalDpiX() / 25.4 * m_zoom, mm.height() * logicalDpiY() / 25.4 * m_zoom);
    }

protected:
    void paintEvent(QPaintEvent *ev) override
    {
        QPainter p(this);
        p.fillRect(ev->rect(), QColor(128, 128, 128));
        for (int i = 0; i < m_doc->pageCount(); ++i) {
            const QSizeF s = pagePx(i);
            const QRect pr(pageLeft(i), pageTop(i), int(s.width()), int(s.height()));
            // The rectangle is widened by the 3 pixels of shadow, or a strip exposing just the
            // shadow would stay unpainted. Pages outside the exposed area are skipped, which keeps
            // scrolling a long document cheap.
            if (!pr.adjusted(0, 0, 3, 3).intersects(ev->rect()))
                continue;
            p.fillRect(pr.translated(3, 3), QColor(60, 60, 60));
            p.fillRect(pr, Qt::white);
            // The clip is set after the move and before the scale because pr is already in zoomed
            // pixels; set after the scale it would be zoomed twice. The save and restore keep one
            // page's origin, clip and scale from adding to the next one's.
            p.save();
            p.translate(pr.topLeft());
            p.setClipRect(QRect(QPoint(0, 0), pr.size()));
            p.scale(m_zoom, m_zoom);
            m_doc->paintPage(p, i);
            p.restore();
        }
    }
    void resizeEvent(QResizeEvent *) override
    {
        // The pages move to the new centre: everything is painted again.
        update();
    }

private:
    // Borrowed from the ReportPreview that creates the canvas.
    const Document *m_doc;
    double m_zoom = 1.0;
};

ReportPreview::ReportPreview(std::shared_ptr<const Document> doc, QWidget *parent)
    : QWidget(parent), m_doc(std::move(doc))
{
    auto *bar = new QHBoxLayout;
    // Adds a tool button to the bar in call order; slot is generic so that a member function
    // pointer can be passed straight to connect.
    auto button = [&](const QString &text, const QString &tip, auto slot) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("Imprimir"), QStringLiteral("Imprimir o relatório"), &ReportPreview::print);
    m_saveButton = button(QStringLiteral("Salvar em arquivo"),
                          QStringLiteral("Salvar o relatório em PDF, exportar para planilha ou arquivar"),
                          &ReportPreview::saveToFileInteractive);
    button(QStringLiteral("Abrir arquivado"), QStringLiteral("Visualizar um relatório arquivado"),
           &ReportPreview::openArchiveInteractive);
    bar->addSpacing(12);
    button(QStringLiteral("|<"), QStringLiteral("Primeira página"), &ReportPreview::firstPage);
    button(QStringLiteral("<"), QStringLiteral("Página anterior"), &ReportPreview::previousPage);
    button(QStringLiteral(">"), QStringLiteral("Próxima página"), &ReportPreview::nextPage);
    button(QStringLiteral(">|"), QStringLiteral("Última página"), &ReportPreview::lastPage);
    m_status = new QLabel(this);
    bar->addWidget(m_status);
    bar->addSpacing(12);
    m_zoomBox = new QComboBox(this);
    // The text shows a percentage and the item data holds the factor, 95 giving 0.95; setZoom
    // looks entries up by that factor.
    for (int z : {50, 75, 95, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    // Selected before the signal is connected: setZoom uses the canvas and the scroll area, which
    // do not exist yet at this point.
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(1.0));
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    bar->addWidget(m_zoomBox);
    bar->addStretch();

    // Reads m_doc and not doc, which was moved from in the initialiser list.
    m_canvas = new PagesCanvas(m_doc.get(), this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { syncPageFromScroll(); });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(bar);
    lay->addWidget(m_scroll, 1);
    updateStatus();
}

// The canvas is deleted by the QWidget base, after m_doc has let go of the document, so it must
// not touch the document while being destroyed.
ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return m_doc->pageCount(); }

// Width at which the widest page fits without a horizontal scroll bar. The vertical bar is counted
// by its size hint, since it may not have been laid out yet.
int ReportPreview::pageViewWidth() const
{
    return m_canvas->contentSize().width() + m_scroll->verticalScrollBar()->sizeHint().width() +
           2 * m_scroll->frameWidth();
}

// Keeps the current page across the change of scale. Factors of 0.05 or less are ignored, and a
// factor missing from the zoom box is applied while the box keeps its old entry.
void ReportPreview::setZoom(double z)
{
    if (z <= 0.05)
        return;
    // Remembered first, because resizing the canvas can move the scroll bar and make
    // syncPageFromScroll overwrite m_page.
    const int page = m_page;
    m_zoom = z;
    m_canvas->setZoom(z);
    const int idx = m_zoomBox->findData(z);
    if (idx >= 0 && idx != m_zoomBox->currentIndex()) {
        // Without the block the box would call setZoom again from inside setZoom.
        QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(idx);
    }
    // The canvas takes its new size before the page is scrolled to.
    m_scroll->widget()->adjustSize();
    goToPage(page);
}

// Takes a 0-based index and clamps it, so stepping past either end stays on the first or last
// page. pageChanged is emitted even when the page is the same, unlike in syncPageFromScroll.
void ReportPreview::goToPage(int index)
{
    if (pageCount() == 0)
        return;
    index = std::clamp(index, 0, pageCount() - 1);
    m_page = index;
    {
        // The scroll area moves the canvas on the scroll bar's signal, so the
        // signal must flow; only the page-from-scroll sync is held back, or it
        // would take a page near the bottom for the one asked.
        const QScopedValueRollback<bool> movendo(m_movendoPagina, true);
        QScrollBar *sb = m_scroll->verticalScrollBar();
        // Leaves half a gap visible above the page: a page starting at 1146 is scrolled to 1140.
        const int target = m_canvas->pageTop(index) - kGap / 2;
        // A scroll range not yet laid out would cut the position short.
        if (sb->maximum() < target)
            sb->setRange(0, std::max(target, m_canvas->contentSize().height() - m_scroll->viewport()->height()));
        sb->setValue(target);
    }
    updateStatus();
    emit pageChanged(index);
}

void ReportPreview::syncPageFromScroll()
{
    if (m_movendoPagina)
        return;
    // The page a third of the way down the viewport counts as current. With a viewport of 900
    // scrolled to 900 the point is 1200, which lies on the second of two 1122-pixel pages.
    const int p = m_canvas->pageAt(m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3);
    if (p != m_page) {
        m_page = p;
        updateStatus();
        emit pageChanged(p);
    }
}

void ReportPreview::updateStatus()
{
    // An empty document reads 0 of 0, otherwise the 0-based index is shown from 1.
    m_status->setText(QStringLiteral("Página %1 de %2").arg(pageCount() ? m_page + 1 : 0).arg(pageCount()));
}

// The button disappears when neither kind of saving is allowed; saveToFile checks the same flags
// again for callers that do not come through the button.
void ReportPreview::setOptions(const PreviewOptions &options)
{
    m_options = options;
    m_saveButton->setVisible(options.allowFile || options.allowArchive);
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_doc->title);
    QPrintDialog dlg(&printer, this);
    // An empty document still gets the range 1 to 1, so the maximum never falls below the minimum.
    dlg.setMinMax(1, std::max(1, pageCount()));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Exceptions are turned into a message here because they must not escape from a slot into Qt's
    // event loop.
    try {
        printDocument(*m_doc, printer);
    } catch (const std::exception &e) {
        w284::ui::erro(QString::fromStdString(e.what()));
    }
}

bool ReportPreview::saveAsPdf(const QString &path)
{
    try {
        writePdf(*m_doc, path);
        return true;
    } catch (const std::exception &e) {
        w284::ui::erro(QString::fromStdString(e.what()));
        return false;
    }
}

// The extension alone decides the format, and allowFile covers both PDF and spreadsheet. An
// unknown extension and a kind that is not allowed both fall through to the message at the end and
// return false.
bool ReportPreview::saveToFile(const QString &path)
{
    const QString suffix = suffixOf(path);
    try {
        if (suffix == QLatin1String(kArchiveSuffix) && m_options.allowArchive) {
            writeArchive(*m_doc, path);
            return true;
        }
        if (suffix == QLatin1String("pdf") && m_options.allowFile) {
            writePdf(*m_doc, path);
            return true;
        }
        if (suffix == QLatin1String("xlsx") && m_options.allowFile) {
            exportSpreadsheet(*m_doc, path, m_options.spreadsheetKinds);
            if (m_options.openSpreadsheet) {
                // An opener that has been set takes the place of the desktop's own program for the
                // exported spreadsheet.
                if (m_opener)
                    m_opener(path);
                else
                    w284::workbook::openWithDesktop(path);
            }
            return true;
        }
    } catch (const std::exception &e) {
        w284::ui::erro(QString::fromStdString(e.what()));
        return false;
    }
    w284::ui::erro(QStringLiteral("O relatório não pode ser salvo como \"%1\": escolha um arquivo PDF, uma planilha (.xlsx) "
                                  "ou um relatório arquivado (.raf).")
                       .arg(QFileInfo(path).fileName()));
    return false;
}

void ReportPreview::saveAsPdfInteractive()
{
    QString path = w284::ui::arquivoParaSalvar(this, QStringLiteral("Salvar como PDF"), m_defaultFile, kFiltroPdf);
    if (path.isEmpty())
        return;
    // The extension is added and not swapped: "a.txt" becomes "a.txt.pdf", while "a.PDF" stays as
    // it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    saveAsPdf(path);
}

void ReportPreview::saveToFileInteractive()
{
    // PDF first: the default file kind.
    QStringList filters;
    if (m_options.allowFile)
        filters << kFiltroPdf << kFiltroPlanilha;
    if (m_options.allowArchive)
        filters << kFiltroArquivo;
    if (filters.isEmpty())
        return;
    // Starts as the first filter offered, so there is a valid choice even if the dialog leaves it
    // untouched.
    QString chosen = filters.first();
    QString path = w284::ui::arquivoParaSalvar(this, QStringLiteral("Salvar relatório"), m_defaultFile,
                                               filters.join(QStringLiteral(";;")), &chosen);
    if (path.isEmpty())
        return;
    // A known extension typed by the user wins over the filter: "a.xlsx" under the PDF filter is
    // saved as a spreadsheet. Any other ending counts as part of the name, so "rel.v2" under the
    // PDF filter becomes "rel.v2.pdf".
    if (suffixOf(path).isEmpty() || (suffixOf(path) != QLatin1String("pdf") && suffixOf(path) != QLatin1String("xlsx") &&
                                     suffixOf(path) != QLatin1String(kArchiveSuffix))) {
        if (chosen == kFiltroPlanilha)
            path += QLatin1String(".xlsx");
        else if (chosen == kFiltroArquivo)
            path += QLatin1Char('.') + QLatin1String(kArchiveSuffix);
        else
            path += QLatin1String(".pdf");
    }
    saveToFile(path);
}

void ReportPreview::openArchiveInteractive()
{
    const QString path = w284::ui::arquivoParaAbrir(this, QStringLiteral("Abrir relatório arquivado"),
                                                    m_defaultFile.isEmpty() ? QString() : QFileInfo(m_defaultFile).absolutePath(),
                                                    kFiltroArquivo);
    if (path.isEmpty())
        return;
    std::shared_ptr<const Document> doc;
    try {
        // Read completely before a window is made, so a file that cannot be read leaves just the
        // message and the current preview unchanged.
        doc = std::make_shared<const Document>(readArchive(path));
    } catch (const std::exception &e) {
        w284::ui::erro(QString::fromStdString(e.what()));
        return;
    }
    ReportPreviewDialog dlg(doc, this);
    // The archived report gets the same permissions as this preview, and the new window opens
    // maximised if this one is.
    dlg.preview()->setOptions(m_options);
    dlg.setOpeningSize(window()->isMaximized());
    dlg.exec();
}

// The preview receives a copy of the shared pointer, not a move, because the body still reads the
// title from doc.
ReportPreviewDialog::ReportPreviewDialog(std::shared_ptr<const Document> doc, QWidget *parent)
    : QDialog(parent), m_preview(new ReportPreview(doc, this))
{
    setWindowTitle(doc->title.isEmpty() ? QStringLiteral("Visualização") : doc->title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_preview);
    setOpeningSize(false);
}

// When not maximised, the window is as wide as the page view needs and nearly as high as the free
// screen area, centred in it. On a free area of 1920 x 1080 the height is 1080 - 48 = 1032 and the
// top edge lies 24 below the area's top. The lower limits of 480 and 300 win on very small
// screens.
void ReportPreviewDialog::setOpeningSize(bool maximised)
{
    if (maximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The window frame is the window system's; leave it room.
    const int w = std::min(m_preview->pageViewWidth(), area.width() - 16);
    const int h = std::max(300, area.height() - 48);
    resize(std::max(480, w), h);
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

// Blocks until the window is closed. The maximised state asked for here replaces the normal size
// set by the dialog's constructor, and defaultPdf is the name the save dialogs start from.
void previewDocument(std::shared_ptr<const Document> doc, QWidget *parent, const QString &defaultPdf)
{
    ReportPreviewDialog dlg(std::move(doc), parent);
    dlg.preview()->setDefaultFileName(defaultPdf);
    dlg.setOpeningSize(true);
    dlg.exec();
}

} // namespace rpt
