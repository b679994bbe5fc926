/*
 * A modal card for viewing and editing one contractor, either an organisation or a person. Every
 * text field registers through addEdit in m_edits under its column name, so loading, collecting
 * values and change detection all walk that map. The two code fields, the passport date and the
 * kind combo are handled apart. Changing the kind reshapes the card through adaptToKind. Given an
 * accepted result, canClose checks the name and, for organisations, the requisites, then saves and
 * sets the result key; EditKontr reads the row and runs the dialog.
 */
#include "ui/catalogues/TfmEditKONTR.h"

#include "core/db/Columns.h"
#include "ui/common/OptionalDateEdit.h"

#include "core/base/Prompts.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/ContractorCard.h"
#include "core/catalogues/Requisites.h"
#include "core/db/Rows.h"
#include "core/lists/ListTexts.h"
#include "ui/common/Icons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarbin {

namespace {

// Wraps the UTF-8 literals used for labels.
QString t(const char* text) {
    return QString::fromUtf8(text);
}

// КПП and ОКПО: digits only, shown with their leading zeros, stored as numbers.
QVariant codeValue(const QString& text) {
    // Empty text is stored as null rather than 0; otherwise leading zeros are lost, so "044525001"
    // gives 44525001.
    return text.isEmpty() ? QVariant() : QVariant(text.toLongLong());
}

} // namespace

// The empty row of a new contractor gives m_key 0.
TfmEditKONTR::TfmEditKONTR(const AppContext& context, const QVariantMap& row, bool isNew, QWidget* parent)
    : ModalWindow(parent), m_context(context), m_key(row.value(col::kontr::KodKONTR).toLongLong()),
      m_new(isNew) {
    setWindowTitle((isNew ? t(texts::Add) : t("Исправить")) + texts::kontr::CardCaptionTail);

    ehedNameKONTR = addEdit(col::kontr::NameKONTR, 150);
    ehedNameKONTR->setToolTip(t("Сокращенное наименование"));
    ehcbVidKONTR = new QComboBox(this);
    // Item data 1 and 2 are the stored kind values; index 0, the organisation, is what a new
    // contractor starts with.
    ehcbVidKONTR->addItem(texts::kontr::Organisation, 1);
    ehcbVidKONTR->addItem(texts::kontr::Person, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(t("Наименование"), this));
    top->addWidget(ehedNameKONTR, 1);
    top->addWidget(ehcbVidKONTR);

    pages = new QTabWidget(this);
    // Tabs get indices in the order they are added here: main data, other, bank, passport.
    // setCurrentIndex and setTabVisible address them by those indices.
    auto page = [this](const QString& title) {
        auto* w = new QWidget(pages);
        pages->addTab(w, title);
        return w;
    };

    auto* main = new QFormLayout(page(t("Основные данные")));
    // The four labels start empty; their texts are set after loading and changed by adaptToKind.
    lbFoolName = new QLabel(this);
    lbAdr1 = new QLabel(this);
    lbAdr2 = new QLabel(this);
    lbFax = new QLabel(this);
    main->addRow(lbFoolName, addEdit(col::kontr::FullNameKONTR, 255));
    main->addRow(lbAdr1, addEdit(col::kontr::UrAdres, 200));
    main->addRow(lbAdr2, addEdit(col::kontr::PochtAdtres, 200));
    auto* phones = new QHBoxLayout;
    phones->addWidget(addEdit(col::kontr::Telefon, 100), 1);
    phones->addWidget(lbFax);
    phones->addWidget(addEdit(col::kontr::Fax, 100), 1);
    main->addRow(t("Телефон"), phones);
    auto* web = new QHBoxLayout;
    web->addWidget(addEdit(col::kontr::EMail, 100), 1);
    web->addWidget(new QLabel(t("Сайт"), this));
    web->addWidget(addEdit(col::kontr::WebAdress, 100), 1);
    main->addRow(t("Емаил"), web);

    auto* other = new QVBoxLayout(page(t("Прочие")));
    auto* codes = new QHBoxLayout;
    lbINN = new QLabel(t("ИНН"), this);
    lbKPP = new QLabel(t("КПП"), this);
    lbOKPO = new QLabel(t("ОКПО"), this);
    // QRegularExpressionValidator matches the whole text, so it accepts up to n digits, and an
    // empty field as well.
    const auto digits = [this](int n) {
        return new QRegularExpressionValidator(QRegularExpression(QString("\\d{0,%1}").arg(n)), this);
    };
    codes->addWidget(lbINN);
    codes->addWidget(addEdit(col::kontr::INN, 20), 2);
    codes->addWidget(lbKPP);
    codes->addWidget(addEdit(col::kontr::KPP, 9), 1);
    codes->addWidget(lbOKPO);
    codes->addWidget(addEdit(col::kontr::OKPO, 10), 1);
    edit(col::kontr::KPP)->setValidator(digits(9));
    edit(col::kontr::OKPO)->setValidator(digits(10));
    other->addLayout(codes);
    auto* persons = new QGroupBox(t(" Ответственные лица "), this);
    auto* grid = new QGridLayout(persons);
    grid->addWidget(new QLabel(t("ФИО"), this), 0, 1);
    grid->addWidget(new QLabel(t("Должность"), this), 0, 2);
    grid->addWidget(new QLabel(t("Проверил смету:"), this), 1, 0);
    grid->addWidget(addEdit(col::kontr::ProverilSmetuFIO, 100), 1, 1);
    grid->addWidget(addEdit(col::kontr::ProverilSmetuDoljn, 50), 1, 2);
    grid->addWidget(new QLabel(t("Руководитель:"), this), 2, 0);
    grid->addWidget(addEdit(col::kontr::BossFIO, 50), 2, 1);
    grid->addWidget(addEdit(col::kontr::BossDoljn, 100), 2, 2);
    other->addWidget(persons);
    other->addStretch(1);

    auto* bank = new QFormLayout(page(t("Банковские реквизиты")));
    bank->addRow(t("Номер счета"), addEdit(col::kontr::BankSchet, 20));
    bank->addRow(t("Нименование банка"), addEdit(col::kontr::BankNaim, 200));
    bank->addRow(t("БИК"), addEdit(col::kontr::BankBIK, 9));
    bank->addRow(t("Корр. счет"), addEdit(col::kontr::BankKorSch, 20));

    auto* passport = new QFormLayout(page(t("Паспортные данные")));
    auto* series = new QHBoxLayout;
    series->addWidget(addEdit(col::kontr::PaspSer, 14), 1);
    series->addWidget(new QLabel(t("Номер"), this));
    series->addWidget(addEdit(col::kontr::PaspNom, 14), 1);
    series->addWidget(new QLabel(t("Дата выдачи"), this));
    // The passport date is not in m_edits, so loading and values handle it separately.
    dePaspDataVid = new OptionalDateEdit(this);
    series->addWidget(dePaspDataVid);
    passport->addRow(t("Серия"), series);
    passport->addRow(t("Кем выдан"), addEdit(col::kontr::PaspKemVid, 100));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(t("Записать"), QDialogButtonBox::AcceptRole)->setIcon(appIcon("save"));
    buttons->addButton(t(texts::Cancel), QDialogButtonBox::RejectRole)->setIcon(appIcon("cancel"));
    // Both buttons go through done, which may ask about unsaved changes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages, 1);
    layout->addWidget(buttons);

    // The stored values; a new contractor starts as an organisation.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(row.value(it.key()).toString());
    // These overwrite the raw numbers just loaded with their formatted text, restoring leading
    // zeros.
    edit(col::kontr::KPP)->setText(formatKpp(row.value(col::kontr::KPP).toLongLong()));
    edit(col::kontr::OKPO)->setText(formatOkpo(row.value(col::kontr::OKPO).toLongLong()));
    const QDate issued = row.value(col::kontr::PaspDataVid).toDate();
    dePaspDataVid->setDateValue(issued);
    // If the stored kind is neither 1 nor 2, findData gives -1, no item is current, and
    // adaptToKind gets no kind.
    ehcbVidKONTR->setCurrentIndex(isNew ? 0
                                        : ehcbVidKONTR->findData(row.value(col::kontr::VidKONTR).toInt()));
    // The signal is connected after the initial selection so that loading does not trigger it;
    // adaptToKind is called explicitly below.
    connect(ehcbVidKONTR, &QComboBox::currentIndexChanged, this, &TfmEditKONTR::adaptToKind);
    // The snapshot is taken after every field is filled, so an untouched card compares equal in
    // isModified.
    m_stored = values();

    // These are the organisation texts as defaults; adaptToKind replaces them only when its layout
    // supplies labels.
    lbFoolName->setText(texts::kontr::OrganisationFullName);
    lbAdr1->setText(texts::kontr::OrganisationAddress1);
    lbAdr2->setText(texts::kontr::OrganisationAddress2);
    lbFax->setText(texts::kontr::OrganisationFax);
    adaptToKind();
    pages->setCurrentIndex(MainPage);
    resize(560, 300);
    ehedNameKONTR->setFocus();
}

QLineEdit* TfmEditKONTR::addEdit(const QString& column, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setMaxLength(maxLength);
    // Object names are ehed plus the column name; a column added twice replaces its map entry.
    e->setObjectName("ehed" + column);
    m_edits.insert(column, e);
    return e;
}

void TfmEditKONTR::adaptToKind() {
    const QVariant kind = ehcbVidKONTR->currentData();
    std::optional<KontrKind> k;
    // No current item gives no kind, and kontrCardLayout decides the layout for that case.
    if (kind.isValid()) k = KontrKind(kind.toInt());
    const KontrCardLayout layout = kontrCardLayout(k);
    // The tax codes show only when the layout has organisation fields.
    for (QWidget* w : std::initializer_list<QWidget*>{lbINN, edit(col::kontr::INN), lbKPP,
                                                      edit(col::kontr::KPP), lbOKPO, edit(col::kontr::OKPO)})
        w->setVisible(layout.organisationFields);
    pages->setTabVisible(BankPage, layout.bankPage);
    pages->setTabVisible(PassportPage, layout.passportPage);
    if (layout.labels) {
        lbFoolName->setText(layout.labels->fullName);
        lbAdr1->setText(layout.labels->address1);
        lbAdr2->setText(layout.labels->address2);
        lbFax->setText(layout.labels->fax);
    }
}

QVariantMap TfmEditKONTR::values() const {
    QVariantMap v;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        v.insert(it.key(), it.value()->text());
    // After the generic loop, the code fields are replaced by numbers or null, so a KPP typed with
    // leading zeros compares equal to the stored number.
    v[col::kontr::KPP] = codeValue(edit(col::kontr::KPP)->text());
    v[col::kontr::OKPO] = codeValue(edit(col::kontr::OKPO)->text());
    v[col::kontr::PaspDataVid] = dePaspDataVid->dateValue();
    v[col::kontr::VidKONTR] = ehcbVidKONTR->currentData();
    return v;
}

bool TfmEditKONTR::isModified() const {
    // Compares every collected value, including the date and the kind, with the snapshot taken
    // when the card was filled.
    return values() != m_stored;
}

// For a new contractor no question is asked, whatever was typed.
void TfmEditKONTR::done(int result) {
    // Closing a changed contractor otherwise than with OK asks; Yes makes it an OK close.
    if (result != Accepted && !m_new && isModified() &&
        m_context.prompts.confirm(t(texts::UnsavedChangesQuestion)))
        result = Accepted;
    ModalWindow::done(result);
}

bool TfmEditKONTR::canClose(int result) {
    if (result != Accepted) return true;
    // A rejected name keeps the card open, with focus on the name.
    if (!checkKontrName(m_context.prompts, ehedNameKONTR->text())) {
        ehedNameKONTR->setFocus();
        return false;
    }
    QVariantMap v = values();
    // Only organisations have their INN and bank details checked; on rejection the other data tab
    // is shown and the card stays open.
    if (v.value(col::kontr::VidKONTR).toInt() == int(KontrKind::Organisation) &&
        !acceptRequisites(m_context.prompts,
                          {v.value(col::kontr::INN).toString(), v.value(col::kontr::BankBIK).toString(),
                           v.value(col::kontr::BankSchet).toString(),
                           v.value(col::kontr::BankKorSch).toString()})) {
        pages->setCurrentIndex(OtherPage);
        return false;
    }
    // A new contractor is written as not archived.
    if (m_new) v.insert(col::kontr::Arh, false);
    // Key 0 is passed for a new contractor, and the returned key becomes the dialog's result key.
    setResultKey(saveKontr(m_context.db, m_new ? 0 : m_key, v));
    return true;
}

qint64 EditKontr(const AppContext& context, EditMode mode, qint64 code, QWidget* parent) {
    QVariantMap row;
    const bool isNew = mode == EditMode::New;
    if (!isNew) {
        // Editing needs a positive code and an existing row; otherwise 0 is returned without
        // showing the card.
        if (code <= 0) return 0;
        row = readRow(context.db, "kontr", code);
        if (row.isEmpty()) return 0;
    }
    return runModal<TfmEditKONTR>(context, row, isNew, parent ? parent : activeWindowForDialogs());
}

} // namespace zarbin
