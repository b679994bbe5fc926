#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace zarbin {

// A record filter as the callers write it: "Field=Value" terms joined by "and". Values are True,
// False, numbers or 'quoted text'. An empty (NULL) flag counts as False, so rows whose archive flag
// was never set stay in a list filtered on "Arh=False".
class RecordFilter {
public:
    RecordFilter() = default;
    // Throws Error for a filter it cannot read (a caller's mistake, shown like any error).
    static RecordFilter parse(const QString& expression);

    bool isActive() const { return !m_terms.empty(); }
    // True when the row (values in the order of `fields`) passes every term. Throws Error when a
    // term names a field the list does not have.
    bool matches(const QStringList& fields, const std::vector<QVariant>& row) const;
    // The values the terms fix, for a new row: {Arh: false}, {VidPOK: 2}.
    QVariantMap fixedValues() const;

private:
    struct Term {
        QString field;
        QVariant value;
    };
    std::vector<Term> m_terms;
};

// A flag as the tables hold it: NULL, 0/1, or the texts "true"/"false".
bool flagValue(const QVariant& value);

} // namespace zarbin
