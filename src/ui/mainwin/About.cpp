/*
 * Formats the program and database version numbers and shows them, with the data folder, in a
 * fixed-size about dialog. The three text helpers build on one another: versionText gives a single
 * number, programVersionText adds the build, and applicationTitle puts it after the product name.
 * setApplicationTitle hands that title to QCoreApplication. TfmAbout stacks the enlarged bold
 * product name, the purpose line, a label-and-value grid and a centred close button, and showModal
 * runs one such dialog until it is closed.
 */
#include "ui/mainwin/About.h"

#include "ui/mainwin/MainWindowTexts.h"

#include "core/base/RunValues.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarbin {

QString versionText(double version) {
    // An exact zero counts as an unset version and shows as a question mark, not as "0.0".
    if (version == 0) return "?";
    // The 'f' format with precision 1 always gives one decimal, so 2 becomes "2.0" and 1.8 becomes
    // "1.8"; any comma is turned into a point.
    return QString::number(version, 'f', 1).replace(',', '.');
}

QString programVersionText(const RunValues& values) {
    // For ProgVer 1.8 and ProgBuild 5, this gives "1.8" + "." + "5" = "1.8.5".
    return versionText(values.ProgVer) + "." + QString::number(values.ProgBuild);
}

QString applicationTitle(const RunValues& values) {
    return mainwin_texts::ProductName + " " + versionText(values.ProgVer);
}

void setApplicationTitle(const RunValues& values) {
    QCoreApplication::setApplicationName(applicationTitle(values));
}

TfmAbout::TfmAbout(const RunValues& values, QWidget* parent) : QDialog(parent) {
    setWindowTitle(mainwin_texts::AboutCaption);

    auto* product = new QLabel(mainwin_texts::ProductName, this);
    QFont big = product->font();
    // Scales the label's own font by 1.8, so a 10-point default becomes 18 points.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);

    auto* purpose = new QLabel(mainwin_texts::AboutPurpose, this);
    purpose->setAlignment(Qt::AlignCenter);

    auto* versions = new QGridLayout;
    versions->addWidget(new QLabel(mainwin_texts::ProgramVersion, this), 0, 0);
    auto* program = new QLabel(programVersionText(values), this);
    // The object names let the value labels be found by name with findChild.
    program->setObjectName("lbProgVer");
    versions->addWidget(program, 0, 1);
    versions->addWidget(new QLabel(mainwin_texts::DatabaseVersion, this), 1, 0);
    auto* database = new QLabel(versionText(values.VerBD), this);
    database->setObjectName("lbVerBD");
    versions->addWidget(database, 1, 1);
    // An installed program keeps the data in the user's folder: the user needs to know where.
    versions->addWidget(new QLabel(mainwin_texts::DataFolder, this), 2, 0);
    auto* dataPath = new QLabel(QDir::toNativeSeparators(values.DataPath), this);
    dataPath->setObjectName("lbDataPath");
    // Mouse selection lets the user copy the folder path from the dialog.
    dataPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    versions->addWidget(dataPath, 2, 1);
    // Only the value column takes extra width, so the captions stay as narrow as their text.
    versions->setColumnStretch(1, 1);
    versions->setHorizontalSpacing(12);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(mainwin_texts::Close, QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    buttons->setCenterButtons(true);
    // The close button has AcceptRole, so clicking it emits accepted, which calls accept and ends
    // exec.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(purpose);
    layout->addSpacing(10);
    layout->addLayout(versions);
    layout->addSpacing(10);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it can't be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmAbout::showModal(const RunValues& values, QWidget* parent) {
    // The dialog lives on the stack and is destroyed as soon as exec returns.
    TfmAbout box(values, parent);
    box.exec();
}

} // namespace zarbin
