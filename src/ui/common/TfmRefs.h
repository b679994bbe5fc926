#pragma once

#include "core/lists/Refs.h"
#include "ui/common/ModalWindow.h"

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;

namespace zarbin {

class DataGrid;
class Prompts;
class RowSetGridBinder;

// What a caller may add to a ShowRefs call beyond the list itself.
struct RefsExtras {
    QWidget* parent = nullptr;
    Prompts* prompts = nullptr; // questions and warnings; by default message boxes over the window
    // Fills the window's report menu for "Печать" (option 'P'); nothing or an empty menu warns.
    std::function<void(QMenu&)> buildReportMenu{};
    int screenWidth = 0; // 0: the width of the screen the window opens on
};

// Shows `dataset` in the reference list window and returns the key of the row chosen, or 0.
// `options` are the letters 'W' (edit), 'R' (pick), 'V' (close button), 'P' (print); `filter` a
// record filter such as "Arh=False" (blank: none). The dataset is opened for the call when it was
// closed and left as it was found; with 'W' it is re-read afterwards to show the stored rows.
qint64 ShowRefs(const QString& caption, RefsDataset& dataset, qint64 initialKey, const QString& filter,
                const QString& options, const RefsExtras& extras = {});

// The reference list window. Made and destroyed by ShowRefs; public for tests.
class TfmRefs : public ModalWindow {
    Q_OBJECT
public:
    TfmRefs(const QString& caption, RefsDataset& dataset, const RefsOptions& options,
            const RefsExtras& extras);
    ~TfmRefs() override;

    DataGrid* grid() const { return m_grid; }
    RowSetGridBinder* binder() const { return m_binder; }
    // Sum of the widths of the list's shown columns, in pixels.
    int columnsWidth() const;
    // Sets the window's width by the width rule and a height for the list.
    void fitWidth(int screenWidth);
    // Shows the dataset's rows and current row.
    void showRows();
    QString statusText() const;

    QAction* tbtAdd = nullptr;
    QAction* tbtEdit = nullptr;
    QAction* tbtDel = nullptr;
    QAction* tbtSelect = nullptr;
    QAction* tbtCancel = nullptr;
    QAction* tbtPrint = nullptr;
    QPushButton* bbtClose = nullptr;

    void tbtAddClick();
    void tbtEditClick();
    void tbtDelClick();
    void tbtSelectClick();
    void tbtCancelClick();
    void tbtPrintClick();

protected:
    bool canClose(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildColumns();
    void gridRowActivated(int row);
    void updateStatus();

    RefsDataset& m_dataset;
    RefsOptions m_options;
    RefsLayout m_layout;
    RefsExtras m_extras;
    std::unique_ptr<Prompts> m_ownPrompts;
    Prompts* m_prompts;
    DataGrid* m_grid = nullptr;
    RowSetGridBinder* m_binder = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace zarbin
