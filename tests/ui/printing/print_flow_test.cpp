/*
 * Tests running a print entry from the catalogue and the main window, and the preview window that
 * shows its pages. The fixture swaps the print-at-once output for a recorder that appends a Job
 * per call, and each test rewrites columns of one entry in the reports table before `run()` starts
 * it through `runCommand`, so questions and errors land in the scripted prompts. A test then
 * checks which of the preview, the recorded jobs, the designer or a prompt came out. The preview
 * tests build `TfmPreview` directly over blank pages, so they depend on no report data.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/printing/ReportHost.h"
#include "core/printing/SampleContext.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/mainwin/MainWindow.h"
#include "ui/mainwin/MainWindowPrinting.h"
#include "ui/printing/DesignerRun.h"
#include "ui/printing/DesignerWindow.h"
#include "ui/printing/PreviewProbe.h"
#include "ui/printing/ReportMenu.h"
#include "ui/printing/TfmPreview.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zarbin;
using printing::PrintContext;

namespace {

// The demo firm's price lists, printed from the catalogue, with "print at once" recorded instead
// of going to a printer.
class PrintFlowTest : public ::testing::Test, public test::DemoAppFixture {
protected:
    // One recorded print-at-once call: the prepared report's page count, and the copies and
    // collate flag exactly as they were passed to the output.
    struct Job {
        int pages;
        int copies;
        bool collate;
    };

    // The previous output is kept so the destructor can put it back and later tests print as
    // before. `kodRep` is the lowest visible entry of type 3; with no such row the null scalar
    // converts to 0, which the first test rejects.
    PrintFlowTest() {
        previous = setPrintNowOutput([this](const printing::PreparedReport& r, int copies, bool collate) {
            jobs.push_back({int(r.pages.size()), copies, collate});
        });
        kodRep = db->scalar("select min(KodREP) from reports where TipREP=3 and HideRep=0").toLongLong();
    }
    ~PrintFlowTest() override { setPrintNowOutput(previous); }

    // Only the value and the key are bound; the column name is pasted into the SQL, so callers
    // pass fixed column literals.
    void setEntry(const char* column, const QVariant& value) {
        db->exec(QStringLiteral("update reports set %1=? where KodREP=?").arg(column), {value, kodRep});
    }
    // Every run prints from the catalogue, so the designer test can check that this place reached
    // it.
    void run() {
        runCommand(prompts, [this] { runReport(context, kodRep, {PrintContext::Place::Catalogue}); });
    }

    PrintNowOutput previous;
    std::vector<Job> jobs;
    qint64 kodRep = 0;
};

// `Test` is checked before `PrintNow`: in the last step both are 1 and the designer opens while
// the job count stays at one.
TEST_F(PrintFlowTest, EntryDecidesBetweenPreviewPrintAtOnceAndTheDesigner) {
    ASSERT_GT(kodRep, 0);
    setEntry("Test", 0);
    setEntry("PrintNow", 0);
    run();
    // The preview is taken over by the test and destroyed by `reset()`, so the next run starts
    // with no preview open.
    auto preview = test::takeOpenPreview();
    ASSERT_TRUE(preview);
    EXPECT_GT(preview->pageCount(), 0);
    EXPECT_TRUE(jobs.empty());
    EXPECT_TRUE(prompts.asked().empty());
    // Kept to check that print-at-once sends the same number of pages the preview showed.
    const int pageCount = preview->pageCount();
    preview.reset();

    // Print at once: every page, the entry's copies, collated, no preview and no question.
    setEntry("PrintNow", 1);
    setEntry("CopiesREP", 3);
    run();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].pages, pageCount);
    EXPECT_EQ(jobs[0].copies, 3);
    EXPECT_TRUE(jobs[0].collate);
    EXPECT_FALSE(test::takeOpenPreview());
    EXPECT_TRUE(prompts.asked().empty());

    // The designer's entry opens the designer on the entry, over the data of the print.
    setEntry("Test", 1);
    run();
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_FALSE(test::takeOpenPreview());
    EXPECT_EQ(jobs.size(), 1u);
    // The designer is found among the top-level widgets and owned here so the test deletes it at
    // its end.
    std::unique_ptr<TfmDesigner> designer;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TfmDesigner*>(w)) designer.reset(d);
    ASSERT_TRUE(designer);
    // With delete-on-close off, closing the window cannot free it while the `unique_ptr` still
    // owns it.
    designer->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(designer->source().kodRep, kodRep);
    EXPECT_EQ(designer->source().where.place, PrintContext::Place::Catalogue);
}

TEST_F(PrintFlowTest, MainWindowGeneralReportItemRunsTheEntry) {
    MainWindowLaunchers launchers;
    connectPrinting(launchers, context);
    ASSERT_TRUE(launchers.print);
    ASSERT_TRUE(launchers.printGeneral);
    // The entry is turned into a general report so the general-report launcher accepts it; it must
    // open a preview without asking anything.
    setEntry("TipREP", printing::KindGeneral);
    launchers.printGeneral(kodRep);
    EXPECT_TRUE(test::takeOpenPreview());
    EXPECT_TRUE(prompts.asked().empty());
}

// Once the report menu pops up, runs `meanwhile` (what changed while the user looked at it) and
// chooses the item `name`.
void chooseFromReportMenu(const QString& name, std::function<void()> meanwhile) {
    // Queued with a zero timeout so it runs inside the event loop the menu starts when it pops up;
    // the triggering call blocks until the menu closes.
    QTimer::singleShot(0, [name, meanwhile] {
        if (!test::waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                             "the report menu"))
            return;
        // Taken again after the wait, because `waitUntil` only reports whether the popup appeared.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Run after the menu is built but before an item is chosen, so the menu still offers what
        // the data no longer holds.
        meanwhile();
        for (QAction* item : menu->actions())
            if (item->text() == name) {
                // The menu is closed first so its event loop ends, and the chosen item's work then
                // runs outside it.
                menu->close();
                item->trigger();
                return;
            }
        // On a missing item the menu is still closed, or the print command would wait for it
        // forever.
        ADD_FAILURE() << "no menu item " << name.toStdString();
        menu->close();
    });
}

TEST_F(PrintFlowTest, MainWindowPrintReportsAContractTemplateGoneAndAnEntryGone) {
    const qint64 kodSmeta = printing::sampleContext(*db, printing::KindSmeta).kodSmeta;
    const QDate date = readRow(*db, "smeta", kodSmeta).value("Data").toDate();
    values.StartDate = date;
    values.today = [date] { return date; };
    db->exec("delete from \"values\" where NAME in ('NachPer','KonPer')"); // the year of the date
    // The estimate points at the lowest contract entry, so the report menu offers the contract
    // item before `meanwhile` clears the link again.
    const qint64 contract = db->scalar("select min(KodREP) from reports where TipREP=6").toLongLong();
    db->exec("update smeta set DogovorKodREP=? where KodSMETA=?", {contract, kodSmeta});
    MainWindowLaunchers launchers;
    connectPrinting(launchers, context);
    TfmMain window(context, launchers);
    window.activate();
    // Selecting the estimate's row makes Print act on it.
    ASSERT_TRUE(window.estimatesGrid()->locate(kodSmeta));

    chooseFromReportMenu(u("Договор"),
                         [&] { db->exec("update smeta set DogovorKodREP=0 where KodSMETA=?", {kodSmeta}); });
    window.action(MainCommand::Print)->trigger();
    // `asked()` accumulates across both prints, so the second check reads index 1.
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompts.asked()[0].text, u("Для данной сметы не указан шаблон договора!"));

    // The same order the menu uses for estimate reports, so `first` is its first item; deleting it
    // while the menu is open leads to the "not found" error.
    const qint64 first =
        db->scalar("select KodREP from reports where TipREP in (1,7) and coalesce(HideRep,0)=0 "
                   "order by TipREP, SortREP limit 1")
            .toLongLong();
    const QString name = readRow(*db, "reports", first).value("NameREP").toString();
    chooseFromReportMenu(name, [&] { db->exec("delete from reports where KodREP=?", {first}); });
    window.action(MainCommand::Print)->trigger();
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[1].text, u("Отчет с кодом %1 не найден!").arg(first));
    EXPECT_FALSE(test::takeOpenPreview());
}

TEST_F(PrintFlowTest, ReportsMenuIsRebuiltAfterThePrintFormsWindowCloses) {
    // With no general reports the Reports menu starts hidden.
    db->exec("delete from reports where TipREP=4");
    MainWindowLaunchers launchers;
    connectPrinting(launchers, context);
    launchers.showReports = [this] { // the print-forms window, where the user adds a general report
        insertRow(*db, "reports", {{"NameREP", u("Сводка по сметам")}, {"TipREP", 4}, {"SortREP", 1}});
    };
    TfmMain window(context, launchers);
    window.activate();
    auto* reports = window.findChild<QMenu*>("mnReports");
    ASSERT_TRUE(reports);
    EXPECT_FALSE(reports->menuAction()->isVisible());
    window.action(MainCommand::PrintForms)->trigger();
    EXPECT_TRUE(reports->menuAction()->isVisible());
    ASSERT_EQ(reports->actions().size(), 1);
    EXPECT_EQ(reports->actions()[0]->text(), u("Сводка по сметам"));
}

TEST_F(PrintFlowTest, MissingEntryIsReportedAndNothingOpens) {
    // An entry code assumed absent from the demo database.
    runCommand(prompts, [this] { runReport(context, 999999, {PrintContext::Place::Catalogue}); });
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Отчет с кодом 999999 не найден!"));
    EXPECT_FALSE(test::takeOpenPreview());
}

TEST_F(PrintFlowTest, TemplateWithFaultsAsksBeforePrintingAtOnce) {
    // The unknown name is placed right after the first `[`, inside the template's first
    // expression, so preparing the print records a fault.
    QByteArray rep = printing::templateOf(readRow(*db, "reports", kodRep));
    const int at = rep.indexOf('[');
    ASSERT_GE(at, 0);
    rep.insert(at + 1, u("НетТакойПеременной + ").toUtf8());
    setEntry("Rep", rep);
    setEntry("Test", 0);
    setEntry("PrintNow", 1);
    // The fault makes print-at-once ask for confirmation first; refused, nothing is printed, and
    // the `Yes` queued next lets the second run print one job.
    run(); // answered No by default
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Confirmation);
    EXPECT_TRUE(jobs.empty());
    prompts.answerNext(Answer::Yes);
    run();
    EXPECT_EQ(jobs.size(), 1u);

    // Without print-at-once the same faults appear in the preview's `lbFaults` bar rather than in
    // a question.
    setEntry("PrintNow", 0);
    run();
    const auto preview = test::takeOpenPreview();
    ASSERT_TRUE(preview);
    const auto* bar = preview->findChild<QLabel*>("lbFaults");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->text().contains(u("НетТакойПеременной")));
}

// A prepared report of `count` blank pages, enough for paging, zoom and thumbnails.
printing::PreparedReport pages(int count) {
    printing::PreparedReport r;
    for (int i = 0; i < count; ++i)
        r.pages.push_back(printing::Page{});
    return r;
}

TEST_F(PrintFlowTest, PreviewTurnsPagesAndZooms) {
    // The last argument is the entry's copies, as the print dialog test shows.
    TfmPreview preview(context, pages(4), "t", 1);
    preview.resize(1000, 700); // wider than a page beside the thumbnails
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    auto* box = preview.findChild<QSpinBox*>("sePage");
    QTest::keyClick(&preview, Qt::Key_PageDown);
    // Pages are counted from 0 in `currentPage` and from 1 in the page box: after End, page 3
    // shows as 4.
    EXPECT_EQ(preview.currentPage(), 1);
    QTest::keyClick(&preview, Qt::Key_End);
    EXPECT_EQ(preview.currentPage(), 3);
    EXPECT_EQ(box->value(), 4);
    QTest::keyClick(&preview, Qt::Key_PageDown); // stays on the last page
    EXPECT_EQ(preview.currentPage(), 3);
    QTest::keyClick(&preview, Qt::Key_Home);
    EXPECT_EQ(preview.currentPage(), 0);
    box->setValue(3);
    EXPECT_EQ(preview.currentPage(), 2);

    // Zoom is a percentage of the 100 % scale: 200 doubles it, 1000 is clamped to 400 and 10 to
    // 50.
    preview.setZoom(100);
    const double real = preview.scale();
    preview.setZoom(200);
    EXPECT_DOUBLE_EQ(preview.scale(), 2 * real);
    preview.setZoom(1000);
    EXPECT_DOUBLE_EQ(preview.scale(), 4 * real) << "400 % at most";
    preview.setZoom(10);
    EXPECT_DOUBLE_EQ(preview.scale(), 0.5 * real) << "50 % at least";
    preview.setZoom(100);
    auto* scroll = preview.findChild<QScrollArea*>();
    auto* viewport = scroll->viewport();
    const QPointF at(viewport->width() * 0.6, viewport->height() * 0.7);
    QWidget* page = scroll->widget();
    // The fraction of the page under the pointer, e.g. 0.3 and 0.45, is remembered so the same
    // spot can be found on the page after zooming.
    const QPointF share(page->mapFrom(viewport, at.toPoint()).x() / double(page->width()),
                        page->mapFrom(viewport, at.toPoint()).y() / double(page->height()));
    // One wheel notch of 120 with Ctrl raises 100 % to 125 %.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_DOUBLE_EQ(preview.scale(), 1.25 * real) << "Ctrl+wheel zooms in";
    // The place of the page that was under the pointer still is.
    const QPoint under =
        page->mapTo(viewport, QPoint(int(share.x() * page->width()), int(share.y() * page->height())));
    // Zooming keeps that spot under the pointer, within two pixels of rounding.
    EXPECT_NEAR(under.x(), at.x(), 2);
    EXPECT_NEAR(under.y(), at.y(), 2);
    auto* zoomBox = preview.findChild<QComboBox*>("cbZoom");
    zoomBox->lineEdit()->setText("130 %");
    // The typed text is applied only when editing finishes, which the test signals by hand.
    emit zoomBox->lineEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(preview.scale(), 1.3 * real) << "a zoom typed in the box";

    // Zoom 0 fits the page width and -1 fits the whole page.
    preview.setZoom(0);
    const double fitWidth = preview.scale();
    preview.setZoom(-1);
    EXPECT_LT(preview.scale(), fitWidth) << "a whole A4 page is smaller than its width fitted";
}

TEST_F(PrintFlowTest, ThumbnailsGoToTheirPageMarkTheCurrentOneAndAreDrawnWhenSeen) {
    TfmPreview preview(context, pages(30), "t", 1);
    preview.resize(800, 600);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QListWidget* bar = preview.thumbnails();
    ASSERT_EQ(bar->count(), 30);
    EXPECT_EQ(bar->item(29)->text(), "30");
    // A thumbnail's `UserRole` flag tells whether its image has been drawn; only thumbnails
    // scrolled into sight are drawn.
    const auto drawn = [bar](int i) { return bar->item(i)->data(Qt::UserRole).toBool(); };
    EXPECT_TRUE(drawn(0));
    EXPECT_FALSE(drawn(29)) << "a thumbnail out of sight is not drawn yet";

    // Clicking the third thumbnail shows page index 2, which the box shows as 3.
    const QRect third = bar->visualItemRect(bar->item(2));
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_EQ(preview.findChild<QSpinBox*>("sePage")->value(), 3);

    // The keys turn pages wherever the focus is, and the thumbnail of the page shown is marked.
    QTest::keyClick(bar, Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 3);
    auto* pageArea = preview.findChild<QScrollArea*>();
    QTest::keyClick(pageArea, Qt::Key_End);
    EXPECT_EQ(preview.currentPage(), 29);
    EXPECT_EQ(bar->currentRow(), 29);
    EXPECT_TRUE(drawn(29)) << "scrolled into sight and drawn";
    QTest::keyClick(pageArea, Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 28);
    auto* box = preview.findChild<QSpinBox*>("sePage");
    // PageUp in the page box turns one page instead of stepping the spin box.
    QTest::keyClick(box, Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 27) << "one page, not the box's step of ten";
    QTest::keyClick(pageArea, Qt::Key_Home);
    EXPECT_EQ(bar->currentRow(), 0);

    // The wheel scrolls down the page first and past its end goes on to the next page.
    QScrollBar* scroll = pageArea->verticalScrollBar();
    // The wheel checks need a vertical scroll range, which the 800×600 window gives at fitted
    // width.
    ASSERT_GT(scroll->maximum(), 0) << "a page fitted to the width is taller than the window";
    const auto wheel = [&](int delta) {
        const QPointF at(50, 50);
        QWheelEvent e(at, pageArea->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(pageArea->viewport(), &e);
    };
    // A downward notch first scrolls within page 0.
    wheel(-120);
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_GT(scroll->value(), 0);
    scroll->setValue(scroll->maximum());
    // At the bottom, a further notch opens the next page at its top; upward at the top opens the
    // previous page at its bottom.
    wheel(-120);
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(scroll->value(), 0) << "the next page from its top";
    wheel(120);
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum()) << "the previous page from its bottom";
}

TEST_F(PrintFlowTest, PrintDialogStartsWithTheEntrysCopies) {
    TfmPreview preview(context, pages(2), "t", 3);
    QPrinter printer;
    // The printer takes the entry's copies, 3, and collates them.
    preview.setUpPrinter(printer);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_TRUE(printer.collateCopies());
    int shown = 0;
    // `shown` stays 0 if the dialog has no `copies` spin box, which fails the check; the dialog is
    // rejected so nothing prints.
    test::whenModalOpens<QPrintDialog>([&](QPrintDialog& dialog) {
        if (auto* copies = dialog.findChild<QSpinBox*>("copies")) shown = copies->value();
        dialog.reject();
    });
    preview.printWithDialog();
    EXPECT_EQ(shown, 3);
}

TEST_F(PrintFlowTest, PreviewExportsToTheChosenFileAndReportsOneItCannotWrite) {
    run();
    const auto preview = test::takeOpenPreview();
    ASSERT_TRUE(preview);
    // Each export asks for a file, answered by the next `fileNext`; the extension picks the
    // format.
    for (const char* name : {"price.xlsx", "price.csv", "price.odt", "price"}) {
        prompts.fileNext(db.dir.file(name));
        EXPECT_TRUE(runCommand(prompts, [&] { preview->exportReport(); }));
    }
    EXPECT_GT(QFileInfo(db.dir.file("price.xlsx")).size(), 0);
    EXPECT_GT(QFileInfo(db.dir.file("price.csv")).size(), 0);
    // A name with no extension is written as a PDF with `.pdf` added.
    EXPECT_GT(QFileInfo(db.dir.file("price.pdf")).size(), 0) << "no extension: a PDF";
    QFile odt(db.dir.file("price.odt"));
    ASSERT_TRUE(odt.open(QIODevice::ReadOnly));
    // An OpenDocument package stores its `mimetype` member first and uncompressed, so the media
    // type shows in the first bytes.
    EXPECT_TRUE(odt.read(100).contains("application/vnd.oasis.opendocument.text"))
        << "an OpenDocument package";
    EXPECT_TRUE(prompts.asked().empty());

    // The folder does not exist, so writing fails: `runCommand` returns false and one error prompt
    // is recorded.
    prompts.fileNext(db.dir.file("no/such/folder/price.pdf"));
    EXPECT_FALSE(runCommand(prompts, [&] { preview->exportReport(); }));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Error);
}

} // namespace
