#pragma once

#include "core/base/AppContext.h"
#include "core/catalogues/Items.h"
#include "ui/common/ModalWindow.h"

#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QToolBar;
class QTreeWidgetItem;

namespace zarbin {

class DataGrid;
class KindsTreeWidget;

// The works and materials catalogue: the kinds tree on the left, the items of the chosen kind on
// the right. Browsing (from the main window) edits the catalogue; picking (SelectRab) also hands
// back the chosen item.
class TfmRab : public ModalWindow {
    Q_OBJECT
public:
    enum class Mode { Browse, Pick };

    // `initialItem`: the item to start on (0: the first kind).
    TfmRab(const AppContext& context, Mode mode, qint64 initialItem = 0, QWidget* parent = nullptr);
    ~TfmRab() override;

    // Commands, as the tool bar, menus and keys call them; the focused list decides what they
    // work on (`kindsFocused`).
    void addClick();
    void addKind(bool asChild); // "Вид" / "Подвид"
    void addCopyClick();
    void editClick();
    void deleteClick();
    void restoreClick();
    void moveKind(bool up);
    void reindexClick();
    void importClick(); // "Импорт прайс-листа…", then the catalogue re-read
    void filterAllClick();
    void filterByTypeClick();
    void setArchiveView(bool on);
    void chooseClick();
    // "Печать": the price-list reports, or "Нет отчётов!".
    void printClick();
    void buildReportMenu(QMenu& menu);

    // State, for tests.
    QTreeWidget* kindsTree() const;
    DataGrid* itemsGrid() const { return m_items; }
    qint64 currentKind() const;
    qint64 currentItem() const;
    QString statusText(int panel) const;
    bool kindsFocused() const { return m_kindsFocused; }
    void setKindsFocused(bool on);
    // Re-reads the tree (kind 0: stay; -1: first row without re-reading) and the items.
    void reread(qint64 kind, qint64 item);

    QAction *tbtAdd, *tbtAddCopy, *tbtEdit, *tbtDel, *tbtMoveUpVR, *tbtMoveDownVR, *tbtPereind, *tbtFilter,
        *tbtPrint, *tbtOk, *tbtCancel;
    QAction *miFilterAll, *miFilterByType, *miFilterArchive, *miRestore;
    QAction* tbtImport = nullptr;
    QPushButton* bbtClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar(QToolBar* bar);
    void buildLists();
    void loadItems(qint64 item);
    void applyFilter();
    void updateCommands();
    void itemActivated();

    AppContext m_context;
    Database& m_db;
    Prompts& m_prompts;
    Mode m_mode;
    qint64 m_initialItem;
    bool m_activated = false;
    bool m_kindsFocused = false;

    bool m_archiveView = false;
    qint64 m_typeFilter = 0;
    QString m_typeName;

    KindsTreeWidget* m_kinds = nullptr;
    DataGrid* m_items = nullptr;
    QLabel* m_filterStatus = nullptr;
    QLabel* m_archiveStatus = nullptr;
    QMenu* m_filterMenu = nullptr;
    QMenu* m_kindMenu = nullptr;
    std::vector<ItemRow> m_rows;
};

// Opens the catalogue for browsing and editing.
void ShowRab(const AppContext& context, QWidget* parent = nullptr);
// The catalogue as a picker starting on item `code` (none when 0 or less): the chosen item's key,
// or 0 when cancelled or the list was empty.
qint64 SelectRab(const AppContext& context, qint64 code, QWidget* parent = nullptr);

} // namespace zarbin
