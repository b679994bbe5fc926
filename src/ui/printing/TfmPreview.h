#pragma once

#include "core/base/AppContext.h"
#include "core/printing/PreparedReport.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace zarbin {

// The preview of a prepared report: its pages painted by the same renderer as the PDF, zoom,
// page navigation, printing through the system dialog and export to the engine's formats.
class TfmPreview : public QWidget {
    Q_OBJECT
public:
    TfmPreview(const AppContext& context, printing::PreparedReport report, const QString& title, int copies,
               QWidget* parent = nullptr);

    int pageCount() const { return int(m_report.pages.size()); }
    int currentPage() const { return m_page; } // from 0
    void showPage(int page);
    // The zoom in per cent of the page's real size; 0 fits the width, -1 shows the whole page.
    void setZoom(int percent);
    double scale() const { return m_scale; } // screen pixels per millimetre of the page shown
    // Asks for a file and writes the report there in the format of its extension.
    void exportReport();
    void printWithDialog();
    // The printer as the print dialog starts: the entry's copies, collated, every page.
    void setUpPrinter(QPrinter& printer) const;
    // The side bar of page thumbnails; a thumbnail is drawn when it first comes into view.
    QListWidget* thumbnails() const { return m_thumbnails; }
    // Shows the button "Дизайнер отчета", which runs `open` (the designer on the report shown).
    void setDesignerCommand(std::function<void()> open);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar(QVBoxLayout* layout);
    void buildThumbnails();
    void drawVisibleThumbnails();
    // PgUp/PgDn turn pages and Home/End go to the first and last, whichever part has the focus.
    bool turnsPage(QKeyEvent* event, bool withHomeEnd);
    void render();

    AppContext m_context;
    printing::PreparedReport m_report;
    QString m_title;
    int m_copies = 1;
    int m_page = 0;
    int m_zoom = 0;
    double m_scale = 1;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_canvas = nullptr;
    QListWidget* m_thumbnails = nullptr;
    QPushButton* m_designer = nullptr;
    QToolButton* m_back[2] = {};    // first and previous page: off on the first page
    QToolButton* m_forward[2] = {}; // next and last page: off on the last page
    std::function<void()> m_openDesigner;
};

} // namespace zarbin
