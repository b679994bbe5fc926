#pragma once

#include <QList>
#include <QtGlobal>

class QMimeData;

namespace zarbin {

// Catalogue items dragged from the selection panel onto the estimate's lines; nothing else is
// accepted there.
QMimeData* makeRabDrag(const QList<qint64>& kodRabs);
// The items a drag carries; empty when it carries something else.
QList<qint64> rabsFromDrag(const QMimeData* data);

} // namespace zarbin
