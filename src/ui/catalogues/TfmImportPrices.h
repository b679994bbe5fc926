#pragma once

#include "core/base/AppContext.h"
#include "core/catalogues/PriceImport.h"
#include "core/catalogues/PriceListReader.h"

#include <QWizard>

#include <array>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace zarbin {

// The price-list import wizard: the file (and sheet), the columns with a preview, the target kind,
// VAT rate and matching, a dry run with what would be added, updated and skipped, then the run
// in one transaction and its summary.
class TfmImportPrices : public QWizard {
    Q_OBJECT
public:
    enum PageId { FilePage, ColumnsPage, OptionsPage, DryRunPage, DonePage };
    enum Field { Code, Name, Unit, Price, BasePrice, Type, FieldCount };

    // `kind`: the kind the catalogue shows, the default target.
    TfmImportPrices(const AppContext& context, qint64 kind, QWidget* parent = nullptr);

    // Asks for the file through the prompts.
    void browseClick();

    // State, for tests and the catalogue window.
    QLineEdit* fileEdit() const { return m_file; }
    QComboBox* sheetBox() const { return m_sheet; }
    QComboBox* delimiterBox() const { return m_delimiter; }
    QComboBox* columnBox(Field field) const { return m_columns[size_t(field)]; }
    QTableWidget* previewTable() const { return m_preview; }
    QLabel* headerLabel() const { return m_header; }
    QComboBox* kindBox() const { return m_kind; }
    QComboBox* vatBox() const { return m_vat; }
    QButtonGroup* matchGroup() const { return m_match; }
    QButtonGroup* onMatchGroup() const { return m_onMatch; }
    QListWidget* dryRunList() const { return m_dryRun; }
    QListWidget* doneList() const { return m_done; }
    // Whether a run wrote to the catalogue.
    bool imported() const { return m_imported; }

private:
    QWizardPage* buildFilePage();
    QWizardPage* buildColumnsPage();
    QWizardPage* buildOptionsPage();
    QWizardPage* buildDryRunPage();
    QWizardPage* buildDonePage();
    void fileChosen();
    bool readRows();
    void showColumns();
    bool columnsValid();
    PriceImportOptions options(bool dryRun) const;
    bool runImport(bool dryRun, QListWidget* list);

    AppContext m_context;
    std::vector<SourceRow> m_rows;
    bool m_imported = false;

    QLineEdit* m_file = nullptr;
    QComboBox* m_sheet = nullptr;
    QComboBox* m_delimiter = nullptr;
    std::array<QComboBox*, FieldCount> m_columns{};
    QTableWidget* m_preview = nullptr;
    QLabel* m_header = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_vat = nullptr;
    QButtonGroup* m_match = nullptr;
    QButtonGroup* m_onMatch = nullptr;
    QListWidget* m_dryRun = nullptr;
    QListWidget* m_done = nullptr;
};

// Runs the wizard for the catalogue showing `kind`; whether it imported anything.
bool ImportPrices(const AppContext& context, qint64 kind, QWidget* parent = nullptr);

} // namespace zarbin
