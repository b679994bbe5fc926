/*
 * Manages an estimate's contract characteristics. It reads the smetpok rows of one estimate
 * together with the provisional rows, adds, describes, deletes and reorders them, brings them in
 * line with the names a contract template declares, and fills the automatic ones from the estimate
 * row. Every query limited to one estimate uses the inEstimate condition, whose placeholder takes
 * the estimate key. The write commands each open a transaction, except FillSmetPok, which writes
 * inside the caller's. The autoFills table maps a characteristic name to a function of the
 * estimate row and a year; autoFilledText and FillSmetPok look names up there.
 */
#include "core/estimates/ContractCharacteristics.h"

#include "core/base/Genitive.h"
#include "core/base/MoneyToStr.h"
#include "core/base/Prompts.h"
#include "core/base/StringUtils.h"
#include "core/base/Text.h"
#include "core/catalogues/Indicators.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/db/SqlFlags.h"
#include "core/estimates/EstimateTexts.h"
#include "core/estimates/RowValues.h"

#include <QLocale>

#include <algorithm>

namespace zarbin {

namespace {

namespace SP = col::smetpok;

// The estimate's own rows and the provisional ones, `S` being smetpok.
const char* const inEstimate = "(S.KodSMETA=? or S.KodSMETA=0 or S.KodSMETA is NULL)";

// A run of `count` underscores, the blank a contract leaves to be filled by hand; each entry in
// autoFills picks the width of its own blank.
QString underscores(int count) {
    return QString(count, u'_');
}

// The text of an empty date: "____"___________ 2026.
QString datePlaceholder(int year) {
    return '"' + underscores(4) + '"' + underscores(11) + ' ' + QString::number(year);
}

// Gives `whenEmpty` when the column is absent or its text is empty; a value made only of spaces is
// kept as text.
QString textOr(const QVariantMap& smeta, const char* column, const QString& whenEmpty) {
    const QString text = smeta.value(column).toString();
    return text.isEmpty() ? whenEmpty : text;
}

// Accepts either a QDate value or text that textToDate parses, so the same column works whichever
// way the row holds it; anything that yields no valid date gives the blank with `year`.
QString dateOr(const QVariantMap& smeta, const char* column, int year) {
    const QVariant v = smeta.value(column);
    QDate d = v.toDate();
    if (!d.isValid()) d = textToDate(v.toString());
    return d.isValid() ? dateToText(d) : datePlaceholder(year);
}

// The estimate's total with two decimals and no grouping; the decimal separator is the user's, as
// in every number the program keeps as text.
QString contractSum(const QVariantMap& smeta) {
    // Rounding to kopecks first gives exactly two decimals, and only the '.' is swapped for the
    // locale's separator, so 1234.5 becomes "1234,50" where the separator is a comma.
    return moneyOf(smeta, "Pay").roundedToKopecks().toPlainString().replace(u'.', QLocale().decimalPoint());
}

// What FillSmetPok writes into a characteristic of each known name. A new automatic text is one
// more row here.
struct AutoFill {
    const char* name;
    QString (*text)(const QVariantMap& smeta, int year);
};

// Only the date entries use `year`. When a name appears twice, autoFilledText returns the first
// entry that matches it.
const AutoFill autoFills[] = {
    {"НомерДоговора", [](const QVariantMap& s, int) { return textOr(s, "DogPodrNomer", underscores(7)); }},
    {"ДатаДоговора", [](const QVariantMap& s, int year) { return dateOr(s, "DogPodrData", year); }},
    {"РуководительДолжность",
     [](const QVariantMap& s, int) { return textOr(s, "OtvetctvenPoDogDoljn", underscores(22)); }},
    {"РуководительФИО",
     [](const QVariantMap& s, int) { return textOr(s, "OtvetctvenPoDogFIO", underscores(17)); }},
    // "в лице генерального директора Петрова С. И.": empty when neither is known, so the contract
    // leaves lines to fill by hand.
    {"РуководительВЛице",
     [](const QVariantMap& s, int) {
         // Position and name are joined by a space and trimmed, so when only one of them is known
         // there is no stray space; when neither is known, genitive is given an empty string.
         return genitive(
             (s.value("OtvetctvenPoDogDoljn").toString() + ' ' + s.value("OtvetctvenPoDogFIO").toString())
                 .trimmed());
     }},
    {"РуководительДействуетНаОсновании",
     [](const QVariantMap& s, int) { return textOr(s, "OtvetctvenPoDogOsnovanie", underscores(17)); }},
    {"НачалоВыполненияРаботПоДоговору",
     [](const QVariantMap& s, int year) { return dateOr(s, "NachVipRabot", year); }},
    {"ОкончаниеВыполненияРаботПоДоговору",
     [](const QVariantMap& s, int year) { return dateOr(s, "OkonchVipRabot", year); }},
    {"СуммаДоговора", [](const QVariantMap& s, int) { return contractSum(s); }},
    {"ПредметДоговора", [](const QVariantMap& s, int) { return textOr(s, "NameRabot", underscores(144)); }},
    {"СуммаДоговораПрописью",
     [](const QVariantMap& s, int) { return MoneyToStr(moneyOf(s, "Pay").roundedToKopecks(), true, false); }},
};

// Placeholders are bound in order: the indicator first, then the estimate key inside inEstimate.
// If several rows share the indicator, the lowest SortNom and then the lowest key wins. An invalid
// scalar result is taken as "no row".
std::optional<qint64> characteristicOf(Database& db, qint64 kodSmeta, qint64 kodPOK) {
    const QVariant key = db.scalar(QString("select S.KodSPOK from smetpok S where S.KodPOK=? and %1 "
                                           "order by S.SortNom, S.KodSPOK limit 1")
                                       .arg(inEstimate),
                                   {kodPOK, kodSmeta});
    if (!key.isValid()) return std::nullopt;
    return key.toLongLong();
}

// The contract indicators, for a lookup by name.
struct Indicator {
    qint64 kodPOK;
    QString namePOK;
};

// Only indicators of the contract kind, in key order; the template update searches this list by
// name.
std::vector<Indicator> contractIndicators(Database& db) {
    std::vector<Indicator> out;
    Statement st = db.prepare("select KodPOK, NamePOK from pokaz where VidPOK=? order by KodPOK");
    st.bind(1, ContractCharacteristic);
    while (st.next())
        out.push_back({st.integer(0), st.text(1)});
    return out;
}

} // namespace

namespace {

// `condition` must hold exactly one placeholder, which is bound to `key`. The left join keeps
// characteristic rows even when no pokaz row matches their KodPOK.
std::vector<ContractCharacteristicRow> readCharacteristics(Database& db, const QString& condition,
                                                           qint64 key) {
    std::vector<ContractCharacteristicRow> out;
    Statement st = db.prepare(
        QString("select S.KodSPOK, S.KodSMETA, S.KodPOK, S.ValuePOK, S.SortNom, S.AutoFill, S.UserPOK, "
                "P.NamePOK, P.VidPOK from smetpok S left join pokaz P on P.KodPOK=S.KodPOK where %1 "
                "order by S.SortNom, S.KodSPOK")
            .arg(condition));
    st.bind(1, key);
    while (st.next())
        out.push_back({.kodSPOK = st.integer(0),
                       .kodSmeta = st.integer(1),
                       .kodPOK = st.integer(2),
                       .valuePOK = st.text(3),
                       .sortNom = st.integer(4),
                       .autoFill = st.boolean(5),
                       .namePOK = st.text(7),
                       .vidPOK = int(st.integer(8)),
                       .userPOK = st.boolean(6)});
    return out;
}

} // namespace

std::vector<ContractCharacteristicRow> loadContractCharacteristics(Database& db, qint64 kodSmeta) {
    return readCharacteristics(db, inEstimate, kodSmeta);
}

std::optional<ContractCharacteristicRow> loadContractCharacteristic(Database& db, qint64 kodSPOK) {
    // The key matches at most one row, so front is that row.
    auto found = readCharacteristics(db, QStringLiteral("S.KodSPOK=?"), kodSPOK);
    if (found.empty()) return std::nullopt;
    return found.front();
}

SqlText contractIndicatorsNotInEstimate(qint64 kodSmeta) {
    // The parameters follow placeholder order: the estimate key in the subquery, then the
    // indicator kind. The "is not NULL" filter matters, because a NULL in a NOT IN list makes the
    // test never true and would hide every indicator.
    return {QString("select P.KodPOK, P.NamePOK, P.VidPOK from pokaz P where P.KodPOK not in "
                    "(select S.KodPOK from smetpok S where %1 and S.KodPOK is not NULL) "
                    "and P.VidPOK=? order by P.NamePOK")
                .arg(inEstimate),
            {kodSmeta, ContractCharacteristic}};
}

// An existing row keeps its value, place and AutoFill flag; only UserPOK is overwritten. A
// template load can therefore turn a user's row into a template row.
qint64 AddSmetPok(Database& db, qint64 kodSmeta, qint64 kodPOK, bool user) {
    Transaction tx(db);
    qint64 key = 0;
    if (const auto existing = characteristicOf(db, kodSmeta, kodPOK)) {
        key = *existing;
        updateRow(db, SP::table, key, {{SP::UserPOK, user}});
    } else {
        // A new row is always written with KodSMETA 0, so it is provisional even when kodSmeta
        // belongs to a saved estimate.
        key = insertRow(db, SP::table,
                        {{SP::KodSMETA, 0},
                         {SP::KodPOK, kodPOK},
                         {SP::SortNom, nextPosition(db, OrderedList::contractCharacteristics(kodSmeta))},
                         {SP::AutoFill, true},
                         {SP::UserPOK, user}});
    }
    tx.commit();
    return key;
}

void saveCharacteristicDescription(Database& db, qint64 kodSPOK, const QString& valuePOK, bool autoFill) {
    Transaction tx(db);
    updateRow(db, SP::table, kodSPOK, {{SP::ValuePOK, valuePOK}, {SP::AutoFill, autoFill}});
    tx.commit();
}

// Returns false without asking when no row has this key.
bool deleteContractCharacteristic(Database& db, Prompts& prompts, qint64 kodSPOK) {
    const QVariant name =
        db.scalar("select P.NamePOK from smetpok S left join pokaz P on P.KodPOK=S.KodPOK where S.KodSPOK=?",
                  {kodSPOK});
    if (!name.isValid()) return false;
    if (!prompts.confirm(u(EstimateText::DeleteCharacteristicQuestion).arg(name.toString()))) return false;
    Transaction tx(db);
    deleteRow(db, SP::table, kodSPOK);
    tx.commit();
    return true;
}

// The list given to moveRow is in display order (SortNom, then key), so the neighbours are the
// rows the user sees next to it.
bool moveContractCharacteristic(Database& db, qint64 kodSmeta, qint64 kodSPOK, MoveDirection direction) {
    std::vector<qint64> order;
    for (const ContractCharacteristicRow& c : loadContractCharacteristics(db, kodSmeta))
        order.push_back(c.kodSPOK);
    return moveRow(db, OrderedList::contractCharacteristics(kodSmeta), order, kodSPOK, direction);
}

TemplateUpdate updateFromContractTemplate(Database& db, Prompts& prompts, qint64 kodSmeta,
                                          qint64 dogovorKodREP, const ContractTemplateNames& namesOf) {
    // Deletes only rows with UserPOK off among the estimate's rows and the provisional ones; the
    // user's own rows stay.
    if (dogovorKodREP < 1) {
        // The provisional rows too: a template chosen and dropped again in one session leaves none.
        Transaction tx(db);
        SQLDelete(
            db, SP::table,
            {sql::flagOff("UserPOK") + " and (KodSMETA=? or KodSMETA=0 or KodSMETA is NULL)", {kodSmeta}});
        tx.commit();
        return TemplateUpdate::Cleared;
    }
    // namesOf runs before the transaction opens; nothing means the registry has no report with
    // that key.
    const std::optional<QStringList> names = namesOf(dogovorKodREP);
    if (!names) {
        prompts.message(MessageKind::Information, u(EstimateText::ReportNotFound).arg(dogovorKodREP),
                        Buttons::Ok);
        return TemplateUpdate::TemplateMissing;
    }
    Transaction tx(db);
    // Read once. Each indicator created below is added to this list, so a name repeated in the
    // template, in any letter case, reuses that indicator instead of inserting another.
    std::vector<Indicator> indicators = contractIndicators(db);
    for (const QString& name : *names) {
        const auto found = std::find_if(indicators.begin(), indicators.end(), [&](const Indicator& i) {
            return i.namePOK.compare(name, Qt::CaseInsensitive) == 0;
        });
        qint64 kodPOK = 0;
        if (found != indicators.end()) {
            kodPOK = found->kodPOK;
        } else {
            kodPOK = insertRow(db, col::pokaz::table,
                               {{col::pokaz::NamePOK, name}, {col::pokaz::VidPOK, ContractCharacteristic}});
            indicators.push_back({kodPOK, name});
        }
        // The estimate's existing row for this indicator is reused rather than duplicated.
        AddSmetPok(db, kodSmeta, kodPOK, false);
    }
    tx.commit();
    return TemplateUpdate::Loaded;
}

// An exact, case-sensitive match, unlike the template lookup, which ignores letter case.
std::optional<QString> autoFilledText(const QString& namePOK, const QVariantMap& smeta, int year) {
    for (const AutoFill& fill : autoFills)
        if (namePOK == u(fill.name)) return fill.text(smeta, year);
    return std::nullopt;
}

void FillSmetPok(Database& db, const QVariantMap& smeta, int year) {
    // Because inEstimate includes the provisional rows, an unsaved estimate's characteristics are
    // filled too. Rows with AutoFill off, and names with no entry in autoFills, keep their text.
    for (const ContractCharacteristicRow& c : loadContractCharacteristics(db, intOf(smeta, "KodSMETA"))) {
        if (!c.autoFill) continue;
        if (const auto text = autoFilledText(c.namePOK, smeta, year))
            updateRow(db, SP::table, c.kodSPOK, {{SP::ValuePOK, *text}});
    }
}

} // namespace zarbin
