/*
 * Edits one act line in a modal dialog. The constructor reads the line and its unit price from the
 * session, shows the quantity and the cost, and keeps the cost following the quantity while the
 * user types. Closing with "Записать" parses the cost and hands quantity and cost to the session's
 * postLine. Only when that succeeds does the line's key become the dialog's result; any other
 * close leaves the session untouched.
 */
#include "ui/execution/TfmEditAKTRAB.h"

#include "core/base/Prompts.h"
#include "core/execution/ActSession.h"
#include "core/execution/ExecutionTexts.h"
#include "ui/common/CommandGuard.h"
#include "ui/execution/ExecutionWindowTexts.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarbin {

namespace t = execution_texts;

TfmEditAKTRAB::TfmEditAKTRAB(ActSession& session, Prompts& prompts, qint64 kodAR, QWidget* parent)
    : ModalWindow(parent), m_session(session), m_prompts(prompts), m_kodAR(kodAR) {
    setObjectName("fmEditAKTRAB");
    setWindowTitle(ExecutionText::actLineCaption);
    // A line the session cannot find gives a default ActLine, so the dialog still builds, with
    // empty texts and default amounts.
    const ActLine line = session.line(kodAR).value_or(ActLine{});
    m_payInPrice = line.payInPrice;
    m_maxCount = session.maxCount(kodAR);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(t::LineName));
    auto* name = new QLabel(line.nameRAB);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setWordWrap(true);
    layout->addWidget(name);

    auto* form = new QFormLayout;
    ehneCount = new QDoubleSpinBox;
    ehneCount->setObjectName("ehneCount");
    ehneCount->setDecimals(5);
    // The field takes any value; a quantity above the maximum is refused on "Записать" with a
    // message naming it, instead of being cut silently.
    ehneCount->setRange(-1e12, 1e12);
    ehneCount->setValue(line.count);
    form->addRow(t::Count, ehneCount);
    form->addRow(t::UnitColon, new QLabel(line.nameEI));
    form->addRow(t::UnitPrice, new QLabel(formatActAmount(line.payInPrice)));
    edPay = new QLineEdit(formatActAmount(line.pay));
    edPay->setObjectName("edPay");
    form->addRow(t::Cost, edPay);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(t::Save, QDialogButtonBox::AcceptRole);
    buttons->addButton(t::Cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected only after the stored quantity is set, so opening the dialog keeps the stored cost
    // instead of recomputing it from the quantity.
    connect(ehneCount, &QDoubleSpinBox::valueChanged, this, &TfmEditAKTRAB::countChanged);
    setMinimumWidth(420);
    ehneCount->setFocus();
    ehneCount->selectAll();
}

// Example: a quantity of 2.5 at a unit price of 120.00 puts 300.00 into the cost field.
void TfmEditAKTRAB::countChanged(double count) {
    // A positive quantity costs the line at its unit price; otherwise the cost stays as typed.
    if (count > 0)
        edPay->setText(
            formatActAmount(Money::kopecks(static_cast<long double>(count) * m_payInPrice.toLongDouble())));
}

bool TfmEditAKTRAB::canClose(int result) {
    if (result != QDialog::Accepted) return true;
    bool ok = false;
    const Money pay = Money::parse(edPay->text(), &ok);
    // A cost that does not parse keeps the dialog open on the cost field before anything is
    // written.
    if (!ok) {
        edPay->setFocus();
        return false;
    }
    // posted turns true only when postLine returns true without throwing. A refusal, or an error
    // caught by runCommand, keeps the dialog open on the quantity.
    bool posted = false;
    runCommand(m_prompts, [&] { posted = m_session.postLine(m_kodAR, ehneCount->value(), pay); });
    if (!posted) {
        ehneCount->setFocus();
        ehneCount->selectAll();
        return false;
    }
    setResultKey(m_kodAR);
    return true;
}

} // namespace zarbin
