#include "core/base/Text.h"
#include "ui/mainwin/MainWindow.h"

#include "core/app/Startup.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/lists/Refs.h"
#include "core/printing/ReportHost.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/mainwin/About.h"
#include "ui/mainwin/EstimateGrids.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

// How the main window is put together: its actions, menus, tool bar, tabs and status bar.
namespace zarbin {

namespace {

const QString ManualFile = QString::fromUtf8("Руководство пользователя.pdf");

QIcon toolIcon(const char* name) {
    return appIcon(QString::fromLatin1(name));
}

} // namespace

// --- building ---------------------------------------------------------------------------------

void TfmMain::buildActions() {
    auto make = [this](const char* name, const char* text, const QIcon& icon = {}) {
        auto* a = new QAction(icon, u(text), this);
        a->setObjectName(name);
        return a;
    };

    // Menu "Сметы"
    connect(make("mmnNew", "&Новая", toolIcon("add")), &QAction::triggered, this, &TfmMain::addClick);
    connect(make("mmnCopy", "&Копировать", toolIcon("copy")), &QAction::triggered, this, &TfmMain::copyClick);
    connect(make("mmnEdit", "&Изменить", toolIcon("edit")), &QAction::triggered, this, &TfmMain::editClick);
    connect(make("mmnDel", "&Удалить", toolIcon("delete")), &QAction::triggered, this, &TfmMain::deleteClick);
    make("mmnPrint", "&Печать", toolIcon("print"));
    QAction* arh = make("mmnArh", "&Архивные");
    arh->setCheckable(true);
    connect(arh, &QAction::triggered, this, &TfmMain::archiveClick);
    connect(make("mmnExit", "В&ыход", toolIcon("exit")), &QAction::triggered, this, &QWidget::close);

    // Menu "Справочники"
    make("mmnRabOpen", "&Открыть");
    make("mmnTRab", "&Типы работ/материалов");
    make("mmnPokaz", "&Показатели");
    make("mmnKontr", "&Контрагенты", toolIcon("contractors"));
    connect(make("mmnNDS", "&НДС"), &QAction::triggered, this,
            [this] { showRefsList(u("НДС"), refs::vatRates(), "Arh=False"); });
    connect(make("mmnEdIzm", "&Единицы измерения"), &QAction::triggered, this,
            [this] { showRefsList(u("Единицы измерения"), refs::units(), "Arh=False"); });
    connect(make("mmnPokazDog", "&Характеристики договоров"), &QAction::triggered, this,
            [this] { showRefsList(u("Характеристики договоров"), refs::characteristics(), "VidPOK=2"); });

    // Menu "Вид"
    auto* views = new QActionGroup(this);
    QAction* list = make("mmnListView", "Сметы &списком в хроналогическом порядке");
    QAction* byKontr = make("mmnKontrView", "Сметы по &контрагентам");
    for (QAction* a : {list, byKontr}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    list->setChecked(true);
    connect(list, &QAction::triggered, this, [this] { setContractorView(false); });
    connect(byKontr, &QAction::triggered, this, [this] { setContractorView(true); });
    QAction* totals = make("mmnTotals", "Показать &итог по таблице");
    totals->setCheckable(true);
    connect(totals, &QAction::toggled, this, &TfmMain::setTotalsShown);

    // Menu "Настройки"
    make("mmnReports", "&Печатные формы");
    make("mmnValues", "П&араметры");
    make("mmnReindex", "&Переиндексация");
    make("mmnPack", "&Упаковать");

    // Menu "?"
    QAction* manual = make("mmnManual", "&Руководство по работе с программой", toolIcon("help"));
    manual->setVisible(QFileInfo::exists(m_values.ProgPath + ManualFile));
    connect(manual, &QAction::triggered, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_values.ProgPath + ManualFile)); });
    connect(make("mmnAbout", "&О программе", toolIcon("help")), &QAction::triggered, this, [this] {
        TfmAbout::showModal(m_values, this);
        reactivate(0);
    });

    // Commands whose windows belong to other parts of the program.
    auto launch = [this](const char* name, const std::function<void()>& launcher,
                         bool rebuildReports = false) {
        QAction* a = action(name);
        connect(a, &QAction::triggered, this, [this, launcher, rebuildReports] {
            if (!launcher) return;
            launcher();
            if (rebuildReports) buildReportMenu();
            reactivate(0);
        });
    };
    launch("mmnRabOpen", m_launchers.showRab);
    launch("mmnTRab", m_launchers.showTRab);
    launch("mmnPokaz", m_launchers.showPokaz);
    launch("mmnKontr", m_launchers.showKontr);
    launch("mmnReports", m_launchers.showReports, true);
    launch("mmnReindex", m_launchers.reindex);
    launch("mmnPack", m_launchers.pack);
    connect(action("mmnValues"), &QAction::triggered, this, [this] {
        if (!m_launchers.showValues) return;
        m_launchers.showValues();
        m_values.OrgName = GetConst(m_db, ConstName::OrgName);
        setWindowTitle(u("Зарбин - ") + m_values.OrgName);
        reactivate(0);
    });
    connect(action("mmnPrint"), &QAction::triggered, this, [this] {
        if (!m_launchers.print) return;
        m_launchers.print(currentTab(), currentEstimateKey(), m_grAkt->currentKey());
        reactivate(0);
    });

    // Pop-up menu of both grids; its keys work wherever a grid has the focus.
    QAction* ppmAdd = make("ppmAdd", "Добавить", toolIcon("add"));
    ppmAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    connect(ppmAdd, &QAction::triggered, this, &TfmMain::addClick);
    QAction* ppmCopy = make("ppmCopy", "Добавить копированием", toolIcon("copy"));
    ppmCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    connect(ppmCopy, &QAction::triggered, this, &TfmMain::copyClick);
    connect(make("ppmEdit", "Изменить", toolIcon("edit")), &QAction::triggered, this, &TfmMain::editClick);
    QAction* ppmDel = make("ppmDel", "Удалить", toolIcon("delete"));
    ppmDel->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(ppmDel, &QAction::triggered, this, &TfmMain::deleteClick);
    QAction* ppmPrint = make("ppmPrint", "Печать", toolIcon("print"));
    connect(ppmPrint, &QAction::triggered, action("mmnPrint"), &QAction::trigger);
    connect(make("ppmRestore", "Восстановить из архива", toolIcon("restore")), &QAction::triggered, this,
            &TfmMain::restoreClick);
    for (QAction* a : {ppmAdd, ppmCopy, ppmDel})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

void TfmMain::buildMenus() {
    QMenu* smety = menuBar()->addMenu(u("&Сметы"));
    for (const char* name : {"mmnNew", "mmnCopy", "mmnEdit", "mmnDel"})
        smety->addAction(action(name));
    smety->addSeparator();
    smety->addAction(action("mmnPrint"));
    smety->addSeparator();
    smety->addAction(action("mmnArh"));
    smety->addSeparator();
    smety->addAction(action("mmnExit"));

    QMenu* refs = menuBar()->addMenu(u("С&правочники"));
    QMenu* rab = refs->addMenu(u("&Работы и материалы"));
    rab->setObjectName("mmnRab");
    for (const char* name : {"mmnRabOpen", "mmnTRab", "mmnPokaz"})
        rab->addAction(action(name));
    refs->addAction(action("mmnKontr"));
    refs->addSeparator();
    for (const char* name : {"mmnNDS", "mmnEdIzm", "mmnPokazDog"})
        refs->addAction(action(name));

    QMenu* view = menuBar()->addMenu(u("&Вид"));
    view->addAction(action("mmnListView"));
    view->addAction(action("mmnKontrView"));
    view->addSeparator();
    view->addAction(action("mmnTotals"));

    m_mnReports = new QMenu(u("&Отчеты"), this);
    m_mnReports->setObjectName("mnReports");
    m_mnReportsAction = menuBar()->addMenu(m_mnReports);
    buildReportMenu();

    QMenu* settings = menuBar()->addMenu(u("&Настройки"));
    settings->addAction(action("mmnReports"));
    settings->addAction(action("mmnValues"));
    QMenu* data = settings->addMenu(u("Работа с &данными"));
    data->addAction(action("mmnReindex"));
    data->addAction(action("mmnPack"));

    QMenu* help = menuBar()->addMenu(u("&?"));
    help->addAction(action("mmnManual"));
    help->addAction(action("mmnAbout"));

    m_popup = new QMenu(this);
    for (const char* name : {"ppmAdd", "ppmCopy", "ppmEdit", "ppmDel"})
        m_popup->addAction(action(name));
    m_popup->addSeparator();
    m_popup->addAction(action("ppmPrint"));
    m_popup->addSeparator();
    m_popup->addAction(action("ppmRestore"));
}

void TfmMain::buildReportMenu() {
    // One item per general report; the menu shows only when there is one. Printing it belongs to
    // the report host, so without it the items stay disabled.
    m_mnReports->clear();
    const auto reports = printing::BuildReportMenu(m_db, printing::KindGeneral);
    for (const printing::ReportMenuItem& r : reports) {
        const qint64 kodRep = r.kodRep;
        QAction* item = m_mnReports->addAction(r.name);
        item->setEnabled(bool(m_launchers.printGeneral));
        connect(item, &QAction::triggered, this, [this, kodRep] {
            if (m_launchers.printGeneral) {
                m_launchers.printGeneral(kodRep);
                reactivate(0);
            }
        });
    }
    m_mnReportsAction->setVisible(!reports.empty());
}

void TfmMain::buildToolBar() {
    QToolBar* bar = addToolBar(u("Панель инструментов"));
    bar->setObjectName("tbMain");
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    auto tool = [this, bar](const char* name, const char* hint, const char* icon, auto slot) {
        QAction* a = bar->addAction(toolIcon(icon), u(hint));
        a->setObjectName(name);
        a->setToolTip(u(hint));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tool("tbtAdd", "Добавить", "add", [this] { addClick(); });
    tool("tbtEdit", "Изменить", "edit", [this] { editClick(); });
    tool("tbtDel", "Удалить", "delete", [this] { deleteClick(); });
    bar->addSeparator();
    tool("tbtSelPer", "Выбрать сметы за период", "period", [this] { selectPeriodClick(); });
    tool("tbtSelectGridColums", "Выбрать колонки в таблице", "columns", [this] { selectGridColumnsClick(); });
    bar->addSeparator();
    tool("tbtKontr", "Контрагенты", "contractors", [this] { action("mmnKontr")->trigger(); });
    tool("tbtRab", "Работы и материалы", "works", [this] { action("mmnRabOpen")->trigger(); });
    bar->addSeparator();
    tool("tbtPrint", "Печать", "print", [this] { action("mmnPrint")->trigger(); });
    bar->addSeparator();
    tool("tbtExit", "Завершить работу", "exit", [this] { close(); });
}

void TfmMain::buildTabs() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("pcMain");

    // Tab "Сметы"
    m_grSmeta = new DataGrid(this);
    m_grSmeta->setObjectName("grSmeta");
    m_grSmeta->setColumns(estimateGridColumns());
    for (const GridColumn& c : m_grSmeta->columns())
        m_estimateWidths.insert(c.field, c.width);
    m_grSmeta->setKeyField(EstimateKeyField);
    m_grSmeta->setFooter({{{{"Nomer", FooterKind::Text, u("Итого:")},
                            {"Pay", FooterKind::Sum, {}},
                            {"BPay", FooterKind::Sum, {}},
                            {"NDS", FooterKind::Sum, {}}}}});
    m_grSmeta->setFooterVisible(false);
    m_grSmeta->setFitToWidth(true);
    m_tabs->addTab(m_grSmeta, u("Сметы"));

    // Tab "Акты"
    auto* acts = new QWidget(this);
    m_lbAktCaption = new QLabel(acts);
    m_lbAktCaption->setObjectName("lbAktCaption");
    QFont bold = m_lbAktCaption->font();
    bold.setBold(true);
    m_lbAktCaption->setFont(bold);
    m_lbAktCaption->setStyleSheet("color: #1a3fbf;");
    m_lbAktCaption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long object name must not make the window wider than the screen: the line is cut instead.
    m_lbAktCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_grAkt = new DataGrid(acts);
    m_grAkt->setObjectName("grAkt");
    m_grAkt->setColumns(actGridColumns());
    for (const GridColumn& c : m_grAkt->columns())
        m_actWidths.insert(c.field, c.width);
    m_grAkt->setKeyField(ActKeyField);
    m_grAkt->setFooter({{{{"Nomer", FooterKind::Text, u("Итого:")},
                          {"Pay", FooterKind::Sum, {}},
                          {"NDS", FooterKind::Sum, {}}}}});
    m_grAkt->setFooterVisible(true);
    m_grAkt->setFitToWidth(true);
    m_cbAktsOfSmeta = new QCheckBox(u("Отображать акты только для текущей сметы"), acts);
    m_cbAktsOfSmeta->setObjectName("cbAktsOfSmeta");
    m_cbAktsOfSmeta->setChecked(true);
    connect(m_cbAktsOfSmeta, &QCheckBox::clicked, this, [this] { RefreshLists(0); });
    auto* actsLayout = new QVBoxLayout(acts);
    actsLayout->setContentsMargins(0, 4, 0, 4);
    actsLayout->addWidget(m_lbAktCaption);
    actsLayout->addWidget(m_grAkt, 1);
    actsLayout->addWidget(m_cbAktsOfSmeta);
    m_tabs->addTab(acts, u("Акты"));

    setCentralWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { RefreshLists(0); });

    for (DataGrid* grid : {m_grSmeta, m_grAkt}) {
        connect(grid, &DataGrid::rowActivated, this, [this] { editClick(); });
        connect(grid, &DataGrid::currentRowChanged, this, [this] { updateCommands(); });
        QTreeView* view = grid->view();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, grid, view](const QPoint& at) {
            popupMenuFor(grid)->popup(view->viewport()->mapToGlobal(at));
        });
        for (const char* name : {"ppmAdd", "ppmCopy", "ppmDel"})
            grid->addAction(action(name));
    }
}

void TfmMain::buildStatusBar() {
    // The panels are 270 and 150 pixels wide, or as wide as their longest text needs in the
    // user's font, so that a period never shows cut off.
    m_status1 = new QLabel(this);
    m_status1->setObjectName("sbPanel1");
    const QFontMetrics metrics(m_status1->font());
    m_status1->setFixedWidth(
        std::max(270, metrics.horizontalAdvance(u("Сметы за период с 00.00.0000 по 00.00.0000")) + 16));
    m_status2 = new QLabel(this);
    m_status2->setObjectName("sbPanel2");
    m_status2->setFixedWidth(std::max(150, metrics.horizontalAdvance(u("Всего смет: 000000")) + 16));
    statusBar()->addWidget(m_status1);
    statusBar()->addWidget(m_status2);
}

} // namespace zarbin
