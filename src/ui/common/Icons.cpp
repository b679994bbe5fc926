/*
 * Maps the program's icon names to icons. The first call sets the theme search paths, theme and
 * fallback names, and registers the built-in resources. Each name then resolves through themeNames
 * to a theme icon, or to ":/icons/<key>.svg" when no theme name is listed or the theme lacks it.
 * Results are cached under the name asked for.
 */
#include "ui/common/Icons.h"

#include <QFile>
#include <QHash>

// Q_INIT_RESOURCE has to be used outside any namespace, so this wrapper sits at file scope.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace zarbin {

namespace {

// Our name -> the icon theme's name ("" where the theme has nothing that fits).
const QHash<QString, QString>& themeNames() {
    static const QHash<QString, QString> names = {
        {"add", "list-add"},
        {"edit", ""},
        {"delete", "edit-delete"},
        {"select", "emblem-default"},
        {"cancel", "process-stop"},
        {"close", "window-close"},
        {"print", "document-print"},
        {"exit", "application-exit"},
        {"copy", "edit-copy"},
        {"period", ""},
        {"columns", ""},
        {"contractors", "system-users"},
        {"works", ""},
        {"archive", ""},
        {"restore", "edit-undo"},
        {"refresh", ""}, // the theme's grey arrows look disabled
        {"find", "edit-find"},
        {"up", ""},
        {"down", ""},
        {"save", "document-save"},
        {"help", "help-about"},
        {"new", "document-new"},
    };
    return names;
}

} // namespace

void useIconTheme() {
    // The static flag turns every call after the first into a no-op.
    static bool done = false;
    if (done) return;
    done = true;
    initIconResources();
    QStringList paths = QIcon::themeSearchPaths();
    // The directory is added only when missing from Qt's default search list.
    if (!paths.contains("/usr/share/icons")) paths << "/usr/share/icons";
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName("Adwaita");
    QIcon::setFallbackThemeName("hicolor");
}

QIcon appIcon(const QString& name) {
    useIconTheme();
    static QHash<QString, QIcon> cache;
    // Each name is looked up once, and unknown names are cached too.
    if (auto it = cache.constFind(name); it != cache.constEnd()) return *it;
    // An unknown name such as "foo" falls back to the "help" entry but is cached under "foo".
    const QString key = themeNames().contains(name) ? name : QStringLiteral("help");
    QIcon icon;
    const QString themeName = themeNames().value(key);
    if (!themeName.isEmpty()) icon = QIcon::fromTheme(themeName);
    // A listed empty theme name, or a theme without the icon, leads to the built-in picture:
    // "edit" gives ":/icons/edit.svg".
    if (icon.isNull()) icon = QIcon(QString(":/icons/%1.svg").arg(key));
    cache.insert(name, icon);
    return icon;
}

} // namespace zarbin
