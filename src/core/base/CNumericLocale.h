#pragma once

#include <locale.h>

namespace zarbin {

// While it lives, C library number formatting on this thread ("%g", strtod) uses a decimal point,
// whatever the user's locale. File formats define their numbers with a point: a library that
// writes them through printf (libxlsxwriter) would otherwise write "86,5" under ru_RU, which
// spreadsheets read as 86. The other categories of the locale stay as they are.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t numeric_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

} // namespace zarbin
