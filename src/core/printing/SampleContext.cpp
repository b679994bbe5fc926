/*
 * Chooses the record a template of the given kind previews against. Estimate, contract and
 * schedule kinds take the highest KodSMETA that sql::flagOff("Arh") leaves, with schedules placed
 * in Schedule. Acts take the highest KodAKT together with that act's estimate. Price lists and
 * contractors get only their window, and any other kind gets the General place with no record.
 */
#include "core/printing/SampleContext.h"

#include "core/db/Database.h"
#include "core/db/SqlFlags.h"

namespace zarbin::printing {

PrintContext sampleContext(Database& db, int tipRep) {
    using Place = PrintContext::Place;
    PrintContext where;
    switch (tipRep) {
    case KindSmeta:
    case KindDogovor:
    case KindGrafik:
        where.place = tipRep == KindGrafik ? Place::Schedule : Place::Estimates;
        where.kodSmeta =
            db.scalar("select max(KodSMETA) from smeta where " + sql::flagOff("Arh")).toLongLong();
        break;
    case KindAkt:
        where.place = Place::Acts;
        where.kodAkt = db.scalar("select max(KodAKT) from akt").toLongLong();
        where.kodSmeta = db.scalar("select KodSMETA from akt where KodAKT=?", {where.kodAkt}).toLongLong();
        break;
    case KindPrice:
        where.place = Place::Catalogue;
        break;
    case KindKontr:
        where.place = Place::Contractors;
        break;
    default:
        where.place = Place::General;
        break;
    }
    return where;
}

} // namespace zarbin::printing
