#pragma once

#include "core/base/AppContext.h"
#include "core/estimates/LineChoices.h"
#include "ui/common/ModalWindow.h"
#include "ui/estimates/LineDialogFields.h"

#include <QString>
#include <QVariantMap>

#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class QWidget;

namespace zarbin {

struct AppContext;
class EstimateSession;
class ItemLookupBox;
class NumberSpinBox;

struct LineDialogOptions {
    QString caption; // "Добавить работу/материал в смету" or "Исправить работу/материал в смете"
    bool adding = false;   // the focus goes to the quantity
    bool readOnly = false; // an archived estimate: "Записать" and the edit panel disabled
};

// The line dialog: edits `line` (the smetrab columns, as the session holds a line) in place, the
// session's field handlers running as the user types. True for "Записать"; the caller then posts
// the line, otherwise drops it.
bool EditSmetRabDialog(const AppContext& context, EstimateSession& session, QVariantMap& line,
                       const LineDialogOptions& options, QWidget* parent = nullptr);

// The window of EditSmetRabDialog. It works on a copy of the line, handed back by line() (the
// launcher takes it on "Записать" only).
class TfmEditSMETRAB : public ModalWindow {
    Q_OBJECT
public:
    TfmEditSMETRAB(const AppContext& context, EstimateSession& session, const QVariantMap& line,
                   const LineDialogOptions& options, QWidget* parent = nullptr);
    ~TfmEditSMETRAB() override;

    const QVariantMap& line() const { return m_line; }
    const std::vector<UnitChoice>& units() const { return m_units; }

    ItemLookupBox* dblcbNameRAB = nullptr;
    QToolButton* sbtSelectRab = nullptr;
    QToolButton* sbtOpenRab = nullptr;
    QCheckBox* ehchbRuchEdit = nullptr;
    QComboBox* ehlcbEdIzm = nullptr;
    MoneyField* ehedPayInPrice = nullptr;
    QToolButton* sbtRefreshPrice = nullptr;
    NumberSpinBox* ehneCount = nullptr;
    MoneyField* ehdbedPay = nullptr;
    QComboBox* dblcbehKodRAZD = nullptr;
    QCheckBox* dbchbReCalc = nullptr;
    QPushButton* bbtOk = nullptr;
    QPushButton* bbtCancel = nullptr;

    // The commands behind the buttons and keys.
    QAction *actSelectRab, *actOpenRab, *actRefreshPrice;
    QAction *actSelectRazd, *actCreateRazd, *actClearRazd, *actOpenRazd;

    // What the controls do when the user acts on them.
    void itemChosen(qint64 kodRab);      // in the drop-down
    void unitChosen(int index);          // in the units drop-down
    void ruchEditClicked(bool manual);   // the manual check box
    void payInPriceEdited(double price); // typing the unit price
    void countChanged(double count);     // typing or stepping the quantity
    void payEdited(double pay);          // typing the cost
    void sectionChosen(int index);       // in the sections drop-down
    void selectRabClick();               // F4 on the item
    void openRabClick();                 // F2 on the item
    void refreshPriceClick();            // F3
    void selectRazdClick();              // F4 on the section
    void createRazdClick();              // Ctrl+Insert
    void clearRazdClick();               // Ctrl+Delete
    void openRazdClick();                // F2 on the section

protected:
    bool canClose(int result) override;

private:
    QWidget* buildItemRow();
    QWidget* buildPriceRow();
    QWidget* buildSectionRow();
    QToolButton* commandButton(QAction* action);
    void connectControls();
    void setReadOnly();

    void readItems();
    void readUnits();
    void readSections();
    // Shows the line in every control but `source`, the one the user is typing in.
    void showLine(const QWidget* source = nullptr);

    AppContext m_context;
    EstimateSession& m_session;
    QVariantMap m_line;
    std::vector<UnitChoice> m_units;
};

} // namespace zarbin
