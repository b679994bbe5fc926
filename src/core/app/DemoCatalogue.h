#pragma once

// The demo firm's catalogue as data: kinds, items, additional units and indicators of a small
// Moscow-region finishing-works firm, prices of 2026 in roubles.

#include <span>

namespace zarbin::demo {

struct Kind {
    const char* name; // unique in the whole tree, so that rows below can name their kind
    const char* parent;
};

struct Item {
    const char* kind;
    const char* nomer;
    const char* name;
    const char* unit;
    double pay;
    double bpay;
    const char* type;
    bool archived = false;
    const char* vat = "НДС 22%";
};

// An additional unit: how many main units one holds and its own prices; a price of 0 is left to
// the rule of the card (the item's price times the count).
struct ExtraUnit {
    const char* nomer;
    const char* unit;
    double cnt;
    double pay;
    double bpay;
};

struct IndicatorValue {
    const char* nomer;
    const char* indicator;
    const char* value;
};

struct IndicatorGroup {
    const char* name;
    std::span<const char* const> indicators;
};

std::span<const Kind> kinds();
std::span<const Item> items();
std::span<const ExtraUnit> extraUnits();
std::span<const char* const> indicators();
std::span<const IndicatorGroup> indicatorGroups();
std::span<const IndicatorValue> indicatorValues();

} // namespace zarbin::demo
