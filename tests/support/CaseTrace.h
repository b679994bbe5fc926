#pragma once

#include <iterator>
#include <string>

namespace zarbin::test {

// The name of a row of a table of cases, "row 3 of 7", for SCOPED_TRACE: a failing table test then
// says which of its cases broke.
template <typename Table, typename Row> std::string rowOf(const Table& table, const Row& row) {
    const auto first = &*std::begin(table);
    return "row " + std::to_string(&row - first + 1) + " of " + std::to_string(std::size(table));
}

} // namespace zarbin::test
