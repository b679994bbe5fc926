#pragma once

#include "core/printing/Template.h"

#include <QString>
#include <QXmlStreamWriter>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace zarbin::printing::odt {

// What the parts of an OpenDocument package share: lengths as the format writes them, texts it can
// carry, the root element with the namespaces, automatic styles, borders and fonts.

inline constexpr const char* OdfVersion = "1.3";
inline constexpr const char* DefaultFont = "Liberation Serif";
inline constexpr double BorderWidth = 0.2; // mm

// Lengths in the file: a point whatever the locale (QString::number never uses the locale's comma).
QString mm(double v);
QString pt(double v);

// XML 1.0 cannot carry control characters (from pasted data) nor lone surrogates: they are left out.
QString xmlSafe(const QString& text);

// Starts a document whose root element declares every namespace the package uses.
void startRoot(QXmlStreamWriter& xml, const char* root);

// The automatic styles of a document, each written once for every distinct set of properties.
class AutomaticStyles {
public:
    using Attributes = std::vector<std::pair<QString, QString>>;
    struct Style {
        QString family;
        std::vector<std::pair<QString, Attributes>> properties; // element, its attributes
    };

    // The name of the style with these properties ("P3"), made when it is new.
    QString name(const QString& prefix, const Style& style);
    void write(QXmlStreamWriter& xml) const;

private:
    std::map<QString, QString> m_names;
    std::map<QString, int> m_counts;
    std::vector<std::pair<QString, Style>> m_styles;
};

// The four borders of a frame's sides: a thin black line where it has one, none elsewhere.
void addBorders(AutomaticStyles::Attributes& a, int frame);
QString alignmentOf(HAlign align);
// The declarations of the fonts the styles name.
void writeFontFaces(QXmlStreamWriter& xml, const std::set<QString>& fonts);

} // namespace zarbin::printing::odt
