#pragma once

#include <QtGlobal>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zarbin::cli {

// While it lives, what libraries print on standard error themselves (libpng's "libpng error: …",
// libxlsxwriter's "[ERROR] …", English and meant for developers) does not reach the user: the
// tool's own message says what failed. ZARBIN_QT_MESSAGES=1 lets them through, as it does Qt's.
class QuietLibraries {
public:
    QuietLibraries() {
        if (!qEnvironmentVariableIsEmpty("ZARBIN_QT_MESSAGES")) return;
        std::fflush(stderr);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere < 0) return;
        m_saved = ::dup(STDERR_FILENO);
        if (m_saved >= 0) ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
    ~QuietLibraries() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

private:
    int m_saved = -1;
};

} // namespace zarbin::cli
