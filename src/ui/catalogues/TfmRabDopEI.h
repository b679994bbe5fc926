#pragma once

#include "core/base/AppContext.h"
#include "ui/common/ModalWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarbin {

class DataGrid;
class ItemCard;

// The additional units of the item open in a card: its own and those added while the card is
// open (provisional until the card is saved). A unit whose price is left at 0 is priced from the
// item's price × the number of main units it holds.
class TfmRabDopEI : public ModalWindow {
    Q_OBJECT
public:
    TfmRabDopEI(const AppContext& context, const ItemCard& card, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    void addClick();
    void editClick();
    void deleteClick();
    void refresh(qint64 key);

    QPushButton *bbtAdd, *bbtEdit, *bbtDel;

private:
    AppContext m_context;
    const ItemCard& m_card;
    DataGrid* m_grid = nullptr;
};

// One additional unit as a small form: the unit, how many main units it holds, its prices.
// Fields that are not numbers are refused when OK is pressed.
class TfmEditRabDopEI : public ModalWindow {
    Q_OBJECT
public:
    TfmEditRabDopEI(const AppContext& context, const QVariantMap& row, QWidget* parent = nullptr);

    // KodEI, Cnt, Pay and BPay as entered (valid after an OK close).
    QVariantMap values() const { return m_values; }
    QComboBox* unitBox() const { return m_unit; }
    QLineEdit* cntEdit() const { return m_cnt; }
    QLineEdit* payEdit() const { return m_pay; }
    QLineEdit* bpayEdit() const { return m_bpay; }

protected:
    bool canClose(int result) override;

private:
    Prompts& m_prompts;
    QVariantMap m_values;
    QComboBox* m_unit = nullptr;
    QLineEdit* m_cnt = nullptr;
    QLineEdit* m_pay = nullptr;
    QLineEdit* m_bpay = nullptr;
};

} // namespace zarbin
