/*
 * Gives each test process a private home with its own XDG folders, and turns faults in scripted
 * prompts into failures of the running GoogleTest test.
 */
#include "support/TestProcess.h"

#include "core/base/Prompts.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace zarbin::test {

PrivateConfigFolders::PrivateConfigFolders() : m_home(QDir::tempPath() + "/zarbin-home-XXXXXX") {
    if (!m_home.isValid()) qFatal("no temporary home folder for the tests");
    const QDir home(m_home.path());
    for (const char* sub : {".config", ".local/share", ".cache"})
        home.mkpath(sub);
    // HOME and the XDG variables Qt consults all point inside the temporary home, so settings and
    // caches land there.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(".local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(".cache")));
    const QString runtime = home.filePath("runtime");
    home.mkpath("runtime");
    // Owner-only access, as Qt expects of a runtime folder.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qunsetenv("XDG_CONFIG_DIRS"); // no system-wide defaults leak in either
    // Qt's test mode sends QStandardPaths writable locations to test-specific folders as well.
    QStandardPaths::setTestModeEnabled(true);
}

namespace {

void failOnScriptFault(const QString& fault) {
    // ADD_FAILURE fails the test running at that moment without stopping it, so the fault is
    // charged to the test whose script caused it.
    ADD_FAILURE() << fault.toStdString();
}

} // namespace

void installTestChecks() {
    ScriptedPrompts::setScriptFaultHandler(&failOnScriptFault);
}

} // namespace zarbin::test
