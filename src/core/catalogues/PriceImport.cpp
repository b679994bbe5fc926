/*
 * Imports price-list rows into the rab catalogue for one kind, adding new items and updating
 * matched ones, and reports what happened. importPriceList checks the kind and VAT rate, settles
 * the columns, then runs a PriceImportRun inside one transaction unless it is a dry run. The run
 * loads the kind's current items into code and name lookups and fixes the file's decimal mark
 * once. It then takes each non-blank row: it validates the cells, matches the row to an item, and
 * updates or inserts it, creating missing units and work types through NamedKeys.
 */
#include "core/catalogues/PriceImport.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/catalogues/ImportTexts.h"
#include "core/catalogues/PriceColumns.h"
#include "core/catalogues/PriceNumbers.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/lists/OrderedList.h"

#include <QHash>

#include <cmath>

namespace zarbin {

namespace ti = texts::import;

namespace {

// take truncates longer names and codes to these widths and adds a note for each cut.
constexpr int NameWidth = 200; // rab.NameRAB
constexpr int CodeWidth = 50;  // rab.Nomer

// How names are compared: letter case and runs of spaces do not matter.
QString nameKey(const QString& name) {
    return name.simplified().toLower();
}

// Units are also written "м2" for "м²" and "шт." for "шт".
QString unitKey(const QString& name) {
    // Example: "Шт.." becomes "шт" and "М²" becomes "м2".
    QString key = nameKey(name).replace(QChar(0x00B2), '2').replace(QChar(0x00B3), '3');
    while (key.endsWith('.'))
        key.chop(1);
    return key;
}

QString cellOf(const SourceRow& row, int column) {
    return row.text(column).trimmed();
}

// A character no name or code may hold: a NUL byte or another control character (line breaks and
// tabs are turned into spaces, not refused).
std::optional<ushort> controlCharacter(const QString& text) {
    // Returns the first offending UTF-16 code for the message: C0 controls other than tab, LF and
    // CR, and the range 0x7F to 0x9F.
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if ((code < 0x20 && c != '\t' && c != '\n' && c != '\r') || (code >= 0x7F && code <= 0x9F))
            return code;
    }
    return std::nullopt;
}

// A price cell read as a price, or why it cannot be: a date or a yes/no cell is not a price
// whatever it shows, and a number a spreadsheet stored is read as stored.
struct PriceCell {
    std::optional<Money> value;
    QString reason;
};

PriceCell readPriceCell(const SourceCell& cell, DecimalMark fileMark, const QString& notANumber,
                        const QString& ambiguous, const QString& wrongKind) {
    const QString text = cell.text.trimmed();
    if (cell.kind == CellKind::Date) return {std::nullopt, wrongKind.arg(text, ti::DateKind)};
    if (cell.kind == CellKind::Boolean) return {std::nullopt, wrongKind.arg(text, ti::BooleanKind)};
    // A Number cell's text is parsed with a point mark whatever the file uses; Text cells use the
    // mark the file agreed on.
    const ParsedPrice price = parsePrice(text, cell.kind == CellKind::Number ? DecimalMark::Point : fileMark);
    if (price.status == ParsedPrice::Read) return {price.value, {}};
    return {std::nullopt, (price.status == ParsedPrice::Ambiguous ? ambiguous : notANumber).arg(text)};
}

// The decimal mark the file's written prices agree on (numbers a spreadsheet stored show none).
DecimalMark fileDecimalMark(const std::vector<SourceRow>& rows, size_t first, const PriceColumns& columns) {
    // Only Text cells of the price and base-price columns, from the first data row on, are passed
    // to decideDecimalMark.
    QStringList texts;
    for (size_t i = first; i < rows.size(); ++i)
        for (const int column : {columns.price, columns.basePrice})
            if (const SourceCell* cell = rows[i].cell(column); cell && cell->kind == CellKind::Text)
                texts << cell->text;
    return decideDecimalMark(texts);
}

// Names to keys for units or work types, and the names a run adds.
class NamedKeys {
public:
    NamedKeys(Database& db, const QString& sql, QString (*keyOfName)(const QString&))
        : m_keyOfName(keyOfName) {
        // The first row for a key wins, so the query's order chooses among names that compare
        // equal. Names whose key is empty are not loaded.
        auto st = db.prepare(sql);
        while (st.next()) {
            const QString key = m_keyOfName(st.text(1));
            if (!key.isEmpty() && !m_keys.contains(key)) m_keys.insert(key, st.integer(0));
        }
    }
    // The key of `name`; a missing name is created by `create` (not in a dry run: 0 then), and
    // listed in `added` once.
    template <typename Create>
    qint64 keyOf(const QString& name, bool dryRun, QStringList& added, Create create) {
        const QString key = m_keyOfName(name);
        if (key.isEmpty()) return 0;
        if (const auto it = m_keys.constFind(key); it != m_keys.cend()) return *it;
        // In a dry run 0 is stored, so a later row with the same name gets 0 again without
        // creating it or listing it twice.
        const qint64 made = dryRun ? 0 : create(name.simplified());
        m_keys.insert(key, made);
        added << name.simplified();
        return made;
    }

private:
    QString (*m_keyOfName)(const QString&);
    QHash<QString, qint64> m_keys;
};

class PriceImportRun {
public:
    PriceImportRun(Database& db, const PriceImportOptions& options)
        : m_db(db), m_options(options),
          m_units(db, "select KodEI, NameEI from edizm order by case when Arh=1 then 1 else 0 end, KodEI",
                  unitKey),
          m_types(db, "select KodTR, NameTR from trab order by SortNom, KodTR", nameKey) {
        m_report.dryRun = options.dryRun;
        // An explicit kodNDS, 0 included, is used as given; only an absent one falls back to
        // defaultVatRate.
        m_kodNDS = options.kodNDS ? *options.kodNDS : defaultVatRate(db);
        // Only the kind's current items take part: updating an archived one would change an
        // item the user no longer sees.
        auto st =
            db.prepare("select KodRAB, Nomer, NameRAB from rab where KodVR=? and (Arh=0 or Arh is NULL) "
                       "order by KodRAB");
        st.bind(1, options.kodVR);
        // Items are loaded in KodRAB order, so among items sharing a code or name the lowest key
        // is the one matched.
        while (st.next())
            remember(st.integer(0), st.text(1), st.text(2));
    }

    PriceImportReport run(const std::vector<SourceRow>& rows, const PriceColumns& columns, int firstRow) {
        // A firstRow of -1 (no header found) starts at row 0.
        const size_t first = size_t(std::max(firstRow, 0));
        // The mark is fixed from every data row before the first row is taken, so all rows are
        // read alike.
        m_mark = fileDecimalMark(rows, first, columns);
        for (size_t i = first; i < rows.size(); ++i)
            if (!rows[i].isBlank()) take(rows[i], columns);
        return m_report;
    }

private:
    void remember(qint64 key, const QString& nomer, const QString& name) {
        // Never overwrites: a code or name already known keeps its item. Blank codes are not
        // indexed, and names are indexed by nameKey.
        if (!nomer.trimmed().isEmpty() && !m_byCode.contains(nomer.trimmed()))
            m_byCode.insert(nomer.trimmed(), key);
        if (!m_byName.contains(nameKey(name))) m_byName.insert(nameKey(name), key);
    }

    void skip(const SourceRow& row, const QString& reason) { m_report.skipped.push_back({row.line, reason}); }

    // The item a catalogue key names in a message: its key, or the row of this file that added it.
    QString itemName(qint64 key) const {
        const auto added = m_addedBy.constFind(key);
        // Items added in this run, with real or dry keys, are named by their source line instead
        // of their key.
        return added != m_addedBy.cend() ? ti::ItemFromLine.arg(*added) : ti::ItemKey.arg(key);
    }

    void take(const SourceRow& row, const PriceColumns& columns) {
        // Each check returns at the first failure, so a row records only one reason, and every
        // refused row goes through skip into the report.
        if (!row.problem.isEmpty()) return skip(row, row.problem);
        QString name = cellOf(row, columns.name).simplified();
        if (name.isEmpty()) return skip(row, ti::NoName);
        const SourceCell* priceCell = row.cell(columns.price);
        if (!priceCell) return skip(row, ti::NoPrice);
        const PriceCell price =
            readPriceCell(*priceCell, m_mark, ti::PriceNotNumber, ti::PriceAmbiguous, ti::PriceCellKind);
        if (!price.value) return skip(row, price.reason);
        if (*price.value < Money()) return skip(row, ti::NegativePrice.arg(priceCell->text.trimmed()));
        const SourceCell* baseCell = row.cell(columns.basePrice);
        const PriceCell basePrice = baseCell ? readPriceCell(*baseCell, m_mark, ti::BasePriceNotNumber,
                                                             ti::BasePriceAmbiguous, ti::BasePriceCellKind)
                                             : PriceCell{Money(), {}};
        if (!basePrice.value) return skip(row, basePrice.reason);
        if (*basePrice.value < Money())
            return skip(row, ti::BasePriceNotNumber.arg(baseCell->text.trimmed()));
        QString code = cellOf(row, columns.code);
        const std::pair<const QString*, QString> stored[] = {{&ti::NameField, name},
                                                             {&ti::CodeField, code},
                                                             {&ti::UnitField, cellOf(row, columns.unit)},
                                                             {&ti::TypeField, cellOf(row, columns.type)}};
        // Control characters are checked on the untruncated texts, before the width cuts below.
        for (const auto& [field, text] : stored)
            if (const auto control = controlCharacter(text))
                return skip(row, ti::ControlCharacter.arg(*field).arg(*control));
        if (name.size() > NameWidth) {
            name.truncate(NameWidth);
            m_report.notes.push_back({row.line, ti::NameCut.arg(NameWidth)});
        }
        if (code.size() > CodeWidth) {
            code.truncate(CodeWidth);
            m_report.notes.push_back({row.line, ti::CodeCut.arg(CodeWidth)});
        }

        // The code is looked up only in CodeThenName mode with a non-empty code. A missing entry
        // in either hash gives 0, meaning no item.
        const qint64 byCode = m_options.match == PriceImportOptions::Match::CodeThenName && !code.isEmpty()
                                  ? m_byCode.value(code)
                                  : 0;
        const qint64 byName = m_byName.value(nameKey(name));
        // When code and name both find an item but different ones, the row is refused.
        if (byCode && byName && byCode != byName)
            return skip(row, ti::CodeAndNameDisagree.arg(code, itemName(byCode), itemName(byName)));
        // Otherwise the code match wins, and the name match stands in when there is no code match.
        const qint64 match = byCode ? byCode : byName;
        // One item, one row: a second row for it would overwrite the first without a word.
        if (const auto earlier = m_takenBy.constFind(match); match && earlier != m_takenBy.cend())
            return skip(row, ti::SameItemAgain.arg(*earlier));
        // In Skip mode any matched row is refused, so only new items are added.
        if (match && m_options.onMatch == PriceImportOptions::OnMatch::Skip)
            return skip(row, ti::AlreadyInCatalogue.arg(match));

        const bool hasBasePrice = baseCell != nullptr;
        QVariantMap values{{"Pay", price.value->toDouble()}};
        if (hasBasePrice) values["BPay"] = basePrice.value->toDouble();
        // A new item gets every field. A match gets name, code, unit and type only with UpdateAll;
        // otherwise it gets just Pay and BPay.
        const bool allFields = !match || m_options.onMatch == PriceImportOptions::OnMatch::UpdateAll;
        if (allFields) {
            values["NameRAB"] = name;
            // An empty code, unit or type leaves the stored value untouched on update.
            if (!code.isEmpty()) values["Nomer"] = code;
            if (const QString unit = cellOf(row, columns.unit); !unit.isEmpty())
                values["KodEI"] =
                    m_units.keyOf(unit, m_options.dryRun, m_report.newUnits, [this](const QString& n) {
                        return insertRow(m_db, "edizm", {{"NameEI", n}, {"FullNameEI", n}, {"Arh", false}});
                    });
            if (const QString type = cellOf(row, columns.type); !type.isEmpty())
                values["TipRAB"] =
                    m_types.keyOf(type, m_options.dryRun, m_report.newTypes, [this](const QString& n) {
                        return insertRow(
                            m_db, "trab",
                            {{"NameTR", n}, {"SortNom", nextPosition(m_db, OrderedList::workTypes())}});
                    });
        }
        // A match is written with updateRow unless this is a dry run, and is counted as updated in
        // both cases.
        if (match) {
            if (!m_options.dryRun) updateRow(m_db, "rab", match, values);
            if (allFields) remember(match, code, name); // later rows find it by its new code and name
            m_takenBy.insert(match, row.line);
            ++m_report.updated;
            return;
        }
        // These are the fields a new row needs beyond the file: the run's kind and VAT rate, shown
        // in the price, not archived, and zero for any base price, type or unit the file did not
        // give.
        values["KodVR"] = m_options.kodVR;
        values["ShowInPrice"] = true;
        values["KodNDS"] = m_kodNDS;
        values["Arh"] = false;
        if (!values.contains("BPay")) values["BPay"] = 0.0;
        if (!values.contains("TipRAB")) values["TipRAB"] = 0;
        if (!values.contains("KodEI")) values["KodEI"] = 0;
        // A later row of the same file matches what this one added (a dry run remembers it too).
        const qint64 key = m_options.dryRun ? -(++m_dryKeys) : insertRow(m_db, "rab", values);
        remember(key, code, name);
        m_takenBy.insert(key, row.line);
        m_addedBy.insert(key, row.line);
        ++m_report.added;
    }

    Database& m_db;
    const PriceImportOptions& m_options;
    NamedKeys m_units;
    NamedKeys m_types;
    QHash<QString, qint64> m_byCode;
    QHash<QString, qint64> m_byName;
    QHash<qint64, int> m_takenBy; // the items this file added or updated, with the line that did
    QHash<qint64, int> m_addedBy; // the items this file added, with their lines
    DecimalMark m_mark = DecimalMark::Unknown;
    qint64 m_kodNDS = 0;
    qint64 m_dryKeys = 0;
    PriceImportReport m_report;
};

} // namespace

qint64 defaultVatRate(Database& db) {
    // Without the constant the rate is 0; otherwise it is the first current rate, by KodNDS, whose
    // value lies within 1e-9 of the constant.
    const auto rate = GetNumericConst(db, ConstName::VatRate);
    if (!rate) return 0;
    auto st = db.prepare("select KodNDS, ValueNDS from nds where (Arh=0 or Arh is NULL) order by KodNDS");
    while (st.next())
        if (std::fabs(st.real(1) - *rate) < 1e-9) return st.integer(0);
    return 0;
}

PriceImportReport importPriceList(Database& db, const std::vector<SourceRow>& rows,
                                  const PriceImportOptions& options) {
    // Both checks run before any row is read; an explicit kodNDS of 0 skips the rate check.
    if (SQLCount(db, "vrab", {"KodVR=?", {options.kodVR}}) == 0)
        throw Error(ti::NoSuchKind.arg(options.kodVR));
    if (options.kodNDS && *options.kodNDS != 0 && SQLCount(db, "nds", {"KodNDS=?", {*options.kodNDS}}) == 0)
        throw Error(ti::NoSuchVatRate.arg(*options.kodNDS));
    // The header is detected even when columns are given, so data rows start after a detected
    // header either way.
    const int headerRow = detectHeaderRow(rows);
    std::optional<PriceColumns> columns = options.columns;
    if (!columns && headerRow >= 0) columns = columnsFromHeader(rows[size_t(headerRow)].texts());
    if (!columns) throw Error(ti::NoHeader);
    if (columns->name < 0) throw Error(ti::NoNameColumn);
    if (columns->price < 0) throw Error(ti::NoPriceColumn);

    // Each call builds a fresh run, which loads the catalogue state at that moment.
    const auto runRows = [&] {
        PriceImportRun run(db, options);
        PriceImportReport report = run.run(rows, *columns, headerRow + 1);
        report.headerLine = headerRow >= 0 ? rows[size_t(headerRow)].line : 0;
        report.columns =
            describeColumns(*columns, headerRow >= 0 ? rows[size_t(headerRow)].texts() : QStringList());
        return report;
    };
    if (options.dryRun) return runRows();
    // The commit runs only after every row is taken; an exception from runRows leaves the
    // transaction uncommitted.
    Transaction transaction(db);
    PriceImportReport report = runRows();
    transaction.commit();
    return report;
}

QString priceImportSummary(const PriceImportReport& report) {
    return ti::Summary.arg(report.added).arg(report.updated).arg(report.skipped.size());
}

QStringList priceImportReportLines(const PriceImportReport& report) {
    QStringList lines{priceImportSummary(report)};
    lines << report.columns;
    for (const auto& row : report.skipped)
        lines << ti::LineReason.arg(row.line).arg(row.text);
    for (const auto& row : report.notes)
        lines << ti::LineReason.arg(row.line).arg(row.text);
    if (!report.newUnits.isEmpty()) lines << ti::NewUnits.arg(report.newUnits.join(", "));
    if (!report.newTypes.isEmpty()) lines << ti::NewTypes.arg(report.newTypes.join(", "));
    if (report.dryRun) lines << ti::DrySummaryNote;
    return lines;
}

} // namespace zarbin
