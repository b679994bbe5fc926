#pragma once

class QCoreApplication;

namespace zarbin {

// Loads Qt's own Russian texts (standard buttons, file and colour dialogs, context menus of
// editors) from the translations Qt was installed with. Call once in main() before any window or
// message is made. False when the translation file cannot be found or read; the program still runs, and the
// program's own dialogs name their buttons in Russian themselves.
bool installRussianTranslations(QCoreApplication& app);

} // namespace zarbin
