#pragma once

#include "core/base/AppContext.h"

#include <QWidget>

class QMenu;
class QToolButton;

namespace zarbin {

class DataGrid;
class ItemCard;

// The card's page of indicator values. Every change is written at once; a new item is written
// first (the user is asked), so its indicator rows carry its real key.
class RabIndicatorsPage : public QWidget {
    Q_OBJECT
public:
    RabIndicatorsPage(const AppContext& context, ItemCard& card, QWidget* parent = nullptr);

    void addIndicator();
    void addGroup();
    void editValue();
    void deleteIndicator();
    void move(bool up);
    void refresh(qint64 key);

    DataGrid* grid() const { return m_grid; }
    QToolButton *sbtAddPOK, *sbtEditPOK, *sbtDelPOK, *sbtMovePokUp, *sbtMovePokDown;

private:
    // The item has a key (a new one is written when the user agrees).
    bool stored();

    AppContext m_context;
    ItemCard& m_card;
    DataGrid* m_grid = nullptr;
    QMenu* m_addMenu = nullptr;
};

} // namespace zarbin
