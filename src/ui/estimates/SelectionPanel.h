#pragma once

#include "core/base/AppContext.h"
#include "core/catalogues/RabSearchList.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QMimeData;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace zarbin {

struct ItemRow;
class DataGrid;
class NumberSpinBox;
class KindsTreeWidget;

// The selection panel ("подбор") beside the estimate's lines: the catalogue as a list, by kind of
// works when asked, with a type filter and a search; it hands the chosen item to the editor.
// Its settings live as long as the window.
class SelectionPanel : public QWidget {
    Q_OBJECT
public:
    explicit SelectionPanel(const AppContext& context, QWidget* parent = nullptr);
    ~SelectionPanel() override;

    // `ShowPodbor`: the kinds tree shown and the items limited to the current kind when
    // `byKind` (`smeta.ViewRabPoVRab`), otherwise every item not archived. Re-reads the items
    // only when what the list must show has changed: over the whole catalogue that is the costly
    // part, and the editor lays the panel out each time it becomes active.
    void ShowPodbor(bool byKind);
    // The kinds tree, once higher than 80 pixels, takes a third of the panel's height (the editor
    // applies this as it becomes active and as it is resized).
    void fitKindsHeight();
    // Opening and closing the panel's data as it is shown or hidden; opening reads the lists.
    void openData();
    void closeData();
    // "Обновить справочник".
    void refreshCatalogue();

    qint64 currentKodRab() const;
    // Settings page: "Открыть диалог ввода при подборе", "Количество", "Складывать повторы в разделах".
    bool openDialogOnPick() const;
    // Whether an item picked (or dropped on the lines) goes through the line dialog: the setting,
    // or Shift held.
    bool pickWithDialog(bool shiftHeld) const { return openDialogOnPick() || shiftHeld; }
    double quantity() const;
    bool sumRepeats() const;
    bool viewByKind() const;
    void setReadOnly(bool readOnly);

    // The items the user selected in the list (the current one when none is), in the order shown.
    QList<qint64> selectedKodRabs() const;
    // What a drag out of the items list carries: the selected items.
    QMimeData* dragData() const;
    // The work type the items are limited to ("Отобрать по типу"); 0 for "<по всем>".
    qint64 typeFilter() const;
    void setTypeFilter(qint64 kodTR);

    // Commands, as the buttons, keys and menus call them.
    // Double click or Enter on an item: through the line dialog when asked for or Shift is held.
    void pickCurrent(bool shiftHeld);
    void toggleSearch();
    bool isSearchShown() const;
    void findNext();
    void findPrevious();
    void editCurrentItem(); // "Изменить"
    // The items list's pop-up menu, filled for the current item.
    void fillPopup(QMenu& menu);

    // The parts, for the editor's focus handling and for tests.
    KindsTreeWidget* kindsTree() const { return m_kinds; }
    DataGrid* itemsGrid() const { return m_items; }
    QLineEdit* searchEdit() const { return m_searchText; }
    QTabWidget* pages() const { return m_pages; }
    qint64 currentKind() const;
    QToolButton *sbtCloseSelRAB = nullptr, *sbtRefresh = nullptr, *sbtSearch = nullptr;
    QAction *miAddToEstimate = nullptr, *miAddWithCount = nullptr, *miEditItem = nullptr;
    QCheckBox *chbOpenInsForm = nullptr, *chbSumEcvivalents = nullptr, *chbViewByKind = nullptr;
    NumberSpinBox* ehdbnedCount = nullptr;
    QComboBox* cbTypeFilter = nullptr;

signals:
    // Double click, Enter or the popup: put `kodRab` into the estimate, through the line dialog when
    // `withDialog` (the setting, Shift held, or "Добавить с редактированием количества").
    void pickRequested(qint64 kodRab, bool withDialog);
    // "Закрыть подбор".
    void closeRequested();
    // "Включить подбор по виду  работ/материалов" switched by the user.
    void viewByKindChanged(bool byKind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A flat button with an icon and its text as the hint.
    static QToolButton* panelButton(QWidget* parent, const char* icon, const char* hint);
    QWidget* buildTitle();
    QWidget* buildSearchBar();
    QWidget* buildSelectionPage();
    QWidget* buildSettingsPage();
    void fillTypeFilter();
    // Re-reads the items (of the current kind when by kind) and stands on `kodRab` (0: the current one).
    void loadItems(qint64 kodRab);
    // Column widths by what the items hold; the names take what the others leave.
    void fitColumnsToContents(const std::vector<ItemRow>& items);
    void fitNames();
    void find(bool forward);
    // Shows a found item: its kind in the tree, opened, then the item in the list.
    void positionOnItem(qint64 kodRab, qint64 kodVR);
    void searchTextEdited(const QString& text);

    // What the items list shows; it is re-read when this changes.
    struct ItemsShown {
        bool byKind = false;
        qint64 kind = 0;
        qint64 type = 0;
        bool operator==(const ItemsShown&) const = default;
    };
    ItemsShown itemsWanted() const;

    const AppContext& m_context;
    bool m_byKind = false;
    bool m_readOnly = false;
    bool m_dataOpen = false;
    std::optional<ItemsShown> m_itemsShown; // none: not read since the data was opened
    RabSearchList m_search;

    QTabWidget* m_pages = nullptr;
    QSplitter* m_splitter = nullptr;
    KindsTreeWidget* m_kinds = nullptr;
    DataGrid* m_items = nullptr;
    QWidget* m_searchBar = nullptr;
    QLineEdit* m_searchText = nullptr;
    std::vector<QString> m_kindNames; // by the kind's place in the tree, the captions of the groups
};

} // namespace zarbin
