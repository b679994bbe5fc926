#pragma once

#include <QString>
#include <QStringList>

namespace zarbin {

// Bank and tax requisites of an organisation as an accountant checks them. Each check takes the
// text as typed; the warnings are for the user to read and may be overridden (foreign or unusual
// counterparties exist), so nothing here changes a value.
bool isDigits(const QString& text, int length);
bool innIsValid(const QString& inn);         // 10 digits (organisation) or 12 (entrepreneur), check digits
bool bikIsValid(const QString& bik);         // 9 digits
bool accountIsValid(const QString& account); // 20 digits
// The control key of a settlement account against the bank's БИК (last three digits of the БИК).
bool settlementAccountMatchesBik(const QString& account, const QString& bik);
// The control key of a correspondent account against the БИК ("0" and its fifth and sixth digits).
bool correspondentAccountMatchesBik(const QString& account, const QString& bik);

struct Requisites {
    QString inn;
    QString bik;
    QString account;
    QString correspondentAccount;
};

// One warning per requisite that fails its check; blank requisites are not checked.
QStringList requisiteWarnings(const Requisites& requisites);

// КПП and ОКПО are kept as integers, so leading zeros are restored for display and printing: КПП
// has 9 digits, ОКПО 8 (10 for an individual entrepreneur's, when longer). 0 or none shows empty.
QString formatKpp(qint64 kpp);
QString formatOkpo(qint64 okpo);

} // namespace zarbin
