/*
 * Maps band types to their XML names and back through one table, and looks up the template's
 * variable dictionary, where headings and variables share one ordered list.
 */
#include "core/printing/Template.h"

namespace zarbin::printing {

namespace {

struct BandTypeName {
    BandType type;
    const char* name;
};
const BandTypeName bandTypeNames[] = {
    {BandType::Title, "title"},
    {BandType::PageHeader, "pageHeader"},
    {BandType::PageFooter, "pageFooter"},
    {BandType::MasterHeader, "masterHeader"},
    {BandType::MasterData, "masterData"},
    {BandType::MasterFooter, "masterFooter"},
    {BandType::DetailHeader, "detailHeader"},
    {BandType::DetailData, "detailData"},
    {BandType::DetailFooter, "detailFooter"},
    {BandType::GroupHeader, "groupHeader"},
    {BandType::GroupFooter, "groupFooter"},
    {BandType::Summary, "summary"},
};

} // namespace

// A value missing from the table gives an empty string.
QString bandTypeName(BandType type) {
    for (const BandTypeName& b : bandTypeNames)
        if (b.type == type) return QString::fromLatin1(b.name);
    return {};
}

// The match is exact and case-sensitive; when nothing matches, *type is left untouched and false
// is returned.
bool bandTypeFromName(const QString& name, BandType* type) {
    for (const BandTypeName& b : bandTypeNames)
        if (name == QLatin1String(b.name)) {
            *type = b.type;
            return true;
        }
    return false;
}

void Template::setVariable(const QString& name, const QString& value, bool literal) {
    // Names match case-insensitively and the first match is updated in place; unlike variable(),
    // this loop does not pass over category headings.
    for (Variable& v : variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.value = value;
            v.literal = literal;
            return;
        }
    variables.push_back({name, value, literal});
}

const Variable* Template::variable(const QString& name) const {
    for (const Variable& v : variables)
        if (!v.isCategory() && v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

// A heading opens a run that lasts until the next heading. Names before any heading are never
// returned, and a heading that occurs twice collects both of its runs.
QStringList Template::variablesOfCategory(const QString& category) const {
    const QString wanted = category.trimmed();
    QStringList names;
    bool inside = false;
    for (const Variable& v : variables) {
        if (v.isCategory())
            inside = v.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
        else if (inside)
            names << v.name;
    }
    return names;
}

} // namespace zarbin::printing
