/*
 * Sorts the template's bands, in one pass and in template order, into the page header and footer,
 * free title and summary bands, and blocks that gather a data band with its header, group bands,
 * footers and detail bands. Each new block is stored in a deque and also added to the body as an
 * index entry, so the body keeps template order. After the pass, body entries whose block has no
 * data band are erased and reported as faults. The lookups scan the blocks or bands one by one,
 * and firstHeight adds up the band heights a body item needs to start on a page.
 */
#include "core/printing/BandPlan.h"

#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

#include <algorithm>

namespace zarbin::printing {

bool Block::holds(const Band* band) const {
    return header == band || data == band || footer == band || detailHeader == band || detailData == band ||
           detailFooter == band ||
           std::find(groupHeaders.begin(), groupHeaders.end(), band) != groupHeaders.end() ||
           std::find(groupFooters.begin(), groupFooters.end(), band) != groupFooters.end();
}

BandPlan::BandPlan(const Template& t, std::vector<Fault>* faults) : m_t(t) {
    Block* block = nullptr;
    // The body entry holds the block's index, not a pointer; `block` points into the deque, which
    // keeps existing elements in place when a new one is added at the back.
    auto startBlock = [&] {
        m_blocks.emplace_back();
        block = &m_blocks.back();
        m_body.push_back({nullptr, m_blocks.size() - 1});
    };
    for (const Band& b : t.bands) {
        switch (b.type) {
        case BandType::Title:
        case BandType::Summary:
            m_body.push_back({&b, 0});
            block = nullptr; // a title or summary between blocks closes the block before it
            break;
        case BandType::PageHeader:
            m_pageHeader = &b;
            break;
        case BandType::PageFooter:
            m_pageFooter = &b;
            break;
        case BandType::MasterHeader:
            startBlock();
            block->header = &b;
            break;
        case BandType::GroupHeader:
            // A group header or data band starts a new block when none is open or the open one
            // already has its data. So a group header after a data band opens the next block:
            // GroupHeader, MasterData, GroupHeader, MasterData gives two blocks.
            if (!block || block->data) startBlock();
            block->groupHeaders.push_back(&b);
            break;
        case BandType::MasterData:
            if (!block || block->data) startBlock();
            block->data = &b;
            break;
        case BandType::GroupFooter:
        case BandType::MasterFooter:
        case BandType::DetailHeader:
        case BandType::DetailData:
        case BandType::DetailFooter:
            // Footers and detail bands join the open block, and a later band of the same kind
            // replaces an earlier one. With no block open they start one that has no data band, so
            // it is dropped below.
            if (!block) startBlock();
            if (b.type == BandType::GroupFooter)
                block->groupFooters.push_back(&b);
            else if (b.type == BandType::MasterFooter)
                block->footer = &b;
            else if (b.type == BandType::DetailHeader)
                block->detailHeader = &b;
            else if (b.type == BandType::DetailData)
                block->detailData = &b;
            else
                block->detailFooter = &b;
            break;
        }
    }
    // Only body entries are erased; the blocks stay in m_blocks so the indices in the remaining
    // entries still hold. `faults` is written here, so it must not be null when a block lacks
    // data. The fault names the block's header band, or no band when it has no header.
    std::erase_if(m_body, [&](const BodyItem& item) {
        if (item.freeBand || m_blocks[item.block].data) return false;
        const Block& bl = m_blocks[item.block];
        faults->push_back({bl.header ? bl.header->name : QString(), u(texts::HeaderWithoutData)});
        return true;
    });
}

// Returns the first block holding the band; page bands, titles and summaries belong to none and
// give nullptr.
const Block* BandPlan::blockOf(const Band* band) const {
    for (const Block& bl : m_blocks)
        if (bl.holds(band)) return &bl;
    return nullptr;
}

const Band* BandPlan::bandByName(const QString& name) const {
    for (const Band& b : m_t.bands)
        if (b.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

double BandPlan::firstHeight(const BodyItem& item) const {
    if (item.freeBand) return item.freeBand->height;
    const Block& block = m_blocks[item.block];
    // Example: a header of 10 mm, two group headers of 5 mm and a data band of 8 mm give 10 + 5 +
    // 5 + 8 = 28 mm.
    return (block.header ? block.header->height : 0) + firstHeight(block);
}

double BandPlan::firstHeight(const Block& block) {
    // Needs block.data set, which the constructor ensures for every block left in the body.
    double h = block.data->height;
    for (const Band* g : block.groupHeaders)
        h += g->height;
    return h;
}

} // namespace zarbin::printing
