#include "platform/report/ReportPreview.h"

#include "platform/report/ReportOutput.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace rpt {

namespace {
constexpr int kGap = 12; // pixels between pages at any zoom
}

// All pages stacked vertically (continuous pages).
class PagesCanvas : public QWidget {
public:
    PagesCanvas(const Document *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setZoom(1.0);
    }
    void setZoom(double z)
    {
        m_zoom = z;
        const QSizeF s = pagePx();
        resize(int(s.width()) + 2 * kGap, m_doc->pageCount() * (int(s.height()) + kGap) + kGap);
        setMinimumSize(size());
        update();
    }
    QSizeF pagePx() const
    {
        const double k = logicalDpiX() / 25.4 * m_zoom;
        return QSizeF(m_doc->pageSize.width() * k, m_doc->pageSize.height() * logicalDpiY() / 25.4 * m_zoom);
    }
    int pageTop(int i) const { return kGap + i * (int(pagePx().height()) + kGap); }
    int pageAt(int y) const
    {
        const int h = int(pagePx().height()) + kGap;
        return std::clamp((y - kGap / 2) / std::max(1, h), 0, std::max(0, m_doc->pageCount() - 1));
    }

protected:
    void paintEvent(QPaintEvent *ev) override
    {
        QPainter p(this);
        p.fillRect(ev->rect(), QColor(128, 128, 128));
        const QSizeF s = pagePx();
        for (int i = 0; i < m_doc->pageCount(); ++i) {
            const QRect pr(kGap, pageTop(i), int(s.width()), int(s.height()));
            if (!pr.intersects(ev->rect()))
                continue;
            p.fillRect(pr.translated(3, 3), QColor(60, 60, 60));
            p.fillRect(pr, Qt::white);
            p.save();
            p.translate(pr.topLeft());
            p.setClipRect(QRect(QPoint(0, 0), pr.size()));
            p.scale(m_zoom, m_zoom);
            m_doc->paintPage(p, i);
            p.restore();
        }
    }

private:
    const Document *m_doc;
    double m_zoom = 1.0;
};

ReportPreview::ReportPreview(std::shared_ptr<const Document> doc, QWidget *parent)
    : QWidget(parent), m_doc(std::move(doc))
{
    auto *bar = new QHBoxLayout;
    auto button = [&](const QString &text, const QString &tip, auto slot) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("Imprimir"), QStringLiteral("Imprimir o relatório"), &ReportPreview::print);
    button(QStringLiteral("Salvar PDF"), QStringLiteral("Salvar como arquivo PDF"), &ReportPreview::saveAsPdfInteractive);
    bar->addSpacing(12);
    button(QStringLiteral("|<"), QStringLiteral("Primeira página"), &ReportPreview::firstPage);
    button(QStringLiteral("<"), QStringLiteral("Página anterior"), &ReportPreview::previousPage);
    button(QStringLiteral(">"), QStringLiteral("Próxima página"), &ReportPreview::nextPage);
    button(QStringLiteral(">|"), QStringLiteral("Última página"), &ReportPreview::lastPage);
    m_status = new QLabel(this);
    bar->addWidget(m_status);
    bar->addSpacing(12);
    m_zoomBox = new QComboBox(this);
    for (int z : {50, 75, 95, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(1.0));
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    bar->addWidget(m_zoomBox);
    bar->addStretch();

    m_canvas = new PagesCanvas(m_doc.get(), this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { syncPageFromScroll(); });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(bar);
    lay->addWidget(m_scroll, 1);
    updateStatus();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return m_doc->pageCount(); }

void ReportPreview::setZoom(double z)
{
    if (z <= 0.05)
        return;
    const int page = m_page;
    m_zoom = z;
    m_canvas->setZoom(z);
    const int idx = m_zoomBox->findData(z);
    if (idx >= 0 && idx != m_zoomBox->currentIndex()) {
        QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(idx);
    }
    goToPage(page);
}

void ReportPreview::goToPage(int index)
{
    if (pageCount() == 0)
        return;
    index = std::clamp(index, 0, pageCount() - 1);
    m_page = index;
    {
        QSignalBlocker block(m_scroll->verticalScrollBar());
        m_scroll->verticalScrollBar()->setValue(m_canvas->pageTop(index) - kGap / 2);
    }
    updateStatus();
    emit pageChanged(index);
}

void ReportPreview::syncPageFromScroll()
{
    const int p = m_canvas->pageAt(m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3);
    if (p != m_page) {
        m_page = p;
        updateStatus();
        emit pageChanged(p);
    }
}

void ReportPreview::updateStatus()
{
    m_status->setText(QStringLiteral("Página %1 de %2").arg(pageCount() ? m_page + 1 : 0).arg(pageCount()));
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_doc->title);
    QPrintDialog dlg(&printer, this);
    dlg.setMinMax(1, std::max(1, pageCount()));
    if (dlg.exec() != QDialog::Accepted)
        return;
    try {
        printDocument(*m_doc, printer);
    } catch (const std::exception &e) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromStdString(e.what()));
    }
}

bool ReportPreview::saveAsPdf(const QString &path)
{
    try {
        writePdf(*m_doc, path);
        return true;
    } catch (const std::exception &e) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromStdString(e.what()));
        return false;
    }
}

void ReportPreview::saveAsPdfInteractive()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como PDF"), m_defaultFile,
                                                QStringLiteral("Arquivo PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    saveAsPdf(path);
}

ReportPreviewDialog::ReportPreviewDialog(std::shared_ptr<const Document> doc, QWidget *parent)
    : QDialog(parent), m_preview(new ReportPreview(doc, this))
{
    setWindowTitle(doc->title.isEmpty() ? QStringLiteral("Visualização") : doc->title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_preview);
    resize(900, 700);
}

void previewDocument(std::shared_ptr<const Document> doc, QWidget *parent, const QString &defaultPdf)
{
    ReportPreviewDialog dlg(std::move(doc), parent);
    dlg.preview()->setDefaultFileName(defaultPdf);
    dlg.setWindowState(Qt::WindowMaximized);
    dlg.exec();
}

} // namespace rpt
