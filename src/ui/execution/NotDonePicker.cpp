/*
 * Lets the user pick one of the estimate's not-done lines and returns that line's KodSR. The
 * constructor fills a grid keyed by KodSR from the lines it is handed, one row per line. Choose,
 * or activating a row, accepts the dialog. canClose then stores the current key as the window's
 * result key. chooseNotDoneLine runs the dialog modally through runModal and returns what runModal
 * gives back.
 */
#include "ui/execution/NotDonePicker.h"

#include "core/base/Text.h"
#include "core/db/Columns.h"
#include "core/execution/ExecutionTexts.h"
#include "core/lists/ListTexts.h"
#include "ui/common/DataGrid.h"
#include "ui/execution/ExecutionWindowTexts.h"

#include <QDialogButtonBox>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

namespace t = execution_texts;

TfmNotDonePicker::TfmNotDonePicker(const std::vector<NotDoneLine>& lines, QWidget* parent)
    : ModalWindow(parent) {
    setObjectName("fmNotDonePicker");
    setWindowTitle(ExecutionText::notDonePickerCaption);
    auto* layout = new QVBoxLayout(this);
    m_grid = new DataGrid;
    // The first column is the key, captioned with its own column name. Each row's values follow
    // this column order.
    m_grid->setColumns({{col::aktrab::KodSR, col::aktrab::KodSR, {}, {}, 40, false},
                        {col::rab::NameRAB, t::LineName, {}, {}, 420},
                        {"CountVsego", t::QuantityShort, {}, {}, 80, true, GridFormat::Number},
                        {col::edizm::NameEI, t::Unit, {}, {}, 60},
                        {"PayVsego", t::Cost, {}, {}, 100, true, GridFormat::Money}});
    m_grid->setKeyField(col::aktrab::KodSR);
    std::vector<GridRow> rows;
    for (const NotDoneLine& l : lines)
        rows.push_back({{l.kodSR, l.nameRAB, l.countVsego, l.nameEI, l.payVsego.toDouble()}});
    m_grid->setRows(std::move(rows));
    layout->addWidget(m_grid);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(u(texts::Choose), QDialogButtonBox::AcceptRole);
    buttons->addButton(u(texts::Cancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row, for example by double-click or Enter, picks that row just as Choose does.
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { accept(); });
    layout->addWidget(buttons);
    resize(720, 400);
}

bool TfmNotDonePicker::canClose(int result) {
    // The key is stored only on acceptance. Closing is never refused here.
    if (result == QDialog::Accepted) setResultKey(m_grid->currentKey());
    return true;
}

qint64 chooseNotDoneLine(const std::vector<NotDoneLine>& lines, QWidget* parent) {
    return runModal<TfmNotDonePicker>(lines, parent);
}

} // namespace zarbin
