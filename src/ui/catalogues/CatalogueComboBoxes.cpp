#include "ui/catalogues/CatalogueComboBoxes.h"

#include "core/catalogues/Kinds.h"
#include "core/db/Database.h"

#include <QComboBox>

namespace zarbin {

void fillKindsBox(QComboBox& box, Database& db) {
    const KindsTree tree = KindsTree::load(db);
    for (const KindNode& node : tree.nodes())
        box.addItem(QString(node.level * 3, QLatin1Char(' ')) + node.name, node.key);
}

void fillUnitsBox(QComboBox& box, Database& db, qint64 current) {
    box.clear();
    box.addItem(QString(), 0);
    auto st =
        db.prepare("select KodEI, NameEI from edizm where coalesce(Arh, 0) = 0 or KodEI = ? order by NameEI");
    st.bind(1, current);
    while (st.next())
        box.addItem(st.text(1), st.integer(0));
    const int at = box.findData(current);
    box.setCurrentIndex(at >= 0 ? at : 0);
}

} // namespace zarbin
