#pragma once

#include "core/base/AppContext.h"
#include "core/catalogues/Contractors.h"
#include "ui/common/ModalWindow.h"

#include <QVariantMap>

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace zarbin {

class DataGrid;

// The contractors: browsed from the main window ("Контрагенты") or picked for an estimate or a
// schedule row ("Выбор контрагента"), filtered by kind and by the archive flag.
class TfmKontr : public ModalWindow {
    Q_OBJECT
public:
    enum class Mode { Browse, Pick };
    TfmKontr(const AppContext& context, Mode mode, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    Mode mode() const { return m_mode; }
    const KontrFilter& filter() const { return m_filter; }
    QString statusText(int panel) const; // 0, 1, 2
    // Re-reads the list and stands on `key` (0: the current contractor).
    void reread(qint64 key = 0);
    // The pop-up menu as it would open now.
    QMenu* popupMenu();

    QAction *tbtAdd, *tbtEdit, *tbtDel, *sepAfterDel, *tbtFilter, *tbtPrint, *sepBeforeOk, *tbtOk, *tbtCancel,
        *tbtClose;
    QAction *actAll, *actByType, *actOrganisations, *actPersons, *actArchive;
    QAction *popAdd, *popEdit, *popDel, *popRestore;

    void tbtAddClick();
    void tbtEditClick();
    void tbtDelClick();
    void restoreClick();
    void tbtPrintClick();
    // Double click or Enter on a row: in the picker a double click chooses, Enter edits.
    void gridRowActivated(bool doubleClick);
    // Applies the filter chosen in the filter menu and the archive switch.
    void applyFilter();
    // Fills the print menu with the contractor reports; empty: "Нет отчётов!".
    void buildReportMenu(QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setArchiveView(bool on);
    bool currentArchived() const;

    AppContext m_context;
    Mode m_mode;
    KontrFilter m_filter;
    DataGrid* m_grid = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_popup = nullptr;
    QLabel* m_status[3] = {};
    bool m_doubleClick = false;
};

// "Справочники" → "Контрагенты": the window over the main window.
void ShowKontr(const AppContext& context);
// The picker, standing on `code` (the first row when ≤ 0); the chosen contractor, or 0.
qint64 SelectKontr(const AppContext& context, qint64 code);

} // namespace zarbin
