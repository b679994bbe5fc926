/*
 * Parses "Field=Value and Field=Value" text into a list of terms, tests rows against all of them,
 * and turns them into the values a new row starts with. parse builds the term list once; matches
 * and fixedValues only read it, so a filter is parsed first and can then be used many times.
 */
#include "core/lists/RecordFilter.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/lists/ListTexts.h"

#include <QRegularExpression>

namespace zarbin {

RecordFilter RecordFilter::parse(const QString& expression) {
    RecordFilter filter;
    const QString text = expression.trimmed();
    if (text.isEmpty()) return filter;
    // The separator needs whitespace on both sides and ignores letter case, so "a=1 AND b=2"
    // splits in two, while a word that merely contains "and" stays whole.
    static const QRegularExpression andWord(QStringLiteral("\\s+and\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The lazy value capture plus the trailing \s* drops spaces around the value: "Arh = False "
    // gives field "Arh" and value "False".
    static const QRegularExpression term(QStringLiteral("^\\s*(\\w+)\\s*=\\s*(.+?)\\s*$"));
    for (const QString& part : text.split(andWord)) {
        const auto m = term.match(part);
        if (!m.hasMatch()) throw Error(u(texts::BadFilter).arg(expression));
        const QString raw = m.captured(2);
        QVariant value;
        bool isNumber = false;
        const double number = raw.toDouble(&isNumber);
        // Flag words come first, then quoted text, then numbers, so '5' stays the text "5"; a
        // doubled quote inside becomes one, e.g. 'O''Neil' gives O'Neil.
        if (raw.compare("true", Qt::CaseInsensitive) == 0)
            value = true;
        else if (raw.compare("false", Qt::CaseInsensitive) == 0)
            value = false;
        else if (raw.size() >= 2 && raw.startsWith('\'') && raw.endsWith('\''))
            value = raw.mid(1, raw.size() - 2).replace("''", "'");
        else if (isNumber)
            value = number;
        else
            throw Error(u(texts::BadFilter).arg(expression));
        filter.m_terms.push_back({m.captured(1), value});
    }
    return filter;
}

// A string counts as set only for "1" or "true" after trimming and lowering; any other value is
// compared as a number, so NULL and 0 are both false.
bool flagValue(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == "1" || t == "true";
    }
    return v.toDouble() != 0;
}

bool RecordFilter::matches(const QStringList& fields, const std::vector<QVariant>& row) const {
    for (const Term& t : m_terms) {
        qsizetype i = 0;
        // The field is looked up without regard to letter case, and the first matching name gives
        // the row position.
        while (i < fields.size() && fields[i].compare(t.field, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == fields.size()) throw Error(u(texts::FieldNotFound).arg(t.field));
        const QVariant& v = row[size_t(i)];
        switch (t.value.typeId()) {
        case QMetaType::Bool:
            if (flagValue(v) != t.value.toBool()) return false;
            break;
        case QMetaType::Double: {
            bool ok = false;
            const double x = v.toDouble(&ok);
            // A null cell fails a numeric term even when it would convert, so NULL never equals 0.
            if (v.isNull() || !ok || x != t.value.toDouble()) return false;
            break;
        }
        default:
            if (v.toString() != t.value.toString()) return false;
        }
    }
    return true;
}

QVariantMap RecordFilter::fixedValues() const {
    QVariantMap values;
    for (const Term& t : m_terms) {
        QVariant v = t.value;
        // A whole number held as a double, e.g. 2.0, becomes the integer 2, so a new row gets
        // {VidPOK: 2}; 2.5 stays a double.
        if (v.typeId() == QMetaType::Double && v.toDouble() == double(qlonglong(v.toDouble())))
            v = qlonglong(v.toDouble());
        values.insert(t.field, v);
    }
    return values;
}

} // namespace zarbin
