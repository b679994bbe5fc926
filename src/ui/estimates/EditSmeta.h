#pragma once

#include "core/lists/LauncherModes.h"

#include <QVariantMap>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace zarbin {

struct AppContext;
class EstimateSession;
struct LineDialogOptions;

// Stand-ins for the windows the estimate editor opens. A hook left empty opens the real window;
// tests fill them to answer without it.
struct EditorHooks {
    // The line dialog: edits `line` in place; true for "Записать".
    std::function<bool(EstimateSession& session, QVariantMap& line, const LineDialogOptions& options)>
        editLine{};
    // The catalogue picker ("Добавить"): the chosen item, or 0.
    std::function<qint64(qint64 current)> selectRab{};
    // The contractors' picker (F4) and card (F2).
    std::function<qint64(qint64 current)> selectKontr{};
    std::function<void(qint64 kodKontr)> editKontr{};
    // "Ввести раздел" (the section's estimate key) and "Разделы" (the estimate's key).
    std::function<void(qint64 kodSmeta)> editRazd{};
    std::function<void(qint64 kodSmeta)> showRazd{};
    // "График проведения работ".
    std::function<void(qint64 kodSmeta)> showGrafRab{};
};

// The estimate editor as the main window opens it: a new estimate, or the estimate `key`.
// Returns the saved estimate's key, or 0 when nothing was saved.
qint64 EditSmeta(const AppContext& context, EditMode mode, qint64 key, QWidget* parent = nullptr);
qint64 EditSmeta(const AppContext& context, EditMode mode, qint64 key, const EditorHooks& hooks,
                 QWidget* parent = nullptr);

} // namespace zarbin
