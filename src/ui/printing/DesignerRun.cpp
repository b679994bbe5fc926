/*
 * Runs the template being designed against the database and stores it. prepareDesign builds the
 * prepared report that a real print would produce. checkDesign collects parse faults from band
 * conditions, filters and text placeholders, objects past the right margin, and then the faults of
 * that preparation. locateFault turns a fault's object text back into a band and object index, but
 * it only finds an object or band whose label built here equals that text exactly. The save
 * functions serialise the template with writeTemplate, either into the registry entry or into a
 * file.
 */
#include "ui/printing/DesignerRun.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/printing/Expression.h"
#include "core/printing/OutputFile.h"
#include "core/printing/PrintingTexts.h"
#include "core/printing/ReportRegistry.h"
#include "core/printing/TemplateXml.h"
#include "ui/printing/DesignerTexts.h"

#include <QRegularExpression>

#include <algorithm>

namespace zarbin::designer {

namespace T = printing::designer_texts;

namespace {

QString bandLabel(const Band& b) {
    return b.name.isEmpty() ? printing::bandTypeName(b.type) : b.name;
}

// An unnamed object is labelled with its band's label and its 1-based position, so index 2 becomes
// object number 3.
QString objectLabel(const Band& b, const ReportObject& o, int index) {
    return o.name.isEmpty() ? u(printing::texts::ObjectOfBand).arg(bandLabel(b)).arg(index + 1) : o.name;
}

} // namespace

printing::PreparedReport prepareDesign(Database& db, const Template& t, const DesignerSource& source) {
    // Every read for the preparation happens inside one transaction, which is committed only after
    // prepare() returns. An exception leaves it uncommitted.
    Transaction snapshot(db);
    printing::ReportHost host(db);
    host.report() = t;
    host.openData(source.where);
    host.setVariables(source.tipRep, source.where);
    printing::PreparedReport report = host.prepare();
    snapshot.commit();
    return report;
}

DesignFault locateFault(const Template& t, const printing::Fault& fault) {
    // Starts with no object ref and band −1. The first object whose label matches wins, and the
    // search returns at once.
    DesignFault out{fault.object, fault.message, {}, -1};
    for (int b = 0; b < int(t.bands.size()); ++b) {
        const Band& band = t.bands[b];
        for (int i = 0; i < int(band.objects.size()); ++i)
            if (objectLabel(band, band.objects[i], i) == fault.object) {
                out.ref = {b, i};
                out.band = b;
                return out;
            }
    }
    // Reached only when no object matched. A band whose label equals the fault's text is taken,
    // and if several bands share a label the last one wins. An empty fault object never matches
    // any band.
    for (int b = 0; b < int(t.bands.size()); ++b)
        if (!fault.object.isEmpty() && bandLabel(t.bands[b]) == fault.object) out.band = b;
    return out;
}

std::vector<DesignFault> checkDesign(Database& db, const Template& t, const DesignerSource& source) {
    std::vector<DesignFault> faults;
    // Drops a fault whose object and message pair is already listed, so the same fault reported
    // twice adds only one row.
    auto add = [&](const printing::Fault& f) {
        for (const DesignFault& d : faults)
            if (d.object == f.object && d.message == f.message) return;
        faults.push_back(locateFault(t, f));
    };
    // The parser accepts as known names only the template's own variables.
    const printing::KnownName known = [&t](const QString& name) { return t.variable(name) != nullptr; };
    for (const Band& band : t.bands) {
        for (const QString* text : {&band.condition, &band.filter}) {
            if (text->trimmed().isEmpty()) continue;
            const printing::Expression e = printing::Expression::parse(*text, known);
            if (!e.isValid()) add({bandLabel(band), u(printing::texts::SyntaxError).arg(*text, e.error())});
        }
        for (int i = 0; i < int(band.objects.size()); ++i) {
            // The margin test takes the larger of x and x + w as the right edge. Example: content
            // width 190, x 150, w 45 gives 5, reported as "5,0". Overruns of 0.05 mm or less are
            // ignored.
            const ReportObject& o = band.objects[i];
            // Past the right margin a printer may cut the object off.
            if (const double beyond = std::max(o.x, o.x + o.w) - t.page.contentWidth(); beyond > 0.05)
                add({objectLabel(band, o, i),
                     u(T::BeyondRightMargin).arg(QString::number(beyond, 'f', 1).replace(u'.', u','))});
            // Only text objects hold bracketed placeholders to parse.
            if (o.kind != printing::ObjectKind::Text) continue;
            for (const printing::TextPiece& piece : printing::splitPlaceholders(o.text)) {
                if (!piece.isExpression) continue;
                const printing::Expression e = printing::Expression::parseBracketed(piece.expression, known);
                if (!e.isValid())
                    add({objectLabel(band, o, i),
                         u(printing::texts::SyntaxError).arg(piece.expression, e.error())});
            }
        }
    }
    // The preparation runs over live data, so its faults come after all parse faults and depend on
    // the current print context.
    for (const printing::Fault& f : prepareDesign(db, t, source).faults)
        add(f);
    return faults;
}

void saveDesignToEntry(Database& db, qint64 kodRep, const Template& t) {
    // A false result from storeReportTemplate becomes an Error carrying the report code.
    if (!storeReportTemplate(db, kodRep, printing::writeTemplate(t)))
        throw Error(u(T::EntryGone).arg(kodRep));
}

void saveDesignToFile(const QString& path, const Template& t) {
    printing::writeOutputFile(path, printing::writeTemplate(t));
}

} // namespace zarbin::designer
