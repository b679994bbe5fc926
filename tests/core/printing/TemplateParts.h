#pragma once

#include "core/printing/Template.h"

#include <vector>

// Small templates for the tests of preparing and exporting reports.

namespace zarbin::printing {

// A framed text object.
inline ReportObject textObject(const QString& name, double x, double y, double w, double h,
                               const QString& text) {
    ReportObject o;
    o.name = name;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    o.text = text;
    o.frame = FrameAll;
    return o;
}

inline Band band(BandType type, double height, std::vector<ReportObject> objects, const QString& name = {}) {
    Band b;
    b.type = type;
    b.height = height;
    b.objects = std::move(objects);
    b.name = name;
    return b;
}

} // namespace zarbin::printing
