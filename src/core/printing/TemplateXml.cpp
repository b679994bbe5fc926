/*
 * Turns a Template into `zarbin-report` XML and back. Reader walks a QXmlStreamReader element by
 * element to build the page, dictionary and bands. It uses Attributes to fetch each value with a
 * default and to throw Error naming the attribute and line when a value is present but unreadable
 * or out of range. The writer leaves out most attributes that equal the defaults of a fresh
 * ReportObject or Band, and the reader starts from those same defaults, so an omitted attribute
 * reads back as the value it had. Faults of the XML stream itself become Error in the Damaged
 * category.
 */
#include "core/printing/TemplateXml.h"

#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

#include "core/base/Error.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace zarbin::printing {

namespace {

// The root element's name; read() refuses a document whose first element has any other name.
const QString rootName = QStringLiteral("zarbin-report");
// Sizes beyond a few metres are not a document but a damaged file.
constexpr double MaxSize = 5000;

// Writes up to ten significant digits with no trailing zeros: 210 gives "210" and 12.5 gives
// "12.5".
QString number(double v) {
    return QString::number(v, 'g', 10);
}

// Attribute access with defaults; a value that is there but unreadable is a fault of the file.
class Attributes {
public:
    // Takes the attributes of the reader's current start element and that element's line number,
    // which fail() puts into its message.
    Attributes(const QXmlStreamReader& reader) : m_attrs(reader.attributes()), m_line(reader.lineNumber()) {}

    QString text(const char* name, const QString& fallback = {}) const {
        return m_attrs.hasAttribute(QLatin1String(name)) ? m_attrs.value(QLatin1String(name)).toString()
                                                         : fallback;
    }
    // A missing attribute gives the fallback; one that is present but not a number throws, so
    // "12mm" fails rather than reading as 0.
    double real(const char* name, double fallback) const {
        if (!m_attrs.hasAttribute(QLatin1String(name))) return fallback;
        bool ok = false;
        const double v = m_attrs.value(QLatin1String(name)).toDouble(&ok);
        if (!ok) fail(name);
        return v;
    }
    // Works as real() does, for whole numbers only: "1.0" does not parse and throws.
    int integer(const char* name, int fallback) const {
        if (!m_attrs.hasAttribute(QLatin1String(name))) return fallback;
        bool ok = false;
        const int v = m_attrs.value(QLatin1String(name)).toInt(&ok);
        if (!ok) fail(name);
        return v;
    }
    // Only "1", "0", "true" and "false" are accepted, and anything else, "yes" or "True" included,
    // throws. Because fail() never returns, the function needs no final return.
    bool flag(const char* name, bool fallback) const {
        if (!m_attrs.hasAttribute(QLatin1String(name))) return fallback;
        const auto v = m_attrs.value(QLatin1String(name));
        if (v == QLatin1String("1") || v == QLatin1String("true")) return true;
        if (v == QLatin1String("0") || v == QLatin1String("false")) return false;
        fail(name);
    }
    // A hex text of any other length, such as "#12345", throws before parsing, and a colour name
    // QColor does not know throws after it.
    QColor color(const char* name, const QColor& fallback) const {
        if (!m_attrs.hasAttribute(QLatin1String(name))) return fallback;
        const QString text = m_attrs.value(QLatin1String(name)).toString().trimmed();
        // "#rgb", "#rrggbb", "#aarrggbb" or a colour name: 8 bits a channel, as the writer writes them.
        // Longer hex forms carry 12 or 16 bits a channel, which would not come back as they were read.
        if (text.startsWith('#') && text.size() != 4 && text.size() != 7 && text.size() != 9) fail(name);
        const QColor c = QColor::fromString(text);
        if (!c.isValid()) fail(name);
        return c;
    }

    // Every refusal of a value ends here, with a message naming the attribute and the line of its
    // element.
    [[noreturn]] void fail(const char* name) const {
        throw Error(u(texts::BadAttribute).arg(QLatin1String(name)).arg(m_line));
    }

private:
    QXmlStreamAttributes m_attrs;
    qint64 m_line;
};

const char* alignName(HAlign a) {
    switch (a) {
    case HAlign::Left:
        return "left";
    case HAlign::Center:
        return "center";
    case HAlign::Right:
        return "right";
    case HAlign::Justify:
        return "justify";
    }
    return "left";
}

// The inverse of alignName; an unknown word throws through a.fail, which never returns.
HAlign alignFrom(const QString& s, const Attributes& a) {
    if (s == "left") return HAlign::Left;
    if (s == "center") return HAlign::Center;
    if (s == "right") return HAlign::Right;
    if (s == "justify") return HAlign::Justify;
    a.fail("align");
}

const char* valignName(VAlign a) {
    switch (a) {
    case VAlign::Top:
        return "top";
    case VAlign::Center:
        return "center";
    case VAlign::Bottom:
        return "bottom";
    }
    return "top";
}

VAlign valignFrom(const QString& s, const Attributes& a) {
    if (s == "top") return VAlign::Top;
    if (s == "center") return VAlign::Center;
    if (s == "bottom") return VAlign::Bottom;
    a.fail("valign");
}

// Letters go in the fixed order l, t, r, b: FrameAll (15) gives "ltrb", FrameLeft|FrameRight (5)
// gives "lr", and 0 gives an empty string.
QString frameText(int frame) {
    QString s;
    if (frame & FrameLeft) s += 'l';
    if (frame & FrameTop) s += 't';
    if (frame & FrameRight) s += 'r';
    if (frame & FrameBottom) s += 'b';
    return s;
}

// Letters may come in any order and may repeat, so "bl" and "lbl" both give 9. An empty text gives
// 0, and any other letter, capitals included, throws.
int frameFrom(const QString& s, const Attributes& a) {
    int frame = 0;
    for (QChar c : s) {
        if (c == 'l')
            frame |= FrameLeft;
        else if (c == 't')
            frame |= FrameTop;
        else if (c == 'r')
            frame |= FrameRight;
        else if (c == 'b')
            frame |= FrameBottom;
        else
            a.fail("frame");
    }
    return frame;
}

// Gives the element name of each object kind; readObject maps the same four names back.
const char* kindName(ObjectKind k) {
    switch (k) {
    case ObjectKind::Text:
        return "text";
    case ObjectKind::Line:
        return "line";
    case ObjectKind::Rect:
        return "rect";
    case ObjectKind::Image:
        return "image";
    }
    return "text";
}

// Wraps one QXmlStreamReader over the bytes. nextElement, nextChild and elementText each check for
// a stream fault after their step, so a fault surfaces as Error where it is met.
class Reader {
public:
    explicit Reader(const QByteArray& xml) : m_xml(xml) {}

    Template read() {
        Template t;
        // The first start element must be the root. A well-formed document of another kind is
        // refused here, while an empty or broken one is refused by checkError inside nextElement.
        if (!nextElement() || m_xml.name() != rootName) failStructure(u(texts::NotATemplate));
        const Attributes root(m_xml);
        // A missing version reads as 0 and is refused like a non-number. A file of version 2,
        // while CurrentVersion is 1, gets its own error naming both numbers.
        const int version = root.integer("version", 0);
        if (version < 1) root.fail("version");
        if (version > Template::CurrentVersion)
            throw Error(u(texts::NewerTemplate).arg(version).arg(Template::CurrentVersion));
        // Children of the root are taken in document order. A second page element overwrites the
        // first, dictionaries and bands accumulate, and unknown elements are skipped whole.
        while (nextChild()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("page"))
                readPage(t.page);
            else if (name == QLatin1String("dictionary"))
                readDictionary(t.variables);
            else if (name == QLatin1String("band"))
                t.bands.push_back(readBand());
            else
                m_xml.skipCurrentElement();
        }
        checkError();
        return t;
    }

private:
    // Advances past the prolog, comments and text to the next start element at any depth,
    // returning false at the end of the stream.
    bool nextElement() {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) return true;
        }
        checkError();
        return false;
    }

    // Steps to the next child of the current element. It returns false once the current element's
    // end tag is reached, which leaves the reader ready for the caller's loop one level up.
    bool nextChild() {
        const bool more = m_xml.readNextStartElement();
        checkError();
        return more;
    }

    void checkError() {
        if (m_xml.hasError())
            throw Error(
                u(texts::DamagedAt).arg(xmlProblem()).arg(m_xml.lineNumber()).arg(m_xml.columnNumber()),
                ErrorCategory::Damaged, m_xml.errorString());
    }

    // A CustomError already carries its own text. Every other error kind maps to one of three
    // messages, and the reader's own wording goes only into the Error's detail.
    QString xmlProblem() const {
        switch (m_xml.error()) {
        case QXmlStreamReader::PrematureEndOfDocumentError:
            return u(texts::XmlCutShort);
        case QXmlStreamReader::UnexpectedElementError:
            return u(texts::XmlUnexpectedElement);
        case QXmlStreamReader::CustomError:
            return m_xml.errorString(); // raised with our own words
        default:
            return u(texts::XmlNotWellFormed);
        }
    }

    // Used for a file that parses as XML but does not fit the template structure; it reports the
    // line only.
    [[noreturn]] void failStructure(const QString& what) {
        throw Error(u(texts::Damaged).arg(what).arg(m_xml.lineNumber()));
    }

    QString elementText() {
        // A child element inside a var or object body is reported as a stream error rather than
        // having its text merged in.
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        checkError();
        return text;
    }

    // Each attribute defaults to the field's current value, so the PageSettings defaults apply to
    // anything left out.
    void readPage(PageSettings& p) {
        const Attributes a(m_xml);
        p.width = a.real("width", p.width);
        p.height = a.real("height", p.height);
        const QString orientation = a.text("orientation", "portrait");
        // The orientation must be exactly one of the two words; an unknown one throws rather than
        // falling back to portrait.
        if (orientation != "portrait" && orientation != "landscape") a.fail("orientation");
        p.landscape = orientation == "landscape";
        p.marginLeft = a.real("left", p.marginLeft);
        p.marginTop = a.real("top", p.marginTop);
        p.marginRight = a.real("right", p.marginRight);
        p.marginBottom = a.real("bottom", p.marginBottom);
        // Checked after all values are read, since the content size depends on several of them. A4
        // portrait with left 20 and right 10 leaves 180 mm, while left 120 and right 100 leave -10
        // and the file is refused.
        if (p.width <= 0 || p.height <= 0 || p.width > MaxSize || p.height > MaxSize ||
            p.contentWidth() <= 0 || p.contentHeight() <= 0)
            failStructure(u(texts::MarginsTooWide));
        // Any children of page are ignored, and the reader is moved to its end tag so nextChild
        // continues with the next sibling.
        m_xml.skipCurrentElement();
    }

    void readDictionary(std::vector<Variable>& variables) {
        while (nextChild()) {
            if (m_xml.name() != QLatin1String("var")) {
                m_xml.skipCurrentElement();
                continue;
            }
            const Attributes a(m_xml);
            Variable v;
            v.name = a.text("name");
            v.literal = a.flag("literal", false);
            // The text is read before the name is checked, so the line in an unnamed-variable
            // error is where the reader stands after the element's text.
            v.value = elementText();
            // A heading passes only when it has text after its leading blank, so a name made only
            // of spaces is refused.
            if (v.name.trimmed().isEmpty()) failStructure(u(texts::UnnamedVariable));
            variables.push_back(v);
        }
    }

    Band readBand() {
        const Attributes a(m_xml);
        Band b;
        // The type is required: a missing one reads as an empty name, which no band type matches.
        if (!bandTypeFromName(a.text("type"), &b.type)) a.fail("type");
        b.name = a.text("name");
        b.height = a.real("height", b.height);
        if (b.height < 0 || b.height > MaxSize) a.fail("height");
        b.dataSource = a.text("source");
        b.condition = a.text("condition");
        b.filter = a.text("filter");
        b.stretch = a.flag("stretch", b.stretch);
        b.allowSplit = a.flag("split", b.allowSplit);
        b.startNewPage = a.flag("newPage", b.startNewPage);
        b.keepTogether = a.flag("keepTogether", b.keepTogether);
        b.reprintOnNewPage = a.flag("reprint", b.reprintOnNewPage);
        b.printOnFirstPage = a.flag("firstPage", b.printOnFirstPage);
        b.printOnLastPage = a.flag("lastPage", b.printOnLastPage);
        // Every child of a band must be an object. Unlike at the root, an unknown element here
        // throws in readObject.
        while (nextChild())
            b.objects.push_back(readObject());
        return b;
    }

    ReportObject readObject() {
        const Attributes a(m_xml);
        ReportObject o;
        const auto name = m_xml.name();
        if (name == QLatin1String("text"))
            o.kind = ObjectKind::Text;
        else if (name == QLatin1String("line"))
            o.kind = ObjectKind::Line;
        else if (name == QLatin1String("rect"))
            o.kind = ObjectKind::Rect;
        else if (name == QLatin1String("image"))
            o.kind = ObjectKind::Image;
        else
            failStructure(u(texts::UnknownObject).arg(name.toString()));
        o.name = a.text("name");
        o.x = a.real("x", 0);
        o.y = a.real("y", 0);
        o.w = a.real("w", 0);
        o.h = a.real("h", 0);
        // Written as !(|v| <= MaxSize) so that a NaN, for which every comparison is false, is
        // refused too; an x of 5000 passes and 5000.1 does not.
        for (const auto& [value, attribute] : {std::pair{o.x, "x"}, {o.y, "y"}, {o.w, "w"}, {o.h, "h"}})
            if (!(std::fabs(value) <= MaxSize)) a.fail(attribute);
        o.fontFamily = a.text("font", o.fontFamily);
        o.fontSize = a.real("size", o.fontSize);
        // The font size must lie in (0, 200]: 200 passes, while 0 and 200.5 are refused.
        if (o.fontSize <= 0 || o.fontSize > 200) a.fail("size");
        o.bold = a.flag("bold", o.bold);
        o.italic = a.flag("italic", o.italic);
        o.underline = a.flag("underline", o.underline);
        o.align = alignFrom(a.text("align", "left"), a);
        o.valign = valignFrom(a.text("valign", "top"), a);
        o.wordWrap = a.flag("wrap", o.wordWrap);
        o.stretch = a.flag("stretch", o.stretch);
        o.frame = frameFrom(a.text("frame"), a);
        o.lineWidth = a.real("lineWidth", o.lineWidth);
        o.fill = a.color("fill", o.fill);
        o.color = a.color("color", o.color);
        o.format = a.text("format");
        o.hideZero = a.flag("hideZero", o.hideZero);
        o.xExpression = a.text("xExpr");
        o.wExpression = a.text("wExpr");
        // Read last, because it moves the reader on to the element's end tag.
        const QString body = elementText();
        if (o.kind == ObjectKind::Image)
            o.image = QByteArray::fromBase64(body.toLatin1());
        else
            o.text = body;
        return o;
    }

    QXmlStreamReader m_xml;
};

void writeObject(QXmlStreamWriter& w, const ReportObject& o) {
    // A default-constructed object whose field values decide which attributes may be left out;
    // these are the same defaults readObject starts from.
    const ReportObject d;
    w.writeStartElement(QLatin1String(kindName(o.kind)));
    if (!o.name.isEmpty()) w.writeAttribute("name", o.name);
    // Position and size are always written, even when zero.
    w.writeAttribute("x", number(o.x));
    w.writeAttribute("y", number(o.y));
    w.writeAttribute("w", number(o.w));
    w.writeAttribute("h", number(o.h));
    if (o.fontFamily != d.fontFamily) w.writeAttribute("font", o.fontFamily);
    if (o.fontSize != d.fontSize) w.writeAttribute("size", number(o.fontSize));
    if (o.bold) w.writeAttribute("bold", "1");
    if (o.italic) w.writeAttribute("italic", "1");
    if (o.underline) w.writeAttribute("underline", "1");
    if (o.align != d.align) w.writeAttribute("align", alignName(o.align));
    if (o.valign != d.valign) w.writeAttribute("valign", valignName(o.valign));
    if (o.wordWrap != d.wordWrap) w.writeAttribute("wrap", o.wordWrap ? "1" : "0");
    if (o.stretch != d.stretch) w.writeAttribute("stretch", o.stretch ? "1" : "0");
    if (o.frame) w.writeAttribute("frame", frameText(o.frame));
    if (o.lineWidth != d.lineWidth) w.writeAttribute("lineWidth", number(o.lineWidth));
    // Colours go out as "#aarrggbb", one of the three hex lengths Attributes::color accepts, so
    // alpha survives the round trip.
    if (o.fill.isValid()) w.writeAttribute("fill", o.fill.name(QColor::HexArgb));
    if (o.color != d.color) w.writeAttribute("color", o.color.name(QColor::HexArgb));
    if (!o.format.isEmpty()) w.writeAttribute("format", o.format);
    if (o.hideZero) w.writeAttribute("hideZero", "1");
    if (!o.xExpression.isEmpty()) w.writeAttribute("xExpr", o.xExpression);
    if (!o.wExpression.isEmpty()) w.writeAttribute("wExpr", o.wExpression);
    // An image writes its Base64 body even when empty, while the other kinds write nothing for an
    // empty text.
    if (o.kind == ObjectKind::Image)
        w.writeCharacters(QString::fromLatin1(o.image.toBase64()));
    else if (!o.text.isEmpty())
        w.writeCharacters(o.text);
    w.writeEndElement();
}

} // namespace

Template readTemplate(const QByteArray& xml) {
    // Empty or whitespace-only input gets its own message instead of an XML parse error.
    if (xml.trimmed().isEmpty()) throw Error(u(texts::EmptyTemplate));
    return Reader(xml).read();
}

QByteArray writeTemplate(const Template& t) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(rootName);
    w.writeAttribute("version", QString::number(Template::CurrentVersion));

    // Page settings are always written in full, margins included. The dictionary element is also
    // always written, even when there are no variables.
    const PageSettings& p = t.page;
    w.writeStartElement("page");
    w.writeAttribute("width", number(p.width));
    w.writeAttribute("height", number(p.height));
    w.writeAttribute("orientation", p.landscape ? "landscape" : "portrait");
    w.writeAttribute("left", number(p.marginLeft));
    w.writeAttribute("top", number(p.marginTop));
    w.writeAttribute("right", number(p.marginRight));
    w.writeAttribute("bottom", number(p.marginBottom));
    w.writeEndElement();

    w.writeStartElement("dictionary");
    for (const Variable& v : t.variables) {
        w.writeStartElement("var");
        w.writeAttribute("name", v.name);
        if (v.literal) w.writeAttribute("literal", "1");
        w.writeCharacters(v.value);
        w.writeEndElement();
    }
    w.writeEndElement();

    // Band flags and the optional texts are written only when they differ from a fresh Band, whose
    // defaults readBand falls back on.
    const Band d;
    for (const Band& b : t.bands) {
        w.writeStartElement("band");
        w.writeAttribute("type", bandTypeName(b.type));
        if (!b.name.isEmpty()) w.writeAttribute("name", b.name);
        w.writeAttribute("height", number(b.height));
        if (!b.dataSource.isEmpty()) w.writeAttribute("source", b.dataSource);
        if (!b.condition.isEmpty()) w.writeAttribute("condition", b.condition);
        if (!b.filter.isEmpty()) w.writeAttribute("filter", b.filter);
        auto flag = [&](const char* name, bool value, bool fallback) {
            if (value != fallback) w.writeAttribute(QLatin1String(name), value ? "1" : "0");
        };
        flag("stretch", b.stretch, d.stretch);
        flag("split", b.allowSplit, d.allowSplit);
        flag("newPage", b.startNewPage, d.startNewPage);
        flag("keepTogether", b.keepTogether, d.keepTogether);
        flag("reprint", b.reprintOnNewPage, d.reprintOnNewPage);
        flag("firstPage", b.printOnFirstPage, d.printOnFirstPage);
        flag("lastPage", b.printOnLastPage, d.printOnLastPage);
        for (const ReportObject& o : b.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Parses the whole template, throwing as readTemplate does, and returns the variable names filed
// under the contract heading in dictionary order.
QStringList contractCharacteristicNames(const QByteArray& xml) {
    return readTemplate(xml).variablesOfCategory(u(texts::ContractCategoryName));
}

} // namespace zarbin::printing
