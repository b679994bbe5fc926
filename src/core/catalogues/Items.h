#pragma once

#include "core/base/Money.h"

#include <QString>

#include <vector>

namespace zarbin {

class Database;
class Prompts;

// One row of the catalogue's items list, with the names of its unit and type.
struct ItemRow {
    qint64 key = 0;
    qint64 kodVR = 0;
    QString nomer;
    QString name;
    qint64 kodEI = 0;
    Money pay;
    Money bpay;
    qint64 tipRab = 0;
    bool showInPrice = false;
    qint64 kodNDS = 0;
    bool arh = false;
    QString nameEI;     // empty when the unit is gone
    QString nameTipRab; // empty for no type, or a type that is gone
};

// Which items the list shows: those of one kind (its own items, not those of its sub-kinds), or of
// every kind, optionally of one work type, archived ones only with the archive view on.
struct ItemsFilter {
    qint64 kodVR = 0;
    qint64 tipRab = 0; // 0: every type
    bool archiveView = false;
    bool allKinds = false; // kodVR is not looked at
};

// The items by name, in one query with the unit and type names joined in.
std::vector<ItemRow> loadItems(Database& db, const ItemsFilter& filter);
// The kind an item belongs to; 0 when there is no such item.
qint64 kindOfItem(Database& db, qint64 kodRab);

// The status bar texts of the catalogue window.
QString filterStatusText(const QString& typeName, bool byType);
QString archiveStatusText(bool archiveView);

// DeleteRab. Mode 1 on a current item: asked, then archived. Mode 1 on an archived item: refused
// with a warning while estimate lines use it; otherwise asked, then removed with its additional
// units and indicator values in one transaction. Mode 2 restores an archived item. True when the
// table changed.
bool DeleteRab(Database& db, Prompts& prompts, int mode, qint64 code);

} // namespace zarbin
