/*
 * Switches only this thread's numeric category to "C" with the POSIX per-thread locale calls and
 * restores the previous locale on destruction.
 */
#include "core/base/CNumericLocale.h"

namespace zarbin {

CNumericLocale::CNumericLocale() {
    const locale_t current = uselocale(static_cast<locale_t>(nullptr));
    const locale_t base = duplocale(current);
    if (!base) return;
    numeric_ = newlocale(LC_NUMERIC_MASK, "C", base);
    // On success newlocale takes over base, so base is freed only here.
    if (!numeric_) {
        freelocale(base);
        return;
    }
    previous_ = uselocale(numeric_);
}

CNumericLocale::~CNumericLocale() {
    if (!numeric_) return;
    uselocale(previous_);
    freelocale(numeric_);
}

} // namespace zarbin
