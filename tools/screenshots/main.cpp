// zarbin_screenshots FOLDER: pictures of the main window and its dialogs over the demo firm, for
// looking at them by eye (`make screenshots`). Runs on a desktop, under Xvfb, or without a screen.
#include "core/app/DataServiceTexts.h"
#include "core/app/FirstDatabase.h"
#include "core/app/Restore.h"
#include "core/app/Startup.h"
#include "core/base/AppContext.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/catalogues/Indicators.h"
#include "core/catalogues/Sections.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/AdditionalCalculations.h"
#include "core/estimates/EstimateSession.h"
#include "core/execution/ActSession.h"
#include "core/lists/GridColumns.h"
#include "core/printing/PageRenderer.h"
#include "core/printing/ReportHost.h"
#include "core/printing/SampleContext.h"
#include "ui/catalogues/TfmEditKONTR.h"
#include "ui/catalogues/TfmEditPOK.h"
#include "ui/catalogues/TfmEditRAB.h"
#include "ui/catalogues/TfmEditRAZD.h"
#include "ui/catalogues/TfmEditVAL.h"
#include "ui/catalogues/TfmImportPrices.h"
#include "ui/catalogues/TfmKontr.h"
#include "ui/catalogues/TfmPokaz.h"
#include "ui/catalogues/TfmRab.h"
#include "ui/catalogues/TfmRabDopEI.h"
#include "ui/catalogues/TfmRab_Pereind.h"
#include "ui/catalogues/TfmRazd.h"
#include "ui/catalogues/TfmTRab.h"
#include "ui/catalogues/TfmValues.h"
#include "ui/common/DataGrid.h"
#include "ui/common/TfmRefs.h"
#include "ui/estimates/ContractPage.h"
#include "ui/estimates/DopRaschPanel.h"
#include "ui/estimates/ItemLookupBox.h"
#include "ui/estimates/SelectionPanel.h"
#include "ui/estimates/TfmEditDOPRASH.h"
#include "ui/estimates/TfmEditSMETA_Pok.h"
#include "ui/estimates/TfmEditSMETRAB.h"
#include "ui/execution/TfmEditAKT.h"
#include "ui/execution/TfmEditAKTRAB.h"
#include "ui/execution/TfmEditGRAFRAB.h"
#include "ui/execution/TfmGrafRab.h"
#include "ui/mainwin/About.h"
#include "ui/mainwin/EstimateGrids.h"
#include "ui/mainwin/MainWindow.h"
#include "ui/mainwin/SelectDatePeriod.h"
#include "ui/mainwin/SelectGridColumns.h"
#include "ui/printing/DesignerDictionary.h"
#include "ui/printing/DesignerRun.h"
#include "ui/printing/DesignerWindow.h"
#include "ui/printing/TfmEditREP.h"
#include "ui/printing/TfmPreview.h"
#include "ui/printing/TfmRepConfig.h"
#include "ui/service/TfmBackups.h"
#include "ui/service/TfmMoveData.h"

#include "estimate_editor_shots.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace zarbin;

namespace {

// The demo firm is dated from this day, so that the pictures do not change with the calendar.
const QDate PictureDay(2026, 3, 16);

// Runs the event loop five times so that layouts, deferred repaints and events posted while
// handling earlier events are done before a grab; one pass can leave work queued by the events it
// just handled.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Shows the widget, lets it settle, then renders it with QWidget::grab into NAME.png in dir. A
// failed write is only reported on stderr, so the run goes on and later pictures are still taken.
// A second call with the same name replaces the earlier file.
void snap(QWidget& w, const QDir& dir, const char* name) {
    w.show();
    settle();
    const QString file = dir.filePath(QString::fromLatin1(name) + ".png");
    if (!w.grab().save(file)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// Each picture keeps the view state left by the actions before it, so the order of these steps
// matters. The estimates pictures come after Totals and then ContractorView are triggered. The
// acts pictures come after ListView and the switch to the acts tab.
void snapMainWindow(TfmMain& window, ScriptedPrompts& prompts, const QDir& dir) {
    window.resize(1100, 640);
    window.show();
    window.activate();
    window.action(MainCommand::Totals)->trigger();
    snap(window, dir, "main-estimates");
    window.action(MainCommand::ContractorView)->trigger();
    snap(window, dir, "main-estimates-by-contractor");
    window.action(MainCommand::ListView)->trigger();
    window.showTab(TfmMain::ActsTab);
    snap(window, dir, "main-acts");
    // The narrow size is used for one picture only. The 1100x640 size is restored before the
    // period picture, so later pictures keep the wide layout.
    window.resize(760, 420);
    snap(window, dir, "main-acts-narrow");
    window.resize(1100, 640);
    window.setActsOfCurrentEstimate(false);
    snap(window, dir, "main-acts-period");
    window.showTab(TfmMain::EstimatesTab);
    window.estimatesGrid()->setCurrentRow(0);
    // The answer is queued before deleteClick because the delete asks for confirmation through the
    // prompts. ScriptedPrompts hands back the queued Yes instead of waiting for a user.
    prompts.answerNext(Answer::Yes);
    window.deleteClick(); // archive the first estimate
    window.action(MainCommand::Archive)->trigger();
    // Moves the grid to the record whose key is in row 0, so the popup below is built for a row of
    // this view.
    window.estimatesGrid()->locate(window.estimatesGrid()->keyOf(0));
    snap(window, dir, "main-archive-view");
    // The popup is opened at a fixed point inside the window, given time to appear and grabbed on
    // its own, because snap grabs only the widget it is given. It is hidden afterwards so it does
    // not stay open over later pictures.
    QMenu* popup = window.popupMenuFor(window.estimatesGrid());
    popup->popup(window.mapToGlobal(QPoint(200, 150)));
    settle();
    popup->grab().save(dir.filePath("popup-archived.png"));
    popup->hide();
    window.action(MainCommand::Archive)->trigger();
}

// Each list opens its dataset, builds the window, then applies the filter and selects row 0 before
// showRows. The picture shows the filtered rows with the first one current. The options string "W"
// is passed as it stands.
void snapReferenceLists(Database& db, TfmMain& window, Prompts& prompts, const QDir& dir) {
    struct List {
        const char* caption;
        RefsSource source;
        const char* filter;
        const char* file;
    };
    const List lists[] = {
        {"НДС", refs::vatRates(), "Arh=False", "refs-vat"},
        {"Единицы измерения", refs::units(), "Arh=False", "refs-units"},
        {"Характеристики договоров", refs::characteristics(), "VidPOK=2", "refs-characteristics"}};
    // The dataset and window are locals of each pass, so each list's window is destroyed before
    // the next is built. The dataset is declared first, so it outlives the window that refers to
    // it.
    for (const List& l : lists) {
        RefsDataset dataset(db, l.source);
        RefsExtras extras;
        extras.parent = &window;
        extras.prompts = &prompts;
        dataset.open();
        TfmRefs refsWindow(QString::fromUtf8(l.caption), dataset, RefsOptions::parse("W"), extras);
        // The width comes from extras.screenWidth, which is not set here and so keeps the
        // RefsExtras default.
        refsWindow.fitWidth(extras.screenWidth);
        dataset.setFilter(QString::fromUtf8(l.filter));
        dataset.setCurrent(0);
        refsWindow.showRows();
        snap(refsWindow, dir, l.file);
    }
}

// The estimate editor's contract page over the demo estimate with the contract template, its
// characteristics loaded from the template and filled by a calculation, and the description dialog;
// nothing is kept.
void snapContractPage(const AppContext& context, const QDir& dir) {
    // Picks the lowest-keyed estimate with DogovorKodREP above zero. When none exists, scalar
    // returns a null value and toLongLong gives 0; the open then decides what happens.
    const qint64 smeta =
        context.db.scalar("select min(KodSMETA) from smeta where DogovorKodREP>0").toLongLong();
    std::unique_ptr<EstimateSession> session =
        EstimateSession::open(context.db, context.prompts, EstimateSession::Existing, smeta);
    // A failed open only skips these two pictures; main goes on with the rest.
    if (!session) return;
    {
        // The page and dialog live in an inner block so they are destroyed before
        // session->cancel(). That call throws away what updateFromTemplate and CalcSmeta changed
        // in the session.
        ContractPage page(context, *session);
        page.resize(640, 600);
        // Order matters: the characteristics are loaded from the template, the estimate is
        // calculated, and only then is the page reloaded. Without reload the page would show the
        // values from before the calculation.
        page.updateFromTemplate();
        session->CalcSmeta();
        page.reload();
        page.grid()->setCurrentRow(8);
        snap(page, dir, "contract-page");
        // The dialog gets the name and value of the grid's current row, row 8 selected above.
        TfmEditSMETA_Pok dialog(page.grid()->currentValue("NamePOK").toString(),
                                page.grid()->currentValue("ValuePOK").toString(), true, &page);
        snap(dialog, dir, "contract-description");
    }
    session->cancel();
}

// The act editor over the demo's first act, both pages, and its line dialog; nothing is kept.
void snapActEditor(const AppContext& context, TfmMain& window, const QDir& dir) {
    // Uses the lowest-keyed act; the same inner-block-then-cancel pattern as the contract page
    // applies.
    const qint64 act = context.db.scalar("select min(KodAKT) from akt").toLongLong();
    std::unique_ptr<ActSession> session =
        ActSession::open(context.db, context.prompts, ActSession::Existing, act);
    if (!session) return;
    {
        TfmEditAKT editor(context, *session, &window);
        snap(editor, dir, "act-editor-estimate");
        // Page index 1 holds the act's lines; index 0 is the one shown in the first picture.
        editor.pages->setCurrentIndex(1);
        snap(editor, dir, "act-editor-lines");
        // A key of zero or less is taken as "no line", and then the line dialog picture is
        // skipped.
        const qint64 kodAR = editor.grAktRab->keyOf(0);
        if (kodAR > 0) {
            TfmEditAKTRAB line(*session, context.prompts, kodAR, &editor);
            snap(line, dir, "act-line-dialog");
        }
    }
    session->cancel();
}

// The schedule of the first estimate that has one, and its row editor.
void snapSchedule(const AppContext& context, TfmMain& window, const QDir& dir) {
    // Takes the lowest estimate key that has rows in grafrab with KodSMETA above zero.
    const qint64 smeta = context.db.scalar("select min(KodSMETA) from grafrab where KodSMETA>0").toLongLong();
    TfmGrafRab schedule(context, smeta, {}, &window);
    snap(schedule, dir, "schedule");
    // Opens the editor on the key of the schedule's first row. If ScheduleRowEdit::open returns
    // nothing, only the schedule picture is written.
    const qint64 row = schedule.grid()->keyOf(0);
    std::optional<ScheduleRowEdit> edit = ScheduleRowEdit::open(context.db, ScheduleRowEdit::Existing, row);
    if (!edit) return;
    TfmEditGRAFRAB editor(context, *edit, {}, &schedule);
    snap(editor, dir, "schedule-row-editor");
}

// The preview of every default document over the data its print would take, fitted to the width,
// with its PDF beside it; the first estimate document also as a whole page.
void snapPreview(const AppContext& context, const QDir& dir) {
    // Walks every report ordered by kind and then by its sort order. Each one is prepared over a
    // sample context built for its own kind, so documents of different kinds print over different
    // data.
    for (const QVariantMap& entry :
         readRows(context.db, "select KodREP, TipREP from reports order by TipREP, SortREP")) {
        const qint64 kodRep = entry.value("KodREP").toLongLong();
        const int kind = entry.value("TipREP").toInt();
        auto prepared = printing::preparePrint(context.db, context.prompts, kodRep,
                                               printing::sampleContext(context.db, kind));
        // A report that cannot be prepared gets neither a PDF nor a picture.
        if (!prepared) continue;
        // For example, kind 1 with KodREP 12 gives preview-1-12.pdf and preview-1-12.png.
        const QString name = QString("preview-%1-%2").arg(kind).arg(kodRep);
        // The PDF is written before the report is moved into the preview; prepared->report must
        // not be used after the move.
        printing::writePdf(prepared->report, dir.filePath(name + ".pdf"));
        TfmPreview preview(context, std::move(prepared->report), prepared->job.name, prepared->job.copies);
        preview.resize(1000, 800);
        snap(preview, dir, qPrintable(name));
        // The file check means only the first estimate-kind report makes the whole-page picture.
        // Once that file exists, the condition is false for the later ones.
        if (kind == printing::KindSmeta && !dir.exists("preview-whole-page.png")) {
            preview.setZoom(-1);
            snap(preview, dir, "preview-whole-page");
        }
    }
}

// The designer on each default document, over the data its preview would print; on the estimate
// the first text chosen and the check list open.
void snapDesigner(const AppContext& context, const QDir& dir) {
    // Tries kinds 1 to 7 in turn, each with its lowest-keyed report. A kind with no report yields
    // 0 and is skipped, as is one whose designer does not open.
    for (int kind = 1; kind <= 7; ++kind) {
        const qint64 kodRep =
            context.db.scalar("select min(KodREP) from reports where TipREP=?", {kind}).toLongLong();
        if (kodRep <= 0) continue;
        std::unique_ptr<TfmDesigner> designer(
            openDesigner(context, kodRep, printing::sampleContext(context.db, kind)));
        if (!designer) continue;
        // The unique_ptr owns the designer. Turning off delete-on-close keeps Qt from deleting the
        // window while the pointer still holds it.
        designer->setAttribute(Qt::WA_DeleteOnClose, false);
        // Only kind 1 gets a selection and a template check before its picture. Only kind 6 brings
        // the dictionary to the front, and only if the designer has a tab widget.
        if (kind == 1) {
            designer->document().setSelection({{0, 1}});
            designer->checkTemplate();
        }
        if (kind == 6)
            if (auto* tabs = designer->findChild<QTabWidget*>())
                tabs->setCurrentWidget(designer->dictionary());
        snap(*designer, dir, qPrintable(QString("designer-%1").arg(kind)));
    }
}

// Each page of the price-list import wizard over a small supplier's list; the last one imports it.
void snapImportWizard(const AppContext& context, TfmMain& window, const QString& folder, const QDir& dir) {
    // The list mixes well-formed rows with a row that has an empty name, a price written in words
    // and a price with a trailing suffix.
    const QString csv = folder + "/price.csv";
    QFile file(csv);
    // If the file cannot be created, no wizard pictures are taken at all.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write("Прайс-лист ООО \"Стройснаб\" на 16.03.2026\n"
               "Код;Наименование;Ед. изм.;Цена, руб.;Тип\n"
               "СС-101;Грунтовка глубокого проникновения 10 л;шт;1 234,50;Материал\n"
               "СС-102;Шпаклевка финишная 25 кг;меш;890;Материал\n"
               "СС-103;;шт;10;Материал\n"
               "СС-104;Краска фасадная 14 кг;шт;по запросу;Материал\n"
               "СС-105;Профиль направляющий 27x28 3 м;шт;146,80 р.;Материал\n");
    file.close();
    // The import goes into the lowest-keyed kind of works.
    const qint64 kind = context.db.scalar("select min(KodVR) from vrab").toLongLong();
    TfmImportPrices wizard(context, kind, &window);
    wizard.fileEdit()->setText(csv);
    const char* const names[] = {"import-file", "import-columns", "import-options", "import-dry-run",
                                 "import-done"};
    // Each picture is taken before next() advances, so names[i] shows the page reached after i
    // calls. next() is called after the last picture as well.
    for (const char* name : names) {
        snap(wizard, dir, name);
        wizard.next();
    }
}

// The works and materials catalogue in both modes, an item's card and the re-indexing dialog.
void snapCatalogue(const AppContext& context, TfmMain& window, const QDir& dir) {
    TfmRab browse(context, TfmRab::Mode::Browse, 0, &window);
    snap(browse, dir, "rab-browse");
    // The browse window stays in archive view from here on; the reindex dialog below reads its
    // current kind in that state.
    browse.setArchiveView(true);
    snap(browse, dir, "rab-browse-archive");
    // The pick window opens on the lowest-keyed item whose Arh is 0.
    const qint64 item = context.db.scalar("select min(KodRAB) from rab where Arh = 0").toLongLong();
    TfmRab pick(context, TfmRab::Mode::Pick, item, &window);
    snap(pick, dir, "rab-pick");
    // The card and its two dialogs are made only when ItemCard::open succeeds. Page 2 of the card
    // is the one shown in the second picture.
    if (auto card = ItemCard::open(context.db, ItemCard::Edit, item)) {
        TfmEditRAB editor(context, *card, &window);
        snap(editor, dir, "rab-card");
        editor.pages()->setCurrentIndex(2);
        snap(editor, dir, "rab-card-indicators");
        TfmRabDopEI units(context, *card, &editor);
        snap(units, dir, "rab-additional-units");
    }
    TfmRab_Pereind reindex(context, browse.currentKind(), &window);
    snap(reindex, dir, "rab-reindex");
    TfmTRab types(context, &window);
    snap(types, dir, "work-types");
    TfmPokaz indicators(context, IndicatorOfWorks, &window);
    snap(indicators, dir, "indicators");
    indicators.pages()->setCurrentIndex(1);
    snap(indicators, dir, "indicator-groups");
    // Takes the lowest indicator key present in pokingr; the 1 passed to IndicatorCard::open is
    // used as it stands.
    const qint64 indicator =
        context.db.scalar("select min(KodPOK) from pokingr").toLongLong(); // one in a group
    if (auto card = IndicatorCard::open(context.db, 1, indicator)) {
        TfmEditPOK editor(context, *card, &window);
        snap(editor, dir, "indicator-card");
    }
}

// The catalogue at the size of a national price base: 100,000 items in 2,000 kinds on three
// levels, a supplier's list of 20,000 items in one kind among them. Prints how long the window
// took to open on that kind.
void snapBigCatalogue(const QString& folder, const AppContext& demo, const QDir& dir) {
    // Builds a separate database in its own folder, so the demo database used by the other
    // pictures gets none of these rows.
    createFirstDatabase(folder, false, PictureDay);
    Database db(databaseFile(folder));
    const QStringList words = {u("Устройство"), u("Монтаж"),    u("Демонтаж"),  u("Окраска"),
                               u("Шпатлевка"),  u("Облицовка"), u("Прокладка"), u("Установка")};
    const QStringList things = {u("перегородок"), u("кабеля"), u("плитки"),  u("стен"),
                                u("потолков"),    u("труб"),   u("розеток"), u("дверных блоков")};
    qint64 supplierKind = 0;
    {
        // All the inserts run in one transaction that is committed at the end, instead of one
        // write per row.
        Transaction tx(db);
        int sortNom = 0;
        std::vector<qint64> leaves;
        // sortNom is raised before each insert, so SortNom runs 1, 2, 3 and so on across all
        // levels in insertion order. The lambda returns the new row's key.
        auto addKind = [&](qint64 parent, const QString& name) {
            db.exec("insert into vrab (NameVR, ParentKodVR, SortNom) values (?, ?, ?)",
                    {name, parent, ++sortNom});
            return db.lastInsertId();
        };
        // This gives 20 top kinds, 20×9 = 180 middle kinds and 180×10 = 1,800 leaves, 2,000 kinds
        // in all. Only the leaves receive items.
        for (int a = 1; a <= 20; ++a) {
            const qint64 top = addKind(0, u("Сборник %1").arg(a));
            for (int b = 1; b <= 9; ++b) {
                const qint64 middle = addKind(top, u("Раздел %1.%2").arg(a).arg(b));
                for (int c = 1; c <= 10; ++c)
                    leaves.push_back(addKind(middle, u("Таблица %1.%2.%3").arg(a).arg(b).arg(c)));
            }
        }
        // The first leaf becomes the supplier's kind; it is renamed, but it keeps its place in the
        // leaves list.
        supplierKind = leaves.front();
        db.exec("update vrab set NameVR = ? where KodVR = ?", {u("Прайс поставщика"), supplierKind});
        // Items 0–19,999 go to the supplier's kind and the rest go round the leaves. For example,
        // item 20,000 goes to leaves[20000 % 1800] = leaves[200]. Since leaves[0] is the
        // supplier's kind, it also gets the 44 items from 21,600 to 99,000 whose index divides by
        // 1800. For item 9 the name uses words[1] and things[1], Pay is 100 + 333 = 433, and
        // TipRAB cycles 1, 2, 3.
        for (int i = 0; i < 100000; ++i)
            db.exec("insert into rab (KodVR, Nomer, NameRAB, KodEI, Pay, BPay, TipRAB, ShowInPrice, "
                    "KodNDS, Arh) "
                    "values (?, ?, ?, 1, ?, 0, ?, 1, 1, 0)",
                    {i < 20000 ? supplierKind : leaves[size_t(i) % leaves.size()], QString("%1").arg(i),
                     words[i % words.size()] + ' ' + things[(i / 8) % things.size()] + u(" № %1").arg(i),
                     100 + (i * 37) % 9000, 1 + i % 3});
        tx.commit();
    }
    const qint64 item = db.scalar("select min(KodRAB) from rab where KodVR = ?", {supplierKind}).toLongLong();
    // The context reads the big database, but it reuses the demo's prompts, values and settings.
    const AppContext context{db, demo.prompts, demo.values, demo.settings};
    // The timer covers construction plus snap (show, settle, grab and save), so the printed time
    // includes taking the picture.
    QElapsedTimer timer;
    timer.start();
    TfmRab big(context, TfmRab::Mode::Browse, item);
    snap(big, dir, "rab-browse-100000");
    std::printf("100,000 items: the catalogue opened on a kind of 20,000 items in %lld ms\n",
                static_cast<long long>(timer.elapsed()));

    // A new estimate dated on the picture day is opened in the big database, only as a host for
    // the line dialog.
    std::unique_ptr<EstimateSession> session =
        EstimateSession::open(db, demo.prompts, EstimateSession::New, 0, {PictureDay, PictureDay});
    if (!session) return;
    timer.restart();
    // The dialog's open time is measured up to a settled show. ensureLoaded is timed on its own
    // afterwards, so reading the full item list is reported apart from opening the dialog.
    TfmEditSMETRAB line(context, *session, session->newLine(item, 0),
                        {u("Добавить работу/материал в смету"), true}, &big);
    line.show();
    settle();
    std::printf("100,000 items: the line dialog opened in %lld ms\n",
                static_cast<long long>(timer.elapsed()));
    timer.restart();
    line.dblcbNameRAB->ensureLoaded();
    std::printf("100,000 items: the item list read in %lld ms\n", static_cast<long long>(timer.elapsed()));
    session->cancel();
}

// The contractors, sections and constants windows with their cards.
void snapContractorsSectionsConstants(const AppContext& context, TfmMain& window, const QDir& dir) {
    TfmValues valuesWindow(context, &window);
    snap(valuesWindow, dir, "values");
    // Selects the last row. The card is opened only if current() then returns a row.
    valuesWindow.grid()->setCurrentRow(valuesWindow.grid()->rowCount() - 1);
    const ConstantRow* last = valuesWindow.current();
    if (last) {
        TfmEditVAL card(context, *last, false, &window);
        snap(card, dir, "values-card");
    }

    TfmKontr kontr(context, TfmKontr::Mode::Browse, &window);
    snap(kontr, dir, "kontr");
    kontr.actArchive->trigger();
    snap(kontr, dir, "kontr-archive-view");
    TfmKontr picker(context, TfmKontr::Mode::Pick, &window);
    snap(picker, dir, "kontr-picker");
    // front() is called on the result, so the demo database must hold at least one contractor with
    // VidKONTR=1.
    TfmEditKONTR organisation(context, readRows(context.db, "select * from kontr where VidKONTR=1").front(),
                              false, &window);
    snap(organisation, dir, "kontr-card");
    organisation.pages->setCurrentIndex(TfmEditKONTR::OtherPage);
    snap(organisation, dir, "kontr-card-other");
    organisation.pages->setCurrentIndex(TfmEditKONTR::BankPage);
    snap(organisation, dir, "kontr-card-bank");
    // The type combo is changed on the same card before the passport page is shown, so that
    // picture shows the card as a person.
    organisation.ehcbVidKONTR->setCurrentIndex(1); // relabelled as a person
    organisation.pages->setCurrentIndex(TfmEditKONTR::PassportPage);
    snap(organisation, dir, "kontr-card-passport");

    // Uses the lowest estimate key, or 0 when there are no estimates; the section windows and card
    // are all built for that estimate.
    const auto estimates = readRows(context.db, "select KodSMETA from smeta order by KodSMETA");
    const qint64 kodSmeta = estimates.empty() ? 0 : estimates.front().value("KodSMETA").toLongLong();
    TfmRazd sections(context, kodSmeta, TfmRazd::Mode::Edit, &window);
    snap(sections, dir, "razd");
    TfmRazd sectionPicker(context, kodSmeta, TfmRazd::Mode::Pick, &window);
    snap(sectionPicker, dir, "razd-picker");
    // The card is opened on the row current in the sections window. nextSectionNumber supplies the
    // number that a new section of this estimate would take.
    TfmEditRAZD section(context, readRow(context.db, "razd", sections.grid()->currentKey()), kodSmeta,
                        nextSectionNumber(context.db, kodSmeta), false, &window);
    snap(section, dir, "razd-card");
}

} // namespace

// The backup's progress window halfway through, and the chooser of the backup to restore.
void snapPrintForms(const AppContext& context, TfmMain& window, const QDir& dir) {
    TfmRepConfig forms(context, &window);
    snap(forms, dir, "print-forms");
    forms.selectKind(1);
    snap(forms, dir, "print-forms-estimates");
    // front() and *first assume that kind 1 has at least one report and that its entry can be
    // read.
    const auto first = readReportEntry(context.db, reportKeysOfKind(context.db, 1).front());
    TfmEditREP editor(context, *first, false, &window);
    snap(editor, dir, "print-form-card");
}

void snapDataService(Database& db, const QString& dataPath, TfmMain& window, const QDir& dir) {
    TfmMoveData progress(DataServiceText::BackupCaption, &window);
    progress.step({"smeta.db", 1'245'184, 2'490'368, 1'245'184, 2'621'440});
    snap(progress, dir, "backup-progress");
    progress.hide();
    // Makes two copies of the demo data folder with names from MakeBackupName for the picture day,
    // so the restore chooser has backups to list.
    for (int i = 0; i < 2; ++i)
        copyDataFolder(db, dataPath, MakeBackupName(dataPath, PictureDay));
    TfmBackups chooser(listBackups(dataPath), &window);
    snap(chooser, dir, "restore-chooser");
}

// The estimate's selection panel at the width it has beside the lines: the whole list, by kind with
// the search bar on a found item, and its settings page.
void snapSelectionPanel(const AppContext& context, TfmMain& window, const QDir& dir) {
    // The frame is a separate top-level window parented to the main window. Qt parenting gives the
    // layout and panel to the frame, which deletes them when it goes out of scope.
    QWidget frame(&window, Qt::Window);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* panel = new SelectionPanel(context, &frame);
    layout->addWidget(panel);
    frame.resize(380, 560);
    // The data must be open before the first picture. The search is switched on and filled after
    // ShowPodbor, and findNext runs only once the text is in place.
    panel->openData();
    snap(frame, dir, "podbor-list");
    panel->ShowPodbor(true);
    panel->toggleSearch();
    panel->searchEdit()->setText(QString::fromUtf8("плитк"));
    panel->findNext();
    snap(frame, dir, "podbor-by-kind-search");
    panel->pages()->setCurrentIndex(1);
    snap(frame, dir, "podbor-settings");
}

// The estimate editor's line dialog on the demo estimate's first line, the additional-calculation
// dialog for the kinds that look different, and the list of additional calculations.
void snapEstimateDialogs(const AppContext& context, TfmMain& window, const QDir& dir) {
    const qint64 smeta = context.db.scalar("select min(KodSMETA) from smetrab where KodSMETA>0").toLongLong();
    std::unique_ptr<EstimateSession> session =
        EstimateSession::open(context.db, context.prompts, EstimateSession::Existing, smeta);
    if (!session) return;
    // Takes the lowest-keyed line of that estimate that lies in a section (KodRAZD above zero).
    const qint64 kodSR =
        context.db.scalar("select min(KodSR) from smetrab where KodSMETA=? and KodRAZD>0", {smeta})
            .toLongLong();
    {
        TfmEditSMETRAB line(context, *session, readRow(context.db, "smetrab", kodSR),
                            {u("Исправить работу/материал в смете"), false, false}, &window);
        snap(line, dir, "estimate-line-dialog");
        // Each drop-down is opened, settled, grabbed through its view's own window and hidden
        // before the next one opens, so neither covers the other.
        line.dblcbNameRAB->showPopup();
        settle();
        line.dblcbNameRAB->view()->window()->grab().save(dir.filePath("estimate-line-items.png"));
        line.dblcbNameRAB->hidePopup();
        line.ehlcbEdIzm->showPopup();
        settle();
        line.ehlcbEdIzm->view()->window()->grab().save(dir.filePath("estimate-line-units.png"));
        line.ehlcbEdIzm->hidePopup();
    }
    // Each kind gets a fresh edit filled with the same values and cancelled after its picture, so
    // the session keeps none of them. Kind 7 also gets KodRef set to the highest kind-of-works
    // key.
    for (int kind : {1, 3, 5, 7, 9}) {
        std::optional<DopRaschEdit> edit = session->editDopRasch(0, 0);
        if (!edit) return;
        edit->setValue("NameDR", u("Накладные расходы"));
        edit->setValue("Procent", 12.5);
        edit->setValue("ShowProcent", true);
        edit->setValue("NameInREP", u("НакладныеРасходы"));
        edit->setKind(kind);
        if (kind == 7) edit->setValue("KodRef", context.db.scalar("select max(KodVR) from vrab"));
        TfmEditDOPRASH dialog(context, *edit, u("Добавить доп. расчет"), false, &window);
        snap(dialog, dir, qPrintable(QStringLiteral("estimate-dop-rasch-kind-%1").arg(kind)));
        edit->cancel();
    }
    // The list panel is shown over the session as it stands; cancel then discards everything
    // opened in this function.
    DopRaschPanel panel(context, *session);
    panel.resize(720, 220);
    snap(panel, dir, "estimate-dop-rasch-list");
    session->cancel();
}

int main(int argc, char** argv) {
    // Exit status 2 means wrong usage and 1 means a setup failure.
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarbin_screenshots FOLDER\n");
        return 2;
    }
    // The window keeps its view options in the user's settings: these runs use their own.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    // Both variables are set before QApplication is built, since the application and its settings
    // read them from then on.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath("config")));
    // Switches to the offscreen platform only when no platform is chosen and there is neither an
    // X11 nor a Wayland display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QIcon::setThemeName("Adwaita");
    // The icon theme and a Russian locale are fixed so that icons and number and date formats do
    // not follow the host's own setup.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists, so an existing output folder is reused.
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
        return 1;
    }
    const QString data = scratch.filePath("DATA");
    try {
        createFirstDatabase(data, true, PictureDay);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    Database db(databaseFile(data));
    ScriptedPrompts prompts;
    RunValues values;
    values.StartDate = PictureDay;
    // Code asking for today's date gets the picture day, so dates in the pictures stay the same
    // between runs.
    values.today = [] { return PictureDay; };
    values.ProgPath = scratch.path() + "/";
    values.DataPath = data;
    values.VerBD = RequiredDatabaseVersion;

    Settings settings(scratch.filePath("zarbin.ini"));
    const AppContext context{db, prompts, values, settings};
    TfmMain window(context);
    // The contract page is taken before snapMainWindow, which archives the first estimate. Every
    // function after it sees that estimate as archived.
    snapContractPage(context, dir);
    snapMainWindow(window, prompts, dir);

    TfmSelectDatePeriod period(window.period(), &window);
    snap(period, dir, "period-dialog");
    TfmSelectGridColumns chooser(
        prepareColumnChoice(db, gridColumnStates(*window.estimatesGrid(), EstimateKeyField)), &window);
    snap(chooser, dir, "column-chooser");
    TfmAbout about(values, &window);
    snap(about, dir, "about");
    snapReferenceLists(db, window, prompts, dir);
    snapActEditor(context, window, dir);
    snapEstimateDialogs(context, window, dir);
    snapEstimateEditor(context, nullptr, dir);
    snapBigEstimateEditor(context, dir);
    snapSchedule(context, window, dir);
    snapPreview(context, dir);
    snapDesigner(context, dir);
    // A fresh AppContext over the same db, prompts, values and settings objects, so changes still
    // land in the demo database.
    snapCatalogue(AppContext{db, prompts, values, settings}, window, dir);
    snapBigCatalogue(scratch.filePath("BIG"), AppContext{db, prompts, values, settings}, dir);
    snapContractorsSectionsConstants(AppContext{db, prompts, values, settings}, window, dir);
    snapPrintForms(AppContext{db, prompts, values, settings}, window, dir);
    snapDataService(db, data, window, dir);
    // The wizard's last step imports into the demo database. It runs after the backups, so the
    // backup copies do not hold the imported items.
    snapImportWizard(context, window, scratch.path(), dir);
    snapSelectionPanel(context, window, dir);
    window.close();
    std::printf("pictures written to %s\n", qPrintable(dir.absolutePath()));
    return 0;
}
