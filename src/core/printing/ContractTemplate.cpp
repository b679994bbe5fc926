#include "core/printing/ContractTemplate.h"

#include "core/db/Rows.h"
#include "core/printing/ReportHost.h"
#include "core/printing/TemplateXml.h"

namespace zarbin::printing {

std::optional<QStringList> contractTemplateNames(Database& db, qint64 kodREP) {
    const QVariantMap entry = readRow(db, "reports", kodREP);
    if (entry.isEmpty()) return std::nullopt;
    // The template the entry prints with: the stored one, or its file's.
    const QByteArray rep = templateOf(entry);
    if (rep.trimmed().isEmpty()) return QStringList();
    return contractCharacteristicNames(rep);
}

} // namespace zarbin::printing
