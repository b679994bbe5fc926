/*
 * Entry point for the widget tests: private config folders, an offscreen platform and the C
 * locale, then the test checks.
 */
#include "support/TestProcess.h"
#include "support/UiWait.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const zarbin::test::PrivateConfigFolders folders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QApplication, because these tests create widgets.
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    zarbin::test::installTestChecks();
    // Adds the listener that fails tests leaving modal steps unused.
    zarbin::test::installModalStepChecks();
    return RUN_ALL_TESTS();
}
