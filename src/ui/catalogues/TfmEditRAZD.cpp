/*
 * Edits a section's number and name. The number box's drop-down is refilled with the estimate's
 * free numbers each time it opens. Every change to the typed number checks whether another section
 * of the same estimate already uses it and shows that section's name. On OK the section is added
 * or updated with the number as typed, and its key becomes the window's result. EditRazd reads the
 * stored section, settles which estimate it is numbered in, and passes the estimate's next number
 * both as the upper bound of the drop-down and as the starting number for a new section.
 */
#include "ui/catalogues/TfmEditRAZD.h"

#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/SectionCard.h"
#include "core/catalogues/Sections.h"
#include "core/db/Columns.h"
#include "core/db/Rows.h"
#include "core/lists/ListTexts.h"
#include "ui/common/Icons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarbin {

namespace {

QString t(const char* text) {
    return QString::fromUtf8(text);
}

// The number drop-down offers the free numbers afresh each time it opens.
class NumberBox : public QComboBox {
public:
    NumberBox(std::function<void()> refill, QWidget* parent)
        : QComboBox(parent), m_refill(std::move(refill)) {}
    void showPopup() override {
        // The refill clears the box, which can also change the edit text. The typed text is put
        // back so opening the list never loses what was typed.
        const QString typed = currentText();
        m_refill();
        setEditText(typed);
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_refill;
};

} // namespace

TfmEditRAZD::TfmEditRAZD(const AppContext& context, const QVariantMap& row, qint64 kodSmeta, qint64 upTo,
                         bool isNew, QWidget* parent)
    : ModalWindow(parent), m_context(context), m_key(row.value(col::razd::KodRAZD).toLongLong()),
      m_kodSmeta(kodSmeta), m_upTo(upTo), m_new(isNew) {
    setWindowTitle((isNew ? t(texts::Add) : t("Исправить")) + texts::razd::CardCaptionTail);
    dbcbehNomerRazd = new NumberBox([this] { fillNumbers(); }, this);
    dbcbehNomerRazd->setEditable(true);
    dbcbehNomerRazd->setInsertPolicy(QComboBox::NoInsert);
    // The validator admits only whole numbers from 0 to 999999, but the text may still be empty;
    // canClose then reads it as 0.
    dbcbehNomerRazd->setValidator(new QIntValidator(0, 999999, this));
    dbedNameRAZD = new QLineEdit(row.value(col::razd::NameRAZD).toString(), this);
    dbedNameRAZD->setMaxLength(150);
    lbNumberTaken = new QLabel(this);
    lbNumberTaken->setStyleSheet("color: #a04000;");
    lbNumberTaken->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(t("Номер"), dbcbehNomerRazd);
    form->addRow(t("Нименование"), dbedNameRAZD);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(t("Записать"), QDialogButtonBox::AcceptRole)->setIcon(appIcon("save"));
    buttons->addButton(t(texts::Cancel), QDialogButtonBox::RejectRole)->setIcon(appIcon("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lbNumberTaken);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // The list is filled before the number is set, so filling cannot overwrite it. A new section
    // starts at upTo, the estimate's next number; an existing one keeps its stored number.
    fillNumbers();
    dbcbehNomerRazd->setEditText(
        QString::number(isNew ? upTo : row.value(col::razd::NomerRAZD).toLongLong()));
    connect(dbcbehNomerRazd, &QComboBox::editTextChanged, this, &TfmEditRAZD::showNumberNote);
    // editTextChanged was connected only after the first number was set, so the note is shown once
    // here for that first number.
    showNumberNote();
    resize(409, 130);
    dbcbehNomerRazd->setFocus();
}

void TfmEditRAZD::fillNumbers() {
    dbcbehNomerRazd->clear();
    for (qint64 n : freeSectionNumbers(m_context.db, m_kodSmeta, m_upTo))
        dbcbehNomerRazd->addItem(QString::number(n));
}

QStringList TfmEditRAZD::offeredNumbers() const {
    QStringList numbers;
    for (int i = 0; i < dbcbehNomerRazd->count(); ++i)
        numbers << dbcbehNomerRazd->itemText(i);
    return numbers;
}

void TfmEditRAZD::showNumberNote() {
    const QString typed = dbcbehNomerRazd->currentText();
    std::optional<QString> other;
    // Empty text looks nothing up and hides the note. Passing m_key leaves the section out of its
    // own check; for a new section m_key is 0, read from an empty row.
    if (!typed.isEmpty()) other = sectionWithNumber(m_context.db, m_kodSmeta, typed.toLongLong(), m_key);
    lbNumberTaken->setText(other ? texts::razd::NumberTaken.arg(typed, *other) : QString());
    lbNumberTaken->setVisible(bool(other));
}

bool TfmEditRAZD::canClose(int result) {
    if (result != Accepted) return true;
    // An empty field gives 0, and that 0 is what gets stored.
    const qint64 nomer = dbcbehNomerRazd->currentText().toLongLong();
    if (m_new) {
        setResultKey(addSection(m_context.db, m_kodSmeta, nomer, dbedNameRAZD->text()));
    } else {
        updateSection(m_context.db, m_key, nomer, dbedNameRAZD->text());
        setResultKey(m_key);
    }
    return true;
}

qint64 EditRazd(const AppContext& context, EditMode mode, qint64 code, qint64 currentSmeta, QWidget* parent) {
    QVariantMap row;
    qint64 kodSmeta = code;
    const bool isNew = mode == EditMode::New;
    if (!isNew) {
        // A non-positive key or a missing row ends with 0 and no window.
        if (code <= 0) return 0;
        row = readRow(context.db, "razd", code);
        if (row.isEmpty()) return 0;
        kodSmeta = row.value(col::razd::KodSMETA).toLongLong();
        // A section without an estimate is numbered among the sections of the estimate being
        // edited.
        if (kodSmeta <= 0) kodSmeta = currentSmeta;
    }
    // For a new section, kodSmeta is `code` itself.
    const qint64 next = nextSectionNumber(context.db, kodSmeta);
    return runModal<TfmEditRAZD>(context, row, kodSmeta, next, isNew,
                                 parent ? parent : activeWindowForDialogs());
}

} // namespace zarbin
