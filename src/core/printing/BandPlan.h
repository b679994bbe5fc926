#pragma once

#include "core/printing/PreparedReport.h"
#include "core/printing/Template.h"

#include <deque>
#include <vector>

namespace zarbin::printing {

// A data band with the bands that belong to it: its header and footer, its groups and its detail.
struct Block {
    const Band* header = nullptr;
    std::vector<const Band*> groupHeaders;
    const Band* data = nullptr;
    std::vector<const Band*> groupFooters;
    const Band* footer = nullptr;
    const Band* detailHeader = nullptr;
    const Band* detailData = nullptr;
    const Band* detailFooter = nullptr;

    bool holds(const Band* band) const;
};

// The report body in template order: a title or summary band, or a block of data bands.
struct BodyItem {
    const Band* freeBand = nullptr;
    size_t block = 0;
};

// The template's bands sorted into what the paginator runs: page header and footer, and the body.
class BandPlan {
public:
    // A header or group without a data band is left out, with a fault.
    BandPlan(const Template& t, std::vector<Fault>* faults);

    const Band* pageHeader() const { return m_pageHeader; }
    const Band* pageFooter() const { return m_pageFooter; }
    const std::vector<BodyItem>& body() const { return m_body; }
    const Block& block(size_t i) const { return m_blocks[i]; }
    const std::deque<Block>& blocks() const { return m_blocks; }

    const Block* blockOf(const Band* band) const;
    const Band* bandByName(const QString& name) const;

    // What must fit below a band that keeps with the next: a heading with the first line of its text.
    double firstHeight(const BodyItem& item) const;
    static double firstHeight(const Block& block);

private:
    const Template& m_t;
    const Band* m_pageHeader = nullptr;
    const Band* m_pageFooter = nullptr;
    // A deque, so that the pointer to the block being filled stays valid.
    std::deque<Block> m_blocks;
    std::vector<BodyItem> m_body;
};

} // namespace zarbin::printing
