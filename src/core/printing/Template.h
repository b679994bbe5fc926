#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

namespace zarbin::printing {

// A report template: page settings, the variable dictionary and the bands with their objects.
// All sizes are millimetres. Stored as our own versioned XML (see TemplateXml.h).

struct PageSettings {
    double width = 210;
    double height = 297;
    bool landscape = false; // width and height are given as for portrait; landscape swaps them
    double marginLeft = 20;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;

    double pageWidth() const { return landscape ? height : width; }
    double pageHeight() const { return landscape ? width : height; }
    double contentWidth() const { return pageWidth() - marginLeft - marginRight; }
    double contentHeight() const { return pageHeight() - marginTop - marginBottom; }
    bool operator==(const PageSettings&) const = default;
};

// One dictionary entry. A name beginning with a blank is a category heading. The value is an
// expression unless `literal` is set: values the program supplies (constants, characteristics,
// amounts) are plain texts that print verbatim whatever quotes they contain.
struct Variable {
    QString name;
    QString value;
    bool literal = false;

    bool isCategory() const { return name.startsWith(u' '); }
    bool operator==(const Variable&) const = default;
};

enum class BandType {
    Title,
    PageHeader,
    PageFooter,
    MasterHeader,
    MasterData,
    MasterFooter,
    DetailHeader,
    DetailData,
    DetailFooter,
    GroupHeader,
    GroupFooter,
    Summary,
};

enum class ObjectKind { Text, Line, Rect, Image };
enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

// Frame sides of a text object.
enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    double x = 0, y = 0, w = 0, h = 0; // for a line: from (x, y) to (x + w, y + h)

    // Text objects: the text with [expression] placeholders.
    QString text;
    QString fontFamily = QStringLiteral("Liberation Serif");
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    bool stretch = true; // grows with its text when the band grows
    int frame = 0;       // FrameSide bits
    double lineWidth = 0.2;
    QColor fill; // invalid: no fill
    QColor color = Qt::black;
    QString format;        // display format of numbers and dates, "#,##0.00" or "dd.mm.yyyy"
    bool hideZero = false; // a number that is zero prints as nothing

    QByteArray image; // PNG bytes of an image object

    // Optional expressions that place the object in its band (mm from the band's left edge), for
    // shapes that depend on the data: the bar of a stage in a schedule. Empty: x and w as given.
    QString xExpression;
    QString wExpression;

    bool operator==(const ReportObject&) const = default;
};

struct Band {
    BandType type = BandType::MasterData;
    QString name;
    double height = 5;
    QString dataSource; // data bands: the data source or dataset name
    QString condition;  // group header: the expression whose change starts a group
    QString filter;     // data bands: rows where this is false are skipped
    bool stretch = false;
    bool allowSplit = false;
    bool startNewPage = false;
    bool keepTogether = false;
    bool reprintOnNewPage = false; // headers: printed again at the top of each following page
    bool printOnFirstPage = true;  // page header and footer
    bool printOnLastPage = true;
    std::vector<ReportObject> objects;

    bool operator==(const Band&) const = default;
};

struct Template {
    static constexpr int CurrentVersion = 1;

    PageSettings page;
    std::vector<Variable> variables;
    std::vector<Band> bands;

    // Adds the variable or replaces the value of the one of that name (keeping its place).
    void setVariable(const QString& name, const QString& value, bool literal);
    const Variable* variable(const QString& name) const;
    // Names of the variables filed under the category (" Договор" or "Договор"), in order.
    QStringList variablesOfCategory(const QString& category) const;
};

QString bandTypeName(BandType type);
bool bandTypeFromName(const QString& name, BandType* type);

} // namespace zarbin::printing
