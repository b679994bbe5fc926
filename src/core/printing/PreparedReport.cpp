/*
 * Fills the total-pages marker in once the page count is known, builds a document's title from its
 * name and number, and returns the fault marker's text.
 */
#include "core/printing/PreparedReport.h"

#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

namespace zarbin::printing {

QString PreparedReport::totalPagesMarker() {
    return QString(QChar(0xE000)) + "TOTALPAGES" + QChar(0xE000);
}

QString PreparedReport::resolve(const QString& text) const {
    // A text without the marker character is returned as it is, without a copy; "Page 2 of
    // <marker>" in a 5-page report becomes "Page 2 of 5".
    if (!text.contains(QChar(0xE000))) return text;
    QString s = text;
    s.replace(totalPagesMarker(), QString::number(pages.size()));
    return s;
}

QString DocumentInfo::title() const {
    return number.trimmed().isEmpty() ? name : u(texts::DocumentTitle).arg(name, number.trimmed());
}

QString faultMarker() {
    return u(texts::FaultMarker);
}

} // namespace zarbin::printing
