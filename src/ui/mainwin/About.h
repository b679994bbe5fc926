#pragma once

#include <QDialog>

namespace zarbin {

struct RunValues;

// "0.0;;?": one decimal with a point, "?" for 0.
QString versionText(double version);
// "1.8.5": the program version and the build.
QString programVersionText(const RunValues& values);

// The about box: product name, program and database versions, "Закрыть".
class TfmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfmAbout(const RunValues& values, QWidget* parent = nullptr);
    static void showModal(const RunValues& values, QWidget* parent);
};

} // namespace zarbin
