#pragma once

#include "core/base/AppContext.h"
#include "core/estimates/EstimateLines.h"
#include "ui/common/ActionRegistry.h"
#include "ui/common/ModalWindow.h"
#include "ui/estimates/EditSmeta.h"

#include <QVariantMap>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;

namespace zarbin {

class ContractPage;
class DataGrid;
class DopRaschPanel;
class EstimateSession;
class PercentBox;
class SelectionPanel;

// The editor's commands on its lines.
enum class EditorCommand {
    Add,
    Edit,
    Delete,
    AddSection,
    MoveUp,
    MoveDown,
    ViewMenu,
    SumRepeats,
    TogglePanel,
    Schedule,
    MultiSelect,
    Save,
};

// The estimate editor: the header, the lines with the selection panel, the further data, the
// calculation conditions with the additional calculations, the contract, and the totals at the
// bottom. Lines and other child rows are written as they are made; "Записать" stores the estimate,
// any other close drops what was added (after asking, for a changed stored estimate).
class TfmEditSMETA : public ModalWindow {
    Q_OBJECT
public:
    TfmEditSMETA(const AppContext& context, EstimateSession& session, const EditorHooks& hooks = {},
                 QWidget* parent = nullptr);
    ~TfmEditSMETA() override;

    // `EditSmetRab`: 0 a new line for an item from the catalogue picker, 1 the current line, 2 the
    // selection panel's item (`kodRab`); through the line dialog. The saved line's key, or 0.
    qint64 EditSmetRab(int mode, qint64 kodRab = 0);
    void sbtAddRABClick();
    void sbtEditRABClick();
    void sbtDelRABClick();
    void addSectionClick();
    void moveLine(MoveDirection direction);
    void setViewMode(LinesViewMode mode);
    void bbtRazdClick();
    void sbtGroupEqvivalentsClick();
    void sbtPodborClick();
    void sbtGrafikRabotClick();
    void toggleMultiSelect();
    void bbtCalcClick();
    // The selection panel's double click, Enter, popup, or a drop on the lines: `AppendSelRab` or
    // the line dialog, then the recalculation on the line.
    void pickRab(qint64 kodRab, bool withDialog);
    // Items dragged from the panel and dropped on the lines.
    void dropRabs(const std::vector<qint64>& kodRabs);
    void kontrSelect();
    void kontrEdit();

    // `ShowSmetaTotals`: re-reads the lines and the additional calculations, standing on `kodSR` and
    // `kodDR` (0: the current row; negative: the first line / no positioning), and shows the totals.
    void ShowSmetaTotals(qint64 kodSR = 0, qint64 kodDR = 0);
    // Recalculates and shows the totals (and the characteristics the calculation filled) standing on
    // `kodSR` and `kodDR`.
    void recalculateOn(qint64 kodSR, qint64 kodDR = 0);

    LinesViewMode viewMode() const;
    QAction* action(EditorCommand command) const { return m_actions[command]; }
    bool isReadOnly() const { return m_readOnly; }
    const EstimateLinesList& lines() const { return m_lines; }

    QTabWidget* pages = nullptr;
    QWidget* pnSmetData = nullptr;
    QSpinBox* edNomer = nullptr;
    QDateEdit* edData = nullptr;
    QComboBox* ehlcbKontr = nullptr;
    QLineEdit* edNameStroyki = nullptr;
    DataGrid* grSmetRab = nullptr;
    QWidget* pnSmetRabControl = nullptr;
    QSplitter* splitter = nullptr;
    SelectionPanel* selectionPanel = nullptr;
    QMenu* ppmRazd = nullptr;
    QToolButton* sbtRazd = nullptr; // click: the view popup; double click: "Разделы"
    // Page "Дополнительно".
    QLineEdit* edNameRabot = nullptr;
    QLineEdit* edOsnovanie = nullptr;
    QLineEdit* edAdresStroyki = nullptr;
    QLineEdit* edSmetuSostavilFIO = nullptr;
    QLineEdit* edSmetuSostavilDolj = nullptr;
    QPlainTextEdit* edPrimech = nullptr;
    QCheckBox* chbShowPrimech = nullptr;
    // Page "Условия расчета".
    QComboBox* ehcbehneTipPerescheta = nullptr;
    QComboBox* cbedTipRabPersch = nullptr;
    PercentBox* ehneProcentPerescheta = nullptr;
    QCheckBox* ehchbRaschBPay = nullptr;
    QCheckBox* ehchbRaschRK = nullptr;
    QCheckBox* ehchbRaschNDS = nullptr;
    QComboBox* ehcbVklNDS = nullptr;
    QComboBox* ehcbValueNDS = nullptr;
    DopRaschPanel* dopRaschPanel = nullptr;
    ContractPage* contractPage = nullptr;
    // Bottom.
    QLabel* lbPay = nullptr;
    QLabel* lbRaschNDS = nullptr;
    QLabel* lbNDS = nullptr;
    QPushButton* bbtCalc = nullptr;
    QPushButton* bbtRazd = nullptr;
    QPushButton* bbtOk = nullptr;
    QPushButton* bbtCancel = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (TfmEditSMETA.cpp, TfmEditSMETA_Pages.cpp, TfmEditSMETA_Calc.cpp).
    QWidget* buildMainPage();
    QWidget* buildHeaderPanel();
    QWidget* buildOtherPage();
    QWidget* buildCalcPage();
    QGroupBox* buildTotalsGroup();
    void buildLinesGrid();
    void buildCommands();
    void applyStoredPlacement();
    void applyReadOnly();
    void fillKontrList();
    // A header column as typed: back at its opening value, it holds that value itself, so the
    // estimate counts as unchanged.
    void setField(const QString& column, const QVariant& value);
    // The conditions' handlers: store the shown value; recalculate when `recalculate`.
    void conditionChanged(const QString& column, const QVariant& value, bool recalculate);
    void showPanel(bool shown, bool resizeWindow);
    void alignPagesToTheRightEdge();
    // The splitter gives the panel its width.
    void placePanel();
    // The conditions' controls as the row holds them (a calculation may switch "РК" off).
    void reloadConditions();
    void storeWindowState();
    // Back from another window (a card, the sections, the schedule): the lists and totals as the
    // tables now hold them, on the rows the user stood on.
    void refreshAfterActivation();
    // The selection panel laid out again as the window becomes active.
    void layOutPanelOnActivation();
    // "При рассчете у помеченных …": the direction and percentage as the conditions page shows them.
    QString reCalcHint() const;
    // The view popup's item of the stored view mode checked.
    void checkViewItem();
    qint64 currentSection() const;
    // The panel's item into the estimate, through the dialog or `AppendSelRab`; the line's key or 0.
    qint64 putRab(qint64 kodRab, bool withDialog);

    AppContext m_context;
    EstimateSession& m_session;
    EditorHooks m_hooks;
    QVariantMap m_opened; // the estimate row as the window opened it
    bool m_readOnly = false;
    EstimateLinesList m_lines;
    LinesViewMode m_shownMode = LinesViewMode::Plain;
    bool m_groupingApplied = false;
    ActionRegistry<EditorCommand> m_actions;
    std::vector<QAction*> m_viewActions;
    int m_panelWidth = 150;
    bool m_refreshPending = false; // a window over this one has closed since the last showing
    int m_linesWantedWidth = 0;    // the lines' name and amounts unscrolled
    // The view popup waits out a double click's second press, which opens the sections instead.
    QTimer* m_viewPopupDelay = nullptr;
};

} // namespace zarbin
