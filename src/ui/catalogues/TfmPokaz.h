#pragma once

#include "core/base/AppContext.h"
#include "ui/common/ModalWindow.h"

class QAction;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace zarbin {

class DataGrid;

// The indicators of works and materials on one page, their groups and each group's members on
// the other. On the groups page the grid that had the focus last decides what the commands do.
class TfmPokaz : public ModalWindow {
    Q_OBJECT
public:
    // `vidPok`: the sort of indicators shown and added.
    TfmPokaz(const AppContext& context, int vidPok, QWidget* parent = nullptr);

    void addClick();
    void editClick();
    void deleteClick();
    void moveMemberClick(bool up);
    // Re-reads the visible page: standing on `indicator`, or on `group` and then `member`
    // (0: the current one).
    void refresh(qint64 indicator = 0, qint64 group = 0, qint64 member = 0);

    QTabWidget* pages() const { return pcPokaz; }
    DataGrid* indicatorsGrid() const { return dbgrehPokaz; }
    DataGrid* groupsGrid() const { return dbgrehGrPok; }
    DataGrid* membersGrid() const { return dbgrehPokInGr; }
    bool membersFocused() const { return m_membersFocused; }
    void setMembersFocused(bool on) { m_membersFocused = on; }

    QAction *tbtAdd, *tbtEdit, *tbtDel, *tbtClose;
    QToolButton *sbtMovePokUp = nullptr, *sbtMovePokDown = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataGrid* makeGrid(const char* field, const char* title, const char* key, int width);
    bool onGroupsPage() const;
    void refreshMembers(qint64 member);
    qint64 pickIndicator(qint64 group, qint64 start);

    AppContext m_context;
    int m_vidPok;
    bool m_membersFocused = false;
    QTabWidget* pcPokaz = nullptr;
    DataGrid* dbgrehPokaz = nullptr;
    DataGrid* dbgrehGrPok = nullptr;
    DataGrid* dbgrehPokInGr = nullptr;
};

// "Справочники" → "Работы и материалы" → "Показатели".
void ShowPokaz(const AppContext& context, QWidget* parent = nullptr);

} // namespace zarbin
