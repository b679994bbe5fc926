#pragma once

#include "core/base/Money.h"
#include "core/lists/OrderedList.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace zarbin {

class Database;
class EstimateSession;
class Prompts;

// How the editor lists the lines (`smeta.SmetRabViewMode`).
enum class LinesViewMode {
    Plain = 1,                // "Cписком без деления"
    BySection = 2,            // "По разделам"
    BySectionAndWorkType = 3, // "По разделам и типам работами"
};
// A stored mode outside 1..3 reads as the plain list.
LinesViewMode linesViewModeOf(qint64 stored);

// One line of the estimate as the editor's grid shows it: the smetrab row with the names of its
// section, item, unit and work type, and the three texts worked out for display.
struct EstimateLineRow {
    qint64 kodSR = 0;
    qint64 kodSmeta = 0;
    qint64 kodRab = 0;
    qint64 kodEI = 0;
    qint64 kodRazd = 0;
    qint64 sortNom = 0;
    double count = 0;
    Money payInPrice;
    Money pay;
    Money bPay;
    double valueNDS = 0;
    double nds = 0;
    bool reCalc = false;
    bool ruchEdit = false;
    QString nameRab;
    QString nameEI;
    qint64 color = 0;     // the work type's colour; 0 or less: none
    QString nameRazdTabl; // `NameRAZD_Tabl`
    QString nameTRTabl;   // `NameTR_Tabl`
    QString stValueNDS;   // `StValueNDS`
    // The line's group in the grid (index into EstimateLinesList's captions); -1 without grouping.
    int sectionGroup = -1;
    int typeGroup = -1;
};

// The lines in the order the grid shows them, with the captions of their groups: sections in the
// order the view mode reads them, work types in descending order of their names.
struct EstimateLinesList {
    std::vector<EstimateLineRow> rows;
    QStringList sectionCaptions;
    QStringList typeCaptions;
};

// `NameRAZD_Tabl`: "  3. Фундамент", or "<РАЗДЕЛ НЕ УКАЗАН>" for a line without a named section.
QString sectionCaption(qint64 nomerRazd, const QString& nameRazd);
// `NameTR_Tabl`: the work type with the Latin letters a-z in capitals.
QString workTypeCaption(const QString& nameTR);
// `StValueNDS`: "20%", or "<Без НДС>" for a rate of 0.
QString vatRateText(double valueNDS);

// The estimate's lines (its own and the provisional ones) in the order the grid shows them in
// `mode`: by position; by section, then position; by section, work type (groups of types in
// descending order, as the grid groups them) and position. One query for the whole list.
EstimateLinesList readEstimateLines(Database& db, qint64 kodSmeta, LinesViewMode mode);

// A line of the estimate (own or provisional) in section `kodRazd` with the item `kodRab` and, when
// given, the unit `kodEI`; the earliest such line, or 0.
qint64 findLineInSection(Database& db, qint64 kodSmeta, qint64 kodRazd, qint64 kodRab,
                         std::optional<qint64> kodEI = std::nullopt);

// The position a new line of the estimate gets.
qint64 nextLineSortNom(Database& db, qint64 kodSmeta);

// The line the line dialog opens on for the item `kodRab` put into section `kodRazd`: the section's
// line with that item whatever its unit, its quantity raised by 1, when `sumRepeats`; otherwise a
// new provisional line. Nothing is written.
QVariantMap lineForItem(EstimateSession& session, qint64 kodRab, qint64 kodRazd, bool sumRepeats);

// `AppendSelRab`: puts `count` of the item `kodRab` into section `kodRazd` without the dialog: into
// the section's line with that item in its main unit when `sumRepeats`, otherwise into a new line.
// Returns the key of the line that received it (0 when there is no such item).
qint64 AppendSelRab(EstimateSession& session, qint64 kodRab, double count, qint64 kodRazd, bool sumRepeats);

// Moves `kodSR` one place up or down among `shown` (the lines in the grid's order) by exchanging
// positions with its neighbour there. False at the first (last) line.
bool moveLine(Database& db, qint64 kodSmeta, const std::vector<EstimateLineRow>& shown, qint64 kodSR,
              MoveDirection direction);

// "Суммировать повторяющиеся внутри разделов": the lines of one section with the same item and unit
// become one line holding their quantity, cost and base cost; a later line that acts were drawn
// against stays as it is. Says "no repeats" or "done" through `prompts`. One transaction; true when
// lines were merged.
bool sumRepeatedLines(Database& db, Prompts& prompts, qint64 kodSmeta);

} // namespace zarbin
