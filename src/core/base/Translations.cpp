/*
 * Loads Qt's qtbase_ru translation from Qt's own translations folder, or else from a fixed system
 * folder, and installs it into the application.
 */
#include "core/base/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zarbin {

bool installRussianTranslations(QCoreApplication& app) {
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QStringLiteral("/usr/share/qt6/translations")};
    auto* translator = new QTranslator(&app);
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_ru"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    // No folder had the file, so the unused translator is freed and nothing is installed.
    delete translator;
    return false;
}

} // namespace zarbin
