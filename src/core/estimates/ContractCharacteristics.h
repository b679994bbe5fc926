#pragma once

#include "core/db/LibSQL.h"
#include "core/lists/OrderedList.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace zarbin {

class Database;
class Prompts;

// The contract characteristics of an estimate (`smetpok` rows joined with their contract
// indicators, `pokaz` with VidPOK 2). Every list and command takes the estimate's key (0 while it
// is new) and covers its own rows together with the provisional ones (KodSMETA 0 or NULL), which
// belong to the estimate open in the editor.

struct ContractCharacteristicRow {
    qint64 kodSPOK = 0;
    qint64 kodSmeta = 0;
    qint64 kodPOK = 0;
    QString valuePOK;
    qint64 sortNom = 0;
    bool autoFill = false;
    QString namePOK;
    int vidPOK = 0;
    bool userPOK = false; // added by the user; false: loaded from the contract template
};

// The estimate's characteristics by SortNom.
std::vector<ContractCharacteristicRow> loadContractCharacteristics(Database& db, qint64 kodSmeta);

// One characteristic by its key; nothing when it is gone.
std::optional<ContractCharacteristicRow> loadContractCharacteristic(Database& db, qint64 kodSPOK);

// The contract indicators the estimate does not have yet, by name (`KodPOK`, `NamePOK`, `VidPOK`).
SqlText contractIndicatorsNotInEstimate(qint64 kodSmeta);

// `AddSmetPok`: the estimate's row of the indicator `kodPOK`, made (provisional, at the end of the
// list, filled automatically) when the estimate has none; either way marked as the user's or the
// template's by `user`. Returns its key.
qint64 AddSmetPok(Database& db, qint64 kodSmeta, qint64 kodPOK, bool user);

// The description dialog's "Записать".
void saveCharacteristicDescription(Database& db, qint64 kodSPOK, const QString& valuePOK, bool autoFill);

// Asks first; true when the characteristic was removed.
bool deleteContractCharacteristic(Database& db, Prompts& prompts, qint64 kodSPOK);

// Exchanges the characteristic's place with its neighbour's; false at either end.
bool moveContractCharacteristic(Database& db, qint64 kodSmeta, qint64 kodSPOK, MoveDirection direction);

// The names a contract template declares for its characteristics; nothing when the registry has no
// report with that key.
using ContractTemplateNames = std::function<std::optional<QStringList>(qint64 kodREP)>;

enum class TemplateUpdate {
    Cleared,         // no template: the template's characteristics were removed
    Loaded,          // the template's names are characteristics of the estimate
    TemplateMissing, // the template was not found (the user was told); nothing changed
};

// The template update: with no template (`dogovorKodREP` below 1) removes the characteristics a
// template brought and keeps the user's; otherwise makes each name of the template a template
// characteristic of the estimate, reusing a contract indicator of the same name (letter case
// aside) or creating one. One transaction.
TemplateUpdate updateFromContractTemplate(Database& db, Prompts& prompts, qint64 kodSmeta,
                                          qint64 dogovorKodREP, const ContractTemplateNames& namesOf);

// `FillSmetPok`: every characteristic of the estimate `smeta` (its row as the calculation left it)
// that is filled automatically and whose name the program knows gets its text from the estimate.
// `year` stands in the placeholder of an empty date. Runs inside the caller's transaction.
void FillSmetPok(Database& db, const QVariantMap& smeta, int year = QDate::currentDate().year());

// The texts FillSmetPok writes, by characteristic name: nothing for a name it does not fill.
std::optional<QString> autoFilledText(const QString& namePOK, const QVariantMap& smeta, int year);

} // namespace zarbin
