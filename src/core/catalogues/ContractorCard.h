#pragma once

#include "core/catalogues/Contractors.h"
#include "core/catalogues/Requisites.h"

#include <QVariantMap>

#include <vector>

namespace zarbin {

class Database;
class Prompts;

// The contractors window's list: every column of `kontr` for the rows the filter lets through,
// by short name.
std::vector<QVariantMap> listKontr(Database& db, const KontrFilter& filter);

// The card's write on OK: a new contractor (key 0) is added and gets its key; an existing one is
// updated. Only the columns given are written. Returns the contractor's key.
qint64 saveKontr(Database& db, qint64 kodKontr, const QVariantMap& values);

// The organisation's requisites checked before the card is written: all right, or the user has
// read the warnings and chosen to write them as they are.
bool acceptRequisites(Prompts& prompts, const Requisites& requisites);

} // namespace zarbin
