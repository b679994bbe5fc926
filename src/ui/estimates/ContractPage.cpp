/*
 * Builds a page of fields and the characteristics list for the session's estimate. Each line edit
 * and date edit is bound to one column of the estimate row, and a user edit is written into the
 * EstimateSession at once. reload() copies the session's header into m_shown and the widgets, and
 * refills the characteristics grid from the database through RefreshSmetPok. The template combo
 * and the tool buttons reach the database through command(), which wraps each action in runCommand
 * with the context's prompts. Choosing or clearing a template stores DogovorKodREP and then runs
 * the template update, which re-reads the grid and emits calculationDataChanged. m_readOnly blocks
 * every editing command, including those reached by keys or by activating a grid row.
 */
#include "ui/estimates/ContractPage.h"

#include "core/base/Text.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/ContractCharacteristics.h"
#include "core/estimates/EstimateSession.h"
#include "core/lists/Refs.h"
#include "core/printing/ContractTemplate.h"
#include "core/printing/ReportHost.h"
#include "core/printing/ReportRegistry.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/common/OptionalDateEdit.h"
#include "ui/common/TfmRefs.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/TfmEditSMETA_Pok.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace zarbin {

namespace {

namespace t = estimate_window_texts::contract;

// Icons of the characteristic's kind and of its automatic filling, by index.
enum KindIcon { FromTemplate = 0, ByUser = 1 };
// Icon indexes for the auto-fill column: AutoFillIcon picks the one refresh icon, and NoIcon (-1)
// matches no entry of that column's list; the KindIcon values likewise pick the print
// (FromTemplate) or edit (ByUser) icon of the kind column.
constexpr int AutoFillIcon = 0, NoIcon = -1;
// NameWidth is the least width of the name column, which RefreshSmetPok may widen;
// DescriptionWidth is only the starting width until fitDescription sets the real one.
constexpr int NameWidth = 200, DescriptionWidth = 325;
// Narrower than this the description stops following the grid and the list scrolls sideways.
constexpr int DescriptionMinWidth = 160;

// One row per characteristic, with values in the order of the columns given to setColumns: key,
// kind icon index, name, description and auto-fill icon index; RefreshSmetPok relies on the name
// being at index 2.
std::vector<GridRow> characteristicRows(Database& db, qint64 kodSmeta) {
    std::vector<GridRow> rows;
    for (const ContractCharacteristicRow& c : loadContractCharacteristics(db, kodSmeta))
        rows.push_back({.values = {c.kodSPOK, c.userPOK ? ByUser : FromTemplate, c.namePOK, c.valuePOK,
                                   c.autoFill ? AutoFillIcon : NoIcon}});
    return rows;
}

} // namespace

ContractPage::ContractPage(const AppContext& context, EstimateSession& session, QWidget* parent)
    : QWidget(parent), m_context(context), m_session(session) {
    // The contract's own data.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u(t::ContractNumber), this));
    ehedDogPodrNomer = textField(col::smeta::DogPodrNomer, 30);
    // The box is capped at the width of 18 zeros in its font even though up to 30 characters may
    // be typed, so longer numbers scroll inside it.
    ehedDogPodrNomer->setMaximumWidth(ehedDogPodrNomer->fontMetrics().horizontalAdvance(QString(18, u'0')));
    top->addWidget(ehedDogPodrNomer, 1);
    top->addSpacing(12);
    top->addWidget(new QLabel(u(t::ContractDate), this));
    ehdeDogPodrData = dateField(col::smeta::DogPodrData);
    top->addWidget(ehdeDogPodrData);
    top->addStretch(1);

    auto* period = new QGroupBox(u(t::WorkPeriodGroup), this);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->addWidget(new QLabel(u(t::WorkStart), period));
    ehdeNachVipRabot = dateField(col::smeta::NachVipRabot);
    periodRow->addWidget(ehdeNachVipRabot);
    periodRow->addSpacing(12);
    periodRow->addWidget(new QLabel(u(t::WorkEnd), period));
    ehdeOkonchVipRabot = dateField(col::smeta::OkonchVipRabot);
    periodRow->addWidget(ehdeOkonchVipRabot);
    periodRow->addStretch(1);

    auto* responsible = new QGroupBox(u(t::ResponsibleGroup), this);
    auto* form = new QFormLayout(responsible);
    ehedOtvetctvenPoDogFIO = textField(col::smeta::OtvetctvenPoDogFIO, 50);
    ehedOtvetctvenPoDogDoljn = textField(col::smeta::OtvetctvenPoDogDoljn, 100);
    ehedOtvetctvenPoDogOsnovanie = textField(col::smeta::OtvetctvenPoDogOsnovanie, 100);
    form->addRow(u(t::ResponsibleFIO), ehedOtvetctvenPoDogFIO);
    form->addRow(u(t::ResponsiblePosition), ehedOtvetctvenPoDogDoljn);
    form->addRow(u(t::ResponsibleBasis), ehedOtvetctvenPoDogOsnovanie);

    // The template and the characteristics.
    auto* characteristics = new QGroupBox(u(t::CharacteristicsGroup), this);
    // Makes an auto-raised tool button in the characteristics group; a click runs body through
    // command(), and the function object is moved into the connection, so each button owns its own
    // copy.
    auto button = [this, characteristics](const char* icon, const char* hint, std::function<void()> body) {
        auto* b = new QToolButton(characteristics);
        b->setIcon(appIcon(QString::fromLatin1(icon)));
        b->setToolTip(u(hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, body = std::move(body)] { command(body); });
        return b;
    };
    auto* templateRow = new QHBoxLayout;
    auto* templateLabel = new QLabel(u(t::ContractTemplate), characteristics);
    ehlcbShablonDog = new QComboBox(characteristics);
    // The page filters the combo's keys so that F2 and Delete act as the choose and clear buttons
    // (see eventFilter).
    ehlcbShablonDog->installEventFilter(this);
    templateLabel->setBuddy(ehlcbShablonDog);
    // activated is emitted only for a choice the user makes, not for setCurrentIndex from
    // showTemplate, so showing a template never stores it again; the item data is the template's
    // kodRep.
    connect(ehlcbShablonDog, &QComboBox::activated, this, [this](int index) {
        command([this, index] { setTemplate(ehlcbShablonDog->itemData(index).toLongLong()); });
    });
    sbtChooseShablon = button("select", t::ChooseContractTemplate, [this] { chooseTemplate(); });
    // The tooltip is set again to name the shortcut that eventFilter handles.
    sbtChooseShablon->setToolTip(u(t::ChooseContractTemplate) + " (F2)");
    sbtClearShablon = button("cancel", t::NoContract, [this] { clearTemplate(); });
    sbtClearShablon->setToolTip(u(t::NoContract) + " (Delete)");
    templateRow->addWidget(templateLabel);
    templateRow->addWidget(ehlcbShablonDog, 1);
    templateRow->addWidget(sbtChooseShablon);
    templateRow->addWidget(sbtClearShablon);

    dbgrehPokaz = new DataGrid(characteristics);
    dbgrehPokaz->setColumns({
        {.field = col::smetpok::KodSPOK, .visible = false},
        {.field = col::smetpok::UserPOK,
         .hint = u(t::CharacteristicKindHint),
         .titleIcon = appIcon("contractors"),
         .width = 26,
         .kind = GridColumnKind::Icon,
         .icons = {appIcon("print"), appIcon("edit")}},
        {.field = col::pokaz::NamePOK, .title = u(t::CharacteristicColumn), .width = NameWidth},
        {.field = col::smetpok::ValuePOK, .title = u(t::DescriptionColumn), .width = DescriptionWidth},
        {.field = col::smetpok::AutoFill,
         .hint = u(t::AutoFillHint),
         .titleIcon = appIcon("refresh"),
         .width = 26,
         .kind = GridColumnKind::Icon,
         .icons = {appIcon("refresh")}},
    });
    dbgrehPokaz->setKeyField(col::smetpok::KodSPOK);
    dbgrehPokaz->setFrozenColumns(2);
    dbgrehPokaz->setWrapText(true);
    // Resizes of the viewport reach eventFilter, which refits the description column to the new
    // width.
    dbgrehPokaz->view()->viewport()->installEventFilter(this);
    connect(dbgrehPokaz, &DataGrid::rowActivated, this,
            [this] { command([this] { editCharacteristic(); }); });

    auto* buttons = new QVBoxLayout;
    sbtAddPOK = button("add", t::AddCharacteristic, [this] { addCharacteristic(); });
    sbtEditPOK = button("edit", t::EditCharacteristic, [this] { editCharacteristic(); });
    sbtDelPOK = button("delete", t::DeleteCharacteristic, [this] { deleteCharacteristic(); });
    sbtUpdatePOK = button("refresh", t::UpdateFromTemplate, [this] { updateFromTemplate(); });
    sbtMovePokUp = button("up", t::MoveCharacteristicUp, [this] { moveCharacteristic(true); });
    sbtMovePokDown = button("down", t::MoveCharacteristicDown, [this] { moveCharacteristic(false); });
    for (QToolButton* b : {sbtAddPOK, sbtEditPOK, sbtDelPOK, sbtUpdatePOK, sbtMovePokUp, sbtMovePokDown})
        buttons->addWidget(b);
    // Inserts the gap at layout index 4, that is, after the add, edit, delete and update buttons
    // and before the two move buttons.
    buttons->insertSpacing(4, 8);
    buttons->addStretch(1);

    auto* list = new QHBoxLayout;
    list->addWidget(dbgrehPokaz, 1);
    list->addLayout(buttons);
    auto* characteristicsLayout = new QVBoxLayout(characteristics);
    characteristicsLayout->addLayout(templateRow);
    characteristicsLayout->addLayout(list, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(period);
    layout->addWidget(responsible);
    layout->addWidget(characteristics, 1);

    // The templates are filled in before reload, because showTemplate finds the stored template
    // among the combo's items through findData.
    fillTemplates();
    reload();
}

// textEdited fires only on user typing, not on setText in reload, so showing a row never writes it
// back into the session.
QLineEdit* ContractPage::textField(const char* column, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setMaxLength(maxLength);
    connect(edit, &QLineEdit::textEdited, this,
            [this, column](const QString& text) { writeText(column, text); });
    return edit;
}

// A date goes into the session as the editor gives it; unlike text, there is no comparison with
// the shown value.
OptionalDateEdit* ContractPage::dateField(const char* column) {
    auto* edit = new OptionalDateEdit(this);
    connect(edit, &OptionalDateEdit::dateValueEdited, this,
            [this, column](const QVariant& date) { m_session.setValue(QString::fromLatin1(column), date); });
    return edit;
}

// Compared with m_shown, the value as last reloaded: if the column was NULL, typing "a" and
// deleting it writes NULL back (NULL's string is empty), not "". A column that showed "abc" and is
// cleared gets "".
void ContractPage::writeText(const char* column, const QString& text) {
    const QString name = QString::fromLatin1(column);
    const QVariant shown = m_shown.value(name);
    if (text.isEmpty() && shown.toString().isEmpty())
        m_session.setValue(name, shown); // NULL stays NULL, "" stays ""
    else
        m_session.setValue(name, text);
}

void ContractPage::command(const std::function<void()>& body) {
    runCommand(m_context.prompts, body);
}

// Signals are blocked so that clearing and adding items cannot reach the activated handler; each
// item carries its report's kodRep as data.
void ContractPage::fillTemplates() {
    const QSignalBlocker quiet(ehlcbShablonDog);
    ehlcbShablonDog->clear();
    for (const ReportChoice& choice : reportChoicesOfKind(m_context.db, printing::KindDogovor))
        ehlcbShablonDog->addItem(choice.nameRep, choice.kodRep);
}

// A template code of 0 or less, and a code that is not among the items (findData gives -1), both
// leave the combo blank.
void ContractPage::showTemplate() {
    const QSignalBlocker quiet(ehlcbShablonDog);
    const qint64 kodRep = m_session.value(col::smeta::DogovorKodREP).toLongLong();
    ehlcbShablonDog->setCurrentIndex(kodRep > 0 ? ehlcbShablonDog->findData(kodRep) : -1);
}

void ContractPage::reload() {
    // m_shown is refreshed before the fields are filled, because writeText later compares user
    // edits against it.
    m_shown = m_session.header();
    const auto text = [this](QLineEdit* edit, const char* column) {
        edit->setText(m_shown.value(QString::fromLatin1(column)).toString());
    };
    text(ehedDogPodrNomer, col::smeta::DogPodrNomer);
    text(ehedOtvetctvenPoDogFIO, col::smeta::OtvetctvenPoDogFIO);
    text(ehedOtvetctvenPoDogDoljn, col::smeta::OtvetctvenPoDogDoljn);
    text(ehedOtvetctvenPoDogOsnovanie, col::smeta::OtvetctvenPoDogOsnovanie);
    ehdeDogPodrData->setDateValue(m_shown.value(col::smeta::DogPodrData));
    ehdeNachVipRabot->setDateValue(m_shown.value(col::smeta::NachVipRabot));
    ehdeOkonchVipRabot->setDateValue(m_shown.value(col::smeta::OkonchVipRabot));
    showTemplate();
    RefreshSmetPok(0);
}

// Re-reads every characteristic of the estimate, widens the name column to the longest name and
// stands on kodSPOK; 0 keeps the current row, as the header states.
void ContractPage::RefreshSmetPok(qint64 kodSPOK) {
    std::vector<GridRow> rows = characteristicRows(m_context.db, m_session.kodSmeta());
    // The names are template variables written as one word: the column shows them whole.
    const QFontMetrics metrics(dbgrehPokaz->view()->font());
    int nameWidth = NameWidth;
    for (const GridRow& row : rows)
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(row.values[2].toString()) + 16);
    // The width is set only when it changed, and fitDescription runs after the re-read because a
    // wider name column leaves less room for the description.
    if (nameWidth != dbgrehPokaz->columnWidth(col::pokaz::NamePOK))
        dbgrehPokaz->setColumnWidth(col::pokaz::NamePOK, nameWidth);
    dbgrehPokaz->reread(std::move(rows), kodSPOK);
    fitDescription();
}

// The description gets the viewport width minus the two icon columns and the name column (the
// hidden key column is not counted), so long texts wrap in view.
void ContractPage::fitDescription() {
    // The description takes the room the other columns leave, so that long texts wrap in view.
    int others = 0;
    for (const char* field : {col::smetpok::UserPOK, col::pokaz::NamePOK, col::smetpok::AutoFill})
        others += dbgrehPokaz->columnWidth(field);
    // For example, a 700-pixel viewport with 26 + 266 + 26 taken gives 382; a 400-pixel viewport
    // would give 82, so the 160 minimum applies and the grid scrolls sideways.
    const int width = std::max(DescriptionMinWidth, dbgrehPokaz->view()->viewport()->width() - others);
    if (width != dbgrehPokaz->columnWidth(col::smetpok::ValuePOK))
        dbgrehPokaz->setColumnWidth(col::smetpok::ValuePOK, width);
}

// Text and date fields become read-only rather than disabled, while the combo and all command
// buttons are disabled; m_readOnly also stops the commands reached through keys or by activating a
// row.
void ContractPage::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    for (QLineEdit* edit :
         {ehedDogPodrNomer, ehedOtvetctvenPoDogFIO, ehedOtvetctvenPoDogDoljn, ehedOtvetctvenPoDogOsnovanie})
        edit->setReadOnly(readOnly);
    for (OptionalDateEdit* edit : {ehdeDogPodrData, ehdeNachVipRabot, ehdeOkonchVipRabot})
        edit->setReadOnly(readOnly);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ehlcbShablonDog, sbtChooseShablon, sbtClearShablon, sbtAddPOK,
                                         sbtEditPOK, sbtDelPOK, sbtUpdatePOK, sbtMovePokUp, sbtMovePokDown})
        w->setEnabled(!readOnly);
}

void ContractPage::addCharacteristic() {
    if (m_readOnly) return;
    const qint64 kodSmeta = m_session.kodSmeta();
    RefsSource source;
    // The picker offers only indicators that this estimate does not yet have, listed by name.
    source.select = contractIndicatorsNotInEstimate(kodSmeta);
    source.shown = {{QString(col::pokaz::NamePOK), u(t::CharacteristicName), 0}};
    RefsDataset indicators(m_context.db, source);
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_context.prompts;
    const qint64 kodPOK =
        ShowRefs(u(t::CharacteristicsCaption), indicators, 0, QString(), QStringLiteral("R"), extras);
    // Only a positive code counts as a choice; AddSmetPok's result is the new row's key, which the
    // grid then stands on.
    if (kodPOK > 0) RefreshSmetPok(AddSmetPok(m_context.db, kodSmeta, kodPOK, true));
}

void ContractPage::editCharacteristic() {
    if (m_readOnly) return;
    const qint64 key = dbgrehPokaz->recordKey();
    // A key of 0 or less means no current row; a row deleted meanwhile is not found, and nothing
    // happens.
    if (key <= 0) return;
    const auto found = loadContractCharacteristic(m_context.db, key);
    if (!found) return;
    TfmEditSMETA_Pok dialog(found->namePOK, found->valuePOK, found->autoFill, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The description and auto-fill flag are saved only when the dialog is accepted; the grid then
    // stays on the same row.
    saveCharacteristicDescription(m_context.db, key, dialog.valuePOK(), dialog.autoFill());
    RefreshSmetPok(key);
}

void ContractPage::deleteCharacteristic() {
    if (m_readOnly) return;
    const int row = dbgrehPokaz->recordRow();
    if (row < 0) return;
    // The neighbour's key is taken before deleting, since the deleted row can no longer give it;
    // with no neighbour, next is 0 and the refresh keeps the current row.
    const int neighbour = dbgrehPokaz->neighbourRow(row);
    const qint64 next = neighbour >= 0 ? dbgrehPokaz->keyOf(neighbour) : 0;
    // deleteContractCharacteristic gets the prompts, and the grid is refreshed only when it
    // reports that the row was deleted.
    if (deleteContractCharacteristic(m_context.db, m_context.prompts, dbgrehPokaz->keyOf(row)))
        RefreshSmetPok(next);
}

void ContractPage::moveCharacteristic(bool up) {
    if (m_readOnly) return;
    const qint64 key = dbgrehPokaz->recordKey();
    // Moves within the current estimate, then re-reads while staying on the moved row so the
    // selection follows it.
    if (key > 0 && moveContractCharacteristic(m_context.db, m_session.kodSmeta(), key,
                                              up ? MoveDirection::Up : MoveDirection::Down))
        RefreshSmetPok(key);
}

void ContractPage::updateFromTemplate() {
    if (m_readOnly) return;
    Database& db = m_context.db;
    // The update is given the estimate, its current template code and a reader of the template's
    // names from the database.
    const TemplateUpdate done = updateFromContractTemplate(
        db, m_context.prompts, m_session.kodSmeta(), m_session.value(col::smeta::DogovorKodREP).toLongLong(),
        [&db](qint64 kodREP) { return printing::contractTemplateNames(db, kodREP); });
    // The grid is re-read in every case; only when the template was not missing is the session
    // flagged and calculationDataChanged emitted.
    RefreshSmetPok(0);
    if (done == TemplateUpdate::TemplateMissing) return;
    m_session.setCalculationDataChanged(true);
    emit calculationDataChanged();
}

void ContractPage::setTemplate(qint64 kodREP) {
    // Any non-positive code is stored as 0; the value goes into the session before showTemplate,
    // which reads it from there, and then the update runs.
    m_session.setValue(col::smeta::DogovorKodREP, kodREP > 0 ? kodREP : 0);
    showTemplate();
    updateFromTemplate();
}

void ContractPage::chooseTemplate() {
    if (m_readOnly) return;
    RefsDataset templates(m_context.db, refs::reportsOfKind(6));
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_context.prompts;
    const qint64 kodREP = ShowRefs(u(t::ContractTemplatesCaption), templates,
                                   m_session.value(col::smeta::DogovorKodREP).toLongLong(), QString(),
                                   QStringLiteral("R"), extras);
    if (kodREP > 0) {
        // This also has to come before setTemplate so that showTemplate can find a newly added
        // entry in the combo.
        fillTemplates(); // the picker may show entries added since the page opened
        setTemplate(kodREP);
    }
}

void ContractPage::clearTemplate() {
    if (m_readOnly) return;
    setTemplate(0);
}

bool ContractPage::eventFilter(QObject* watched, QEvent* event) {
    // The resize is not consumed, so the viewport still handles it after the description column is
    // refitted.
    if (watched == dbgrehPokaz->view()->viewport() && event->type() == QEvent::Resize) fitDescription();
    // F2 and Delete on the combo are consumed only when the page is editable; otherwise, like all
    // other keys, they go on to the combo.
    if (watched == ehlcbShablonDog && event->type() == QEvent::KeyPress && !m_readOnly) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            command([this] { chooseTemplate(); });
            return true;
        }
        if (key == Qt::Key_Delete) {
            command([this] { clearTemplate(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarbin
