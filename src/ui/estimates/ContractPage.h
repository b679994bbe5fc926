#pragma once

#include "core/base/AppContext.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace zarbin {

class DataGrid;
class EstimateSession;
class OptionalDateEdit;

// The page "Договор": the contract's number, date, period and responsible person (columns of the
// estimate row, written into the session as typed), the contract template, and the estimate's
// contract characteristics with their commands.
class ContractPage : public QWidget {
    Q_OBJECT
public:
    ContractPage(const AppContext& context, EstimateSession& session, QWidget* parent = nullptr);

    // `RefreshSmetPok`: re-reads the characteristics and stands on `kodSPOK` (0: the current row).
    void RefreshSmetPok(qint64 kodSPOK = 0);
    // Shows the session's header again (after a recalculation filled characteristics, say).
    void reload();
    void setReadOnly(bool readOnly);

    // The commands of the page.
    void addCharacteristic();         // "Добавить"
    void editCharacteristic();        // "Изменить", double click, Enter
    void deleteCharacteristic();      // "Удалить"
    void updateFromTemplate();        // the template update (sbtUpdatePOK)
    void moveCharacteristic(bool up); // "Переместить по списку вверх/вниз"
    void chooseTemplate();            // "Выбрать щаблон договора" (F2)
    void clearTemplate();             // "Не использовать договор" (Delete)

    DataGrid* grid() const { return dbgrehPokaz; }

    QLineEdit* ehedDogPodrNomer = nullptr;
    OptionalDateEdit* ehdeDogPodrData = nullptr;
    OptionalDateEdit* ehdeNachVipRabot = nullptr;
    OptionalDateEdit* ehdeOkonchVipRabot = nullptr;
    QLineEdit* ehedOtvetctvenPoDogFIO = nullptr;
    QLineEdit* ehedOtvetctvenPoDogDoljn = nullptr;
    QLineEdit* ehedOtvetctvenPoDogOsnovanie = nullptr;
    QComboBox* ehlcbShablonDog = nullptr;
    QToolButton* sbtChooseShablon = nullptr;
    QToolButton* sbtClearShablon = nullptr;
    DataGrid* dbgrehPokaz = nullptr;
    QToolButton *sbtAddPOK = nullptr, *sbtEditPOK = nullptr, *sbtDelPOK = nullptr, *sbtUpdatePOK = nullptr,
                *sbtMovePokUp = nullptr, *sbtMovePokDown = nullptr;

signals:
    // The template update changed what a recalculation would fill.
    void calculationDataChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* textField(const char* column, int maxLength);
    OptionalDateEdit* dateField(const char* column);
    // A typed text into the estimate row; clearing a field gives back the empty value it had.
    void writeText(const char* column, const QString& text);
    void fillTemplates();
    void showTemplate();
    // A new `DogovorKodREP`, then the template update.
    void setTemplate(qint64 kodREP);
    void command(const std::function<void()>& body);
    void fitDescription();

    const AppContext& m_context;
    EstimateSession& m_session;
    QVariantMap m_shown; // the row as last shown, for what "empty" was
    bool m_readOnly = false;
};

} // namespace zarbin
