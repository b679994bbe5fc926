/*
 * Reads an Excel 97–2003 price list by forking a child that opens it with FreeXL and streams
 * tagged binary records back through a pipe; ChildReader in the parent parses them into sheet
 * names and SourceRows. Each record is one Tag byte followed by fields in the machine's own byte
 * order, which the parent reads back as is because both sides are the same program on the same
 * machine. The file size, names, cells and rows are charged to the caller's ReadBudget. The parent
 * accepts the result only when a Done record arrived, no failure record came and the child exited
 * with status 0.
 */
#include "core/catalogues/XlsPriceReader.h"

#include "core/base/Error.h"
#include "core/catalogues/ImportTexts.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Set under either the Clang feature test or the GCC macro; childMain then installs a death
// callback instead of the address-space limit.
#define ZARBIN_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZARBIN_ADDRESS_SANITIZER 1
#endif
#ifdef ZARBIN_ADDRESS_SANITIZER
// Declared here by hand and referenced only in sanitizer builds.
extern "C" void __sanitizer_set_death_callback(void (*callback)());
#endif

// FreeXL trusts the file it reads: a damaged or crafted XLS can make it read and write out of
// bounds (the price-list fuzzer finds one within seconds). So it runs in a child process, within a
// memory and a processor-time limit, that hands back only sheet names and cells through a pipe; a
// child that dies or stops short means a damaged workbook, and the program goes on.
namespace zarbin {

namespace ti = texts::import;

namespace {

// The BIFF8 sheet: 65,536 rows of 256 columns.
constexpr unsigned MaxXlsRows = 65536;
// Indexes count from 0 and are checked twice: by the child against FreeXL's dimensions, and by the
// parent against every cell it receives.
constexpr unsigned MaxXlsColumns = 256;
// How long the child may take.
constexpr rlim_t ChildSeconds = 60;

// What the child writes: a tag byte, then the record's fields.
enum Tag : char {
    SheetName = 'N',  // u32 length, UTF-8
    Cell = 'C',       // u32 row, u32 column, u8 kind, u32 length, UTF-8
    OpenFailed = 'X', // i32 FreeXL's error
    Protected = 'P',
    NoSheet = 'S',
    TooLargeSheet = 'R', // u32 rows
    // Only Done tells the parent the stream is complete; a child that dies mid-read never sends
    // it.
    Done = 'D',
};

// Collects records in memory and writes them out in batches. Only text() can trigger an
// intermediate flush, so tag and number on their own never write.
class ChildWriter {
public:
    explicit ChildWriter(int fd) : m_fd(fd) {}
    // This flush sends the tail of the stream, so the writer must be destroyed before the child
    // calls _exit.
    ~ChildWriter() { flush(); }
    void tag(Tag t) { m_buffer.append(char(t)); }
    template <typename T> void number(T value) {
        // The raw bytes of the value; ChildReader::field copies them back with memcpy into the
        // same type.
        m_buffer.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void text(const QByteArray& bytes) {
        number(quint32(bytes.size()));
        m_buffer.append(bytes);
        // Checked after text, the only field that can be long, so the buffer stays close to 64
        // KiB.
        if (m_buffer.size() > 64 * 1024) flush();
    }
    void flush() {
        const char* data = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(left));
            // An interrupted write is retried. Any other failure, or a write of 0 bytes, ends the
            // child with status 3, so the parent sees a non-zero exit.
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) _exit(3);
            // Partial writes happen on a pipe; the loop resumes from the first byte not yet
            // written.
            data += written;
            left -= written;
        }
        m_buffer.clear();
    }

private:
    int m_fd;
    QByteArray m_buffer;
};

// FreeXL writes dates as "2024-02-01" and "2024-02-01 10:30:00".
QString dateText(const char* text) {
    const QString stored = QString::fromUtf8(text ? text : "");
    // Only the first ten characters, the date part, are parsed, so a date-time loses its time.
    // Text that is not an ISO date, including the empty text from a null pointer, is returned
    // unchanged.
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(ti::DateFormat) : stored;
}

void writeCell(ChildWriter& out, unsigned row, unsigned column, const FreeXL_CellValue& cell) {
    QString text;
    CellKind kind = CellKind::Text;
    // Only the listed types produce a record; any other type, such as an empty cell, returns
    // before anything is written.
    switch (cell.type) {
    case FREEXL_CELL_INT:
        kind = CellKind::Number;
        text = QString::number(cell.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        kind = CellKind::Number;
        text = numberCellText(cell.value.double_value);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        // Only text is trimmed in the record; numbers and times are just checked for blankness
        // below.
        text = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "").trimmed();
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        kind = CellKind::Date;
        text = dateText(cell.value.text_value);
        break;
    case FREEXL_CELL_TIME:
        kind = CellKind::Date;
        text = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
        break;
    default:
        return;
    }
    // Blank cells are dropped in the child, so a row holding only blanks never reaches the parent.
    if (text.trimmed().isEmpty()) return;
    // The order is tag, row, column, kind, then length-prefixed UTF-8, matching the Cell case in
    // ChildReader::record.
    out.tag(Cell);
    out.number(quint32(row));
    out.number(quint32(column));
    out.number(quint8(kind));
    out.text(text.toUtf8());
}

// The child's whole work: the sheet names, then (unless only the names are wanted) the cells of
// the chosen sheet.
void readInChild(ChildWriter& out, const QByteArray& path, const QString& sheet, bool namesOnly) {
    const void* book = nullptr;
    const int opened = freexl_open(path.constData(), &book);
    // A failed open sends FreeXL's error code and stops without Done; the parent reports the code.
    if (opened != FREEXL_OK) {
        out.tag(OpenFailed);
        out.number(qint32(opened));
        return;
    }
    unsigned password = 0;
    if (freexl_get_info(book, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED) {
        out.tag(Protected);
        return;
    }
    unsigned count = 0;
    // If the count cannot be read, it stays 0 and no names are sent.
    freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &count);
    QStringList names;
    // The cap keeps the index within the unsigned short that freexl_get_worksheet_name takes.
    for (unsigned i = 0; i < count && i < 0x10000; ++i) {
        const char* name = nullptr;
        freexl_get_worksheet_name(book, static_cast<unsigned short>(i), &name);
        // The names are kept here as well as sent, because chooseSheet needs them in the child to
        // pick the sheet.
        names << QString::fromUtf8(name ? name : "");
        out.tag(SheetName);
        out.text(names.back().toUtf8());
    }
    // In names-only mode, Done marks the stream complete without reading any cells.
    if (namesOnly) return out.tag(Done);
    const int chosen = chooseSheet(names, sheet);
    unsigned rows = 0;
    unsigned short columns = 0;
    // A negative choice, or a sheet FreeXL cannot select or measure, yields NoSheet; readXls turns
    // that into NoSuchSheet.
    if (chosen < 0 ||
        freexl_select_active_worksheet(book, static_cast<unsigned short>(chosen)) != FREEXL_OK ||
        freexl_worksheet_dimensions(book, &rows, &columns) != FREEXL_OK)
        return out.tag(NoSheet);
    // The dimensions come from the file itself, so an oversized sheet is refused before the loop
    // runs, with its row count sent for the message.
    if (rows > MaxXlsRows || columns > MaxXlsColumns) {
        out.tag(TooLargeSheet);
        out.number(quint32(rows));
        return;
    }
    // Row-major order lets the parent group consecutive cells of one row into one SourceRow. A
    // cell FreeXL cannot read is skipped.
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book, r, c, &cell) == FREEXL_OK) writeCell(out, r, c, cell);
        }
    out.tag(Done);
}

// Runs only in the forked child and never returns, so none of ChildReader::read after the fork
// runs in the child.
[[noreturn]] void childMain(int fd, const QByteArray& path, const QString& sheet, bool namesOnly) {
#ifdef ZARBIN_ADDRESS_SANITIZER
    __sanitizer_set_death_callback([] { _exit(2); }); // a fault here is the file's, not the parent's
#else
    // What the child may take beyond what the program already has: its address space counts too.
    constexpr rlim_t ChildExtraMemory = rlim_t(1) << 30;
    struct rlimit memory {};
    // The soft limit becomes the child's present size plus 1 GiB. The size is the first field of
    // /proc/self/statm, in pages, and counts as 0 if it cannot be read. Example: 100,000 pages of
    // 4 KiB are about 390 MiB, giving a limit of about 1.4 GiB.
    if (getrlimit(RLIMIT_AS, &memory) == 0) {
        long pages = 0;
        if (FILE* statm = fopen("/proc/self/statm", "r")) {
            if (fscanf(statm, "%ld", &pages) != 1) pages = 0;
            fclose(statm);
        }
        const rlim_t wanted = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + ChildExtraMemory;
        // The soft limit is raised only where it fits under the hard one, since setrlimit rejects
        // a soft value above it; otherwise the current limits are written back unchanged.
        if (memory.rlim_max == RLIM_INFINITY || wanted < memory.rlim_max) memory.rlim_cur = wanted;
        setrlimit(RLIMIT_AS, &memory);
    }
#endif
    // Whatever a fault in the library would print is not the user's business: the parent reports.
    if (const int devnull = open("/dev/null", O_WRONLY); devnull >= 0) dup2(devnull, STDERR_FILENO);
    // The soft and hard CPU limits are equal. Reaching them ends the child by a signal, which the
    // parent sees as an abnormal exit.
    struct rlimit seconds {
        ChildSeconds, ChildSeconds
    };
    setrlimit(RLIMIT_CPU, &seconds);
    {
        ChildWriter out(fd);
        readInChild(out, path, sheet, namesOnly);
    }
    _exit(0);
}

// The parent's side: the records as they arrive, charged to the budget.
class ChildReader {
public:
    ChildReader(const QString& path, ReadBudget& budget) : m_path(path), m_budget(budget) {}

    void read(const QString& sheet, bool namesOnly) {
        int fds[2];
        // A pipe failure is reported as a file that cannot be opened, with the system's message.
        if (pipe(fds) != 0)
            throw Error(ti::CannotOpenFile.arg(m_path, QString::fromLocal8Bit(strerror(errno))));
        const QByteArray file = QFile::encodeName(m_path);
        const pid_t child = fork();
        if (child == 0) {
            // In the child only the write end stays open.
            close(fds[0]);
            childMain(fds[1], file, sheet, namesOnly);
        }
        // The parent closes its write end before reading. Otherwise read would never see end of
        // file after the child exits, because the parent itself would still hold a writer.
        close(fds[1]);
        if (child < 0) {
            // A failed fork still closes the read end, so neither end of the pipe is left open.
            close(fds[0]);
            throw Error(ti::CannotOpenFile.arg(m_path, QString::fromLocal8Bit(strerror(errno))));
        }
        // If parsing throws, the child is killed and reaped before the error is rethrown, so no
        // child is left running or unreaped.
        try {
            receive(fds[0]);
        } catch (...) {
            kill(child, SIGKILL);
            close(fds[0]);
            waitpid(child, nullptr, 0);
            throw;
        }
        close(fds[0]);
        int status = 0;
        // The wait is retried when a signal interrupts it; the status is read only after the child
        // has been reaped.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // A missing sheet is left for readXls to report, ahead of the completeness and exit-status
        // checks.
        if (m_noSheet) return;
        // Without Done and without a failure record, the stream stopped short, for example when
        // the child was ended by a memory or time limit.
        if (!m_done && m_failure.isEmpty()) m_failure = ti::DamagedWorkbook.arg(m_path, ti::XlsReadStopped);
        if (!m_failure.isEmpty()) throw Error(m_failure);
        // Even a complete stream is rejected if the child then ended by a signal or with a
        // non-zero status, such as 3 from a failed write.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw Error(ti::DamagedWorkbook.arg(m_path, ti::XlsReadStopped));
    }

    bool noSheet() const { return m_noSheet; }

    // Filled as records arrive; readXls moves the rows out once read has returned.
    QStringList names;
    std::vector<SourceRow> rows;

private:
    // Reads until end of file, parsing whole records as soon as they are in the buffer and keeping
    // an incomplete tail for the next chunk. Example: a 65,536-byte chunk that ends inside a cell
    // leaves that cell's first bytes in the buffer, and record returns 0 for them until the rest
    // arrives.
    void receive(int fd) {
        QByteArray buffer;
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            // 0 means the child has closed its end. Other errors end the loop too, leaving the
            // completeness checks in read to judge the stream.
            if (got <= 0) break;
            buffer.append(chunk, got);
            // The budget is told the size of the buffer, which holds the bytes not yet parsed.
            m_budget.pending(buffer.size());
            qsizetype used = 0;
            while (const qsizetype n = record(buffer.constData() + used, buffer.size() - used))
                used += n;
            buffer.remove(0, used);
        }
    }

    // Copies a fixed-size field at *at and advances past it, or returns false with *at unchanged
    // when the field would run past size. Example: a u32 at offset 9 of a 12-byte buffer would end
    // at 13 and fails.
    template <typename T> static bool field(const char* data, qsizetype size, qsizetype* at, T* value) {
        if (*at + qsizetype(sizeof(T)) > size) return false;
        std::memcpy(value, data + *at, sizeof(T));
        *at += sizeof(T);
        return true;
    }

    // A u32 byte count followed by that many UTF-8 bytes; false while either part is incomplete.
    static bool text(const char* data, qsizetype size, qsizetype* at, QString* value) {
        quint32 length = 0;
        if (!field(data, size, at, &length) || *at + qsizetype(length) > size) return false;
        *value = QString::fromUtf8(data + *at, qsizetype(length));
        *at += length;
        return true;
    }

    // Takes one whole record from the front of `data`; its size, 0 when it has not all arrived.
    qsizetype record(const char* data, qsizetype size) {
        // at starts after the tag byte, and each case returns the bytes consumed, tag included.
        qsizetype at = 1;
        if (size < 1) return 0;
        switch (data[0]) {
        case SheetName: {
            QString name;
            if (!text(data, size, &at, &name)) return 0;
            m_budget.holdText(name);
            names << name;
            return at;
        }
        case Cell: {
            quint32 row = 0, column = 0;
            quint8 kind = 0;
            QString value;
            if (!field(data, size, &at, &row) || !field(data, size, &at, &column) ||
                !field(data, size, &at, &kind) || !text(data, size, &at, &value))
                return 0;
            // The child may have been corrupted by the file, so its indexes and kind are checked
            // again here, and a bad value ends the read.
            if (row >= MaxXlsRows || column >= MaxXlsColumns || kind > quint8(CellKind::Boolean))
                throw Error(ti::DamagedWorkbook.arg(m_path, ti::XlsReadStopped));
            m_budget.holdText(value);
            if (rows.empty() || rows.back().line != int(row) + 1) {
                m_budget.hold(ReadBudget::CellOverhead);
                rows.push_back(SourceRow{int(row) + 1, {}, {}});
            }
            rows.back().set(int(column), value, CellKind(kind));
            return at;
        }
        case OpenFailed: {
            qint32 code = 0;
            if (!field(data, size, &at, &code)) return 0;
            // Failures are stored instead of thrown, so read can still reap the child before
            // raising them.
            m_failure = ti::DamagedWorkbook.arg(m_path, ti::XlsError.arg(code));
            return at;
        }
        case Protected:
            m_failure = ti::ProtectedWorkbook.arg(m_path);
            return at;
        case NoSheet:
            m_noSheet = true;
            return at;
        case TooLargeSheet: {
            quint32 count = 0;
            if (!field(data, size, &at, &count)) return 0;
            m_failure = ti::DamagedWorkbook.arg(m_path, ti::RowOutsideSheet.arg(count));
            return at;
        }
        case Done:
            m_done = true;
            return at;
        default:
            // An unknown tag means the stream is out of step, so nothing after it can be parsed.
            throw Error(ti::DamagedWorkbook.arg(m_path, ti::XlsReadStopped));
        }
    }

    QString m_path;
    ReadBudget& m_budget;
    QString m_failure;
    bool m_done = false;
    bool m_noSheet = false;
};

void checkSize(const QString& path, ReadBudget& budget) {
    // FreeXL holds the workbook whole.
    budget.hold(QFileInfo(path).size());
}

} // namespace

QStringList xlsSheetNames(const QString& path, ReadBudget& budget) {
    checkSize(path, budget);
    ChildReader reader(path, budget);
    // In names-only mode the sheet argument is unused.
    reader.read({}, true);
    return reader.names;
}

std::vector<SourceRow> readXls(const QString& path, const QString& sheet, ReadBudget& budget) {
    checkSize(path, budget);
    ChildReader reader(path, budget);
    reader.read(sheet, false);
    // A missing sheet is known only here, after read has collected the child's NoSheet record.
    if (reader.noSheet()) throw Error(ti::NoSuchSheet.arg(path, sheet));
    return std::move(reader.rows);
}

} // namespace zarbin
