// A supplier's price list of 10,000 rows imported into a kind that already holds half of them:
// 5,000 rows update prices matched by code, 5,000 add items, a few units are new. Read from a
// Windows-1251 CSV file and from an XLSX workbook; each run goes into a fresh copy of the catalogue.
// The target: under 3 s for either.

#include "core/app/FirstDatabase.h"
#include "core/catalogues/PriceImport.h"
#include "core/catalogues/PriceListReader.h"
#include "core/db/Database.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>

using namespace zarbin;

namespace {

constexpr int Rows = 10000;
// Codes 0 to 4,999, half the list, are already in the catalogue before each import.
constexpr int Existing = Rows / 2;
const char* const units[] = {"шт", "м2", "кг", "л", "упак", "рулон", "мешок"};

// Codes are zero-padded to five digits; for example, 42 gives "П-00042". The catalogue's existing
// items carry the same codes in Nomer.
QString code(int i) {
    return QString("П-%1").arg(i, 5, 10, QChar('0'));
}
QString name(int i) {
    return QString::fromUtf8("Материал отделочный, артикул %1, фасовка %2").arg(i).arg(i % 17);
}
QString unit(int i) {
    return QString::fromUtf8(units[i % std::size(units)]);
}
// Price text has a space before the thousands and a decimal comma; for example, i = 1234 gives "65
// 434,34".
QString price(int i) {
    return QString("%1 %2,%3").arg(1 + i % 90).arg(100 + i % 900).arg(i % 100, 2, 10, QChar('0'));
}

class PriceListFixture {
public:
    PriceListFixture() {
        // The CSV starts with a title line before the header and uses semicolons and CRLF. Each
        // price is quoted with a " р." suffix, and the whole file is encoded as Windows-1251.
        QString csv = QString::fromUtf8("Прайс-лист\r\nКод;Наименование;Ед. изм.;Цена, руб.\r\n");
        for (int i = 0; i < Rows; ++i)
            csv += code(i) + ';' + name(i) + ';' + unit(i) + ";\"" + price(i) + " р.\"\r\n";
        QFile file(m_dir.filePath("price.csv"));
        file.open(QIODevice::WriteOnly);
        file.write(QStringEncoder("windows-1251").encode(csv));
        file.close();

        lxw_workbook* book = workbook_new(QFile::encodeName(m_dir.filePath("price.xlsx")).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        const char* heads[] = {"Код", "Наименование", "Ед. изм.", "Цена"};
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), heads[c], nullptr);
        for (int i = 0; i < Rows; ++i) {
            const lxw_row_t r = lxw_row_t(i + 1);
            worksheet_write_string(sheet, r, 0, code(i).toUtf8().constData(), nullptr);
            worksheet_write_string(sheet, r, 1, name(i).toUtf8().constData(), nullptr);
            worksheet_write_string(sheet, r, 2, unit(i).toUtf8().constData(), nullptr);
            // The workbook holds prices as numbers under a header row, with no title line; for
            // example, i = 1234 gives 2234.34.
            worksheet_write_number(sheet, r, 3, 1000 + i % 90000 + (i % 100) / 100.0, nullptr);
        }
        workbook_close(book);
    }

    QString file(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // A fresh catalogue with the kind holding the first half of the list at other prices.
    std::unique_ptr<Database> catalogue(const QTemporaryDir& dir) const {
        createFirstDatabase(dir.path(), false);
        auto db = std::make_unique<Database>(dir.filePath("smeta.db"));
        Transaction tx(*db);
        // Kind 1 is the kodVR that importBench imports into. Its items have Pay 1, which differs
        // from every price in either list.
        db->exec("insert into vrab (KodVR, NameVR, ParentKodVR, SortNom) values (1, 'Поставщик', 0, 1)");
        for (int i = 0; i < Existing; ++i)
            db->exec(
                "insert into rab (KodVR, Nomer, NameRAB, KodEI, Pay, BPay, TipRAB, ShowInPrice, KodNDS, Arh) "
                "values (1, ?, ?, 1, 1, 0, 0, 1, 1, 0)",
                {code(i), name(i)});
        tx.commit();
        return db;
    }

private:
    QTemporaryDir m_dir;
};

void importBench(benchmark::State& state, const char* fileName) {
    // Both files are written on the first call, before the timed loop starts.
    static const PriceListFixture fixture;
    PriceImportOptions options;
    options.kodVR = 1;
    for (auto _ : state) {
        // Each iteration gets a fresh temporary directory and catalogue, untimed, so every import
        // starts from the same half-filled kind.
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = fixture.catalogue(dir);
        state.ResumeTiming();
        // Reading the file is timed together with the import.
        const auto report = importPriceList(*db, readPriceList(fixture.file(fileName)), options);
        // A run that does not add 5,000, update 5,000 and skip nothing is reported as an error
        // instead of a time.
        if (report.added != Rows - Existing || report.updated != Existing || !report.skipped.empty())
            state.SkipWithError("wrong summary");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_ImportCsvWindows1251(benchmark::State& state) {
    importBench(state, "price.csv");
}
void BM_ImportXlsx(benchmark::State& state) {
    importBench(state, "price.xlsx");
}

} // namespace

BENCHMARK(BM_ImportCsvWindows1251)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
