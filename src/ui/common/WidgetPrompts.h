#pragma once

#include "core/base/Prompts.h"

class QMessageBox;
class QWidget;

namespace zarbin {

// Prompts shown as modal Qt dialogs over the window the user works in: the modal window on top
// when there is one, else the active window, else `parent` (the main window), so that a box never
// opens behind a modal window.
// A file name typed without an extension takes the first extension of the filter the user picked
// ("смета" with "PDF (*.pdf)" -> "смета.pdf"), so the file is written in the chosen format.
QString withFilterSuffix(const QString& path, const QString& selectedFilter);

class WidgetPrompts : public Prompts {
public:
    explicit WidgetPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    // The window the next dialog is shown over.
    QWidget* dialogParent() const;

    Answer message(MessageKind kind, const QString& text, Buttons buttons) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial) override;
    QString openFile(const QString& caption, const QString& directory, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& directory, const QString& filter) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;

    // Caption of a message box of this kind ("Предупреждение", "Ошибка", ...).
    static QString captionOf(MessageKind kind);
    // OK, Да, Нет, Отмена whether or not Qt's translations are loaded.
    static void nameButtonsInRussian(QMessageBox& box);

private:
    QWidget* m_parent;
};

} // namespace zarbin
