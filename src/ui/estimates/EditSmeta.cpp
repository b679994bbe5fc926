/*
 * Opens the estimate editor. It gathers today's date, a start date and the primary screen's free
 * area, then opens an estimate session inside a guarded command. It then runs TfmEditSMETA modally
 * and returns the key it saved.
 */
#include "ui/estimates/EditSmeta.h"

#include "core/base/AppContext.h"
#include "core/base/RunValues.h"
#include "core/estimates/EstimateSession.h"
#include "ui/common/CommandGuard.h"
#include "ui/estimates/TfmEditSMETA.h"

#include <QGuiApplication>
#include <QScreen>

namespace zarbin {

qint64 EditSmeta(const AppContext& context, EditMode mode, qint64 key, QWidget* parent) {
    return EditSmeta(context, mode, key, EditorHooks{}, parent);
}

qint64 EditSmeta(const AppContext& context, EditMode mode, qint64 key, const EditorHooks& hooks,
                 QWidget* parent) {
    NewEstimateContext when;
    when.today = context.values.today();
    // An invalid StartDate is replaced by today, so the session never gets an unset start date.
    when.startDate = context.values.StartDate.isValid() ? context.values.StartDate : when.today;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        when.screen = screen->availableGeometry().size();
    std::unique_ptr<EstimateSession> session;
    if (!runCommand(context.prompts, [&] {
            session = EstimateSession::open(
                context.db, context.prompts,
                mode == EditMode::New ? EstimateSession::New : EstimateSession::Existing, key, when);
        }))
        return 0;
    // The command can succeed and still yield no session; both cases return 0, meaning nothing was
    // saved.
    if (!session) return 0;
    qint64 saved = 0;
    // runCommand's result is not checked here: saved stays 0 unless runModal returned a key.
    runCommand(context.prompts, [&] { saved = runModal<TfmEditSMETA>(context, *session, hooks, parent); });
    return saved;
}

} // namespace zarbin
