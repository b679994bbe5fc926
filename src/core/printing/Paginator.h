#pragma once

#include "core/printing/Aggregates.h"
#include "core/printing/BandLayout.h"
#include "core/printing/BandPlan.h"
#include "core/printing/EvaluationContext.h"
#include "core/printing/PreparedReport.h"
#include "core/printing/TextMeasure.h"

#include <QHash>
#include <QImage>

#include <utility>

namespace zarbin::printing {

// Runs the band plan over the data and lays the bands out on pages in one pass: page headers and
// footers, bands kept together or split at a line, headers reprinted on a new page, the running
// totals of each page, group and band.
class Paginator {
public:
    Paginator(const Template& t, const BandPlan& plan, EvaluationContext& context, Aggregates& aggregates,
              PreparedReport* out);

    void run();

private:
    void runBlock(const Block& block);
    void runDetail(const Block& block);
    void closeGroups(const Block& block, size_t downTo);
    void placeRow(const Band& dataBand);

    LaidBand layBand(const Band& band);
    void placeByExpressions(const Band& band, size_t index, LaidItem* it);
    QString objectLabel(const Band& band, const ReportObject& o, size_t index) const;

    double bodyBottom() const;
    bool pageIsFresh() const;
    void newPage();
    void finishPage(bool last);
    void dropPageHeader();
    void placeBand(const Band& band, bool record = true, double keepWithNext = 0);
    void emitBand(const LaidBand& lb);
    RenderedBand* recordBand(const LaidBand& lb); // null for the page header and footer
    QImage image(const ReportObject& o);

    const Template& m_t;
    const BandPlan& m_plan;
    EvaluationContext& m_context;
    Aggregates& m_aggregates;
    PreparedReport* m_out;
    TextMeasure m_measure;
    QHash<const ReportObject*, QImage> m_images;

    const Block* m_block = nullptr;
    size_t m_openGroups = 0;
    bool m_inDetail = false;
    bool m_reprinting = false;
    int m_pageNo = 0;
    double m_y = 0;
    double m_bodyStart = 0;
    double m_footerReserve = 0;
    bool m_headerOnPage = false;
    std::pair<size_t, size_t> m_headerItems; // the page header's items on the current page
    double m_headerHeight = 0;
};

} // namespace zarbin::printing
