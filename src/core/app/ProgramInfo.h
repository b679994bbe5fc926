#pragma once

#include <QString>
#include <QStringList>

namespace zarbin {

// "zarbin-tool (Зарбин) 1.8.5" and the database version the program works with, as `--version`
// prints them for the command `command`.
QString versionReport(const QString& command);

// The desktop program's own command line: `--help` and `--version` are answered on standard output
// (exit 0) without a display, before any window; a wrong option beside them is exit 2. Qt's own
// options (-platform, -style, …) are left to the application object.
bool asksForProgramInformation(int argc, const char* const* argv);
int answerProgramCommandLine(const QStringList& arguments);

} // namespace zarbin
