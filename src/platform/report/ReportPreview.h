#pragma once
// Preview of a laid-out report: continuous pages, zoom, page navigation,
// print, and the pages kept in a file: PDF, spreadsheet or report archive.
// The pages are painted from the document's drawing operations, so what the
// preview shows is what the PDF holds.
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportSpreadsheet.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace rpt {

class PagesCanvas;

// What the preview lets the user do with the pages besides printing them.
struct PreviewOptions {
    bool allowArchive = true;  // keep the pages in a report archive (.raf)
    bool allowFile = true;     // save them as PDF or export them to a spreadsheet
    QStringList spreadsheetKinds = defaultSpreadsheetKinds();
    bool openSpreadsheet = true; // hand the spreadsheet to the desktop after the export
};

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
    void setOptions(const PreviewOptions &options);
    const PreviewOptions &options() const { return m_options; }
    // Default folder and name offered when the pages are saved to a file.
    void setDefaultFileName(const QString &path) { m_defaultFile = path; }
    bool saveAsPdf(const QString &path);        // no dialog; shows an error box on failure
    // No dialog: the kind of file by its suffix (.pdf, .xlsx, .raf), as the
    // options allow; shows an error box on failure or for a kind not allowed.
    bool saveToFile(const QString &path);
    // Who opens an exported spreadsheet (the desktop unless set).
    void setSpreadsheetOpener(std::function<void(const QString &)> opener) { m_opener = std::move(opener); }
    const Document &document() const { return *m_doc; }
    // The width that shows a whole page at the current zoom.
    int pageViewWidth() const;

public slots:
    void print();
    void saveAsPdfInteractive();
    void saveToFileInteractive();
    void openArchiveInteractive();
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
    QToolButton *m_saveButton = nullptr;
    int m_page = 0;
    bool m_movendoPagina = false; // goToPage is moving the scroll bar
    double m_zoom = 1.0;
    QString m_defaultFile;
    PreviewOptions m_options;
    std::function<void(const QString &)> m_opener;
};

// Modal preview window.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(std::shared_ptr<const Document> doc, QWidget *parent = nullptr);
    ReportPreview *preview() const { return m_preview; }
    // Maximised, or as wide as a whole page at the preview's zoom (within the
    // screen's work area) and as tall as the work area allows; call after the
    // zoom is set, before showing.
    void setOpeningSize(bool maximised);

private:
    ReportPreview *m_preview;
};

// Shows the preview modally (maximised) and returns when it closes; what
// follows the preview (the silent PDF, the publication offer) runs after the
// call.
void previewDocument(std::shared_ptr<const Document> doc, QWidget *parent = nullptr,
                     const QString &defaultPdf = {});

} // namespace rpt
