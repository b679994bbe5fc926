#pragma once

#include "core/printing/OdtXml.h"
#include "core/printing/PreparedReport.h"

#include <QByteArray>

#include <set>

namespace zarbin::printing::odt {

// The body of an OpenDocument text (the elements inside office:text) with the automatic styles and
// the fonts it names. Bands whose texts stand one below another become paragraphs; a block of bands
// (a header, its rows, its footers) with texts side by side becomes a table whose columns come from
// the objects' edges, a text lying over another a frame anchored at it.
struct BodyXml {
    QByteArray xml;
    AutomaticStyles styles;
    std::set<QString> fonts;
};

BodyXml writeBody(const PreparedReport& report);

} // namespace zarbin::printing::odt
