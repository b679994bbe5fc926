#pragma once

#include "core/base/AppContext.h"
#include "core/catalogues/Contractors.h"
#include "core/lists/LauncherModes.h"
#include "ui/common/ModalWindow.h"

#include <QHash>
#include <QVariantMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace zarbin {

class OptionalDateEdit;

// The card of one contractor. Its labels and pages follow the kind: an organisation shows its
// tax and bank requisites, a person the passport; the other kind's fields keep their values while
// hidden. On OK the contractor is written and its key is the window's result.
class TfmEditKONTR : public ModalWindow {
    Q_OBJECT
public:
    enum Page { MainPage, OtherPage, BankPage, PassportPage };

    // `row`: the stored contractor (empty for a new one).
    TfmEditKONTR(const AppContext& context, const QVariantMap& row, bool isNew, QWidget* parent = nullptr);

    // The edit of a column of `kontr` ("NameKONTR", "INN", ...); the date of issue is dePaspDataVid.
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }
    QLineEdit* ehedNameKONTR = nullptr;
    QComboBox* ehcbVidKONTR = nullptr;
    OptionalDateEdit* dePaspDataVid = nullptr;
    QTabWidget* pages = nullptr;
    QLabel* lbFoolName = nullptr;
    QLabel* lbAdr1 = nullptr;
    QLabel* lbAdr2 = nullptr;
    QLabel* lbFax = nullptr;
    QLabel* lbINN = nullptr;
    QLabel* lbKPP = nullptr;
    QLabel* lbOKPO = nullptr;

    // The columns as the card would write them.
    QVariantMap values() const;
    bool isModified() const;
    // Shows the fields and pages of the kind chosen.
    void adaptToKind();
    void done(int result) override;

protected:
    bool canClose(int result) override;

private:
    QLineEdit* addEdit(const QString& column, int maxLength);

    AppContext m_context;
    qint64 m_key = 0;
    bool m_new = false;
    QHash<QString, QLineEdit*> m_edits;
    QVariantMap m_stored;
};

// Opens the card for a new contractor (EditMode::New; `code` unused) or for the contractor `code`;
// the saved contractor's key, or 0 when nothing was saved (or there is no such contractor).
qint64 EditKontr(const AppContext& context, EditMode mode, qint64 code, QWidget* parent = nullptr);

} // namespace zarbin
