#pragma once

#include "core/base/Money.h"
#include "core/lists/Period.h"

#include <QDate>
#include <QString>

#include <vector>

namespace zarbin {

class Database;

// One estimate as the main window lists it: the stored columns it shows, the contractor's names,
// and the two computed texts.
struct EstimateRow {
    qint64 KodSMETA = 0;
    int Nomer = 0;
    QDate Data;
    QDate NachVipRabot;
    QDate OkonchVipRabot;
    qint64 KodKONTR = 0;
    QString NameStroyki;
    QString AdresStroyki;
    QString NameRabot;
    QString Osnovanie;
    bool VklNDS = false;
    Money Itogo;
    Money RK;
    Money ProchRash;
    Money Skidka;
    Money NDS;
    Money Pay;
    Money BPay;
    QString OtvetctvenPoDogFIO;
    QString SmetuSostavilFIO;
    QString DogPodrNomer;
    QDate DogPodrData;
    qint64 DogovorKodREP = 0;
    bool Arh = false;
    QString NameKONTR;
    QString FullNameKONTR;
    Money actsPay;           // the sum of akt.Pay over the estimate's acts
    QString NameKontrTabl;   // the contractor as listed and grouped
    QString VsegoVipPoSmete; // the share done by acts, "50%" or "<нет данных>"
};

struct EstimateTotals {
    Money Pay;
    Money BPay;
    Money NDS;
};

// "<КОНТРАГЕНТ НЕ УКАЗАН>" for a blank name, else the name.
QString contractorCaption(const QString& nameKontr);
// The share of an estimate done by its acts: "<нет данных>" for a zero cost, else the percentage
// rounded to a whole number (ties to even) followed by "%".
QString doneShareText(Money estimatePay, Money actsPay);

// Estimates dated within the period, by date and number; archived ones only in the archive view.
// The acts' sums come from one grouped query, never a query per estimate.
std::vector<EstimateRow> readEstimates(Database& db, const Period& period, bool archiveView);
EstimateTotals estimateTotals(const std::vector<EstimateRow>& rows);

// One act as the main window lists it.
struct ActRow {
    qint64 KodAKT = 0;
    qint64 KodSMETA = 0;
    int Nomer = 0;
    QDate Data;
    Money Pay;
    Money NDS;
    int SmetaNomer = 0;
    QDate SmetaData;
    QString NameKONTR;
    QString Smeta; // "12 от 01.02.2026"
};

struct ActTotals {
    Money Pay;
    Money NDS;
};

// The acts of one estimate, by date and number.
std::vector<ActRow> readActsOfEstimate(Database& db, qint64 kodSmeta);
// The acts of the period: the act and its estimate both dated within it, the estimate not archived.
std::vector<ActRow> readActsOfPeriod(Database& db, const Period& period);
ActTotals actTotals(const std::vector<ActRow>& rows);

// Dates as the lists and captions show them.
QString shortDate(const QDate& date);

} // namespace zarbin
