#pragma once

#include <QDialog>

namespace zarbin {

struct RunValues;

// "0.0;;?": one decimal with a point, "?" for 0.
QString versionText(double version);
// "1.8.5": the program version and the build.
QString programVersionText(const RunValues& values);

// "Зарбин 1.8": the program's name as the desktop shows it (task bar, window list).
QString applicationTitle(const RunValues& values);
// Makes applicationTitle() the application's name. The display name is left unset on purpose: once
// set, Qt adds it to every window's caption on X11 and Windows ("Зарбин — Зарбин 1.8"), and the
// captions of the program's windows are fixed texts. Unset, applicationDisplayName() falls back
// to the name, so the title is what the platform and accessibility tools are given.
void setApplicationTitle(const RunValues& values);

// The about box: product name, program and database versions, the data folder, "Закрыть".
class TfmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfmAbout(const RunValues& values, QWidget* parent = nullptr);
    static void showModal(const RunValues& values, QWidget* parent);
};

} // namespace zarbin
