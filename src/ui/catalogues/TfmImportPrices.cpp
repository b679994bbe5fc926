/*
 * Runs a five-page Qt wizard that reads a price-list file into source rows, lets the user map its
 * columns to price fields over a preview, asks for the target kind, VAT rate and matching rules,
 * and then imports twice: first as a dry run when the dry-run page opens, then for real when that
 * page's Next button is pressed. Each page is an ImportPage whose enter, validate and complete
 * hooks call the wizard's own methods. Control goes from readRows, which fills m_rows, to
 * showColumns, which reads m_rows, and then to options(), which gathers the widgets' state for
 * runImport. m_rows is the state the pages share, and m_imported records that a real run returned.
 */
#include "TfmImportPrices.h"

#include "ImportWizardTexts.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/ImportTexts.h"
#include "core/catalogues/PriceColumns.h"
#include "core/db/Database.h"
#include "ui/catalogues/CatalogueComboBoxes.h"
#include "ui/common/CommandGuard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace zarbin {

namespace t = texts::importwizard;

namespace {

// Only this many rows from the top of the file fill the preview, and only they decide how many
// columns the preview and the column boxes offer.
constexpr int PreviewRows = 12;
// A cap in pixels, applied after resizeColumnsToContents.
constexpr int PreviewColumnWidth = 240;
// A stray value far to the right does not make the preview and the column lists thousands wide.
constexpr int MaxOfferedColumns = 256;

// A page whose checks are the wizard's: `validate` runs on "Далее", `enter` when the page opens.
class ImportPage : public QWizardPage {
public:
    // Titles are UTF-8 text constants converted through u.
    ImportPage(const char* title, const char* subTitle) {
        setTitle(u(title));
        setSubTitle(u(subTitle));
    }
    // Called from initializePage, so it runs each time QWizard prepares the page on the way
    // forward.
    std::function<void()> enter;
    // When unset, the page always lets the wizard move on.
    std::function<bool()> validate;
    // When unset, QWizardPage's default applies; a page that sets it must emit completeChanged
    // whenever its input changes, as the file page does on textChanged.
    std::function<bool()> complete;

    void initializePage() override {
        if (enter) enter();
    }
    bool validatePage() override { return !validate || validate(); }
    bool isComplete() const override { return complete ? complete() : QWizardPage::isComplete(); }
};

// When the value is absent, the current index is left as it was. After a clear and a first
// addItem, that is the first item.
void selectData(QComboBox& box, const QVariant& value) {
    if (const int index = box.findData(value); index >= 0) box.setCurrentIndex(index);
}

} // namespace

// The pages must be built before the last line, because m_kind only exists once buildOptionsPage
// has run.
TfmImportPrices::TfmImportPrices(const AppContext& context, qint64 kind, QWidget* parent)
    : QWizard(parent), m_context(context) {
    setObjectName(QStringLiteral("TfmImportPrices"));
    setWindowTitle(u(t::Caption));
    setWizardStyle(QWizard::ClassicStyle);
    // The last page has no Back or Cancel, because by then the import has already been written.
    setOptions(QWizard::NoBackButtonOnLastPage | QWizard::NoBackButtonOnStartPage |
               QWizard::NoCancelButtonOnLastPage);
    setButtonText(QWizard::BackButton, u(t::Back));
    setButtonText(QWizard::NextButton, u(t::Next));
    setButtonText(QWizard::CancelButton, u(t::Cancel));
    setButtonText(QWizard::FinishButton, u(t::Finish));
    resize(720, 520);

    // The PageId values are the page ids, and their ascending order is the order of Next.
    setPage(FilePage, buildFilePage());
    setPage(ColumnsPage, buildColumnsPage());
    setPage(OptionsPage, buildOptionsPage());
    setPage(DryRunPage, buildDryRunPage());
    setPage(DonePage, buildDonePage());
    // If `kind` is not among the kinds listed, the box stays on its first entry.
    selectData(*m_kind, kind);
}

QWizardPage* TfmImportPrices::buildFilePage() {
    auto* page = new ImportPage(t::FileTitle, t::FileSubTitle);
    m_file = new QLineEdit(page);
    auto* browse = new QPushButton(u(t::Browse), page);
    browse->setAutoDefault(false);
    m_sheet = new QComboBox(page);
    m_sheet->setEnabled(false);
    m_delimiter = new QComboBox(page);
    // Empty data means "detect"; readRows passes a delimiter only when this data is non-empty.
    m_delimiter->addItem(u(t::DelimiterDetect), QString());
    m_delimiter->addItem(u(t::DelimiterSemicolon), QString(';'));
    m_delimiter->addItem(u(t::DelimiterComma), QString(','));
    m_delimiter->addItem(u(t::DelimiterTab), QString('\t'));
    // Both handlers run inside runCommand, so a failure is reported through the prompts instead of
    // escaping the slot.
    connect(browse, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { browseClick(); }); });
    // Typing a path and leaving the field refreshes the sheet list just as browsing does.
    connect(m_file, &QLineEdit::editingFinished, this,
            [this] { runCommand(m_context.prompts, [this] { fileChosen(); }); });
    // This makes the wizard re-ask page->complete, so Next becomes available as soon as the path
    // is non-blank.
    connect(m_file, &QLineEdit::textChanged, page, &QWizardPage::completeChanged);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    auto* form = new QFormLayout(page);
    auto* fileLabel = new QLabel(u(t::FileLabel), page);
    // The existing comment covers this line.
    fileLabel->setBuddy(m_file); // a row whose field is a layout needs its buddy set by hand
    form->addRow(fileLabel, fileRow);
    form->addRow(u(t::SheetLabel), m_sheet);
    form->addRow(u(t::DelimiterLabel), m_delimiter);
    // Only a non-blank path is required here; whether the file can be read is checked by validate
    // when Next is pressed.
    page->complete = [this] { return !m_file->text().trimmed().isEmpty(); };
    page->validate = [this] { return readRows(); };
    return page;
}

// The dialog opens in the folder of the current path. A cancelled dialog returns an empty path and
// leaves everything unchanged.
void TfmImportPrices::browseClick() {
    const QString path =
        m_context.prompts.openFile(u(t::Caption), QFileInfo(m_file->text()).path(), u(t::FileFilter));
    if (path.isEmpty()) return;
    m_file->setText(path);
    // setText does not emit editingFinished, so the sheet list is refreshed here directly.
    fileChosen();
}

// A workbook (XLSX, ODS, XLS: told by its content) offers its sheets; a CSV file its delimiter.
void TfmImportPrices::fileChosen() {
    // A path that does not exist gives no sheets, so the sheet box is disabled and the delimiter
    // box enabled. readRows later reads these enabled states to decide which option it passes.
    m_sheet->clear();
    const QString path = m_file->text().trimmed();
    const QStringList sheets = QFileInfo::exists(path) ? priceListSheets(path) : QStringList();
    m_sheet->addItems(sheets);
    m_sheet->setEnabled(!sheets.isEmpty());
    m_delimiter->setEnabled(sheets.isEmpty());
}

// runCommand's result becomes the file page's validatePage result, so a false result keeps the
// wizard on the file page. m_rows is replaced as a whole, and an empty result is thrown as an
// error.
bool TfmImportPrices::readRows() {
    return runCommand(m_context.prompts, [this] {
        const QString path = m_file->text().trimmed();
        PriceListOptions reading;
        if (m_sheet->isEnabled()) reading.sheet = m_sheet->currentText();
        const QString delimiter = m_delimiter->currentData().toString();
        // Only the first character of the chosen data is used; the "detect" entry leaves the
        // reader's default.
        if (m_delimiter->isEnabled() && !delimiter.isEmpty()) reading.delimiter = delimiter[0];
        m_rows = readPriceList(path, reading);
        if (m_rows.empty()) throw Error(u(t::EmptyFile));
    });
}

QWizardPage* TfmImportPrices::buildColumnsPage() {
    auto* page = new ImportPage(t::ColumnsTitle, t::ColumnsSubTitle);
    // The order must follow the Field enum, because m_columns and the labels are indexed by the
    // same number.
    const char* const labels[FieldCount] = {t::CodeLabel,  t::NameLabel,      t::UnitLabel,
                                            t::PriceLabel, t::BasePriceLabel, t::TypeLabel};
    auto* grid = new QGridLayout;
    for (int field = 0; field < FieldCount; ++field) {
        m_columns[size_t(field)] = new QComboBox(page);
        auto* label = new QLabel(u(labels[field]), page);
        label->setBuddy(m_columns[size_t(field)]);
        // Two fields go on each grid row, each as a label and box pair. For example, Price (3)
        // goes to row 3/2 = 1, with its label in column (3%2)*2 = 2 and its box in column 3.
        grid->addWidget(label, field / 2, (field % 2) * 2);
        grid->addWidget(m_columns[size_t(field)], field / 2, (field % 2) * 2 + 1);
    }
    // Only the box columns (1 and 3) take spare width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    m_header = new QLabel(page);
    m_preview = new QTableWidget(page);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_preview->verticalHeader()->setDefaultSectionSize(m_preview->fontMetrics().height() + 6);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(m_header);
    layout->addWidget(m_preview, 1);
    // The columns are rebuilt from m_rows each time the page is entered, so a different file
    // chosen after going Back is shown afresh.
    page->enter = [this] { showColumns(); };
    page->validate = [this] { return columnsValid(); };
    return page;
}

// The first rows, the header row detected and the columns it names.
void TfmImportPrices::showColumns() {
    // A negative result means no header row was found. The preview then has no bold row, the
    // column items have no header text, and no columns are preselected.
    const int headerRow = detectHeaderRow(m_rows);
    const QStringList header = headerRow >= 0 ? m_rows[size_t(headerRow)].texts() : QStringList();
    const std::optional<PriceColumns> named = headerRow >= 0 ? columnsFromHeader(header) : std::nullopt;
    // The message shows the header's line number in the file, not its index in m_rows.
    m_header->setText(headerRow >= 0 ? u(t::HeaderFound).arg(m_rows[size_t(headerRow)].line)
                                     : u(t::HeaderMissing));

    // For example, a 5-row file shows 5 rows and a 300-row file shows 12.
    const int shown = std::min<int>(PreviewRows, int(m_rows.size()));
    int width = 0;
    for (int row = 0; row < shown; ++row)
        width = std::max<int>(width, m_rows[size_t(row)].width());
    // For example, a stray cell in column 1000 within the first rows would give 1000 columns; the
    // cap cuts that to 256.
    width = std::min(width, MaxOfferedColumns);
    m_preview->clear();
    m_preview->setRowCount(shown);
    m_preview->setColumnCount(width);
    QStringList columnTitles, lineTitles;
    for (int column = 0; column < width; ++column)
        columnTitles << QString::number(column + 1);
    for (int row = 0; row < shown; ++row) {
        const SourceRow& source = m_rows[size_t(row)];
        lineTitles << QString::number(source.line);
        for (const SourceCell& cell : source.cells) {
            // Cells are taken in order, and the first one at or past the width ends the row, so
            // later cells of that row are not shown.
            if (cell.column >= width) break;
            auto* item = new QTableWidgetItem(cell.text);
            // The header row is bold only if it lies within the rows shown.
            if (row == headerRow) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            m_preview->setItem(row, cell.column, item);
        }
    }
    m_preview->setHorizontalHeaderLabels(columnTitles);
    m_preview->setVerticalHeaderLabels(lineTitles);
    m_preview->resizeColumnsToContents();
    for (int column = 0; column < width; ++column) // a title line must not push the others out of sight
        m_preview->setColumnWidth(column, std::min(m_preview->columnWidth(column), PreviewColumnWidth));

    // Without a named header, default PriceColumns values are looked up instead. A value that no
    // box item carries leaves that box on "no column", its first item.
    const PriceColumns columns = named.value_or(PriceColumns{});
    const int chosen[FieldCount] = {columns.code,  columns.name,      columns.unit,
                                    columns.price, columns.basePrice, columns.type};
    for (int field = 0; field < FieldCount; ++field) {
        QComboBox& box = *m_columns[size_t(field)];
        box.clear();
        // Data −1 stands for "no column"; columnsValid and options() compare against it.
        box.addItem(u(t::NoColumn), -1);
        for (int column = 0; column < width; ++column)
            box.addItem(
                u(t::ColumnItem).arg(column + 1).arg(column < header.size() ? header[column] : QString()),
                column);
        selectData(box, chosen[field]);
    }
}

// Name and Price are the only required fields. When both are missing, only the missing-name
// warning is shown.
bool TfmImportPrices::columnsValid() {
    const bool hasName = m_columns[Name]->currentData().toInt() >= 0;
    const bool hasPrice = m_columns[Price]->currentData().toInt() >= 0;
    if (!hasName || !hasPrice)
        m_context.prompts.warning(hasName ? texts::import::NoPriceColumn : texts::import::NoNameColumn);
    return hasName && hasPrice;
}

QWizardPage* TfmImportPrices::buildOptionsPage() {
    auto* page = new ImportPage(t::OptionsTitle, t::OptionsSubTitle);
    Database& db = m_context.db;
    m_kind = new QComboBox(page);
    m_kind->setMaxVisibleItems(15);
    fillKindsBox(*m_kind, db);
    m_vat = new QComboBox(page);
    // The box is filled first and then set to the database's default rate. If that rate is not
    // listed, the first rate stays selected.
    fillVatRatesBox(*m_vat, db, 0);
    selectData(*m_vat, defaultVatRate(db));

    // Each radio gets an id from 0 in the order of `texts`, and the first one starts checked. The
    // button group is created here and returned through the reference into m_match or m_onMatch.
    auto radios = [page](const char* title, std::initializer_list<const char*> texts, QButtonGroup*& group) {
        auto* box = new QGroupBox(u(title), page);
        auto* layout = new QVBoxLayout(box);
        group = new QButtonGroup(box);
        int id = 0;
        for (const char* text : texts) {
            auto* radio = new QRadioButton(u(text), box);
            radio->setChecked(id == 0);
            group->addButton(radio, id++);
            layout->addWidget(radio);
        }
        return box;
    };
    auto* form = new QFormLayout;
    form->addRow(u(t::KindLabel), m_kind);
    form->addRow(u(t::VatLabel), m_vat);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(radios(t::MatchGroup, {t::MatchCodeThenName, t::MatchName}, m_match));
    layout->addWidget(radios(t::OnMatchGroup, {t::UpdatePrices, t::UpdateAll, t::SkipMatched}, m_onMatch));
    layout->addStretch(1);
    return page;
}

// Reads the current widgets, so the dry run and the real run use whatever is on screen when each
// one starts.
PriceImportOptions TfmImportPrices::options(bool dryRun) const {
    using O = PriceImportOptions;
    PriceColumns columns;
    // The pointer order must match the Field enum, because field i is filled from m_columns[i].
    int* fields[FieldCount] = {&columns.code,  &columns.name,      &columns.unit,
                               &columns.price, &columns.basePrice, &columns.type};
    for (int field = 0; field < FieldCount; ++field)
        *fields[field] = m_columns[size_t(field)]->currentData().toInt();
    // The order must match the radio ids given in buildOptionsPage: 0 updates prices, 1 updates
    // everything, and 2 skips matched rows.
    const O::OnMatch onMatch[] = {O::OnMatch::UpdatePrices, O::OnMatch::UpdateAll, O::OnMatch::Skip};
    return O{.kodVR = m_kind->currentData().toLongLong(),
             .columns = columns,
             .match = m_match->checkedId() == 1 ? O::Match::Name : O::Match::CodeThenName,
             .onMatch = onMatch[std::max(0, m_onMatch->checkedId())],
             .kodNDS = m_vat->currentData().toLongLong(),
             .dryRun = dryRun};
}

// The list is cleared first, so a failed run leaves it empty rather than showing an older report.
bool TfmImportPrices::runImport(bool dryRun, QListWidget* list) {
    list->clear();
    return runCommand(m_context.prompts, [&] {
        const PriceImportReport report = importPriceList(m_context.db, m_rows, options(dryRun));
        // This is set only once importPriceList has returned, so a failed real run leaves
        // imported() false.
        if (!dryRun) m_imported = true;
        list->addItems(priceImportReportLines(report));
        // The first report line is treated as the summary and made bold.
        if (QListWidgetItem* summary = list->item(0)) {
            QFont font = summary->font();
            font.setBold(true);
            summary->setFont(font);
        }
    });
}

QWizardPage* TfmImportPrices::buildDryRunPage() {
    auto* page = new ImportPage(t::DryRunTitle, t::DryRunSubTitle);
    m_dryRun = new QListWidget(page);
    m_dryRun->setSelectionMode(QAbstractItemView::NoSelection);
    (new QVBoxLayout(page))->addWidget(m_dryRun);
    // The page's Next button starts the real import, so it gets its own caption.
    page->setButtonText(QWizard::NextButton, u(t::Run));
    // The dry run is repeated each time the page is entered, including after going Back to change
    // options.
    page->enter = [this] { runImport(true, m_dryRun); };
    // If the real import fails, validatePage returns false and the wizard stays on the dry-run
    // page.
    page->validate = [this] { return runImport(false, m_done); };
    return page;
}

QWizardPage* TfmImportPrices::buildDonePage() {
    auto* page = new ImportPage(t::DoneTitle, t::DoneSubTitle);
    m_done = new QListWidget(page);
    m_done->setSelectionMode(QAbstractItemView::NoSelection);
    (new QVBoxLayout(page))->addWidget(m_done);
    page->setFinalPage(true);
    return page;
}

// The exec result is ignored, because the flag already shows whether the real run returned.
bool ImportPrices(const AppContext& context, qint64 kind, QWidget* parent) {
    TfmImportPrices wizard(context, kind, parent);
    wizard.exec();
    return wizard.imported();
}

} // namespace zarbin
