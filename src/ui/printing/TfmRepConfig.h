#pragma once

#include "ui/common/ModalWindow.h"

#include <memory>

class QAction;
class QPushButton;
class QTreeWidget;

namespace zarbin {

struct AppContext;
class DataGrid;
class EditableRowSet;
class RowSetGridBinder;

// The print forms: the kinds on the left, the entries of the chosen kind (or all) on the right.
// Cells typed into the list are written at once; moves and renumbering work within one kind.
class TfmRepConfig : public ModalWindow {
    Q_OBJECT
public:
    explicit TfmRepConfig(const AppContext& context, QWidget* parent = nullptr);
    ~TfmRepConfig() override;

    // The kind of the selected tree node; 0 for the root.
    int selectedKind() const;
    void selectKind(int kind);
    // Shows the entries again on `kodRep` (0: the current one).
    void refreshReports(qint64 kodRep = 0);

    void addReport();
    void editReport();
    void deleteReport();
    void moveUp();
    void moveDown();
    void renumberKind();
    void showKindCode();
    // "Дизайнер отчета": the designer on the chosen entry, its preview over the latest estimate or act.
    void openDesignerOnEntry();

    QTreeWidget* trvReports = nullptr;
    DataGrid* grReports = nullptr;
    QPushButton *btAdd = nullptr, *btEdit = nullptr, *btDel = nullptr, *btMoveUp = nullptr,
                *btMoveDown = nullptr, *bbtDisigner = nullptr, *bbtClose = nullptr;
    QAction *popMoveUp = nullptr, *popMoveDown = nullptr, *popRenumber = nullptr;

protected:
    bool canClose(int result) override;

private:
    void move(bool up);

    const AppContext& m_context;
    std::unique_ptr<EditableRowSet> m_rows;
    RowSetGridBinder* m_binder = nullptr;
};

void ShowRepConfig(const AppContext& context);

} // namespace zarbin
