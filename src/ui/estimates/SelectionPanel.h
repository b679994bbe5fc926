#pragma once

#include "core/base/AppContext.h"

#include <QWidget>

namespace zarbin {

// The selection panel ("подбор") beside the estimate's lines: the catalogue as a list, by kind of
// works when asked, with a type filter and a search; it hands the chosen item to the editor.
// Its settings live as long as the window.
class SelectionPanel : public QWidget {
    Q_OBJECT
public:
    explicit SelectionPanel(const AppContext& context, QWidget* parent = nullptr);

    // `ShowPodbor`: the kinds tree shown and the items limited to the current kind when
    // `byKind` (`smeta.ViewRabPoVRab`), otherwise every item not archived. Re-reads the items.
    void ShowPodbor(bool byKind);
    // Opening and closing the panel's data as it is shown or hidden.
    void openData();
    void closeData();
    // "Обновить справочник".
    void refreshCatalogue();

    qint64 currentKodRab() const;
    // Settings page: "Открыть диалог ввода при подборе", "Количество", "Складывать повторы в разделах".
    bool openDialogOnPick() const;
    double quantity() const;
    bool sumRepeats() const;
    bool viewByKind() const;
    void setReadOnly(bool readOnly);

signals:
    // Double click, Enter or the popup: put `kodRab` into the estimate, through the line dialog when
    // `withDialog` (the setting, Shift held, or "Добавить с редактированием количества").
    void pickRequested(qint64 kodRab, bool withDialog);
    // "Закрыть подбор".
    void closeRequested();
    // "Включить подбор по виду  работ/материалов" switched by the user.
    void viewByKindChanged(bool byKind);

private:
    const AppContext& m_context;
};

} // namespace zarbin
