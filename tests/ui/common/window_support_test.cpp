/*
 * Tests the window support shared by the program's forms: window geometry and per-window
 * properties kept in settings, the modal window's close check and result key, and toolbar icon
 * lookup. It also covers the guard that turns exceptions from a command into error boxes, used
 * directly and through the action registry that wraps each command's handler. The settings tests
 * write through one settings object, let it go out of scope, and read through a fresh one over the
 * same file, so only what reached the file counts. ScriptedPrompts records each message instead of
 * showing it, so the guard tests can check the box kind and text without a dialog.
 */
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/base/Settings.h"
#include "support/CaseTrace.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/common/ActionRegistry.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Icons.h"
#include "ui/common/ModalWindow.h"
#include "ui/common/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zarbin;

namespace {

// The first block's settings object is destroyed at its closing brace, writing the file out before
// the second object reads it.
TEST(WindowPlacement, PositionSizeStateAndPropertiesSurviveARun) {
    test::TempDir dir;
    const QString file = dir.file("zarbin.conf");
    {
        QSettings settings(file, QSettings::IniFormat);
        // Each placement is keyed by the window name given here; the check on another window below
        // relies on every name having a section of its own.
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
    // restore() reports whether geometry was found for this window; it is true here because save()
    // wrote it in the block above.
    ASSERT_TRUE(placement.restore(window));
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.pos(), QPoint(40, 50));
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(placement.value("TotalsRow").toBool());
    EXPECT_EQ(placement.value("View").toInt(), 2);
    // A property that was never stored yields the default passed in, 7 here.
    EXPECT_EQ(placement.value("Missing", 7).toInt(), 7);

    // Another window has a section of its own, and nothing stored means nothing restored.
    WindowPlacement other("TfmRefs", &settings);
    QWidget untouched;
    untouched.resize(100, 100);
    EXPECT_FALSE(other.restore(untouched));
    EXPECT_EQ(untouched.size(), QSize(100, 100));
    // An invalid QVariant, not false, shows the property is absent from this window's section.
    EXPECT_FALSE(other.value("TotalsRow").isValid());
}

TEST(WindowPlacement, AWindowStoredOffTheScreensComesBackOntoOne) {
    test::TempDir dir;
    QSettings settings(dir.file("zarbin.conf"), QSettings::IniFormat);
    WindowPlacement placement("TfmMain", &settings);
    // Writes the keys straight under windows/<name>/ to put the window 50000 pixels off, where no
    // screen reaches; restore must bring its centre onto the primary screen's available area and
    // still keep the maximized flag.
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
    // setResultKey stores the key that runModal hands back when the window is accepted.
    explicit StubbornWindow(qint64 key) { setResultKey(key); }
    // Counts the close requests that reach canClose.
    int asked = 0;

protected:
    // Refuses the first request and allows each later one: asked becomes 1 and refuses, then 2,
    // and 2 > 1 lets the close through.
    bool canClose(int) override { return ++asked > 1; }
};

TEST(ModalWindow, LauncherReturnsTheKeyOnOkAndZeroOtherwise) {
    // The callback receives the base type; the cast holds because runModal below creates a
    // StubbornWindow.
    test::whenModalOpens<ModalWindow>([](ModalWindow& window) {
        auto& w = static_cast<StubbornWindow&>(window);
        w.accept(); // refused: stays open
        EXPECT_TRUE(w.isVisible());
        // The second accept passes canClose, so the window closes accepted and runModal returns
        // 42.
        w.accept();
    });
    EXPECT_EQ(runModal<StubbornWindow>(qint64(42)), 42);

    test::whenModalOpens<ModalWindow>([](ModalWindow& w) {
        // Two close requests are made because this window refuses its first; either way the run
        // ends without acceptance and gives 0 despite the key.
        w.reject();
        w.close();
    });
    EXPECT_EQ(runModal<StubbornWindow>(qint64(42)), 0);
}

TEST(Icons, EveryToolButtonNameHasAPicture) {
    // "no-such-name" is in the list on purpose: an unknown name must still yield a non-null icon
    // that renders at both 16 and 24 pixels.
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

TEST(WindowPlacement, KeepsToTheSettingsOfTheProgramsContext) {
    test::TempDir dir;
    // The key's path lies inside the window's properties section, so this value and the window
    // placement share one settings file.
    const SettingKey<bool> totals{"windows/TfmMain/properties/mmnTotals", false};
    {
        Settings settings(dir.file("own.ini"));
        EXPECT_FALSE(settings.value(totals)); // nothing stored: the key's default
        settings.setValue(totals, true);
        QWidget window;
        window.setGeometry(10, 20, 300, 200);
        // A temporary placement is enough here; settings is written out when its block ends.
        WindowPlacement("TfmMain", settings).save(window);
    }
    Settings settings(dir.file("own.ini"));
    EXPECT_TRUE(settings.value(totals));
    QWidget window;
    ASSERT_TRUE(WindowPlacement("TfmMain", settings).restore(window));
    EXPECT_EQ(window.size(), QSize(300, 200));
    EXPECT_FALSE(Settings(dir.file("other.ini")).value(totals)); // another file knows nothing of it
}

TEST(CommandGuard, FailuresBecomeErrorBoxesAndNeverLeaveTheCommand) {
    struct Case {
        std::function<void()> command;
        QString shown; // empty: the command succeeds
    };
    // Each row pairs a command with the text its error box must show; the last throws an int,
    // which is no exception class, so the guard falls back to unknownFailureText().
    const Case cases[] = {
        {[] {}, {}},
        {[] { throw Error(QString::fromUtf8("Нет такой сметы")); }, QString::fromUtf8("Нет такой сметы")},
        {[] { throw std::runtime_error("disk full"); }, "disk full"},
        {[] { throw 42; }, unknownFailureText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        ScriptedPrompts prompts;
        // runCommand returns true when the command ran without throwing, which the empty expected
        // text marks in the table.
        EXPECT_EQ(runCommand(prompts, c.command), c.shown.isEmpty());
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(prompts.asked().empty());
            continue;
        }
        // One failure must give exactly one Error box holding the exception's own message; for
        // std::runtime_error that is its what() text.
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Error);
        EXPECT_EQ(prompts.asked()[0].text, c.shown);
    }
}

// Command keys local to these tests, used to index the registry.
enum class TestCommand { Add, Remove };

TEST(ActionRegistry, OneActionPerCommandWithItsLooksAndAGuardedHandler) {
    QWidget owner;
    ScriptedPrompts prompts;
    // The registry creates its actions under owner and reports failing handlers through prompts.
    ActionRegistry<TestCommand> actions(&owner, prompts);
    QAction* add = actions.add(TestCommand::Add, {.text = QString::fromUtf8("&Новая"),
                                                  .icon = "add",
                                                  .hint = QString::fromUtf8("Добавить"),
                                                  .popupText = QString::fromUtf8("Добавить"),
                                                  .shortcut = QKeySequence(Qt::Key_Insert)});
    actions.add(TestCommand::Remove, {.text = QString::fromUtf8("&Удалить")});
    EXPECT_EQ(actions[TestCommand::Add], add);
    EXPECT_EQ(add->toolTip(), QString::fromUtf8("Добавить"));
    // Remove was given no hint, so its tooltip comes from its text with the '&' mnemonic marker
    // taken out.
    EXPECT_EQ(actions[TestCommand::Remove]->toolTip(), QString::fromUtf8("Удалить"));
    EXPECT_EQ(add->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_FALSE(add->icon().isNull());

    // A command that fails shows its error instead of throwing into the event loop.
    int added = 0;
    // The handler throws after counting; the guard installed by the registry must catch it inside
    // trigger().
    actions.onTriggered(TestCommand::Add, [&] {
        ++added;
        throw Error(QString::fromUtf8("Ошибка записи"));
    });
    EXPECT_NO_THROW(add->trigger());
    EXPECT_EQ(added, 1);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, QString::fromUtf8("Ошибка записи"));

    // A pop-up menu shows the pop-up texts while it is open; the main menu keeps its own.
    QMenu popup;
    popup.addAction(add);
    popup.addAction(actions[TestCommand::Remove]);
    // While popup is open, actions with a popupText show it: aboutToShow switches Add to
    // "Добавить" and aboutToHide restores "&Новая". Remove has no popupText and keeps its own
    // text.
    actions.usePopupTexts(&popup);
    // The signals are emitted directly, so no menu has to be shown on screen.
    emit popup.aboutToShow();
    EXPECT_EQ(add->text(), QString::fromUtf8("Добавить"));
    EXPECT_EQ(actions[TestCommand::Remove]->text(), QString::fromUtf8("&Удалить"));
    emit popup.aboutToHide();
    EXPECT_EQ(add->text(), QString::fromUtf8("&Новая"));
}

} // namespace
