#pragma once

#include <QString>
#include <QVariantMap>

class QWidget;

namespace zarbin {

struct AppContext;
class EstimateSession;

struct LineDialogOptions {
    QString caption; // "Добавить работу/материал в смету" or "Исправить работу/материал в смете"
    bool adding = false;   // the focus goes to the quantity
    bool readOnly = false; // an archived estimate: "Записать" and the edit panel disabled
};

// The line dialog: edits `line` (the smetrab columns, as the session holds a line) in place, the
// session's field handlers running as the user types. True for "Записать"; the caller then posts
// the line, otherwise drops it.
bool EditSmetRabDialog(const AppContext& context, EstimateSession& session, QVariantMap& line,
                       const LineDialogOptions& options, QWidget* parent = nullptr);

} // namespace zarbin
