// The editor's first page: the lines grid with its commands and the selection panel beside it.
#include "ui/estimates/TfmEditSMETA.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateSession.h"
#include "ui/catalogues/TfmEditKONTR.h"
#include "ui/catalogues/TfmEditRAZD.h"
#include "ui/catalogues/TfmKontr.h"
#include "ui/catalogues/TfmRab.h"
#include "ui/catalogues/TfmRazd.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/estimates/DopRaschPanel.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/RabDrag.h"
#include "ui/estimates/SelectionPanel.h"
#include "ui/estimates/TfmEditSMETRAB.h"
#include "ui/execution/TfmGrafRab.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

namespace t = estimate_window_texts::editor;

namespace {

// Used as the grid's minimum width; showEvent adds only the lines' wanted width above this minimum
// to the window's layout minimum.
constexpr int LinesMinWidth = 420;

// A quantity as typed: up to four decimals, no trailing zeros, the system's separators.
QString quantityText(const QVariant& v) {
    // Always four decimals, for example 2.5 gives "2.5000" and 3 gives "3.0000"; the trimming
    // below turns these into "2.5" and "3".
    QString s = QLocale().toString(v.toDouble(), 'f', 4);
    const QString point = QLocale().decimalPoint();
    // Zeros are chopped only when a decimal separator is present, so whole numbers such as "100"
    // keep their zeros.
    if (s.contains(point)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(point)) s.chop(point.size());
    }
    return s;
}

// Catalogue items dropped from the selection panel onto the lines; nothing else is taken.
class RabDropFilter : public QObject {
public:
    RabDropFilter(QObject* parent, std::function<void(const std::vector<qint64>&)> drop)
        : QObject(parent), m_drop(std::move(drop)) {}

protected:
    // Drag enter and move are accepted as a copy only when the data carries catalogue items;
    // anything else gets the view's default handling. A drop passes the item keys, in the order
    // they were dragged, to the callback. Returning true stops the view from handling the drop
    // itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDropEvent*>(event);
            if (rabsFromDrag(e->mimeData()).isEmpty()) return QObject::eventFilter(watched, event);
            e->setDropAction(Qt::CopyAction);
            e->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const QList<qint64> kodRabs = rabsFromDrag(e->mimeData());
            if (kodRabs.isEmpty()) return QObject::eventFilter(watched, event);
            e->setDropAction(Qt::CopyAction);
            e->accept();
            m_drop(std::vector<qint64>(kodRabs.begin(), kodRabs.end()));
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const std::vector<qint64>&)> m_drop;
};

// The real windows behind the hooks a caller left empty.
EditorHooks withWindows(const AppContext& context, EditorHooks hooks, QWidget* owner) {
    if (!hooks.selectRab)
        hooks.selectRab = [context, owner](qint64 current) { return SelectRab(context, current, owner); };
    if (!hooks.selectKontr)
        hooks.selectKontr = [context](qint64 current) { return SelectKontr(context, current); };
    if (!hooks.editKontr)
        hooks.editKontr = [context, owner](qint64 kod) {
            EditKontr(context, EditMode::Existing, kod, owner);
        };
    if (!hooks.showRazd) hooks.showRazd = [context](qint64 kodSmeta) { ShowRazd(context, kodSmeta); };
    if (!hooks.showGrafRab)
        hooks.showGrafRab = [context, owner](qint64 kodSmeta) { ShowGrafRab(context, kodSmeta, {}, owner); };
    if (!hooks.editLine)
        hooks.editLine = [context, owner](EstimateSession& session, QVariantMap& line,
                                          const LineDialogOptions& o) {
            return EditSmetRabDialog(context, session, line, o, owner);
        };
    return hooks;
}

} // namespace

void TfmEditSMETA::buildCommands() {
    // Every command that opens another window goes through m_hooks, so the hooks are completed
    // before any action is connected.
    m_hooks = withWindows(m_context, m_hooks, this);
    // Entry i describes EditorCommand(i): the loop below pairs them by index up to Save, so the
    // array must follow the enum's order and grow with it.
    const CommandLook looks[] = {
        {u(t::Add), "add", {}, {}, QKeySequence(Qt::Key_Insert)},
        {u(t::Edit), "edit"},
        {u(t::Delete), "delete", {}, {}, QKeySequence(Qt::Key_Delete)},
        {u(t::AddSection), {}, {}, {}, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {u(t::MoveUp), "up", u(t::MoveUpHint)},
        {u(t::MoveDown), "down", u(t::MoveDownHint)},
        {u(t::ViewBySections), "columns"},
        {u(t::SumRepeats), "copy"},
        {u(t::PanelOff), "works"},
        {u(t::Schedule), "period", {}, {}, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {u(t::MultiSelect), {}, {}, {}, {}, true},
        {u(t::Save), "save", u(t::SaveHint), {}, QKeySequence(Qt::CTRL | Qt::Key_Return)},
    };
    for (int i = 0; i <= int(EditorCommand::Save); ++i)
        m_actions.add(EditorCommand(i), looks[i]);
    QAction* save = action(EditorCommand::Save);
    // Ctrl with either Return or the keypad's Enter saves. The window shortcut context lets it
    // work from any control in the window.
    save->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    save->setShortcutContext(Qt::WindowShortcut);

    m_actions.onTriggered(EditorCommand::Add, [this] { sbtAddRABClick(); });
    m_actions.onTriggered(EditorCommand::Edit, [this] { sbtEditRABClick(); });
    m_actions.onTriggered(EditorCommand::Delete, [this] { sbtDelRABClick(); });
    m_actions.onTriggered(EditorCommand::AddSection, [this] { addSectionClick(); });
    m_actions.onTriggered(EditorCommand::MoveUp, [this] { moveLine(MoveDirection::Up); });
    m_actions.onTriggered(EditorCommand::MoveDown, [this] { moveLine(MoveDirection::Down); });
    // A click on the view button starts this single-shot timer, set to the double-click interval;
    // the popup appears only if no second press arrives before it runs out. On a double click,
    // eventFilter stops the timer and opens the sections instead.
    m_viewPopupDelay = new QTimer(this);
    m_viewPopupDelay->setSingleShot(true);
    m_viewPopupDelay->setInterval(QApplication::doubleClickInterval());
    connect(m_viewPopupDelay, &QTimer::timeout, this, [this] { ppmRazd->popup(QCursor::pos()); });
    m_actions.onTriggered(EditorCommand::ViewMenu, [this] { m_viewPopupDelay->start(); });
    m_actions.onTriggered(EditorCommand::SumRepeats, [this] { sbtGroupEqvivalentsClick(); });
    m_actions.onTriggered(EditorCommand::TogglePanel, [this] { sbtPodborClick(); });
    m_actions.onTriggered(EditorCommand::Schedule, [this] { sbtGrafikRabotClick(); });
    m_actions.onTriggered(EditorCommand::MultiSelect, [this] { toggleMultiSelect(); });
    // Saving in read-only mode does nothing; otherwise accept() goes through the overridden
    // done().
    m_actions.onTriggered(EditorCommand::Save, [this] {
        if (!m_readOnly) accept();
    });

    ppmRazd = new QMenu(this);
    ppmRazd->setObjectName("ppmRazd");
    auto* group = new QActionGroup(ppmRazd);
    // checkViewItem checks item i when i + 1 equals the stored mode's number, so these items must
    // follow the numbering of LinesViewMode.
    const std::pair<const char*, LinesViewMode> views[] = {
        {t::ViewPlain, LinesViewMode::Plain},
        {t::ViewSections, LinesViewMode::BySection},
        {t::ViewSectionsTypes, LinesViewMode::BySectionAndWorkType}};
    for (const auto& [text, mode] : views) {
        QAction* a = ppmRazd->addAction(u(text));
        a->setCheckable(true);
        a->setChecked(mode == viewMode());
        group->addAction(a);
        m_viewActions.push_back(a);
        connectCommand(a, this, m_context.prompts, [this, mode] { setViewMode(mode); });
    }
    ppmRazd->addSeparator();
    connectCommand(ppmRazd->addAction(appIcon("columns"), u(t::Sections)), this, m_context.prompts,
                   [this] { bbtRazdClick(); });
}

QWidget* TfmEditSMETA::buildMainPage() {
    auto* page = new QWidget;
    page->setObjectName("tshMain");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(buildHeaderPanel());

    auto* lines = new QWidget;
    auto* linesLayout = new QHBoxLayout(lines);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    // The grid and the button column use the actions that buildCommands registers, so
    // buildCommands must run first.
    buildLinesGrid();
    linesLayout->addWidget(grSmetRab, 1);
    pnSmetRabControl = new QWidget;
    pnSmetRabControl->setObjectName("pnSmetRabControl");
    auto* buttons = new QVBoxLayout(pnSmetRabControl);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    for (EditorCommand c : {EditorCommand::Add, EditorCommand::Edit, EditorCommand::Delete,
                            EditorCommand::MoveUp, EditorCommand::MoveDown, EditorCommand::ViewMenu,
                            EditorCommand::SumRepeats, EditorCommand::TogglePanel, EditorCommand::Schedule}) {
        auto* b = new QToolButton;
        b->setDefaultAction(action(c));
        b->setAutoRaise(true);
        b->setIconSize(QSize(20, 20));
        buttons->addWidget(b);
        // Only the view button is watched, so that its double click can be told apart from a
        // single click.
        if (c == EditorCommand::ViewMenu) {
            sbtRazd = b;
            sbtRazd->setObjectName("sbtRazd");
            sbtRazd->installEventFilter(this);
        }
    }
    buttons->addStretch();
    linesLayout->addWidget(pnSmetRabControl);

    selectionPanel = new SelectionPanel(m_context);
    selectionPanel->setObjectName("pnSelRAB");
    splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName("splPodbor");
    // Neither side collapses. The panel's stretch factor of 0 sends any resize of the window to
    // the lines.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(lines);
    splitter->addWidget(selectionPanel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    layout->addWidget(splitter, 1);

    connect(selectionPanel, &SelectionPanel::pickRequested, this, [this](qint64 kodRab, bool withDialog) {
        runCommand(m_context.prompts, [&] { pickRab(kodRab, withDialog); });
    });
    connect(selectionPanel, &SelectionPanel::closeRequested, this,
            [this] { runCommand(m_context.prompts, [this] { sbtPodborClick(); }); });
    // The panel's by-kind view is stored in the estimate row first; showPanel reads it back when
    // the panel is shown again.
    connect(selectionPanel, &SelectionPanel::viewByKindChanged, this, [this](bool byKind) {
        setField(col::smeta::ViewRabPoVRab, byKind);
        runCommand(m_context.prompts, [&] { selectionPanel->ShowPodbor(byKind); });
    });
    return page;
}

void TfmEditSMETA::buildLinesGrid() {
    grSmetRab = new DataGrid;
    grSmetRab->setObjectName("grSmetRab");
    const std::vector<QIcon> reCalcIcons{QIcon(), appIcon("refresh")};
    const std::vector<QIcon> manualIcons{QIcon(), appIcon("edit")};
    std::vector<GridColumn> columns{
        {.field = col::rab::NameRAB,
         .title = u(t::ColName),
         .hint = u(t::ColNameHint),
         .width = 340,
         .minWidth = 220},
        {.field = col::smetrab::Count,
         .title = u(t::ColCount),
         .hint = u(t::ColCountHint),
         .width = 50,
         .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = quantityText},
        {.field = col::edizm::NameEI, .title = u(t::ColUnit), .hint = u(t::ColUnitHint), .width = 50},
        {.field = col::smetrab::PayInPrice,
         .title = u(t::ColPrice),
         .hint = u(t::ColPriceHint),
         .width = 70,
         .format = GridFormat::Money},
        {.field = col::smetrab::Pay,
         .title = u(t::ColPay),
         .hint = u(t::ColPayHint),
         .width = 110,
         .format = GridFormat::Money,
         .minWidth = 110},
        {.field = col::smetrab::BPay,
         .title = u(t::ColBPay),
         .width = 125,
         .visible = false,
         .format = GridFormat::Money,
         .minWidth = 125},
        {.field = "StValueNDS",
         .title = u(t::ColVatRate),
         .width = 85,
         .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .minWidth = 85},
        {.field = col::smetrab::NDS, .title = u(t::ColVat), .width = 70, .format = GridFormat::Money},
        {.field = col::smetrab::ReCalc,
         .title = {},
         .titleIcon = appIcon("refresh"),
         .width = 24,
         .visible = false,
         .kind = GridColumnKind::Icon,
         .icons = reCalcIcons},
        {.field = col::smetrab::RuchEdit,
         .title = {},
         .hint = u(t::ColManualHint),
         .titleIcon = appIcon("edit"),
         .width = 24,
         .kind = GridColumnKind::Icon,
         .icons = manualIcons},
        {.field = "NameTR_Tabl", .title = "NameTR_Tabl", .visible = false},
        {.field = "NameRAZD_Tabl", .title = u(t::ColSection), .visible = false},
        {.field = col::smetrab::KodSR, .title = col::smetrab::KodSR, .visible = false},
    };
    // No title is cut: a column is at least as wide as its title.
    const QFontMetrics titles = grSmetRab->view()->header()->fontMetrics();
    // Visible columns and three hidden money/VAT columns, which can be shown later, are widened to
    // their titles. For example, a title 100 pixels wide raises minWidth to at least 116, and
    // width to at least minWidth.
    for (GridColumn& c : columns)
        if (c.visible || c.field == col::smetrab::BPay || c.field == "StValueNDS" ||
            c.field == col::smetrab::NDS) {
            const int title = c.title.isEmpty() ? 0 : titles.horizontalAdvance(c.title) + 16;
            c.minWidth = std::max(c.minWidth, title);
            c.width = std::max(c.width, c.minWidth);
        }
    // Room for the name and the amounts without scrolling, when the window is opened.
    m_linesWantedWidth = 2 * grSmetRab->view()->frameWidth() +
                         grSmetRab->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const GridColumn& c : columns)
        if (c.visible) m_linesWantedWidth += c.field == col::rab::NameRAB ? c.minWidth : c.width;
    grSmetRab->setColumns(std::move(columns));
    // The lines keep room for the names and amounts beside the selection panel.
    grSmetRab->setMinimumWidth(LinesMinWidth);
    // recordKey and keyOf return the line's KodSR.
    grSmetRab->setKeyField(col::smetrab::KodSR);
    grSmetRab->setFitToWidth(true);
    grSmetRab->setFrozenColumns(1);
    grSmetRab->setFooterVisible(true);

    for (EditorCommand c :
         {EditorCommand::Add, EditorCommand::Edit, EditorCommand::Delete, EditorCommand::AddSection,
          EditorCommand::MoveUp, EditorCommand::MoveDown, EditorCommand::Schedule})
        grSmetRab->addAction(action(c));
    connect(grSmetRab, &DataGrid::rowActivated, this,
            [this](int) { runCommand(m_context.prompts, [this] { sbtEditRABClick(); }); });
    grSmetRab->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built on the stack each time; exec blocks until an item is chosen, and the
    // actions themselves carry the commands.
    connect(grSmetRab->view(), &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        QMenu menu;
        menu.addActions(
            {action(EditorCommand::Add), action(EditorCommand::Edit), action(EditorCommand::Delete)});
        menu.addSeparator();
        menu.addActions({action(EditorCommand::AddSection), action(EditorCommand::MoveUp),
                         action(EditorCommand::MoveDown)});
        menu.addSeparator();
        menu.addActions({action(EditorCommand::Schedule), action(EditorCommand::MultiSelect)});
        menu.exec(grSmetRab->view()->viewport()->mapToGlobal(p));
    });
    // The filter is parented to the window, which owns it; the viewport must accept drops for the
    // drag events to arrive at all.
    grSmetRab->view()->viewport()->setAcceptDrops(true);
    grSmetRab->view()->viewport()->installEventFilter(
        new RabDropFilter(this, [this](const std::vector<qint64>& kodRabs) {
            runCommand(m_context.prompts, [&] { dropRabs(kodRabs); });
        }));
}

LinesViewMode TfmEditSMETA::viewMode() const {
    return linesViewModeOf(m_session.value(col::smeta::SmetRabViewMode).toLongLong());
}

// The section of the current line, looked up in the loaded lines; 0 when no row is current or its
// key is not among them.
qint64 TfmEditSMETA::currentSection() const {
    const int row = grSmetRab->recordRow();
    if (row < 0) return 0;
    const qint64 kodSR = grSmetRab->keyOf(row);
    for (const EstimateLineRow& r : m_lines.rows)
        if (r.kodSR == kodSR) return r.kodRazd;
    return 0;
}

// Mode 1 edits the stored row of the current line. Modes 0 and 2 build a new line for the item in
// the current section, using the panel's sum-repeats setting. A cancelled picker, a missing row or
// a cancelled dialog all give 0.
qint64 TfmEditSMETA::EditSmetRab(int mode, qint64 kodRab) {
    QVariantMap line;
    if (mode == 1) {
        const qint64 kodSR = grSmetRab->recordKey();
        if (kodSR <= 0) return 0;
        line = readRow(m_context.db, "smetrab", kodSR);
        if (line.isEmpty()) return 0;
    } else {
        const qint64 item = mode == 0 ? m_hooks.selectRab(0) : kodRab;
        if (item <= 0) return 0;
        line = lineForItem(m_session, item, currentSection(), selectionPanel->sumRepeats());
    }
    const bool adding = mode != 1;
    LineDialogOptions options;
    options.caption =
        u(adding ? t::LineAdd : t::LineFix) + u(t::LineWhat) + u(adding ? t::LineEndAdd : t::LineEndFix);
    options.adding = adding;
    options.readOnly = m_readOnly;
    // In read-only mode the dialog still opens for viewing, but nothing is posted and the result
    // is 0.
    if (!m_hooks.editLine(m_session, line, options) || m_readOnly) return 0;
    return m_session.postLine(line);
}

void TfmEditSMETA::sbtAddRABClick() {
    if (m_readOnly) return;
    if (const qint64 kodSR = EditSmetRab(0)) recalculateOn(kodSR);
}

void TfmEditSMETA::sbtEditRABClick() {
    // Unlike add and delete, this also works in read-only mode, where the line is only viewed.
    if (grSmetRab->rowCount() == 0) return;
    if (const qint64 kodSR = EditSmetRab(1)) recalculateOn(kodSR);
}

void TfmEditSMETA::sbtDelRABClick() {
    if (m_readOnly) return;
    const int row = grSmetRab->recordRow();
    const qint64 kodSR = grSmetRab->recordKey();
    if (kodSR <= 0) return;
    // The neighbour's key is read before the delete, so afterwards the grid can stand on it; when
    // there is none, -1 places it on the first line.
    const qint64 next = grSmetRab->keyOf(grSmetRab->neighbourRow(row));
    if (m_session.deleteLine(kodSR)) recalculateOn(next > 0 ? next : -1);
}

void TfmEditSMETA::addSectionClick() {
    if (m_readOnly) return;
    const int row = grSmetRab->recordRow();
    qint64 kodSmeta = m_session.kodSmeta();
    // When a row is current, the new section goes to the estimate that line belongs to; otherwise
    // it goes to the session's estimate.
    if (row >= 0)
        for (const EstimateLineRow& r : m_lines.rows)
            if (r.kodSR == grSmetRab->keyOf(row)) kodSmeta = r.kodSmeta;
    if (m_hooks.editRazd)
        m_hooks.editRazd(kodSmeta);
    else
        EditRazd(m_context, EditMode::New, kodSmeta, m_session.kodSmeta(), this);
}

void TfmEditSMETA::moveLine(MoveDirection direction) {
    if (m_readOnly) return;
    const qint64 kodSR = grSmetRab->recordKey();
    if (kodSR <= 0) return;
    // Only a successful move re-reads the lines, standing on the moved line; no recalculation is
    // run.
    if (zarbin::moveLine(m_context.db, m_session.kodSmeta(), m_lines.rows, kodSR, direction))
        ShowSmetaTotals(kodSR, 0);
}

// The mode is stored in the estimate row, which viewMode() reads; that is why the popup is
// re-checked and the lines re-read after it.
void TfmEditSMETA::setViewMode(LinesViewMode mode) {
    setField(col::smeta::SmetRabViewMode, int(mode));
    checkViewItem();
    ShowSmetaTotals(0, 0);
}

void TfmEditSMETA::checkViewItem() {
    for (size_t i = 0; i < m_viewActions.size(); ++i)
        m_viewActions[i]->setChecked(int(i) + 1 == int(viewMode()));
}

void TfmEditSMETA::bbtRazdClick() {
    if (m_readOnly) return;
    // The sections may change while that window is open, so the lists and totals are re-read
    // afterwards. Focus then returns to the lines on page 0, or to the additional calculations on
    // page 2.
    m_hooks.showRazd(m_session.kodSmeta());
    ShowSmetaTotals(0, 0);
    if (pages->currentIndex() == 0) grSmetRab->view()->setFocus();
    if (pages->currentIndex() == 2) dopRaschPanel->setFocus();
}

// The double click is swallowed, so the button itself never handles it; a disabled button ignores
// the double click as well.
bool TfmEditSMETA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sbtRazd && event->type() == QEvent::MouseButtonDblClick) {
        // The first press has asked for the view popup; the second opens the sections instead.
        m_viewPopupDelay->stop();
        if (sbtRazd->isEnabled()) runCommand(m_context.prompts, [this] { bbtRazdClick(); });
        return true;
    }
    return ModalWindow::eventFilter(watched, event);
}

void TfmEditSMETA::sbtGroupEqvivalentsClick() {
    if (m_readOnly) return;
    // Only a call that reports a change re-reads the lines and totals.
    if (sumRepeatedLines(m_context.db, m_context.prompts, m_session.kodSmeta())) ShowSmetaTotals(0, 0);
}

void TfmEditSMETA::sbtPodborClick() {
    // Visibility is kept in the estimate row's PodborShowing, which flips on each call.
    const bool shown = !m_session.value(col::smeta::PodborShowing).toBool();
    setField(col::smeta::PodborShowing, shown);
    showPanel(shown, true);
}

void TfmEditSMETA::showPanel(bool shown, bool resizeWindow) {
    // isVisibleTo reports the intended state even before the window is shown. The width is
    // remembered only while the panel is actually on screen.
    const bool wasShown = selectionPanel->isVisibleTo(this);
    // Its width as the user left it; before the window is first shown it has none yet.
    if (wasShown && !shown && selectionPanel->isVisible()) m_panelWidth = selectionPanel->width();
    selectionPanel->setVisible(shown);
    QAction* toggle = action(EditorCommand::TogglePanel);
    toggle->setText(u(shown ? t::PanelOff : t::PanelOn));
    toggle->setToolTip(toggle->text());
    if (shown) {
        selectionPanel->openData();
        selectionPanel->ShowPodbor(m_session.value(col::smeta::ViewRabPoVRab).toBool());
    } else {
        selectionPanel->closeData();
    }
    // The panel never gets narrower than its contents allow: the window grows by what it will take.
    if (shown) m_panelWidth = std::max(m_panelWidth, selectionPanel->minimumSizeHint().width());
    // The window is resized only when visibility really changes and the window is not maximized.
    // For example, with a width of 900 and a panel of 200, showing gives 1100; hiding returns to
    // 900, but only if that is not below the minimum width.
    if (resizeWindow && !isMaximized() && wasShown != shown) {
        if (shown) {
            resize(width() + m_panelWidth, height());
        } else {
            // Narrower only while the buttons at the bottom still fit with their margin.
            const int narrower = width() - m_panelWidth;
            if (narrower >= std::max(minimumWidth(), layout()->minimumSize().width()))
                resize(narrower, height());
        }
    }
    if (shown) placePanel();
}

// For example, a splitter 1000 pixels wide with a 200-pixel panel gives {800, 200}; if the panel
// is wider than the splitter, the lines get 0.
void TfmEditSMETA::placePanel() {
    const int total = splitter->width();
    splitter->setSizes({std::max(0, total - m_panelWidth), m_panelWidth});
}

void TfmEditSMETA::showEvent(QShowEvent* event) {
    ModalWindow::showEvent(event);
    alignPagesToTheRightEdge();
    if (!selectionPanel->isVisibleTo(this)) return;
    // A window stored narrower than the lines and the panel need (a new estimate's 650 pixels) opens
    // as wide as they need, so that neither is squeezed: the lines show their name and amounts
    // without scrolling.
    m_panelWidth = std::max(m_panelWidth, selectionPanel->minimumSizeHint().width());
    // For example, a layout minimum of 800 and a wanted width of 700 against the grid's minimum of
    // 420 give 1080.
    const int needed =
        layout()->totalMinimumSize().width() + std::max(0, m_linesWantedWidth - grSmetRab->minimumWidth());
    if (!isMaximized() && width() < needed) {
        // Never wider than the screen: there the lines scroll sideways instead.
        const QRect screenArea = screen() ? screen()->availableGeometry() : QRect();
        const int frame = frameGeometry().width() - width();
        const int fitting = screenArea.isValid() ? std::min(needed, screenArea.width() - frame) : needed;
        resize(std::max({fitting, width(), layout()->totalMinimumSize().width()}), height());
        if (screenArea.isValid() && frameGeometry().right() > screenArea.right())
            move(std::max(screenArea.left(), screenArea.right() - frameGeometry().width() + 1), y());
        layout()->activate();
    }
    placePanel();
    selectionPanel->fitKindsHeight();
}

// frames is the distance from the first page's right edge to the window's right edge. For example,
// 4 pixels of frames give a margin of 6 on the left and right of every page; frames of 10 or more
// give 0.
void TfmEditSMETA::alignPagesToTheRightEdge() {
    // The contractor lookup and the header's edits end 10 pixels before the right edge, whatever
    // the frames of the window and the pages take; the left side keeps the same margin, on every page alike.
    constexpr int EdgeGap = 10;
    QWidget* first = pages->widget(0);
    layout()->activate();
    const int frames = width() - first->mapTo(this, QPoint(first->width(), 0)).x();
    const int margin = std::max(0, EdgeGap - frames);
    for (int i = 0; i < pages->count(); ++i) {
        QLayout* l = pages->widget(i)->layout();
        if (!l) continue;
        const QMargins m = l->contentsMargins();
        l->setContentsMargins(margin, m.top(), margin, m.bottom());
    }
}

// The schedule may change things while it is open, so the lines and totals are re-read afterwards.
void TfmEditSMETA::sbtGrafikRabotClick() {
    m_hooks.showGrafRab(m_session.kodSmeta());
    ShowSmetaTotals(0, 0);
}

void TfmEditSMETA::toggleMultiSelect() {
    grSmetRab->setMultiSelect(action(EditorCommand::MultiSelect)->isChecked());
}

// The dialog opens when the caller asks for it or when the panel is set to always open it.
// Otherwise the item is appended with the panel's quantity in the current section. The result is
// the line's key, or 0 when read-only, when the key is not positive, or when nothing was added.
qint64 TfmEditSMETA::putRab(qint64 kodRab, bool withDialog) {
    if (m_readOnly || kodRab <= 0) return 0;
    if (withDialog || selectionPanel->openDialogOnPick()) return EditSmetRab(2, kodRab);
    return AppendSelRab(m_session, kodRab, selectionPanel->quantity(), currentSection(),
                        selectionPanel->sumRepeats());
}

void TfmEditSMETA::pickRab(qint64 kodRab, bool withDialog) {
    if (const qint64 kodSR = putRab(kodRab, withDialog)) recalculateOn(kodSR);
}

// Each item is added without a dialog. The estimate is recalculated once, standing on the last
// line added, and not at all if nothing was added.
void TfmEditSMETA::dropRabs(const std::vector<qint64>& kodRabs) {
    qint64 last = 0;
    for (qint64 kodRab : kodRabs)
        if (const qint64 kodSR = putRab(kodRab, false)) last = kodSR;
    if (last > 0) recalculateOn(last);
}

} // namespace zarbin
