// libFuzzer harness for the template reader, the expression parser and the layout of whatever
// the reader accepts. Not part of the CI build (the file is .cc, outside the test globs).
//
// `make fuzz` builds it with clang (CMake's ZARBIN_FUZZ: the libraries instrumented, with
// AddressSanitizer and UndefinedBehaviorSanitizer, so the fuzzer sees their branches and any fault
// stops it) and runs it for FUZZ_TIME seconds from the corpus beside this file: the default templates
// (each prefixed with a 0 byte) and what earlier runs found. Findings land in build-fuzz/crash-*;
// replay one with `build-fuzz/bin/report_fuzz build-fuzz/crash-…`.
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
