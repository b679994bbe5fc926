#include "core/catalogues/XlsPriceReader.h"

#include "core/base/Error.h"
#include "core/catalogues/ImportTexts.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <memory>

namespace zarbin {

namespace ti = texts::import;

namespace {

// The BIFF8 sheet: 65,536 rows of 256 columns.
constexpr unsigned MaxXlsRows = 65536;
constexpr unsigned MaxXlsColumns = 256;

struct CloseBook {
    void operator()(const void* handle) const { freexl_close(handle); }
};
using Book = std::unique_ptr<const void, CloseBook>;

Book openBook(const QString& path, ReadBudget& budget) {
    // FreeXL keeps the workbook in memory, so the file itself is held.
    budget.hold(QFileInfo(path).size());
    const void* handle = nullptr;
    const int result = freexl_open(QFile::encodeName(path).constData(), &handle);
    Book book(handle);
    if (result != FREEXL_OK) throw Error(ti::DamagedWorkbook.arg(path, ti::XlsError.arg(result)));
    unsigned password = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        throw Error(ti::ProtectedWorkbook.arg(path));
    return book;
}

QStringList sheetNames(const void* book, const QString& path) {
    unsigned count = 0;
    if (freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw Error(ti::DamagedWorkbook.arg(path, ti::XlsError.arg(FREEXL_BIFF_SHEET_COUNT)));
    QStringList names;
    for (unsigned i = 0; i < count && i < 0x10000; ++i) {
        const char* name = nullptr;
        freexl_get_worksheet_name(book, static_cast<unsigned short>(i), &name);
        names << QString::fromUtf8(name ? name : "");
    }
    return names;
}

// FreeXL writes dates as "2024-02-01" and "2024-02-01 10:30:00".
QString dateText(const char* text) {
    const QString stored = QString::fromUtf8(text ? text : "");
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(ti::DateFormat) : stored;
}

} // namespace

QStringList xlsSheetNames(const QString& path, ReadBudget& budget) {
    const Book book = openBook(path, budget);
    return sheetNames(book.get(), path);
}

std::vector<SourceRow> readXls(const QString& path, const QString& sheet, ReadBudget& budget) {
    const Book book = openBook(path, budget);
    const int chosen = chooseSheet(sheetNames(book.get(), path), sheet);
    if (chosen < 0) throw Error(ti::NoSuchSheet.arg(path, sheet));
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(book.get(), static_cast<unsigned short>(chosen)) != FREEXL_OK ||
        freexl_worksheet_dimensions(book.get(), &rows, &columns) != FREEXL_OK)
        throw Error(ti::DamagedWorkbook.arg(path, ti::XlsError.arg(chosen + 1)));
    if (rows > MaxXlsRows || columns > MaxXlsColumns)
        throw Error(ti::DamagedWorkbook.arg(path, ti::RowOutsideSheet.arg(rows)));

    std::vector<SourceRow> out;
    for (unsigned r = 0; r < rows; ++r) {
        SourceRow row{int(r + 1), {}, {}};
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book.get(), r, c, &cell) != FREEXL_OK) continue;
            QString text;
            CellKind kind = CellKind::Text;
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
                continue;
            }
            if (text.trimmed().isEmpty()) continue;
            budget.holdText(text);
            row.set(c, text, kind);
        }
        if (!row.isBlank()) {
            budget.hold(ReadBudget::CellOverhead);
            out.push_back(std::move(row));
        }
    }
    return out;
}

} // namespace zarbin
