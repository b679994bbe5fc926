#pragma once

#include <QStringList>

#include <optional>

namespace zarbin {

class Database;

namespace printing {

// The names the contract template `kodREP` of the report registry declares under "Договор", in the
// template's order: the estimate's contract characteristics. Nothing when the registry has no report
// with that key; an empty list for a report without a template. Throws Error for a stored template
// that cannot be read.
std::optional<QStringList> contractTemplateNames(Database& db, qint64 kodREP);

} // namespace printing

} // namespace zarbin
