#pragma once

#include "core/base/AppContext.h"
#include "core/catalogues/ItemCard.h"
#include "ui/common/ModalWindow.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace zarbin {

class RabIndicatorsPage;

// The work/material card over ItemCard: name, type, unit, prices, kind, VAT rate on the first
// page, code and price-list flag on the second. Prices take either decimal separator; a text that
// is not a number is refused at the field.
class TfmEditRAB : public ModalWindow {
    Q_OBJECT
public:
    TfmEditRAB(const AppContext& context, ItemCard& card, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* payEdit() const { return m_pay; }
    QLineEdit* bpayEdit() const { return m_bpay; }
    QComboBox* unitBox() const { return m_unit; }
    QComboBox* typeBox() const { return m_type; }
    QComboBox* kindBox() const { return m_kind; }
    QTabWidget* pages() const { return m_pages; }
    QPushButton* additionalUnitsButton() const { return m_additionalUnits; }
    RabIndicatorsPage* indicatorsPage() const { return m_indicators; }

    void unitsClick();
    void additionalUnitsClick();

protected:
    bool canClose(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillUnits();
    void showValues();
    // Takes a price field's text into the card; false (the field back to the stored price) when
    // it is not a number.
    bool takePrice(QLineEdit* field, const QString& column);

    AppContext m_context;
    ItemCard& m_card;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_unit = nullptr;
    QToolButton* m_unitsButton = nullptr;
    QPushButton* m_additionalUnits = nullptr;
    QLineEdit* m_pay = nullptr;
    QLineEdit* m_bpay = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_vat = nullptr;
    QLineEdit* m_nomer = nullptr;
    QCheckBox* m_showInPrice = nullptr;
    RabIndicatorsPage* m_indicators = nullptr;
};

// EditRab: mode 0 a new item in kind `code` (kind 1 when 0 or less), 1 edit item `code`, 2 a new
// item copied from `code`. The saved item's key, or 0 when nothing was saved or it was not found.
qint64 EditRab(const AppContext& context, int mode, qint64 code, QWidget* parent = nullptr);

} // namespace zarbin
