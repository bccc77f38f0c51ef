#pragma once
// Preview of a laid-out report: continuous pages, zoom, page navigation,
// print and save as PDF. The pages are painted from the document's drawing
// operations, so what the preview shows is what the PDF holds.
#include "platform/report/ReportDocument.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace rpt {

class PagesCanvas;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(std::shared_ptr<const Document> doc, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    int currentPage() const { return m_page; } // 0-based
    double zoom() const { return m_zoom; }      // 1.0 = 100 %
    void setZoom(double z);
    void goToPage(int index);
    // Default folder and name offered by "save as PDF".
    void setDefaultFileName(const QString &path) { m_defaultFile = path; }
    bool saveAsPdf(const QString &path);        // no dialog; shows an error box on failure
    const Document &document() const { return *m_doc; }

public slots:
    void print();
    void saveAsPdfInteractive();
    void firstPage() { goToPage(0); }
    void previousPage() { goToPage(m_page - 1); }
    void nextPage() { goToPage(m_page + 1); }
    void lastPage() { goToPage(pageCount() - 1); }

signals:
    void pageChanged(int index);

private:
    void updateStatus();
    void syncPageFromScroll();

    std::shared_ptr<const Document> m_doc;
    PagesCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_status = nullptr;
    QComboBox *m_zoomBox = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
    QString m_defaultFile;
};

// Modal preview window (maximised).
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(std::shared_ptr<const Document> doc, QWidget *parent = nullptr);
    ReportPreview *preview() const { return m_preview; }

private:
    ReportPreview *m_preview;
};

// Shows the preview modally and returns when it closes; what follows the
// preview (the silent PDF, the publication offer) runs after the call.
void previewDocument(std::shared_ptr<const Document> doc, QWidget *parent = nullptr,
                     const QString &defaultPdf = {});

} // namespace rpt
