/*
 * Provides the prompts through Qt's standard dialogs: message boxes, a text input, file open and
 * save pickers and a colour picker. Each dialog is parented by dialogParent, which prefers the
 * active window for dialogs and falls back to m_parent. message maps the kind and button set to a
 * QMessageBox icon and buttons, gives the caption and button texts in Russian, and turns the
 * button pressed into an Answer.
 */
#include "ui/common/WidgetPrompts.h"

#include "ui/common/ModalWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace zarbin {

namespace {

// Values outside the enum get no icon.
QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// An unknown button set falls back to a single OK.
QMessageBox::StandardButtons buttonsOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

QString WidgetPrompts::captionOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QString::fromUtf8("Предупреждение");
    case MessageKind::Error:
        return QString::fromUtf8("Ошибка");
    case MessageKind::Information:
        return QString::fromUtf8("Информация");
    case MessageKind::Confirmation:
        return QString::fromUtf8("Подтверждение");
    }
    return {};
}

// box.button returns null for a button the box lacks, so only buttons that are present are
// renamed.
void WidgetPrompts::nameButtonsInRussian(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {{QMessageBox::Ok, "OK"},
                                                                         {QMessageBox::Yes, "Да"},
                                                                         {QMessageBox::No, "Нет"},
                                                                         {QMessageBox::Cancel, "Отмена"}};
    for (const auto& [which, text] : names)
        if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(text));
}

QWidget* WidgetPrompts::dialogParent() const {
    if (QWidget* active = activeWindowForDialogs()) return active;
    return m_parent;
}

Answer WidgetPrompts::message(MessageKind kind, const QString& text, Buttons buttons) {
    // Texts keep their old line breaks (CR CR LF); a dialog shows them as one line break.
    QString shown = text;
    // Order matters: replacing CR LF first would turn CR CR LF into a CR followed by CR LF's
    // replacement, leaving a CR LF behind; replacing the triple first yields one LF.
    shown.replace("\r\r\n", "\n").replace("\r\n", "\n");
    QMessageBox box(iconOf(kind), captionOf(kind), shown, buttonsOf(buttons), dialogParent());
    nameButtonsInRussian(box);
    // Enter answers with the first button (OK or Да), Escape with the safe one, as users expect.
    box.setDefaultButton(buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
    if (buttons == Buttons::YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons == Buttons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    // exec returns the standard button that was pressed.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Closed by its window button: the safe answer.
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        }
        return Answer::Cancel;
    }
}

std::optional<QString> WidgetPrompts::input(const QString& caption, const QString& prompt,
                                            const QString& initial) {
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QString::fromUtf8("OK"));
    dialog.setCancelButtonText(QString::fromUtf8("Отмена"));
    // At least 360 pixels wide, with the hinted height.
    dialog.resize(std::max(dialog.sizeHint().width(), 360), dialog.sizeHint().height());
    // Cancel gives nullopt, so an empty text stays distinct from no answer.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString WidgetPrompts::openFile(const QString& caption, const QString& directory, const QString& filter) {
    return QFileDialog::getOpenFileName(dialogParent(), caption, directory, filter);
}

// Adds the extension of the first *.ext pattern in the chosen filter when the path has none:
// "report" with "Text (*.txt *.csv)" becomes "report.txt", while "a.csv" and an empty path come
// back unchanged.
QString withFilterSuffix(const QString& path, const QString& selectedFilter) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    // Static, so the pattern is compiled once.
    static const QRegularExpression firstPattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = firstPattern.match(selectedFilter);
    return match.hasMatch() ? path + '.' + match.captured(1) : path;
}

QString WidgetPrompts::saveFile(const QString& caption, const QString& directory, const QString& filter) {
    QString selectedFilter;
    const QString path =
        QFileDialog::getSaveFileName(dialogParent(), caption, directory, filter, &selectedFilter);
    return withFilterSuffix(path, selectedFilter);
}

std::optional<QColor> WidgetPrompts::chooseColour(const QColor& initial) {
    const QColor colour = QColorDialog::getColor(initial, dialogParent(), QString::fromUtf8("Выбор цвета"));
    // The dialog gives an invalid colour when it is cancelled, which becomes nullopt.
    if (!colour.isValid()) return std::nullopt;
    return colour;
}

} // namespace zarbin
