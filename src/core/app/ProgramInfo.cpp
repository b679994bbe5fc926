/*
 * Answers --help and --version before any window: asksForProgramInformation scans raw argv, then
 * answerProgramCommandLine parses and prints.
 */
#include "core/app/ProgramInfo.h"

#include "core/app/Startup.h"
#include "core/app/StartupTexts.h"
#include "core/base/Version.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cstring>

namespace zarbin {

QString versionReport(const QString& command) {
    // The database version is printed with one decimal, so a required version of 3 shows as "3.0".
    return QStringLiteral("%1 (%2) %3\n%4 %5")
        .arg(command, programName(), QString::fromUtf8(version::Text), databaseVersionLabel(),
             QString::number(RequiredDatabaseVersion, 'f', 1));
}

bool asksForProgramInformation(int argc, const char* const* argv) {
    static const char* const options[] = {"-h", "--help", "-?", "-v", "--version"};
    // argv[0] is skipped and only exact matches count, so "--version=1" does not.
    for (int i = 1; i < argc; ++i)
        for (const char* option : options)
            if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

int answerProgramCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(programDescription());
    parser.addHelpOption();
    const QCommandLineOption version({"v", "version"}, versionOptionDescription());
    parser.addOption(version);
    // An unknown option fails the parse: its error and the help go to standard error with exit 2.
    if (!parser.parse(arguments)) {
        QTextStream(stderr) << parser.errorText() << '\n' << parser.helpText();
        return 2;
    }
    QTextStream out(stdout);
    if (parser.isSet(version))
        out << versionReport(QStringLiteral("zarbin")) << '\n';
    else
        out << parser.helpText();
    return 0;
}

} // namespace zarbin
