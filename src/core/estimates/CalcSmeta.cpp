/*
 * Recalculates an estimate: each line's unit price and cost, the regional coefficient, the
 * additional calculations, the total with discount and VAT, storing changed line and calculation
 * amounts and putting the totals into the estimate's map. CalcSmeta refuses archived or locked
 * estimates, runs a Calculation on a copy of the map inside one transaction, then FillSmetPok,
 * commits and only then hands back the copy and shows warnings. Calculation::run keeps a fixed
 * order because each step reads the sums of the earlier ones: lines give m_itogo and per-key
 * costs, the coefficient needs m_itogo, additional calculations need both and give surcharges and
 * deductions, VAT needs all of them and sets each line's NDS, and lines are written last. An
 * amount out of range throws NamedRangeError and stops everything before the commit.
 */
#include "core/estimates/CalcSmeta.h"
#include "core/base/Text.h"
#include "core/estimates/ContractCharacteristics.h"
#include "core/estimates/EstimateTexts.h"

#include "core/base/Prompts.h"
#include "core/db/Columns.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/estimates/RowValues.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace zarbin {

namespace CalcText {

QString locked() {
    return u(EstimateText::Locked);
}

QString regionalCoefficientMissing() {
    return u(EstimateText::RegionalCoefficientMissing);
}

QString vatRateMissing() {
    return u(EstimateText::VatRateMissing);
}

QString divisionByZero(const QString& nameDR) {
    return u(EstimateText::DivisionByZero).arg(nameDR);
}

// `what` fills the first placeholder and the reason the second.
QString outOfRange(const QString& what, const QString& reason) {
    return u(EstimateText::OutOfRange).arg(what, reason);
}

QString lineWhat(int number, const QString& nameRAB) {
    return u(EstimateText::LineWhat).arg(number).arg(nameRAB);
}

QString additionalWhat(const QString& nameDR) {
    return u(EstimateText::AdditionalWhat).arg(nameDR);
}

QString totalsWhat() {
    return u(EstimateText::TotalsWhat);
}

QString vatIncludedAtMinus100(const QString& what) {
    return u(EstimateText::VatIncludedAtMinus100).arg(what);
}

} // namespace CalcText

namespace {

namespace SR = col::smetrab;
namespace R = col::rab;
namespace DE = col::rabdopei;
namespace DR = col::doprash;

// The item's columns whose names the line's columns share, read by these aliases.
const char* const ItemPay = "ItemPay";
const char* const ItemBPay = "ItemBPay";
const char* const ItemKodEI = "ItemKodEI";

// One placeholder, bound to the estimate's key; rows with KodSMETA 0 or empty are the provisional
// ones and count with the estimate.
const QString estimateScope = QStringLiteral("(S.KodSMETA=? or S.KodSMETA=0 or S.KodSMETA is NULL)");

// One line as the calculation sees it: the stored values it may leave alone, the catalogue item
// it refers to, and what the run gives it. Plain values, so that thousands of lines move cheaply.
using Real = std::optional<double>; // a REAL column that may be empty

// Stored values are kept apart from computed ones so that writeLines can skip lines whose five
// amounts did not change.
struct Line {
    qint64 kodSR = 0;
    int number = 0; // its place in the estimate, as the user counts lines
    QString nameRAB;
    qint64 kodEI = 0;
    long double count = 0;
    // reCalc lets the estimate's percentage recalculation reach the line; ruchEdit keeps the
    // stored unit price instead of computing one.
    bool reCalc = false;
    bool ruchEdit = false;
    // An empty optional is a NULL column, and stays NULL when written back unchanged.
    Real storedPayInPrice, storedPay, storedBPay, storedValueNDS, storedNDS;

    // False when the left join found no item; the item fields then keep their defaults.
    bool itemFound = false;
    qint64 kodRAB = 0;
    double itemPay = 0, itemBPay = 0;
    qint64 itemKodEI = 0;
    // Empty when the item's column is NULL; such a line stays out of the matching per-key sum.
    std::optional<qint64> tipRAB, kodVR, kodNDS;

    // Empty when there is neither a computed price nor a stored one.
    Real payInPrice, pay;
    double bpay = 0;
    double valueNDS = 0;
    double nds = 0;
    Money payMoney; // `pay` as the sums read it: four decimals
};

struct Additional {
    qint64 kodDR = 0;
    int tipDR = 0;
    double procent = 0;
    // QVariant so that an empty Pay stays NULL; pay starts as storedPay, so a row the run skips is
    // never written.
    QVariant storedPay;
    QVariant pay;
    qint64 kodRef = 0;
    int kodOper = 0;
    double koefOper = 0;
    bool showProcent = false;
    bool vichestIzItoga = false;
    QString nameDR;
};

// Reads the estimate's lines with their items in key order and numbers them by SortNom; the stable
// sort keeps key order among equal positions, so keys 10, 11, 12 with SortNom 2, 1, 2 get numbers
// 2, 1, 3.
std::vector<Line> readLines(Database& db, qint64 kodSmeta) {
    std::vector<Line> lines;
    Statement st = db.prepare(
        "select S.KodSR, S.KodEI, S.\"Count\", S.ReCalc, S.RuchEdit, S.PayInPrice, S.Pay, "
        "S.BPay, S.ValueNDS, S.NDS, R.KodRAB, R.Pay as ItemPay, R.BPay as ItemBPay, R.KodEI as ItemKodEI, "
        "R.TipRAB, R.KodVR, R.KodNDS, R.NameRAB, S.SortNom "
        "from smetrab S left join rab R on R.KodRAB=S.KodRAB where " +
        estimateScope + " order by S.KodSR");
    st.bind(1, kodSmeta);
    struct {
        int kodSR, kodEI, count, reCalc, ruchEdit, payInPrice, pay, bpay, valueNds, nds, kodRAB, itemPay,
            itemBPay, itemKodEI, tipRAB, kodVR, kodNDS, nameRAB, sortNom;
    } const c{
        st.column(SR::KodSR),    st.column(SR::KodEI),      st.column(SR::Count),  st.column(SR::ReCalc),
        st.column(SR::RuchEdit), st.column(SR::PayInPrice), st.column(SR::Pay),    st.column(SR::BPay),
        st.column(SR::ValueNDS), st.column(SR::NDS),        st.column(R::KodRAB),  st.column(ItemPay),
        st.column(ItemBPay),     st.column(ItemKodEI),      st.column(R::TipRAB),  st.column(R::KodVR),
        st.column(R::KodNDS),    st.column(R::NameRAB),     st.column(SR::SortNom)};
    std::vector<std::pair<qint64, size_t>> places; // (SortNom, index), to number the lines
    while (st.next()) {
        Line l;
        l.kodSR = st.integer(c.kodSR);
        l.nameRAB = st.text(c.nameRAB);
        places.emplace_back(st.integer(c.sortNom), lines.size());
        l.kodEI = st.integer(c.kodEI);
        l.count = st.real(c.count);
        l.reCalc = st.boolean(c.reCalc);
        l.ruchEdit = st.boolean(c.ruchEdit);
        l.storedPayInPrice = st.optional<double>(c.payInPrice);
        l.storedPay = st.optional<double>(c.pay);
        l.storedBPay = st.optional<double>(c.bpay);
        l.storedValueNDS = st.optional<double>(c.valueNds);
        l.storedNDS = st.optional<double>(c.nds);
        // The item's key comes from the join, so NULL means the catalogue row is gone.
        l.itemFound = !st.isNull(c.kodRAB);
        if (l.itemFound) {
            l.kodRAB = st.integer(c.kodRAB);
            l.itemPay = st.real(c.itemPay);
            l.itemBPay = st.real(c.itemBPay);
            l.itemKodEI = st.integer(c.itemKodEI);
            l.tipRAB = st.optional<qint64>(c.tipRAB);
            l.kodVR = st.optional<qint64>(c.kodVR);
            l.kodNDS = st.optional<qint64>(c.kodNDS);
        }
        lines.push_back(std::move(l));
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < places.size(); ++i)
        lines[places[i].second].number = int(i + 1);
    return lines;
}

// The additional units of the items the estimate uses: (item, unit) -> prices, the first row of
// each pair as the table gives them.
QHash<QPair<qint64, qint64>, std::pair<Money, Money>> readAdditionalUnits(Database& db, qint64 kodSmeta) {
    QHash<QPair<qint64, qint64>, std::pair<Money, Money>> units;
    // Only items the estimate uses are read; ordering by KodRDEI together with the contains check
    // keeps the first row of a repeated item and unit pair.
    Statement st = db.prepare("select D.KodRAB, D.KodEI, D.Pay, D.BPay from rabdopei D where D.KodRAB in "
                              "(select S.KodRAB from smetrab S where " +
                              estimateScope + ") order by D.KodRDEI");
    st.bind(1, kodSmeta);
    const int kodRab = st.column(DE::KodRAB), kodEi = st.column(DE::KodEI), pay = st.column(DE::Pay),
              bpay = st.column(DE::BPay);
    while (st.next()) {
        const QPair<qint64, qint64> key(st.integer(kodRab), st.integer(kodEi));
        if (!units.contains(key)) units.insert(key, {st.money(pay), st.money(bpay)});
    }
    return units;
}

// The VAT rates by key, each as a line carries it: a whole number of percent.
QHash<qint64, double> readVatRates(Database& db) {
    QHash<qint64, double> rates;
    Statement st = db.prepare("select KodNDS, ValueNDS from nds");
    const int kodNds = st.column(col::nds::KodNDS), valueNds = st.column(col::nds::ValueNDS);
    // Each rate is rounded by roundHalfEven to zero places, the form a line's ValueNDS holds.
    while (st.next())
        rates.insert(st.integer(kodNds), double(roundHalfEven(st.real(valueNds), 0)));
    return rates;
}

std::vector<Additional> readAdditional(Database& db, qint64 kodSmeta) {
    std::vector<Additional> rows;
    // Key order here is the order additionalPasses keeps within each kind.
    Statement st = db.prepare("select KodDR, TipDR, Procent, Pay, KodRef, KodOper, KoefOper, ShowProcent, "
                              "VichestIzItoga, NameDR from doprash "
                              "where KodSMETA=? or KodSMETA is NULL or KodSMETA=0 order by KodDR");
    st.bind(1, kodSmeta);
    struct {
        int kodDR, tipDR, procent, pay, kodRef, kodOper, koefOper, showProcent, vichest, nameDR;
    } const c{st.column(DR::KodDR),    st.column(DR::TipDR),       st.column(DR::Procent),
              st.column(DR::Pay),      st.column(DR::KodRef),      st.column(DR::KodOper),
              st.column(DR::KoefOper), st.column(DR::ShowProcent), st.column(DR::VichestIzItoga),
              st.column(DR::NameDR)};
    while (st.next()) {
        Additional a;
        a.kodDR = st.integer(c.kodDR);
        a.tipDR = st.read<int>(c.tipDR);
        a.procent = st.real(c.procent);
        a.storedPay = st.value(c.pay);
        a.pay = a.storedPay;
        a.kodRef = st.integer(c.kodRef);
        a.kodOper = st.read<int>(c.kodOper);
        a.koefOper = st.real(c.koefOper);
        a.showProcent = st.boolean(c.showProcent);
        a.vichestIzItoga = st.boolean(c.vichest);
        a.nameDR = st.text(c.nameDR);
        rows.push_back(std::move(a));
    }
    return rows;
}

// KodDR -> the members of its base set.
QHash<qint64, QSet<qint64>> readBaseSets(Database& db, qint64 kodSmeta) {
    QHash<qint64, QSet<qint64>> sets;
    // Rows with an empty KodRef are skipped, and only calculations of the estimate or provisional
    // ones are read.
    Statement st = db.prepare(
        "select I.KodDR, I.KodRef from srindr I where I.KodRef is not NULL and I.KodDR in "
        "(select D.KodDR from doprash D where D.KodSMETA=? or D.KodSMETA is NULL or D.KodSMETA=0)");
    st.bind(1, kodSmeta);
    const int kodDr = st.column(col::srindr::KodDR), kodRef = st.column(col::srindr::KodRef);
    while (st.next())
        sets[st.integer(kodDr)].insert(st.integer(kodRef));
    return sets;
}

bool sameValue(const QVariant& stored, const QVariant& computed) {
    // Null equals only null; otherwise both compare as doubles, so a stored 5 and a computed 5.0
    // are the same.
    if (stored.isNull() || computed.isNull()) return stored.isNull() == computed.isNull();
    return stored.toDouble() == computed.toDouble();
}

bool sameValue(const Real& stored, const Real& computed) {
    // Empty equals empty; a stored NULL against a computed number counts as a change.
    return stored == computed;
}

QVariant bound(const Real& value) {
    // An empty optional binds as NULL.
    return value ? QVariant(*value) : QVariant();
}

// Runs `step`; an amount out of range is reported as the failure of `what` (a line, an additional
// calculation, the totals), and the whole calculation stops there.
// An amount out of range whose message already names where it happened.
class NamedRangeError : public MoneyRangeError {
public:
    using MoneyRangeError::MoneyRangeError;
};

// A NamedRangeError passes through unchanged, so the innermost name wins: a line failing during
// VAT inside totals() is named after the line, not the totals. Other exceptions pass untouched.
template <typename Step> auto naming(const QString& what, Step&& step) {
    try {
        return step();
    } catch (const NamedRangeError&) {
        throw;
    } catch (const MoneyRangeError& e) {
        throw NamedRangeError(CalcText::outOfRange(what, e.text()));
    }
}

// A value stored unrounded must still be an amount.
long double checkedAmount(long double value) {
    if (!Money::inRange(value)) throw MoneyRangeError(moneyOutOfRangeText(value));
    return value;
}

// The sums start at zero only at construction and grow with +=, so each object runs once; m_smeta
// is the caller's copy and gets the totals at the end.
class Calculation {
public:
    Calculation(Database& db, QVariantMap& smeta, QStringList& warnings)
        : m_db(db), m_smeta(smeta), m_warnings(warnings), m_kodSmeta(intOf(smeta, "KodSMETA")) {}

    void run() {
        m_lines = readLines(m_db, m_kodSmeta);
        linePass();
        // A range failure of the coefficient is reported as one of the totals.
        naming(CalcText::totalsWhat(), [this] { regionalCoefficient(); });
        additionalPasses();
        naming(CalcText::totalsWhat(), [this] { totals(); });
        writeLines();
        // Totals are stored as doubles; m_nds stays zero when VAT is off.
        m_smeta["Itogo"] = m_itogo.toDouble();
        m_smeta["BPay"] = m_bpay.toDouble();
        m_smeta["RK"] = m_rk.toDouble();
        m_smeta["ProchRash"] = m_prochRash.toDouble();
        m_smeta["Skidka"] = m_skidka.toDouble();
        m_smeta["NDS"] = m_nds.toDouble();
        m_smeta["Pay"] = m_pay.toDouble();
    }

private:
    void regionalCoefficient() {
        // With RaschRK off m_rk stays zero.
        if (!flagOf(m_smeta, "RaschRK")) return;
        auto k = GetNumericConst(m_db, ConstName::RegionalCoefficient);
        if (k && !std::isfinite(*k)) k.reset(); // "NaN" and "inf" are no coefficient
        // A missing or non-finite constant turns RaschRK off in the result, warns once, and counts
        // with coefficient 0.
        if (!k) {
            m_smeta["RaschRK"] = false;
            m_warnings << CalcText::regionalCoefficientMissing();
        }
        // The coefficient is rounded to four places and taken as a percentage of the lines' total:
        // 1000 at 15 gives 150.
        m_rk = Money::kopecks(m_itogo.toLongDouble() * roundHalfEven(k.value_or(0), 4) / 100);
    }

    void totals() {
        // The amount never goes below zero: total 1000, coefficient 150 and surcharges 50 make
        // 1200, and deductions of 1300 leave 0.
        m_pay = m_itogo + m_rk + m_prochRash;
        m_pay = m_pay - m_skidka > Money() ? m_pay - m_skidka : Money();
        if (!flagOf(m_smeta, "RaschNDS")) return;
        const StavkaNDS s = ReadStavkaNDS(m_db);
        // A missing rate warns and still goes on with the value ReadStavkaNDS returned.
        if (!s.ok) m_warnings << CalcText::vatRateMissing();
        m_nds = vat(m_pay, s.value);
        // With VklNDS set the VAT is already inside m_pay and is only reported; otherwise it is
        // added.
        if (!flagOf(m_smeta, "VklNDS")) m_pay += m_nds;
    }

    void linePass() {
        const int tip = int(intOf(m_smeta, "TipPerescheta"));
        // TipPerescheta 1 raises, 2 lowers; any other value gives direction 0, so the percentage
        // adds nothing.
        const int direction = tip == 1 ? 1 : tip == 2 ? -1 : 0;
        const long double procent = realOf(m_smeta, "ProcentPerescheta");
        // TipRabPerescheta 0 applies the recalculation to every work type.
        const qint64 tipRab = intOf(m_smeta, "TipRabPerescheta");
        const auto units = readAdditionalUnits(m_db, m_kodSmeta);

        const auto vatRates = readVatRates(m_db);
        m_payByLine.reserve(qsizetype(m_lines.size()));

        // Each line's range failure names the line by its number and item name.
        for (Line& l : m_lines)
            naming(CalcText::lineWhat(l.number, l.nameRAB),
                   [&] { calculateLine(l, direction, procent, tipRab, units, vatRates); });
    }

    void calculateLine(Line& l, int direction, long double procent, qint64 tipRab,
                       const QHash<QPair<qint64, qint64>, std::pair<Money, Money>>& units,
                       const QHash<qint64, double>& vatRates) {
        Money base;                 // a line whose item no longer exists has no base price
        std::optional<Money> price; // the unit price as computed, when the line takes one
        // base is taken from the item before the manual check, so a line with ruchEdit still gets
        // the item's base price although its unit price stays as stored.
        if (l.itemFound) {
            Money p = Money::fromReal(l.itemPay);
            base = Money::fromReal(l.itemBPay);
            if (!l.ruchEdit) {
                // A line in a unit other than the item's takes both prices of that additional
                // unit; when the pair has no row the item's prices stay.
                if (l.kodEI > 0 && l.kodEI != l.itemKodEI) {
                    const auto unit = units.constFind(qMakePair(l.kodRAB, l.kodEI));
                    if (unit != units.constEnd()) {
                        p = unit->first;
                        base = unit->second;
                    }
                }
                // Price 200, ProcentPerescheta 10 and direction −1 give 200 − 20 = 180.
                if (l.reCalc && procent > 0 && (tipRab == 0 || (l.tipRAB && *l.tipRAB == tipRab)))
                    p = Money::kopecks(p.toLongDouble() + p.toLongDouble() * procent / 100 * direction);
                price = p;
            }
        }
        // A line with ruchEdit or without an item keeps its stored unit price.
        l.payInPrice = price ? Real(price->toDouble()) : l.storedPayInPrice;
        // A count at or below zero marks a lump sum: its stored Pay is kept, its base cost is 0
        // and it adds nothing to m_bpay.
        if (l.count > 0) {
            // Without a computed price the stored unit price is used, and an empty one counts as
            // 0.
            const Money unitPrice = price ? *price : Money::fromReal(l.payInPrice.value_or(0));
            l.payMoney = Money::kopecks(unitPrice.toLongDouble() * l.count);
            l.pay = l.payMoney.toDouble();
            const Money bpay = Money::kopecks(base.toLongDouble() * l.count);
            l.bpay = bpay.toDouble();
            m_bpay += bpay;
        } else {
            l.pay = l.storedPay; // a lump sum the user entered
            l.payMoney = Money::fromReal(l.pay.value_or(0));
            l.bpay = 0.0;
        }
        // An unknown VAT key gives rate 0, like a missing one.
        l.valueNDS = l.kodNDS ? vatRates.value(*l.kodNDS, 0.0) : 0.0;
        // Reset here; only VAT by lines (TipStavkiNDS 1) sets it again, so under any other mode
        // each line is written with NDS 0.
        l.nds = 0;
        m_itogo += l.payMoney;
        // Every line counts in m_itogo and m_payByLine; only lines with a work type or a kind of
        // works reach those sums.
        if (l.tipRAB) m_payByWorkType[*l.tipRAB] += l.payMoney;
        if (l.kodVR) m_payByKindOfWorks[*l.kodVR] += l.payMoney;
        m_payByLine.insert(l.kodSR, l.payMoney);
    }

    void additionalPasses() {
        m_additional = readAdditional(m_db, m_kodSmeta);
        m_baseSets = readBaseSets(m_db, m_kodSmeta);
        std::vector<Additional*> order;
        // Kinds outside 1 to 10 are left out and keep their stored amount.
        for (Additional& a : m_additional)
            if (a.tipDR >= 1 && a.tipDR <= 10) order.push_back(&a);
        // Ten passes by kind, each in key order: every kind sees this run's amounts of the lower kinds.
        std::stable_sort(order.begin(), order.end(),
                         [](const Additional* a, const Additional* b) { return a->tipDR < b->tipDR; });
        for (Additional* a : order)
            naming(CalcText::additionalWhat(a->nameDR), [&] {
                a->pay = amount(*a);
                // A counted amount goes through Money::fromReal into deductions or surcharges; an
                // empty amount reads as 0.
                if (a->showProcent) {
                    const Money counted = Money::fromReal(a->pay.toDouble());
                    (a->vichestIzItoga ? m_skidka : m_prochRash) += counted;
                }
            });
        // Only amounts that changed are written back.
        for (const Additional& a : m_additional)
            if (!sameValue(a.storedPay, a.pay))
                m_db.exec("update doprash set Pay=? where KodDR=?", {a.pay, a.kodDR});
    }

    // The amount of one additional calculation: its base by kind, then its follow-up operator.
    QVariant amount(const Additional& a) {
        const long double p = a.procent;
        if (a.tipDR == 2) { // typed in; the follow-up operator is not offered for this kind
            // A stored amount is checked but not changed; an empty one stays empty and counts as 0
            // wherever it is summed.
            if (!a.storedPay.isNull()) checkedAmount(a.storedPay.toDouble());
            return a.storedPay;
        }
        long double base = 0;
        switch (a.tipDR) {
        case 1:
            // Kind 1 works on the lines' total together with the regional coefficient.
            base = (m_itogo + m_rk).toLongDouble();
            break;
        case 3:
        case 4:
            base = sumOver(m_payByWorkType, baseSet(a));
            break;
        case 5:
        case 6:
            base = sumOver(m_payByLine, baseSet(a));
            break;
        case 7:
        case 8:
            // Kinds 7 and 8 use the single kind of works in KodRef, not a set; an unknown key
            // gives 0.
            base = m_payByKindOfWorks.value(a.kodRef).toLongDouble();
            break;
        case 9:
        case 10: {
            // Summed as stored, like a sum over the table: an unrounded member counts in full.
            const QSet<qint64>& members = baseSet(a);
            // Members of lower kinds, and of the same kind with a smaller key, already hold this
            // run's amount; the others still hold their stored one.
            for (const Additional& other : m_additional)
                if (members.contains(other.kodDR)) base += other.pay.toDouble();
            break;
        }
        }
        // Odd kinds take Procent percent of the base, even kinds the base itself: base 2000 with
        // Procent 5 gives 100 for kind 3 and 2000 for kind 4.
        long double value = (a.tipDR % 2 == 1) ? base * p / 100 : base;
        // Without an operator the amount is returned unrounded, only checked for range.
        if (a.kodOper < 1 || a.kodOper > 4) return double(checkedAmount(value));
        // The follow-up step works on the amount as it reads back from its money column.
        value = Money::fromReal(double(value)).toLongDouble();

        switch (a.kodOper) {
        case 1:
            // Adding, subtracting and multiplying leave the result unrounded; only division goes
            // through Money::kopecks.
            value += a.koefOper;
            break;
        case 2:
            value -= a.koefOper;
            break;
        case 3:
            value *= a.koefOper;
            break;
        case 4:
            // Division by zero warns with the calculation's name and gives 0 instead of stopping
            // the run.
            if (a.koefOper == 0) {
                m_warnings << CalcText::divisionByZero(a.nameDR);
                value = 0;
            } else {
                value = Money::kopecks(value / a.koefOper).toLongDouble();
            }
            break;
        default:
            break;
        }
        return double(checkedAmount(value));
    }

    const QSet<qint64>& baseSet(const Additional& a) {
        // A calculation without base rows gets this empty set, so its base is 0.
        static const QSet<qint64> none;
        const auto it = m_baseSets.constFind(a.kodDR);
        return it == m_baseSets.constEnd() ? none : *it;
    }

    // The lines' costs summed by one of their keys (work type, line), over the members of a set.
    static long double sumOver(const QHash<qint64, Money>& payByKey, const QSet<qint64>& members) {
        // Summed in Money, the form the line costs are held in, and converted once at the end.
        Money sum;
        for (qint64 member : members)
            sum += payByKey.value(member);
        return sum.toLongDouble();
    }

    Money vat(Money pay, long double s) {
        const bool included = flagOf(m_smeta, "VklNDS");
        bool valid = true;
        // TipStavkiNDS 2 charges the estimate's rate on the whole amount; 1 charges each line its
        // own rate plus the estimate's rate on surcharges less deductions; any other value gives
        // no VAT.
        switch (intOf(m_smeta, "TipStavkiNDS")) {
        case 2: {
            const Money nds = vatOf(pay, s, included, &valid);
            if (!valid) m_warnings << CalcText::vatIncludedAtMinus100(u(EstimateText::VatOfEstimate));
            return nds;
        }
        case 1: {
            Money nds;
            bool linesValid = true;
            // Each line's failure is named after the line even though this runs inside the totals
            // step.
            for (Line& l : m_lines)
                naming(CalcText::lineWhat(l.number, l.nameRAB), [&] {
                    bool lineValid = true;
                    const Money lineNds = vatOf(l.payMoney, l.valueNDS, included, &lineValid);
                    linesValid = linesValid && lineValid;
                    l.nds = lineNds.toDouble();
                    nds += lineNds;
                });
            // One warning for the lines, however many of them fail.
            if (!linesValid)
                m_warnings << CalcText::vatIncludedAtMinus100(u(EstimateText::VatOfLinesAtMinus100));
            // The lines were taxed on their own costs, so the coefficient and surcharges less
            // deductions are taxed here at the estimate's rate.
            nds += vatOf(m_rk + m_prochRash - m_skidka, s, included, &valid);
            if (!valid) m_warnings << CalcText::vatIncludedAtMinus100(u(EstimateText::VatOfSurcharges));
            return nds;
        }
        default:
            return Money();
        }
    }

    void writeLines() {
        for (const Line& l : m_lines) {
            // A line is written only when one of its five amounts differs from what was read.
            if (sameValue(l.storedPayInPrice, l.payInPrice) && sameValue(l.storedPay, l.pay) &&
                sameValue(l.storedBPay, l.bpay) && sameValue(l.storedValueNDS, l.valueNDS) &&
                sameValue(l.storedNDS, l.nds))
                continue;
            m_db.exec("update smetrab set PayInPrice=?, Pay=?, BPay=?, ValueNDS=?, NDS=? where KodSR=?",
                      {bound(l.payInPrice), bound(l.pay), l.bpay, l.valueNDS, l.nds, l.kodSR});
        }
    }

    Database& m_db;
    QVariantMap& m_smeta;
    QStringList& m_warnings;
    qint64 m_kodSmeta;
    std::vector<Line> m_lines;
    std::vector<Additional> m_additional;
    QHash<qint64, QSet<qint64>> m_baseSets;
    // This run's line costs by work type, by kind of works and by line, for the bases of kinds 3 to 8.
    QHash<qint64, Money> m_payByWorkType, m_payByKindOfWorks, m_payByLine;
    Money m_itogo, m_bpay, m_rk, m_prochRash, m_skidka, m_nds, m_pay;
};

} // namespace

StavkaNDS ReadStavkaNDS(Database& db) {
    const auto s = GetNumericConst(db, ConstName::VatRate);
    // Gives the default StavkaNDS with ok false; a usable rate is rounded to four places.
    if (!s || !std::isfinite(*s)) return {}; // "NaN" and "inf" read as numbers, but are no rate
    return {roundHalfEven(*s, 4), true};
}

Money vatOf(Money amount, long double rate, bool included, bool* valid) {
    // valid may be null when the caller does not need it.
    if (valid) *valid = true;
    if (included) {
        // An included rate of −100 would divide by zero, so the result is 0 and *valid turns
        // false.
        if (rate + 100 == 0) {
            if (valid) *valid = false;
            return Money();
        }
        // Included VAT is the rate's share of the gross: 120 at 20 gives 120·20/120 = 20; added
        // VAT below gives 100·20/100 = 20 for 100.
        return Money::kopecks(amount.toLongDouble() * rate / (100 + rate));
    }
    return Money::kopecks(amount.toLongDouble() * rate / 100);
}

Money NDSOnSum(Database& db, Money amount, bool vklNDS) {
    // The rate is read again on every call.
    return vatOf(amount, ReadStavkaNDS(db).value, vklNDS);
}

bool CalcSmeta(Database& db, Prompts& prompts, QVariantMap& smeta) {
    // Archived estimates are skipped silently and locked ones after a message; both return false
    // and write nothing.
    if (flagOf(smeta, "Arh")) return false;
    if (flagOf(smeta, "IsLocked")) {
        prompts.message(MessageKind::Confirmation, CalcText::locked(), Buttons::Ok);
        return false;
    }
    // The calculation fills a copy, so a thrown range error leaves the caller's map untouched.
    QVariantMap result = smeta;
    QStringList warnings;
    Transaction tx(db);
    Calculation(db, result, warnings).run();
    // FillSmetPok works on the recalculated map inside the same transaction.
    FillSmetPok(db, result);
    tx.commit();
    smeta = result;
    // Warnings are shown only after the commit, so no dialog waits with the transaction open.
    for (const QString& text : warnings)
        prompts.warning(text);
    return true;
}

} // namespace zarbin
