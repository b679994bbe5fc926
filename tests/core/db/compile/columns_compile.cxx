// Compiled by the tests twice: as it is, it must build; with MISSPELT, it must not, because a
// column name that is not in the schema does not exist as a constant.
#include "core/db/Columns.h"

#include <string_view>

#ifdef MISSPELT
static_assert(std::string_view(zarbin::col::smeta::KodSMTEA) == "KodSMETA");
#else
static_assert(std::string_view(zarbin::col::smeta::KodSMETA) == "KodSMETA");
static_assert(std::string_view(zarbin::col::values::VALUE) == "VALUE");
static_assert(std::string_view(zarbin::col::smetrab::table) == "smetrab");
#endif
