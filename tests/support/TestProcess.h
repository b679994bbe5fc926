#pragma once

#include <QTemporaryDir>

namespace zarbin::test {

// The settings and configuration folders of one test process. Tests run in parallel processes;
// sharing the user's (or each other's) settings file makes their results depend on each other.
// Made before the application object, as Qt reads the folders once; removed when the process ends.
class PrivateConfigFolders {
public:
    PrivateConfigFolders();
    QString home() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

// Checks every test of the process passes through: a scripted answer left unused, or given to a box
// that does not offer it, fails the test that scripted it. Call after InitGoogleTest.
void installTestChecks();

} // namespace zarbin::test
