#pragma once

#include "core/lists/LauncherModes.h"
#include "core/printing/ReportRegistry.h"
#include "ui/common/ModalWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zarbin {

struct AppContext;

// The editor of one print-form entry; OK writes it.
class TfmEditREP : public ModalWindow {
    Q_OBJECT
public:
    TfmEditREP(const AppContext& context, ReportEntry entry, bool isNew, QWidget* parent = nullptr);

    // The file name's ellipsis (F3 there): reads a chosen template file for the entry.
    void chooseTemplateFile();
    // The number's button (F3 there): the next number of the entry's kind.
    void setNextNumber();

    QComboBox* cbehTipREP = nullptr;
    QLineEdit* edehNameREP = nullptr;
    QLineEdit* ehcbFileNameREP = nullptr;
    QCheckBox *cbHideRep = nullptr, *cbPrintNow = nullptr, *cbTest = nullptr;
    QSpinBox *seCopiesREP = nullptr, *seSortREP = nullptr;

protected:
    bool canClose(int result) override;

private:
    int chosenKind() const;
    void kindChanged();

    const AppContext& m_context;
    ReportEntry m_entry;
    bool m_isNew;
};

// Mode New makes an entry of kind `code`, Existing edits the entry `code`; the saved key or 0.
qint64 EditReport(const AppContext& context, EditMode mode, qint64 code, QWidget* parent = nullptr);

} // namespace zarbin
