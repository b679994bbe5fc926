#pragma once

#include "core/printing/PreparedReport.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPainter;

namespace zarbin::printing {

// Paints one prepared page on a painter whose device has `dpi` dots per inch, page origin at (0, 0).
void paintPage(QPainter& painter, const PreparedReport& report, int pageIndex, double dpi);

QImage renderPageImage(const PreparedReport& report, int pageIndex, double dpi = 150);

// PDF with the fonts embedded; throws Error when the file cannot be written.
void writePdf(const PreparedReport& report, const QString& path, const QString& title = {});
// One PNG per page: "act.png" gives "act-1.png", "act-2.png", ...; returns the files written.
QStringList writePngs(const PreparedReport& report, const QString& path, double dpi = 150);

// The paper of a page: its size in millimetres, turned to landscape when wider than high, no margins
// (the report's own margins are part of its pages).
QPageLayout pageLayoutOf(const Page& page);
// What the user is told when a printer refuses a page.
QString printInterruptedMessage();

// A device that takes pages one after another: a printer, or a test's recorder.
class PagedOutput {
public:
    virtual ~PagedOutput() = default;
    // True when the device itself makes the copies (and collates them as asked).
    virtual bool setCopies(int copies, bool collate) = 0;
    virtual QPainter& painter() = 0;
    virtual double dpi() const = 0;
    virtual bool newPage() = 0;
};

// Prints every page `copies` times; when the device cannot make copies, sends them repeatedly in
// the collated (1 2 3, 1 2 3) or uncollated (1 1, 2 2, 3 3) order.
void printReport(PagedOutput& out, const PreparedReport& report, int copies, bool collate);

} // namespace zarbin::printing
