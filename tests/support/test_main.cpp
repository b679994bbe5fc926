#include "support/TestProcess.h"

#include <QGuiApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const zarbin::test::PrivateConfigFolders folders;
    // Reports lay out text with real fonts, which needs the GUI application; it runs without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Tests that care about the locale set their own; the rest run under a fixed one.
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    zarbin::test::installTestChecks();
    return RUN_ALL_TESTS();
}
