// libFuzzer harness for the template reader, the expression parser and the layout of whatever
// the reader accepts. Not part of the CI build (the file is .cc, outside the test globs).
//
// Build with clang from the sources it exercises (instrumented, so the fuzzer sees their branches):
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address -fPIC -Isrc/core \
//       tests/core/printing/fuzz/report_fuzz.cc \
//       src/core/printing/{Template,TemplateXml,Expression,Value,ReportEngine,BandLayout,TextMeasure,PreparedReport,DataSets}.cpp
//       \
//       src/core/common/Money.cpp src/core/data/Database.cpp \
//       $(pkg-config --cflags --libs Qt6Gui sqlite3) -o build/report_fuzz
// Run for a bounded time, seeded with the default templates (each prefixed with a 0 byte):
//   mkdir -p corpus && for f in templates/*.frf; do (printf '\x00'; cat $f) > corpus/$(basename $f); done
//   QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 build/report_fuzz -max_total_time=300
//   -max_len=20000 corpus/
// The first input byte chooses the target: even bytes fuzz the template (read, write back, lay out),
// odd ones an expression.

#include "core/base/Error.h"
#include "core/printing/Expression.h"
#include "core/printing/ReportEngine.h"
#include "core/printing/TemplateXml.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace zarbin::printing;

namespace {

class NoNames : public ExprEnvironment {
public:
    bool name(const QString&, Value* out) override {
        *out = Value::number(1);
        return true;
    }
    bool field(const QString&, const QString&, Value* out) override {
        *out = Value::text("x");
        return true;
    }
    bool aggregate(const ExprNode&, Value*) override { return false; }
    bool userFunction(const QString&, const std::vector<Value>&, Value*) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static auto* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    if (data[0] % 2 == 1) {
        const Expression e = Expression::parse(QString::fromUtf8(bytes));
        NoNames env;
        try {
            e.evaluate(env);
        } catch (const EvalError&) {
        }
        return 0;
    }
    try {
        const Template t = readTemplate(bytes);
        if (!(readTemplate(writeTemplate(t)).bands == t.bands))
            std::abort(); // the writer must keep what the reader took
        DataSets none;
        prepareReport(t, none, nullptr);
    } catch (const zarbin::Error&) {
    }
    return 0;
}
