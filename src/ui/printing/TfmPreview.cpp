/*
 * Shows a prepared report's pages in a window. The window holds a tool bar, an optional list of
 * template faults, a side list of thumbnails, and a scroll area whose label holds the current page
 * as a shadowed pixmap. Every change of page or zoom goes through showPage or setZoom into render.
 * render syncs the page box and thumbnails with their signals blocked, then repaints the page
 * through printing::renderPageImage at the scale the zoom gives. Thumbnails start blank and are
 * painted as they come into view. An event filter turns keys and the wheel into page turns and
 * pointer-anchored zoom.
 */
#include "ui/printing/TfmPreview.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/printing/Exporters.h"
#include "core/printing/PageRenderer.h"
#include "ui/common/CommandGuard.h"
#include "ui/printing/DesignerTexts.h"
#include "ui/printing/PrinterOutput.h"
#include "ui/printing/PrintingUiTexts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zarbin {

namespace {

namespace T = printing::ui_texts;

// Zoom values 0 and -1 are modes, not percents: setZoom keeps them, and render derives the scale
// from the room available. Positive percents are clamped to MinZoom..MaxZoom.
constexpr int FitWidth = 0;
constexpr int WholePage = -1;
constexpr int MinZoom = 50;
constexpr int MaxZoom = 400;
// Millimetres per inch: m_scale is pixels per millimetre, so it is multiplied by this before going
// to renderPageImage, and logicalDpiX() is divided by it.
constexpr double ScreenMmPerInch = 25.4;
constexpr int PageMargin = 16;     // pixels of grey around the page
constexpr int ThumbnailWidth = 96; // pixels
constexpr int ShadowWidth = 4;     // pixels

// The page as a sheet of paper lying on the grey: a thin edge and a soft shadow down and right.
QPixmap withShadow(const QImage& page, double ratio) {
    // The shadow is sized in device pixels: at a ratio of 2 it is 8 wide, which shows as 4 logical
    // pixels once the ratio is set on the image.
    const int shadow = int(std::lround(ShadowWidth * ratio));
    QImage sheet(page.size() + QSize(shadow, shadow), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    // Layer i is the page shifted i pixels down and right, so a strip d pixels past the page's
    // edge lies under shadow - d + 1 layers. The shadow is therefore darkest next to the page and
    // fades outward. With shadow 4, each layer has alpha 22. The loop never runs at shadow 0, so
    // 90 / shadow is not evaluated then.
    for (int i = shadow; i > 0; --i)
        painter.fillRect(QRect(QPoint(i, i), page.size()), QColor(0, 0, 0, 90 / shadow));
    painter.drawImage(0, 0, page);
    painter.setPen(QColor(0, 0, 0, 70));
    // The border is drawn one pixel inside the page's size, so its right and bottom lines land on
    // the page, not on the shadow.
    painter.drawRect(QRect(QPoint(0, 0), page.size() - QSize(1, 1)));
    painter.end();
    sheet.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(sheet);
}

} // namespace

TfmPreview::TfmPreview(const AppContext& context, printing::PreparedReport report, const QString& title,
                       int copies, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context), m_report(std::move(report)), m_title(title),
      m_copies(std::max(1, copies)) {
    setObjectName("fmPreview");
    setWindowTitle(u(T::PreviewTitle).arg(title));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildToolBar must come first: it creates m_pageBox, whose event filter is installed below,
    // and the zoom box that setZoom uses.
    buildToolBar(layout);
    if (!m_report.faults.empty()) {
        // A template with faults never prints garbage silently: the faults are listed above the pages.
        QStringList lines{u(T::FaultsHeader)};
        for (const printing::Fault& f : m_report.faults)
            lines << QStringLiteral("• %1: %2").arg(f.object, f.message);
        auto* bar = new QLabel(lines.join('\n'), this);
        bar->setObjectName("lbFaults");
        bar->setWordWrap(true);
        bar->setStyleSheet(
            "background:#fff3cd; color:#664d03; padding:6px; border-bottom:1px solid #e0c36c;");
        layout->addWidget(bar);
    }
    auto* pages = new QHBoxLayout; // the thumbnails at their own width, the page in the rest
    pages->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Always there, so that fitting the width cannot make the bar come and go.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // These filters exist before m_canvas and m_thumbnails do; eventFilter ignores every event
    // until both are set.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->installEventFilter(this);
    m_pageBox->installEventFilter(this);
    m_canvas = new QLabel(m_scroll);
    m_canvas->setObjectName("lbPage");
    m_canvas->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
    m_scroll->setWidget(m_canvas);
    buildThumbnails();
    pages->addWidget(m_thumbnails);
    pages->addWidget(m_scroll, 1);
    layout->addLayout(pages, 1);
    resize(900, 1000);
    // Paints page 1 fitted to the width, since m_zoom starts at 0; later resizes of the viewport
    // re-render the fit through eventFilter.
    render();
}

void TfmPreview::buildToolBar(QVBoxLayout* layout) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    auto addButton = [&](const char* text, QStyle::StandardPixmap icon, auto slot) {
        auto* b = new QToolButton(this);
        b->setToolTip(u(text));
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    m_back[0] = addButton(T::FirstPage, QStyle::SP_MediaSkipBackward, [this] { showPage(0); });
    m_back[1] = addButton(T::PreviousPage, QStyle::SP_MediaSeekBackward, [this] { showPage(m_page - 1); });
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName("sePage");
    // With no pages the range is still 1..1, and showPage returns at once.
    m_pageBox->setRange(1, std::max(1, pageCount()));
    // The box counts from 1, showPage from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(u(T::PageOf).arg(pageCount()), this);
    m_pageCount->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(m_pageCount);
    m_forward[0] = addButton(T::NextPage, QStyle::SP_MediaSeekForward, [this] { showPage(m_page + 1); });
    m_forward[1] = addButton(T::LastPage, QStyle::SP_MediaSkipForward, [this] { showPage(pageCount() - 1); });
    bar->addSpacing(16);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName("cbZoom");
    m_zoomBox->addItem(u(T::FitWidth), FitWidth);
    m_zoomBox->addItem(u(T::WholePage), WholePage);
    for (int z : {50, 75, 100, 125, 150, 200, 300, 400})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    // Any zoom can be typed: "130" or "130 %".
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    // activated comes only from a user's choice in the list; the item's data is a percent or one
    // of the two modes.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        // Example: "130 %" loses the sign, is trimmed to "130" and gives 130. Text that is no
        // number leaves the zoom as it was; typed 0 or -1 picks a fitted mode.
        const int typed = m_zoomBox->currentText().remove('%').trimmed().toInt(&ok);
        if (ok) setZoom(typed);
    });
    bar->addWidget(m_zoomBox);
    bar->addStretch(1);
    auto addPush = [&](const char* text, auto slot) {
        auto* b = new QPushButton(u(text), this);
        connect(b, &QPushButton::clicked, this,
                [this, slot] { runCommand(m_context.prompts, [this, slot] { (this->*slot)(); }); });
        bar->addWidget(b);
    };
    m_designer = new QPushButton(u(printing::designer_texts::OpenDesigner), this);
    m_designer->setObjectName("btDesigner");
    // Hidden until setDesignerCommand gives it a non-empty command.
    m_designer->hide();
    connect(m_designer, &QPushButton::clicked, this, [this] {
        if (m_openDesigner) runCommand(m_context.prompts, m_openDesigner);
    });
    bar->addWidget(m_designer);
    addPush(T::Print, &TfmPreview::printWithDialog);
    addPush(T::Export, &TfmPreview::exportReport);
    auto* close = new QPushButton(u(T::Close), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(close);
    layout->addLayout(bar);
}

void TfmPreview::buildThumbnails() {
    m_thumbnails = new QListWidget(this);
    m_thumbnails->setObjectName("lwThumbnails");
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setResizeMode(QListView::Adjust);
    m_thumbnails->setUniformItemSizes(true);
    // The current page is marked by a frame in the highlight colour (see render()); a selection
    // would tint the page itself.
    m_thumbnails->setSelectionMode(QAbstractItemView::NoSelection);
    m_thumbnails->setSpacing(6);
    m_thumbnails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette grey = m_thumbnails->palette(); // the pages lie on the same grey as the page shown
    grey.setColor(QPalette::Base, grey.color(QPalette::Dark));
    m_thumbnails->setPalette(grey);
    const double ratio =
        pageCount() > 0 ? m_report.pages.front().height / m_report.pages.front().width : 1.414;
    m_thumbnails->setIconSize(QSize(ThumbnailWidth, int(ThumbnailWidth * ratio)));
    // Width for the icon, the item spacing, a vertical scroll bar and both frame edges; with the
    // horizontal bar off, the page area gets the rest.
    m_thumbnails->setFixedWidth(ThumbnailWidth + 4 * 6 + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                m_thumbnails->frameWidth() * 2);
    // Blank until seen: a long estimate's hundred pages are not drawn before the first one shows.
    QPixmap blank(m_thumbnails->iconSize());
    blank.fill(Qt::white);
    for (int i = 0; i < pageCount(); ++i) {
        auto* item = new QListWidgetItem(QIcon(blank), QString::number(i + 1), m_thumbnails);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means no current item and is ignored. render sets the row with the list's signals
        // blocked, so that never comes back here.
        if (row >= 0) showPage(row);
    });
    connect(m_thumbnails->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TfmPreview::drawVisibleThumbnails);
    m_thumbnails->viewport()->installEventFilter(this);
    m_thumbnails->installEventFilter(this);
}

void TfmPreview::drawVisibleThumbnails() {
    const QRect seen = m_thumbnails->viewport()->rect();
    const QSize icon = m_thumbnails->iconSize();
    for (int i = 0; i < m_thumbnails->count(); ++i) {
        QListWidgetItem* item = m_thumbnails->item(i);
        // Each item is painted once, since the UserRole flag skips it afterwards. An item outside
        // the viewport keeps its blank icon for now.
        if (item->data(Qt::UserRole).toBool() || !m_thumbnails->visualItemRect(item).intersects(seen))
            continue;
        const printing::Page& page = m_report.pages[size_t(i)];
        const double ratio = devicePixelRatioF();
        QImage image =
            printing::renderPageImage(m_report, i, icon.width() * ratio * ScreenMmPerInch / page.width);
        image.setDevicePixelRatio(ratio);
        item->setIcon(QIcon(QPixmap::fromImage(image)));
        item->setData(Qt::UserRole, true); // drawn
    }
}

void TfmPreview::setDesignerCommand(std::function<void()> open) {
    m_openDesigner = std::move(open);
    // An empty function hides the button again, and its click handler checks the command before
    // running it.
    m_designer->setVisible(bool(m_openDesigner));
}

void TfmPreview::showPage(int page) {
    if (pageCount() == 0) return;
    // Out-of-range requests from the buttons, keys or wheel land on the first or last page.
    page = std::clamp(page, 0, pageCount() - 1);
    // A null pixmap means nothing has been painted yet, so the current page still renders the
    // first time.
    if (page == m_page && !m_canvas->pixmap().isNull()) return;
    m_page = page;
    render();
}

void TfmPreview::setZoom(int percent) {
    // Example: 30 becomes 50 and 500 becomes 400, while 0 and -1 keep their fitted meanings.
    m_zoom = percent > 0 ? std::clamp(percent, MinZoom, MaxZoom) : percent;
    const int index = m_zoomBox->findData(m_zoom);
    const QSignalBlocker block(m_zoomBox);
    if (index >= 0) m_zoomBox->setCurrentIndex(index);
    // A value with no list item, such as 130, shows as "130 %" in the edit field.
    m_zoomBox->setEditText(index >= 0 ? m_zoomBox->itemText(index) : QStringLiteral("%1 %").arg(m_zoom));
    render();
}

void TfmPreview::render() {
    {
        // Signals are blocked here, because otherwise the page box and the thumbnails would call
        // showPage again from inside render.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(m_page + 1);
        const QSignalBlocker blockThumbnails(m_thumbnails);
        if (pageCount() > 0) {
            for (int i = 0; i < m_thumbnails->count(); ++i) {
                QListWidgetItem* item = m_thumbnails->item(i);
                // With selection off, the current thumbnail is marked by highlight colours on its
                // item.
                item->setBackground(i == m_page ? palette().brush(QPalette::Highlight) : QBrush());
                item->setForeground(i == m_page ? palette().brush(QPalette::HighlightedText) : QBrush());
            }
            m_thumbnails->setCurrentRow(m_page);
            m_thumbnails->scrollToItem(m_thumbnails->currentItem());
        }
    }
    // Scrolling to the current item may bring unpainted thumbnails into view.
    drawVisibleThumbnails();
    for (QToolButton* b : m_back)
        b->setEnabled(m_page > 0);
    for (QToolButton* b : m_forward)
        b->setEnabled(m_page < pageCount() - 1);
    if (pageCount() == 0) {
        m_canvas->clear();
        return;
    }
    const printing::Page& page = m_report.pages[size_t(m_page)];
    // The viewport less the grey margin on both sides and the shadow, so a fitted page with its
    // frame needs no horizontal bar.
    const QSize room =
        m_scroll->viewport()->size() - QSize(2 * PageMargin + ShadowWidth, 2 * PageMargin + ShadowWidth);
    // Pixels per millimetre at 100 %: at 96 logical dpi, 96 / 25.4 ≈ 3.78.
    const double realSize = logicalDpiX() / ScreenMmPerInch;
    // Fitted scales never drop below 1 pixel per millimetre. Example: a room 800 wide over a page
    // 210 wide gives ≈ 3.81. WholePage takes the smaller of the width and height ratios.
    if (m_zoom == FitWidth)
        m_scale = std::max(1.0, room.width() / page.width);
    else if (m_zoom == WholePage)
        m_scale = std::max(1.0, std::min(room.width() / page.width, room.height() / page.height));
    else
        m_scale = realSize * m_zoom / 100.0;
    const double ratio = devicePixelRatioF();
    // Rendered at device resolution; withShadow sets the ratio so the pixmap shows at logical
    // size.
    const QImage image = printing::renderPageImage(m_report, m_page, m_scale * ScreenMmPerInch * ratio);
    m_canvas->setPixmap(withShadow(image, ratio));
    // The label and the scroll range follow the new pixmap; the wheel zoom reads this size right
    // after setZoom.
    m_canvas->adjustSize();
}

void TfmPreview::setUpPrinter(QPrinter& printer) const {
    printer.setCopyCount(m_copies);
    printer.setCollateCopies(true);
    printer.setDocName(m_title);
    printer.setFromTo(1, std::max(1, pageCount()));
}

void TfmPreview::printWithDialog() {
    if (pageCount() == 0) return;
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted) return;
    // The print uses a copy, so choosing a range never drops pages from the preview.
    printing::PreparedReport chosen = m_report;
    if (printer.printRange() == QPrinter::PageRange) {
        // The dialog's numbers are clamped to 1..pageCount. Example: pages 3 to 5 copy indexes 2,
        // 3 and 4, since the end is begin + 5.
        const int from = std::max(1, printer.fromPage()), to = std::min(pageCount(), printer.toPage());
        chosen.pages.assign(m_report.pages.begin() + (from - 1), m_report.pages.begin() + to);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        chosen.pages = {m_report.pages[size_t(m_page)]};
    }
    // Read after the dialog, which started from m_copies and collation on.
    const int copies = printer.copyCount();
    const bool collate = printer.collateCopies();
    printing::printOn(printer, chosen, copies, collate);
}

void TfmPreview::exportReport() {
    QString path = m_context.prompts.saveFile(u(T::ExportCaption), QString(), u(T::ExportFilters));
    if (path.isEmpty()) return;
    // A name typed without an extension gets ".pdf", so exportByExtension has an extension to go
    // by.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    printing::exportByExtension(m_report, path, m_title);
}

bool TfmPreview::turnsPage(QKeyEvent* event, bool withHomeEnd) {
    // Any modifier besides the keypad's, as in Ctrl+PgDn, leaves the key to its usual handler.
    if (event->modifiers() & ~Qt::KeypadModifier) return false;
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return true;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return true;
    case Qt::Key_Home:
        if (withHomeEnd) showPage(0);
        // Without withHomeEnd, Home and End go unhandled, so the widget keeps its own use of them.
        return withHomeEnd;
    case Qt::Key_End:
        if (withHomeEnd) showPage(pageCount() - 1);
        return withHomeEnd;
    default:
        return false;
    }
}

void TfmPreview::keyPressEvent(QKeyEvent* event) {
    if (!turnsPage(event, true)) QWidget::keyPressEvent(event);
}

bool TfmPreview::eventFilter(QObject* watched, QEvent* event) {
    // Until both widgets exist nothing is handled, since the checks below dereference them.
    if (!m_thumbnails || !m_canvas) return QWidget::eventFilter(watched, event); // still being built
    // The page and the thumbnails would scroll on these keys and the page box step by ten; here
    // they turn pages, as in a PDF viewer. Home and End keep moving the cursor in the page box.
    if (event->type() == QEvent::KeyPress &&
        (watched == m_scroll || watched == m_thumbnails || watched == m_pageBox) &&
        turnsPage(static_cast<QKeyEvent*>(event), watched != m_pageBox))
        return true;
    // A resize or first show of the thumbnail list can bring new items into view.
    if (watched == m_thumbnails->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        drawVisibleThumbnails();
    // The fitted zooms follow the room the pages have.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom <= 0) render();
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Steps 25 % from the percent the current scale amounts to, so a fitted mode becomes a
        // fixed percent. Example: a fitted 3.81 at 96 dpi reads as 101 %, and one step up gives
        // 126 %.
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int current = int(std::lround(m_scale * 100 / (logicalDpiX() / ScreenMmPerInch)));
            const int step = wheel->angleDelta().y() > 0 ? 25 : -25;
            // The place of the page under the pointer stays under it.
            QWidget* viewport = m_scroll->viewport();
            const QPointF at = wheel->position();
            const QSizeF before = m_canvas->size();
            // The pointer's place as a fraction of the canvas before the zoom; max(1, …) keeps an
            // empty canvas from dividing by zero.
            const QPointF share(m_canvas->mapFrom(viewport, at).x() / std::max(1.0, before.width()),
                                m_canvas->mapFrom(viewport, at).y() / std::max(1.0, before.height()));
            setZoom(std::clamp(current + step, MinZoom, MaxZoom));
            const QPointF now(share.x() * m_canvas->width(), share.y() * m_canvas->height());
            // After setZoom resizes the canvas, that fraction lies elsewhere in the viewport;
            // scrolling by the difference puts it back under the pointer.
            const QPointF moved = QPointF(m_canvas->mapTo(viewport, now.toPoint())) - at;
            QScrollBar* h = m_scroll->horizontalScrollBar();
            QScrollBar* v = m_scroll->verticalScrollBar();
            h->setValue(h->value() + int(std::lround(moved.x())));
            v->setValue(v->value() + int(std::lround(moved.y())));
            return true;
        }
        // Scrolled past the end of a page, the wheel goes on to the next one from its top, and
        // past the start to the previous one from its bottom.
        QScrollBar* bar = m_scroll->verticalScrollBar();
        const int delta = wheel->angleDelta().y();
        // The wheel turns the page only once the bar is at its end. A page that fits has minimum
        // equal to maximum, so there every notch turns it.
        if (delta < 0 && bar->value() == bar->maximum() && m_page < pageCount() - 1) {
            showPage(m_page + 1);
            bar->setValue(bar->minimum());
            return true;
        }
        if (delta > 0 && bar->value() == bar->minimum() && m_page > 0) {
            showPage(m_page - 1);
            bar->setValue(bar->maximum());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarbin
