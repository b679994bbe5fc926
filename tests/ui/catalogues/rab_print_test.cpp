/*
 * One test against the demo database for TfmRab printing. The report menu holds one entry per
 * price-list report not hidden (TipREP 3, HideRep 0), and triggering an entry opens a preview with
 * pages and no prompt. Once every such report is hidden, the Печать button only warns "Нет
 * отчётов!".
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "ui/catalogues/TfmRab.h"
#include "ui/printing/PreviewProbe.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// The catalogue's "Печать" over the demo firm's price-list reports.
TEST(RabPrintTest, ChosenPriceListIsWrittenInThePreviewAndNoReportsWarns) {
    test::DemoAppFixture app;
    auto& db = app.db;
    auto& prompts = app.prompts;
    auto& context = app.context;
    // The count is read from the reports table, so the menu check follows whatever the demo data
    // holds.
    const int shown = db->scalar("select count(*) from reports where TipREP=3 and HideRep=0").toInt();
    ASSERT_GT(shown, 0);

    TfmRab w(context, TfmRab::Mode::Browse);
    QMenu menu;
    w.buildReportMenu(menu);
    ASSERT_EQ(menu.actions().size(), shown); // the price-list reports only
    menu.actions().at(0)->trigger();         // the entry shows its report in the preview
    // The streamed text is built only when the check fails, and it shows the first unexpected
    // prompt.
    EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().at(0).text.toStdString();
    const auto preview = test::takeOpenPreview();
    ASSERT_TRUE(preview);
    EXPECT_GT(preview->pageCount(), 0);

    // Hiding every TipREP 3 report leaves the menu nothing to offer.
    db->exec("update reports set HideRep=1 where TipREP=3");
    w.tbtPrint->trigger();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Нет отчётов!"));
}

} // namespace
