#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/common/Icons.h"
#include "ui/common/ModalWindow.h"
#include "ui/common/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

TEST(WindowPlacement, PositionSizeStateAndPropertiesSurviveARun) {
    test::TempDir dir;
    const QString file = dir.file("zarbin.conf");
    {
        QSettings settings(file, QSettings::IniFormat);
        WindowPlacement placement("TfmMain", &settings);
        QWidget window;
        window.setGeometry(40, 50, 640, 480);
        placement.save(window);
        placement.setValue("TotalsRow", true);
        placement.setValue("View", 2);
    }
    QSettings settings(file, QSettings::IniFormat);
    WindowPlacement placement("TfmMain", &settings);
    QWidget window;
    ASSERT_TRUE(placement.restore(window));
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.pos(), QPoint(40, 50));
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(placement.value("TotalsRow").toBool());
    EXPECT_EQ(placement.value("View").toInt(), 2);
    EXPECT_EQ(placement.value("Missing", 7).toInt(), 7);

    // Another window has a section of its own, and nothing stored means nothing restored.
    WindowPlacement other("TfmRefs", &settings);
    QWidget untouched;
    untouched.resize(100, 100);
    EXPECT_FALSE(other.restore(untouched));
    EXPECT_EQ(untouched.size(), QSize(100, 100));
    EXPECT_FALSE(other.value("TotalsRow").isValid());
}

TEST(WindowPlacement, AWindowStoredOffTheScreensComesBackOntoOne) {
    test::TempDir dir;
    QSettings settings(dir.file("zarbin.conf"), QSettings::IniFormat);
    WindowPlacement placement("TfmMain", &settings);
    settings.setValue("windows/TfmMain/left", 50000);
    settings.setValue("windows/TfmMain/top", 50000);
    settings.setValue("windows/TfmMain/width", 800);
    settings.setValue("windows/TfmMain/height", 600);
    settings.setValue("windows/TfmMain/maximized", true);
    QWidget window;
    ASSERT_TRUE(placement.restore(window));
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.geometry().center()));
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

// A window that refuses its first close, as a window with a failed check does.
class StubbornWindow : public ModalWindow {
public:
    explicit StubbornWindow(qint64 key) { setResultKey(key); }
    int asked = 0;

protected:
    bool canClose(int) override { return ++asked > 1; }
};

TEST(ModalWindow, LauncherReturnsTheKeyOnOkAndZeroOtherwise) {
    test::whenModalOpens<ModalWindow>([](ModalWindow& window) {
        auto& w = static_cast<StubbornWindow&>(window);
        w.accept(); // refused: stays open
        EXPECT_TRUE(w.isVisible());
        w.accept();
    });
    EXPECT_EQ(runModal<StubbornWindow>(qint64(42)), 42);

    test::whenModalOpens<ModalWindow>([](ModalWindow& w) {
        w.reject();
        w.close();
    });
    EXPECT_EQ(runModal<StubbornWindow>(qint64(42)), 0);
}

TEST(Icons, EveryToolButtonNameHasAPicture) {
    const char* names[] = {"add",   "edit",    "delete",  "select",  "cancel",      "close",
                           "print", "exit",    "copy",    "period",  "columns",     "contractors",
                           "works", "archive", "restore", "refresh", "find",        "up",
                           "down",  "save",    "help",    "new",     "no-such-name"};
    for (const char* name : names) {
        const QIcon icon = appIcon(name);
        EXPECT_FALSE(icon.isNull()) << name;
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << name;
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << name;
    }
}

} // namespace
