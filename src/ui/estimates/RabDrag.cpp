/*
 * Packs a list of catalogue item keys into a QMimeData under a private MIME type through
 * QDataStream, and reads them back. A drag without that type, or whose bytes do not read back
 * whole, yields an empty list.
 */
#include "ui/estimates/RabDrag.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace zarbin {

namespace {
constexpr char RabMimeType[] = "application/x-zarbin-rab";
}

QMimeData* makeRabDrag(const QList<qint64>& kodRabs) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kodRabs;
    auto* data = new QMimeData;
    data->setData(RabMimeType, bytes);
    return data;
}

QList<qint64> rabsFromDrag(const QMimeData* data) {
    QList<qint64> kodRabs;
    if (!data || !data->hasFormat(RabMimeType)) return kodRabs;
    QDataStream in(data->data(RabMimeType));
    in >> kodRabs;
    if (in.status() != QDataStream::Ok) return {};
    return kodRabs;
}

} // namespace zarbin
