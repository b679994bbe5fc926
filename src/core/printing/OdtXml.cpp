/*
 * Helpers shared by the parts of the OpenDocument package. They format lengths, filter text down
 * to what XML 1.0 accepts, write the namespaced root element, deduplicate automatic styles, and
 * write frame borders, alignment names and font faces. AutomaticStyles builds a key from each
 * style's family and properties and gives one name per distinct key. It keeps the styles in
 * first-use order, so write emits each one exactly once.
 */
#include "core/printing/OdtXml.h"

#include <algorithm>

namespace zarbin::printing::odt {

namespace {

// startRoot declares each of these on every root it starts, so the parts can use these prefixes
// without declaring them again.
const std::pair<const char*, const char*> Namespaces[] = {
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
};

// Guesses the generic family from the name alone. Mono or Courier gives modern, Sans or Arial
// gives swiss, anything else roman. Liberation Serif gives roman; a name with both Sans and Mono
// gives modern, because that test comes first.
QString genericFamilyOf(const QString& family) {
    if (family.contains("Mono", Qt::CaseInsensitive) || family.contains("Courier", Qt::CaseInsensitive))
        return "modern";
    if (family.contains("Sans", Qt::CaseInsensitive) || family.contains("Arial", Qt::CaseInsensitive))
        return "swiss";
    return "roman";
}

} // namespace

// Two decimals, with negatives clamped to zero: 210 gives 210.00mm and -3 gives 0.00mm.
QString mm(double v) {
    return QString::number(std::max(0.0, v), 'f', 2) + "mm";
}

// One decimal and no clamp: 10 gives 10.0pt.
QString pt(double v) {
    return QString::number(v, 'f', 1) + "pt";
}

// A high surrogate is kept only together with the low surrogate after it; every other surrogate is
// dropped. Also dropped: control characters below 0x20 except tab and line feed (carriage return
// goes too), and U+FFFE and U+FFFF.
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && (c.unicode() >= 0x20 || c == '\t' || c == '\n') &&
                   c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
            out += c;
        }
    }
    return out;
}

void startRoot(QXmlStreamWriter& xml, const char* root) {
    // No whitespace is added between elements.
    xml.setAutoFormatting(false);
    xml.writeStartDocument();
    xml.writeStartElement(root);
    for (const auto& [prefix, uri] : Namespaces)
        xml.writeAttribute(QString("xmlns:") + prefix, uri);
    xml.writeAttribute("office:version", OdfVersion);
}

// The key is the family, then each element with its attributes in their given order, e.g.
// paragraph|style:paragraph-properties;fo:text-align=center. The same properties in another order
// make another style. A new key gets the prefix plus that prefix's count plus one, so P1, P2 run
// apart from T1, T2. A known key returns its old name whatever prefix is passed.
QString AutomaticStyles::name(const QString& prefix, const Style& style) {
    QString key = style.family;
    for (const auto& [element, attributes] : style.properties) {
        key += '|' + element;
        for (const auto& [a, v] : attributes)
            key += ';' + a + '=' + v;
    }
    auto [it, added] = m_names.try_emplace(key);
    if (added) {
        it->second = prefix + QString::number(++m_counts[prefix]);
        m_styles.push_back({it->second, style});
    }
    return it->second;
}

// Writes in first-use order. Paragraph styles get Standard as parent, which stylesXml defines.
void AutomaticStyles::write(QXmlStreamWriter& xml) const {
    for (const auto& [name, style] : m_styles) {
        xml.writeStartElement("style:style");
        xml.writeAttribute("style:name", name);
        xml.writeAttribute("style:family", style.family);
        if (style.family == "paragraph") xml.writeAttribute("style:parent-style-name", "Standard");
        for (const auto& [element, attributes] : style.properties) {
            xml.writeEmptyElement(element);
            for (const auto& [a, v] : attributes)
                xml.writeAttribute(a, v);
        }
        xml.writeEndElement();
    }
}

void addBorders(AutomaticStyles::Attributes& a, int frame) {
    const QString line = mm(BorderWidth) + " solid #000000";
    const std::pair<FrameSide, const char*> sides[] = {{FrameLeft, "fo:border-left"},
                                                       {FrameTop, "fo:border-top"},
                                                       {FrameRight, "fo:border-right"},
                                                       {FrameBottom, "fo:border-bottom"}};
    for (const auto& [side, attribute] : sides)
        a.push_back({attribute, frame & side ? line : QStringLiteral("none")});
}

// Right maps to end, and left or any other value to start.
QString alignmentOf(HAlign align) {
    switch (align) {
    case HAlign::Center:
        return "center";
    case HAlign::Right:
        return "end";
    case HAlign::Justify:
        return "justify";
    default:
        return "start";
    }
}

void writeFontFaces(QXmlStreamWriter& xml, const std::set<QString>& fonts) {
    xml.writeStartElement("office:font-face-decls");
    for (const QString& font : fonts) {
        xml.writeEmptyElement("style:font-face");
        xml.writeAttribute("style:name", font);
        // A name with a space is quoted, e.g. 'Liberation Serif'. The set gives each font once, in
        // sorted order.
        xml.writeAttribute("svg:font-family", font.contains(' ') ? '\'' + font + '\'' : font);
        xml.writeAttribute("style:font-family-generic", genericFamilyOf(font));
        xml.writeAttribute("style:font-pitch", genericFamilyOf(font) == "modern" ? "fixed" : "variable");
    }
    xml.writeEndElement();
}

} // namespace zarbin::printing::odt
