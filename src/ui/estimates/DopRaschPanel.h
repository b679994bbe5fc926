#pragma once

#include "core/base/AppContext.h"
#include "core/estimates/TotalsSummary.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QToolButton;

namespace zarbin {

class DataGrid;
class EstimateSession;

// The group " Доп. расчеты " of the calculation page: the estimate's additional calculations (own
// and provisional) with "Добавить", "Изменить", "Удалить" and the moves.
class DopRaschPanel : public QWidget {
    Q_OBJECT
public:
    DopRaschPanel(const AppContext& context, EstimateSession& session, QWidget* parent = nullptr);

    // Re-reads the list and stands on `kodDR`: 0 the current row, negative the first row.
    void refresh(qint64 kodDR);
    qint64 currentKodDR() const;
    int rowCount() const;
    // The footer rows the totals summary made for this list.
    void setFooter(const std::vector<TotalsFooterRow>& rows);
    // An archived estimate: the command buttons are hidden.
    void setReadOnly(bool readOnly);

    // The commands of the buttons (and of a double click for "Изменить").
    void addClick();
    void editClick();
    void deleteClick();
    void moveUpClick();
    void moveDownClick();

    DataGrid* grid() const { return m_grid; }
    QPushButton* sbtAddPROCHRASH = nullptr;
    QPushButton* sbtEditPROCHRASH = nullptr;
    QPushButton* sbtDelPROCHRASH = nullptr;
    QToolButton* sbMoveUpDR = nullptr;
    QToolButton* sbMoveDownDR = nullptr;

signals:
    // A calculation was added, changed or deleted: the editor recalculates and stands on `kodDR`.
    void recalculationNeeded(qint64 kodDR);
    // A calculation was moved: the editor shows the totals again, standing on `kodDR`.
    void moved(qint64 kodDR);

private:
    void move(bool up);
    void updateCommands();

    const AppContext& m_context;
    EstimateSession& m_session;
    DataGrid* m_grid = nullptr;
    bool m_readOnly = false;
};

} // namespace zarbin
