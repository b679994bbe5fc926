#pragma once

#include <QString>

#include <functional>

class QAction;
class QObject;

namespace zarbin {

class Prompts;

// Runs one user command so that nothing it throws reaches Qt's event loop: an `Error` is shown as
// an error box with its own text, any other exception with what it says. The command's own
// transaction has rolled back by then, so the data is as before the failing statement. True when
// the command ran to its end.
bool runCommand(Prompts& prompts, const std::function<void()>& command);

// Connects `action` to `command`, run through runCommand.
void connectCommand(QAction* action, QObject* context, Prompts& prompts, std::function<void()> command);

// The text shown for an exception that is neither an Error nor a standard exception.
QString unknownFailureText();

} // namespace zarbin
