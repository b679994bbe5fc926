#pragma once

#include "core/db/Database.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zarbin::bench {

// The works and materials catalogue at the size of a national price base with a supplier's list on
// top: 100,000 items in 2,000 kinds on three levels, five work types, one item in fifty archived.
// Names are "work or material " and six random digits.
constexpr int TopKinds = 20, KindsPerTop = 9, KindsPerMiddle = 10; // 20 + 180 + 1,800 = 2,000
constexpr int Items = 100000;
constexpr int WorkTypes = 5;

struct BigCatalogue {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::vector<qint64> leafKinds;

    BigCatalogue();
};

// Made once per benchmark run, on first use.
BigCatalogue& catalogue();

} // namespace zarbin::bench
