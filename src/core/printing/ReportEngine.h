#pragma once

#include "core/printing/DataSets.h"
#include "core/printing/PreparedReport.h"
#include "core/printing/Template.h"
#include "core/printing/Value.h"

#include <QDateTime>

#include <vector>

namespace zarbin::printing {

// What the program answers when the engine meets a name or a function of its own.
class ReportCallbacks {
public:
    virtual ~ReportCallbacks() = default;
    // Names the template does not know ("!"-constants); false leaves the name unknown.
    virtual bool getValue(const QString& name, Value* out) = 0;
    // Functions the engine does not know; false leaves the function unknown.
    virtual bool userFunction(const QString& upperName, const std::vector<Value>& args, Value* out) = 0;
};

// Lays the bands out on pages in one pass. Expressions are looked up in this order: system values
// (PAGE#, TOTALPAGES, LINE#, DATE, TIME), fields of the data bands being printed, the dictionary,
// then the callbacks. A fault never stops the report: its place shows faultMarker() and the fault
// is listed with the object that holds it.
PreparedReport prepareReport(const Template& t, DataSets& data, ReportCallbacks* callbacks,
                             const QDateTime& now = QDateTime::currentDateTime());

// Evaluates one expression against the dictionary and the current rows, as a template would.
Value evaluateExpression(const Template& t, DataSets& data, ReportCallbacks* callbacks,
                         const QString& expression, std::vector<Fault>* faults = nullptr);

} // namespace zarbin::printing
