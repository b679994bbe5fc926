/*
 * Runs user commands under a catch-all so each failure ends as an error box instead of leaving the
 * event loop, and connects actions to such guarded commands.
 */
#include "ui/common/CommandGuard.h"

#include "core/base/Error.h"
#include "core/base/Prompts.h"

#include <QAction>

#include <exception>

namespace zarbin {

QString unknownFailureText() {
    return QString::fromUtf8("Команда не выполнена из-за непредвиденной ошибки.");
}

bool runCommand(Prompts& prompts, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const Error& e) {
        prompts.error(e.text());
    } catch (const std::exception& e) {
        prompts.error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        prompts.error(unknownFailureText());
    }
    return false;
}

void connectCommand(QAction* action, QObject* context, Prompts& prompts, std::function<void()> command) {
    QObject::connect(action, &QAction::triggered, context,
                     [&prompts, command = std::move(command)] { runCommand(prompts, command); });
}

} // namespace zarbin
