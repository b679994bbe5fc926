/*
 * Opens a main window for editing a report template. It has a canvas in the centre, a tabbed left
 * dock with bands, dictionary and page setup, a properties dock on the right, and a fault list
 * below that stays hidden until the first check. Every panel works on the one DesignerDocument.
 * Its undo stack drives the modified mark in the title, and every edit goes through its change(),
 * which takes an undo text, the edit, and where given the refs to select afterwards. buildActions
 * creates each command once as a named QAction, and action() finds them again for the canvas
 * popup. save writes to the registry entry when there is one and otherwise to a file; openDesigner
 * reads the entry and shows the window.
 */
#include "ui/printing/DesignerWindow.h"

#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/ConstantsList.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/printing/Expression.h"
#include "core/printing/ExpressionFunctions.h"
#include "core/printing/PrintingTexts.h"
#include "core/printing/ReportHost.h"
#include "core/printing/ReportRegistry.h"
#include "core/printing/TemplateXml.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Icons.h"
#include "ui/common/WindowPlacement.h"
#include "ui/printing/DesignerBandList.h"
#include "ui/printing/DesignerCanvas.h"
#include "ui/printing/DesignerDictionary.h"
#include "ui/printing/DesignerPageSetup.h"
#include "ui/printing/DesignerProperties.h"
#include "ui/printing/DesignerTexts.h"
#include "ui/printing/TfmPreview.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace zarbin {

namespace T = printing::designer_texts;
using designer::ObjectRef;
using designer::Selection;
using printing::ObjectKind;
using printing::Template;

namespace {

// Private clipboard format: paste ignores any clipboard content that lacks it.
const char ObjectsMime[] = "application/x-zarbin-report-objects";
// Added to both x and y of each pasted object.
constexpr double PasteOffsetMm = 2;

// The data sources a template addresses, as the report host binds them.
const char* const DataSourceNames[] = {"dsSmeta", "dsSmetRab", "dbDopRash", "dbAktRab", "dbGrafRab"};

// The functions the engine and the report host answer; a function the host does not provide yet
// stays out of the list.
bool functionKnown(const QString& call, printing::ReportHost& host) {
    // The name is the text before "(", upper-cased: "IIF(условие, да, нет)" gives "IIF". Without
    // "(" indexOf returns −1 and left(−1) keeps the whole text.
    const QString name = call.left(call.indexOf('(')).toUpper();
    if (printing::findBuiltin(name) || printing::isAggregateName(name)) return true;
    // Probes the host with one text argument "1". The function counts as known when the host
    // answers the call.
    try {
        printing::Value out;
        return host.userFunction(name, {printing::Value::text(QStringLiteral("1"))}, &out);
    } catch (const printing::EvalError&) {
        return true; // known, only the probe's argument did not suit it
    }
}

} // namespace

TfmDesigner::TfmDesigner(const AppContext& context, Template t, designer::DesignerSource source,
                         QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_context(context), m_source(std::move(source)), m_doc(std::move(t)) {
    setObjectName("fmDesigner");
    // Not deleted on close here; openDesigner switches this on for the windows it creates.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_canvas = new designer::DesignerCanvas(m_doc, this);
    setCentralWidget(m_canvas);

    m_bands = new designer::DesignerBandList(m_doc, m_context.prompts, this);
    m_dictionary = new designer::DesignerDictionary(m_doc, m_context.prompts, this);
    auto* left = new QTabWidget(this);
    left->addTab(m_bands, u(T::Bands));
    left->addTab(m_dictionary, u(T::Dictionary));
    left->addTab(new designer::DesignerPageSetup(m_doc, this), u(T::PageSetup));
    auto* leftDock = new QDockWidget(this);
    leftDock->setObjectName("dockLeft");
    leftDock->setWidget(left);
    leftDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    leftDock->setTitleBarWidget(new QWidget(leftDock));
    addDockWidget(Qt::LeftDockWidgetArea, leftDock);

    m_properties = new designer::DesignerProperties(m_doc, m_context.prompts, this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_properties);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rightDock = new QDockWidget(u(T::Properties), this);
    rightDock->setObjectName("dockProperties");
    rightDock->setWidget(scroll);
    rightDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::RightDockWidgetArea, rightDock);

    m_faults = new QListWidget(this);
    m_faults->setObjectName("lbFaults");
    m_faults->setMaximumHeight(160); // a few lines under the page, not half the window
    m_faultDock = new QDockWidget(u(T::Faults), this);
    m_faultDock->setObjectName("dockFaults");
    m_faultDock->setWidget(m_faults);
    m_faultDock->setFeatures(QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::BottomDockWidgetArea, m_faultDock);
    m_faultDock->hide();
    // Both row changes from the keyboard and clicks go to showFault, so clicking the row that is
    // already current selects its object again.
    connect(m_faults, &QListWidget::currentRowChanged, this, &TfmDesigner::showFault);
    connect(m_faults, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showFault(m_faults->row(item)); });

    m_position = new QLabel(this);
    statusBar()->addPermanentWidget(m_position);
    // Needs m_canvas to exist, because it reads and connects the snap and zoom state and adds the
    // popup actions to it.
    buildActions();
    connect(m_dictionary, &designer::DesignerDictionary::insertRequested, this, &TfmDesigner::insertText);
    connect(m_canvas, &designer::DesignerCanvas::dropped, this, &TfmDesigner::dropAt);
    connect(m_canvas, &designer::DesignerCanvas::pointerMoved, this, [this](const QPointF& mm) {
        m_position->setText(u(T::Position).arg(mm.x(), 0, 'f', 1).arg(mm.y(), 0, 'f', 1));
    });
    connect(m_canvas, &designer::DesignerCanvas::editTextRequested, m_properties,
            &designer::DesignerProperties::focusText);
    // The title's " *" follows the undo stack's clean state, so undoing back to the saved point
    // removes it.
    connect(&m_doc.undoStack(), &QUndoStack::cleanChanged, this, &TfmDesigner::updateTitle);
    // Needs m_properties and m_dictionary, since it fills both.
    loadDictionarySources();
    // A contract template declares the estimate's contract characteristics under " Договор".
    if (m_source.tipRep == printing::KindDogovor) m_dictionary->setDefaultCategory(u(T::ContractCategory));
    // Starts with the first band current, so add and paste have a target.
    if (!m_doc.tpl().bands.empty()) m_doc.setCurrentBand(0);
    rightDock->setMinimumWidth(330);
    resizeDocks({leftDock, rightDock}, {250, 330}, Qt::Horizontal);
    resize(1280, 860);
    // Runs after the default size, so a saved placement overrides it.
    WindowPlacement(objectName(), m_context.settings).restore(*this);
    updateTitle();
}

TfmDesigner::~TfmDesigner() = default;

void TfmDesigner::buildActions() {
    // The toolbar's title is the window title with an empty name.
    QToolBar* bar = addToolBar(u(T::Title).arg(QString()));
    bar->setObjectName("tbDesigner");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QMenu* fileMenu = menuBar()->addMenu(u(T::FileMenu));
    QMenu* editMenu = menuBar()->addMenu(u(T::EditMenu));
    QMenu* insertMenu = menuBar()->addMenu(u(T::InsertMenu));
    QMenu* reportMenu = menuBar()->addMenu(u(T::ReportMenu));
    QMenu* menu = fileMenu;
    // add creates the action and registers it on the window. The window shortcut context lets the
    // key work even for actions that are only in a menu. It puts the action in whatever `menu`
    // currently points to; `menu` is captured by reference, so reassigning it switches the target
    // menu. The action also goes on the toolbar when onBar is true.
    auto add = [&](const char* name, const char* icon, const char* text, const QKeySequence& key,
                   const std::function<void()>& run, bool onBar = true) {
        auto* a = new QAction(icon ? appIcon(icon) : QIcon(), u(text), this);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connectCommand(a, this, m_context.prompts, run);
        addAction(a);
        menu->addAction(a);
        if (onBar) bar->addAction(a);
        return a;
    };
    add("actSave", "save", T::Save, QKeySequence::Save, [this] { save(); });
    add(
        "actSaveAs", nullptr, T::SaveAsFile, {}, [this] { saveAsFile(); }, false);
    add(
        "actOpen", "new", T::OpenFile, QKeySequence::Open, [this] { openFile(); }, false);
    fileMenu->addSeparator();
    fileMenu->addAction(appIcon("close"), u(T::Close), this, &QWidget::close);
    bar->addSeparator();
    menu = editMenu;
    // The stack-made undo and redo actions enable themselves and change their text as steps are
    // done and undone.
    QAction* undo = m_doc.undoStack().createUndoAction(this, u(T::Undo));
    undo->setObjectName("actUndo");
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setIcon(QIcon::fromTheme("edit-undo"));
    QAction* redo = m_doc.undoStack().createRedoAction(this, u(T::Redo));
    redo->setObjectName("actRedo");
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    redo->setIcon(QIcon::fromTheme("edit-redo"));
    for (QAction* a : {undo, redo}) {
        addAction(a);
        editMenu->addAction(a);
        bar->addAction(a);
    }
    editMenu->addSeparator();
    bar->addSeparator();
    menu = insertMenu;
    add("actAddText", nullptr, T::AddText, {}, [this] {
        addObject(ObjectKind::Text);
    })->setToolTip(u(T::AddTextHint));
    add("actAddLine", nullptr, T::AddLine, {}, [this] {
        addObject(ObjectKind::Line);
    })->setToolTip(u(T::AddLineHint));
    add("actAddRect", nullptr, T::AddRect, {}, [this] {
        addObject(ObjectKind::Rect);
    })->setToolTip(u(T::AddRectHint));
    add("actAddImage", nullptr, T::AddImage, {}, [this] {
        addObject(ObjectKind::Image);
    })->setToolTip(u(T::AddImageHint));
    bar->addSeparator();
    add(
        "actCut", nullptr, T::Cut, QKeySequence::Cut, [this] { cutSelection(); }, false);
    add(
        "actCopy", "copy", T::Copy, QKeySequence::Copy, [this] { copySelection(); }, false);
    add(
        "actPaste", nullptr, T::Paste, QKeySequence::Paste, [this] { paste(); }, false);
    add(
        "actDelete", "delete", T::Delete, QKeySequence::Delete, [this] { deleteSelection(); }, false);
    // Selects every object of the target band only, not of the whole template. With no bands the
    // selection becomes empty.
    add(
        "actSelectAll", nullptr, T::SelectAll, QKeySequence::SelectAll,
        [this] {
            Selection all;
            const int band = targetBand();
            if (band >= 0)
                for (int i = 0; i < int(m_doc.tpl().bands[band].objects.size()); ++i)
                    all.push_back({band, i});
            m_doc.setSelection(all);
        },
        false);
    add(
        "actAlignLeft", nullptr, T::AlignLeft, {},
        [this] {
            // The selection is copied first, so the alignment works on the objects selected when
            // the command ran.
            const Selection sel = m_doc.selection();
            m_doc.change(u(T::UndoAlign),
                         [&](Template& t) { alignObjects(t, sel, designer::AlignEdge::Left); });
        },
        false);
    add(
        "actAlignTop", nullptr, T::AlignTop, {},
        [this] {
            const Selection sel = m_doc.selection();
            m_doc.change(u(T::UndoAlign),
                         [&](Template& t) { alignObjects(t, sel, designer::AlignEdge::Top); });
        },
        false);
    add(
        "actSameWidth", nullptr, T::SameWidth, {},
        [this] {
            const Selection sel = m_doc.selection();
            m_doc.change(u(T::UndoAlign),
                         [&](Template& t) { alignObjects(t, sel, designer::AlignEdge::Width); });
        },
        false);
    menu = reportMenu;
    add("actPreview", "print", T::Preview, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { preview(); });
    add("actCheck", "find", T::Check, QKeySequence(Qt::Key_F9), [this] { checkTemplate(); });
    // The view's controls sit at the status bar's right end, as in a document viewer.
    menu = menuBar()->addMenu(u(T::ViewMenu));
    const auto statusButton = [this](QAction* a) {
        auto* b = new QToolButton(statusBar());
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        statusBar()->addPermanentWidget(b);
    };
    // Running the action does nothing; its effect comes only through the toggled connection to the
    // canvas.
    QAction* snap = add(
        "actSnapToGrid", nullptr, T::SnapToGrid, {}, [] {}, false);
    snap->setCheckable(true);
    snap->setChecked(m_canvas->snapToGrid());
    snap->setToolTip(u(T::SnapToGridHint));
    connect(snap, &QAction::toggled, m_canvas, &designer::DesignerCanvas::setSnapToGrid);
    statusButton(snap);
    QAction* zoomOut = add(
        "actZoomOut", nullptr, T::ZoomOut, QKeySequence::ZoomOut,
        [this] { m_canvas->setZoom(designer::DesignerCanvas::nextZoomStep(m_canvas->zoom(), -1)); }, false);
    zoomOut->setIconText(QStringLiteral("−"));
    statusButton(zoomOut);
    m_zoom = new QComboBox(statusBar());
    m_zoom->setObjectName("cbZoom");
    // Each item's data is the zoom in percent; 0 means fit-to-width.
    m_zoom->addItem(u(T::FitWidth), 0);
    for (int z : designer::DesignerCanvas::zoomSteps())
        m_zoom->addItem(QString("%1 %").arg(z), z);
    m_zoom->setToolTip(u(T::Zoom));
    // Any zoom can be typed: "130" or "130 %".
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    statusBar()->addPermanentWidget(m_zoom);
    // Choosing an item applies its data. A typed text is handled by the line edit below.
    connect(m_zoom, &QComboBox::activated, this, [this] {
        const int z = m_zoom->currentData().toInt();
        if (z == 0)
            m_canvas->fitWidth();
        else
            m_canvas->setZoom(z / 100.0);
    });
    // Example: "130 %" loses "%", is trimmed to "130" and sets zoom 1.3. Text that is not a number
    // changes nothing.
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const int typed = m_zoom->currentText().remove('%').trimmed().toInt(&ok);
        if (ok) m_canvas->setZoom(typed / 100.0);
    });
    // The blocker keeps the box from emitting its own signals while the canvas's zoom is written
    // back as "NNN %".
    connect(m_canvas, &designer::DesignerCanvas::zoomChanged, this, [this](double zoom) {
        const QSignalBlocker block(m_zoom);
        m_zoom->setEditText(QString("%1 %").arg(qRound(zoom * 100)));
    });
    QAction* zoomIn = add(
        "actZoomIn", nullptr, T::ZoomIn, QKeySequence::ZoomIn,
        [this] { m_canvas->setZoom(designer::DesignerCanvas::nextZoomStep(m_canvas->zoom(), 1)); }, false);
    zoomIn->setIconText(QStringLiteral("+"));
    statusButton(zoomIn);

    // The canvas's popup: the editing commands.
    m_canvas->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The popup lists these actions by the object names given in add.
    for (const char* name : {"actCut", "actCopy", "actPaste", "actDelete", "actSelectAll", "actAlignLeft",
                             "actAlignTop", "actSameWidth"})
        m_canvas->addAction(action(name));
}

// Returns null when no child action has that name.
QAction* TfmDesigner::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

// Fills the dictionary and the band data-source box. It opens the report host over the same print
// context the preview uses, without any template, and reads everything inside one transaction.
void TfmDesigner::loadDictionarySources() {
    designer::DictionarySources sources;
    Transaction snapshot(m_context.db);
    printing::ReportHost host(m_context.db);
    host.openData(m_source.where);
    host.setVariables(m_source.tipRep, m_source.where);
    sources.programVariables = host.report().variables;
    // Only the data sources the host actually opened are listed, each with its columns.
    for (const char* name : DataSourceNames)
        if (const printing::DataSet* set = host.data().find(u(name)))
            sources.dataSources.push_back({u(name), set->columns()});
    sources.constants << constantNames(m_context.db);
    // The three function lists are filled together, so index i means the same function in each of
    // them.
    for (const auto& f : T::FunctionList)
        if (functionKnown(u(f[0]), host)) {
            sources.functions << u(f[0]);
            sources.functionHints << u(f[1]);
            sources.functionTips << u(f[2]);
        }
    snapshot.commit();
    QStringList names;
    for (const auto& s : sources.dataSources)
        names << s.first;
    // The band page offers only the data sources found above.
    m_properties->setDataSources(names);
    m_dictionary->setSources(std::move(sources));
}

// The report's name comes first, then the file name, then the untitled text.
void TfmDesigner::updateTitle() {
    const QString name = !m_source.name.isEmpty()       ? m_source.name
                         : !m_source.filePath.isEmpty() ? QFileInfo(m_source.filePath).fileName()
                                                        : u(T::Untitled);
    setWindowTitle(u(T::Title).arg(name) + (m_doc.isModified() ? u(T::Modified) : QString()));
}

// Picks the current band when it is in range, otherwise the first band, or −1 when there are none.
// Example: current 5 with 3 bands gives 0.
int TfmDesigner::targetBand() const {
    const int band = m_doc.currentBand();
    if (band >= 0 && band < int(m_doc.tpl().bands.size())) return band;
    return m_doc.tpl().bands.empty() ? -1 : 0;
}

// The entry wins when kodRep > 0, then the known file path, and otherwise the user is asked for a
// path. A failed write shows the error and returns false without marking the document saved.
bool TfmDesigner::save() {
    try {
        if (m_source.kodRep > 0)
            designer::saveDesignToEntry(m_context.db, m_source.kodRep, m_doc.tpl());
        else if (!m_source.filePath.isEmpty())
            designer::saveDesignToFile(m_source.filePath, m_doc.tpl());
        else
            return saveAsFile();
    } catch (const Error& e) {
        m_context.prompts.error(e.text());
        return false;
    }
    // Reached only after a successful write; makes the current undo state the clean one.
    m_doc.markSaved();
    statusBar()->showMessage(u(T::Saved), 4000);
    return true;
}

// The dialog starts in the folder of the last file. Cancelling returns false, which closeEvent
// treats as staying open.
bool TfmDesigner::saveAsFile() {
    QString path = m_context.prompts.saveFile(u(T::SaveFileCaption), QFileInfo(m_source.filePath).path(),
                                              u(T::FileFilter));
    if (path.isEmpty()) return false;
    // "smeta" becomes "smeta.frf"; a name that already has a suffix, such as "smeta.v2", is kept
    // as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".frf");
    try {
        designer::saveDesignToFile(path, m_doc.tpl());
    } catch (const Error& e) {
        m_context.prompts.error(e.text());
        return false;
    }
    // The file becomes the path for later saves even when an entry exists, but then the entry
    // still counts as unsaved.
    m_source.filePath = path;
    // A template that belongs to no entry is saved once it is in its file.
    if (m_source.kodRep <= 0) m_doc.markSaved();
    updateTitle();
    return true;
}

// A cancelled dialog leaves everything as it was.
void TfmDesigner::openFile() {
    const QString path = m_context.prompts.openFile(u(T::OpenFileCaption),
                                                    QFileInfo(m_source.filePath).path(), u(T::FileFilter));
    if (path.isEmpty()) return;
    // Throws with the reason when the file is no template; the designer keeps what it had.
    const Template loaded = printing::readTemplate(readTemplateFile(path));
    // Set only after readTemplate has succeeded.
    m_source.filePath = path;
    // Undoable like any change: the entry keeps its template until it is saved.
    m_doc.change(u(T::OpenFile), [&](Template& t) { t = loaded; }, {});
    // The opened template may have different bands, so the current band is reset to the first one
    // or to none.
    m_doc.setCurrentBand(m_doc.tpl().bands.empty() ? -1 : 0);
    updateTitle();
}

// The preview is built from the template as edited, whether saved or not, over the source's print
// context.
void TfmDesigner::preview() {
    printing::PreparedReport report = designer::prepareDesign(m_context.db, m_doc.tpl(), m_source);
    // Owned by this window and deleted when it closes.
    auto* window = new TfmPreview(m_context, std::move(report), m_source.name, 1, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// m_faultList keeps the same order as the list rows, and showFault relies on this.
void TfmDesigner::checkTemplate() {
    m_faultList = designer::checkDesign(m_context.db, m_doc.tpl(), m_source);
    m_faults->clear();
    if (!m_faultDock->isVisible()) {
        m_faultDock->show();
        // Resized only when the dock is shown again, so a height the user set while it is open is
        // kept.
        resizeDocks({m_faultDock}, {140}, Qt::Vertical);
    }
    // The "no faults" row has no entry in m_faultList, so showFault ignores a click on it.
    if (m_faultList.empty()) {
        m_faults->addItem(u(T::NoFaults));
        return;
    }
    for (const designer::DesignFault& f : m_faultList)
        m_faults->addItem(f.object.isEmpty() ? f.message : QString("%1: %2").arg(f.object, f.message));
    statusBar()->showMessage(u(T::FaultCount).arg(m_faultList.size()));
}

// A valid object ref selects that object. Otherwise a located band is made current. A fault with
// neither changes nothing.
void TfmDesigner::showFault(int row) {
    if (row < 0 || row >= int(m_faultList.size())) return;
    const designer::DesignFault& f = m_faultList[row];
    if (designer::isValid(m_doc.tpl(), f.ref))
        m_doc.setSelection({f.ref});
    else if (f.band >= 0)
        m_doc.setCurrentBand(f.band);
}

// Goes first into the text being edited in the property panel, and otherwise into a new text
// object in the target band.
void TfmDesigner::insertText(const QString& insertion) {
    if (m_properties->insertIntoText(insertion)) return;
    const int band = targetBand();
    if (band < 0) return;
    printing::ReportObject o = designer::newObject(ObjectKind::Text);
    o.text = insertion;
    // The new object's ref is the band's current object count, which is where it is expected to
    // land as the last object; it is passed so the change can select it.
    const ObjectRef placed{band, int(m_doc.tpl().bands[band].objects.size())};
    m_doc.change(u(T::UndoAdd), [&](Template& t) { designer::pasteObjects(t, band, {o}); }, {placed});
}

// A drop on a text object appends to its text. A drop on any other object or on empty space makes
// a new text object in the band under the pointer. A drop outside every band does nothing.
void TfmDesigner::dropAt(const QString& insertion, const QPointF& mm) {
    if (auto hit = m_canvas->objectAt(mm)) {
        const printing::ReportObject* o = designer::objectAt(m_doc.tpl(), *hit);
        // When a drop lands on a picture, line or rectangle, the code falls through and still
        // places a new text there.
        if (o->kind == ObjectKind::Text) {
            m_doc.setSelection({*hit});
            const ObjectRef ref = *hit;
            m_doc.change(u(T::UndoProperty),
                         [&](Template& t) { designer::objectAt(t, ref)->text += insertion; });
            return;
        }
    }
    const int band = m_canvas->bandAt(mm);
    if (band < 0) return;
    printing::ReportObject o = designer::newObject(ObjectKind::Text);
    o.text = insertion;
    // Converts page millimetres to the band's own coordinates and clamps them at 0. Example: a
    // drop at (35, 80) with left margin 20 and band top 70 gives x 15, y 10.
    o.x = std::max(0.0, mm.x() - m_doc.tpl().page.marginLeft);
    o.y = std::max(0.0, mm.y() - m_canvas->strips()[band].top);
    const ObjectRef placed{band, int(m_doc.tpl().bands[band].objects.size())};
    m_doc.change(u(T::UndoAdd), [&](Template& t) { designer::pasteObjects(t, band, {o}); }, {placed});
}

// With no band, a Title band is added first as a separate undo step. That band stays even when an
// image choice is then cancelled.
void TfmDesigner::addObject(ObjectKind kind) {
    int band = targetBand();
    if (band < 0) {
        m_doc.change(u(T::UndoBand), [](Template& t) {
            designer::addBand(t, 0, printing::BandType::Title, designer::freeBandName(t));
        });
        band = 0;
    }
    printing::ReportObject o = designer::newObject(kind);
    // The picture is stored in the object as PNG bytes, whatever format it was read from.
    if (kind == ObjectKind::Image) {
        const QString path = m_context.prompts.openFile(u(T::ImageCaption), QString(), u(T::ImageFilter));
        if (path.isEmpty()) return;
        QImage image(path);
        if (image.isNull()) throw Error(u(T::CannotReadImage).arg(path));
        // Writes into o.image through the buffer.
        QBuffer buffer(&o.image);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The picture's own proportions at the default width.
        o.h = o.w * image.height() / std::max(1, image.width());
    }
    // The height set above keeps the image's proportions at the default width. Example: width 40
    // mm and an 800×600 image give 30 mm. max(1, width) avoids dividing by zero.
    const ObjectRef placed{band, int(m_doc.tpl().bands[band].objects.size())};
    m_doc.change(u(T::UndoAdd), [&](Template& t) { designer::pasteObjects(t, band, {o}); }, {placed});
}

// Puts the selected objects on the clipboard as XML under the private format.
void TfmDesigner::copySelection() {
    const auto objects = designer::copyObjects(m_doc.tpl(), m_doc.selection());
    // With nothing to copy, the clipboard keeps what it had.
    if (objects.empty()) return;
    auto* mime = new QMimeData;
    mime->setData(ObjectsMime, designer::objectsToXml(objects));
    // The clipboard takes ownership of the QMimeData.
    QApplication::clipboard()->setMimeData(mime);
}

// The delete still runs after an empty copy, but deleteSelection returns at once when nothing is
// selected.
void TfmDesigner::cutSelection() {
    copySelection();
    deleteSelection();
}

// Pastes into the target band, whichever band the objects came from.
void TfmDesigner::paste() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(ObjectsMime)) return;
    std::vector<printing::ReportObject> objects = designer::objectsFromXml(mime->data(ObjectsMime));
    const int band = targetBand();
    // The offset applies to the stored positions, so pasting the same clipboard again lands on the
    // same spot.
    if (objects.empty() || band < 0) return;
    // A little below and to the right, so that the copy is seen beside the original.
    for (printing::ReportObject& o : objects) {
        o.x += PasteOffsetMm;
        o.y += PasteOffsetMm;
    }
    // The pasted objects are expected to follow the band's existing objects in order, and these
    // refs become the new selection.
    Selection placed;
    for (size_t i = 0; i < objects.size(); ++i)
        placed.push_back({band, int(m_doc.tpl().bands[band].objects.size() + i)});
    m_doc.change(
        u(T::UndoPaste), [&](Template& t) { designer::pasteObjects(t, band, objects); }, placed);
}

// The selection is copied before the change runs, and the empty selection passed afterwards clears
// it.
void TfmDesigner::deleteSelection() {
    const Selection sel = m_doc.selection();
    if (sel.empty()) return;
    m_doc.change(u(T::UndoDelete), [&](Template& t) { designer::deleteObjects(t, sel); }, {});
}

// std::exchange returns the old flag and sets it, so fit-to-width happens only on the first show.
void TfmDesigner::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as after minimising, keep the zoom the user chose.
    if (std::exchange(m_fitted, true)) return;
    // Opened at the width of the page, as a sheet lies on the desk.
    m_canvas->fitWidth();
}

// Asks about unsaved changes before closing. The window placement is saved only when the close
// goes ahead.
void TfmDesigner::closeEvent(QCloseEvent* event) {
    if (m_doc.isModified()) {
        switch (
            m_context.prompts.message(MessageKind::Confirmation, u(T::SaveChanges), Buttons::YesNoCancel)) {
        case Answer::Yes:
            // A failed or cancelled save keeps the window open.
            if (!save()) return event->ignore();
            break;
        case Answer::No:
            break;
        // Cancel, and any other answer such as closing the question, keeps the window open.
        default:
            return event->ignore();
        }
    }
    // Saved and synced at once, so the placement survives even if the application ends right after
    // this.
    WindowPlacement placement(objectName(), m_context.settings);
    placement.save(*this);
    placement.sync();
    event->accept();
}

// Returns null after telling the user when no registry row has this code. Otherwise it returns the
// shown window, which deletes itself on close.
TfmDesigner* openDesigner(const AppContext& context, qint64 kodRep, const printing::PrintContext& where,
                          QWidget* parent) {
    // An empty map means no row with this code.
    const QVariantMap entry = readRow(context.db, "reports", kodRep);
    if (entry.isEmpty()) {
        context.prompts.message(MessageKind::Information,
                                u(printing::texts::ReportWithKey) + QString::number(kodRep) +
                                    u(printing::texts::NotFoundTail),
                                Buttons::Ok);
        return nullptr;
    }
    // A template that cannot be read throws from readTemplate before any window is made.
    const QByteArray xml = printing::templateOf(entry);
    // An entry without any template starts from an empty page.
    Template t = xml.trimmed().isEmpty() ? Template{} : printing::readTemplate(xml);
    designer::DesignerSource source;
    source.kodRep = kodRep;
    source.name = entry.value(col::reports::NameREP).toString();
    source.tipRep = entry.value(col::reports::TipREP).toInt();
    source.where = where;
    const QString file = entry.value(col::reports::FileNameREP).toString();
    // A relative file name is not kept, so saving without an entry then asks for a path.
    if (QFileInfo(file).isAbsolute()) source.filePath = file;
    auto* window = new TfmDesigner(context, std::move(t), std::move(source), parent);
    // Deleted on close, so the returned pointer must not be used after the user closes the window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Over a modal window (the print forms) the designer must take the input itself.
    if (QApplication::activeModalWidget()) window->setWindowModality(Qt::ApplicationModal);
    window->show();
    return window;
}

} // namespace zarbin
