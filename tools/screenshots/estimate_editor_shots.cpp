// Pictures of the estimate editor: each page over the demo firm's largest estimate in work, and the lines
// of the big generated estimate in each view.
#include "estimate_editor_shots.h"

#include "BigEstimate.h"

#include "core/base/AppContext.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/db/Database.h"
#include "core/estimates/EstimateSession.h"
#include "ui/common/DataGrid.h"
#include "ui/estimates/TfmEditSMETA.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

namespace zarbin {

namespace {

// Shows the widget, lets a few event-loop passes lay it out and paint it, then saves a PNG named
// after the view; a failed save is reported on stderr and the run goes on.
void show(QWidget& w, const QDir& dir, const QString& name) {
    w.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QString file = dir.filePath(name + ".png");
    if (!w.grab().save(file)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// Opens the estimate in a session and photographs the main page, both grouped views, each further
// tab and the page with the selection panel toggled; the timer runs from opening the session to
// the first picture.
void snapPages(const AppContext& context, qint64 kodSmeta, QWidget* parent, const QDir& dir,
               const QString& prefix) {
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<EstimateSession> session =
        EstimateSession::open(context.db, context.prompts, 1, kodSmeta);
    // If the session cannot be opened, no picture is taken for this estimate.
    if (!session) return;
    {
        // Scoped so the editor, which is built over the session, is destroyed before the session
        // is cancelled.
        TfmEditSMETA editor(context, *session, {}, parent);
        editor.resize(1100, 700);
        show(editor, dir, prefix + "-main");
        std::printf("%s: the editor showed %d lines in %lld ms\n", qPrintable(prefix),
                    editor.grSmetRab->rowCount(), static_cast<long long>(timer.elapsed()));
        editor.setViewMode(LinesViewMode::BySection);
        show(editor, dir, prefix + "-by-sections");
        editor.setViewMode(LinesViewMode::BySectionAndWorkType);
        show(editor, dir, prefix + "-by-sections-and-types");
        // Plain view is restored before the other tabs are taken.
        editor.setViewMode(LinesViewMode::Plain);
        // Starts at 1 because tab 0 was already saved as "-main"; file numbers start at 2 to match
        // the tab's place.
        for (int page = 1; page < editor.pages->count(); ++page) {
            editor.pages->setCurrentIndex(page);
            show(editor, dir, prefix + "-page" + QString::number(page + 1));
        }
        editor.pages->setCurrentIndex(0);
        editor.sbtPodborClick();
        show(editor, dir, prefix + "-panel-toggled");
    }
    session->cancel();
}

} // namespace

void snapEstimateEditor(const AppContext& context, QWidget* parent, const QDir& dir) {
    // Takes the unarchived estimate with the most lines; when the query gives no key above zero,
    // those pictures are skipped.
    const qint64 kodSmeta =
        context.db
            .scalar("select R.KodSMETA from smetrab R join smeta S on S.KodSMETA=R.KodSMETA "
                    "where coalesce(S.Arh,0)=0 group by R.KodSMETA order by count(*) desc")
            .toLongLong();
    if (kodSmeta > 0) snapPages(context, kodSmeta, parent, dir, "estimate-editor");
    // A new estimate as it first opens: its stored size, the selection panel shown.
    if (auto session = EstimateSession::open(context.db, context.prompts, 0, 0)) {
        {
            TfmEditSMETA editor(context, *session, {}, parent);
            show(editor, dir, "estimate-editor-new");
        }
        session->cancel();
    }
}

void snapBigEstimateEditor(const AppContext& demo, const QDir& dir) {
    // A generated estimate in a database of its own; the demo's run values are copied so the
    // context pairs them with that database.
    bench::BigEstimate big(100000);
    RunValues values = demo.values;
    const AppContext context{*big.db, big.prompts, values, demo.settings};
    // Stored before the recalculation, so the saved totals are computed with it.
    big.db->exec("update \"values\" set VALUE=? where NAME=?",
                 {"15", QString::fromUtf8("РайонныйКоэффицент")});
    if (auto session = EstimateSession::open(*big.db, big.prompts, 1, big.kodSmeta))
        session->recalculateAndSave();
    snapPages(context, big.kodSmeta, nullptr, dir, "estimate-editor-10000");
}

} // namespace zarbin
