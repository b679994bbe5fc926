/*
 * Builds an OpenDocument text file in memory from a prepared report. exportOdt packs five entries
 * into a ZipPackage: the media type, the manifest, the content, the styles and the metadata, each
 * written by its own function with a QXmlStreamWriter. The content part takes its body, automatic
 * styles and font list from writeBody, so its declarations follow whatever the body used. The
 * styles part holds the page geometry and the Standard paragraph style that the paragraph
 * automatic styles inherit. A failed put stops the chain, and the export then returns an empty
 * array.
 */
#include "core/base/Text.h"
#include "core/printing/Exporters.h"
#include "core/printing/OdtBody.h"
#include "core/printing/PrintingTexts.h"
#include "core/printing/ZipPackage.h"

#include <QBuffer>
#include <QDateTime>
#include <QXmlStreamWriter>

namespace zarbin::printing {

namespace {

using namespace odt;

// Used twice: as the content of the mimetype entry and as the media type of the manifest's root
// entry.
constexpr const char* OdtMime = "application/vnd.oasis.opendocument.text";

// The order is fixed: root, font declarations, automatic styles, then office:body and office:text.
// The body arrives as finished bytes rather than as calls on this writer.
QByteArray contentXml(const PreparedReport& report) {
    // The body is written first: it decides which styles and fonts the document declares.
    const BodyXml body = writeBody(report);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&out);
    startRoot(xml, "office:document-content");
    writeFontFaces(xml, body.fonts);
    xml.writeStartElement("office:automatic-styles");
    body.styles.write(xml);
    xml.writeEndElement();
    xml.writeStartElement("office:body");
    xml.writeStartElement("office:text");
    xml.writeCharacters(QString()); // closes the start tag, so that the body's elements follow it
    // The bytes go into the buffer behind the writer. The writer still counts office:text as open,
    // so the two end calls after this close office:text and office:body around the copied body.
    out.write(body.xml);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // A QBuffer opened without an array of its own writes into an internal QByteArray, which
    // data() returns.
    return out.data();
}

// The paper, orientation and margins of the template, and the default font of the texts.
QByteArray stylesXml(const PreparedReport& report) {
    const PageSettings& page = report.page;
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startRoot(xml, "office:document-styles");
    // Only the default font is declared here; the fonts the body names are declared in
    // content.xml.
    writeFontFaces(xml, {DefaultFont});
    xml.writeStartElement("office:styles");
    // The default paragraph style has no vertical margins, so paragraphs stack with no added
    // space. It keeps two lines for widows and orphans and sets the default font at 10 pt.
    xml.writeStartElement("style:default-style");
    xml.writeAttribute("style:family", "paragraph");
    xml.writeEmptyElement("style:paragraph-properties");
    xml.writeAttribute("fo:margin-top", mm(0));
    xml.writeAttribute("fo:margin-bottom", mm(0));
    xml.writeAttribute("fo:orphans", "2");
    xml.writeAttribute("fo:widows", "2");
    xml.writeEmptyElement("style:text-properties");
    xml.writeAttribute("style:font-name", DefaultFont);
    xml.writeAttribute("fo:font-size", pt(10));
    xml.writeAttribute("fo:language", "ru");
    xml.writeAttribute("fo:country", "RU");
    xml.writeEndElement();
    // The empty Standard style that AutomaticStyles::write names as the parent of every paragraph
    // style; it adds nothing to the default.
    xml.writeEmptyElement("style:style");
    xml.writeAttribute("style:name", "Standard");
    xml.writeAttribute("style:family", "paragraph");
    xml.writeAttribute("style:class", "text");
    xml.writeEndElement();
    // The page layout is named Page and bound to the master page Standard below. mm() turns a
    // negative margin into 0.00mm.
    xml.writeStartElement("office:automatic-styles");
    xml.writeStartElement("style:page-layout");
    xml.writeAttribute("style:name", "Page");
    xml.writeEmptyElement("style:page-layout-properties");
    xml.writeAttribute("fo:page-width", mm(page.pageWidth()));
    xml.writeAttribute("fo:page-height", mm(page.pageHeight()));
    xml.writeAttribute("style:print-orientation", page.landscape ? "landscape" : "portrait");
    xml.writeAttribute("fo:margin-left", mm(page.marginLeft));
    xml.writeAttribute("fo:margin-right", mm(page.marginRight));
    xml.writeAttribute("fo:margin-top", mm(page.marginTop));
    xml.writeAttribute("fo:margin-bottom", mm(page.marginBottom));
    xml.writeEndElement();
    // The first end closes style:page-layout, the second office:automatic-styles.
    xml.writeEndElement();
    xml.writeStartElement("office:master-styles");
    xml.writeEmptyElement("style:master-page");
    xml.writeAttribute("style:name", "Standard");
    xml.writeAttribute("style:page-layout-name", "Page");
    xml.writeEndElement();
    // writeEndDocument closes office:master-styles and the root element still open.
    xml.writeEndDocument();
    return bytes;
}

// The caller's title is used only when the report info has no name; otherwise info.title() is
// used. Texts go through xmlSafe so control characters cannot break the XML. The creation date is
// the current UTC time in ISO format.
QByteArray metaXml(const PreparedReport& report, const QString& title) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startRoot(xml, "office:document-meta");
    xml.writeStartElement("office:meta");
    xml.writeTextElement("meta:generator", u(texts::ProgramName));
    xml.writeTextElement("dc:title", xmlSafe(report.info.name.isEmpty() ? title : report.info.title()));
    xml.writeTextElement("meta:creation-date", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // The company is written as a user-defined property only when it is not empty.
    if (!report.info.company.isEmpty()) {
        xml.writeStartElement("meta:user-defined");
        xml.writeAttribute("meta:name", u(texts::CompanyProperty));
        xml.writeCharacters(xmlSafe(report.info.company));
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return bytes;
}

QByteArray manifestXml() {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement("manifest:manifest");
    xml.writeAttribute("xmlns:manifest", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
    xml.writeAttribute("manifest:version", OdfVersion);
    // Only the root entry "/" gets a version attribute. The mimetype entry and the manifest itself
    // are not listed.
    auto entry = [&](const char* path, const char* type) {
        xml.writeEmptyElement("manifest:file-entry");
        xml.writeAttribute("manifest:full-path", path);
        if (QByteArray(path) == "/") xml.writeAttribute("manifest:version", OdfVersion);
        xml.writeAttribute("manifest:media-type", type);
    };
    entry("/", OdtMime);
    entry("content.xml", "text/xml");
    entry("styles.xml", "text/xml");
    entry("meta.xml", "text/xml");
    xml.writeEndDocument();
    return bytes;
}

} // namespace

QByteArray exportOdt(const PreparedReport& report, const QString& title) {
    ZipPackage package;
    // The media type comes first and uncompressed, where readers look for it.
    const bool written =
        package.put("mimetype", OdtMime, true) && package.put("META-INF/manifest.xml", manifestXml()) &&
        package.put("content.xml", contentXml(report)) && package.put("styles.xml", stylesXml(report)) &&
        package.put("meta.xml", metaXml(report, title));
    // finish() gives the archive bytes; an empty array marks a failed put.
    return written ? package.finish() : QByteArray();
}

} // namespace zarbin::printing
