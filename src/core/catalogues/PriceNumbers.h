#pragma once

#include "core/base/Money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zarbin {

// Which character a price list writes before its kopecks.
enum class DecimalMark { Unknown, Comma, Point };

// The mark a price shows by itself: "12,5" and "1 234,50" a comma, "1,234.50" and "12.5" a point.
// "1,500" and "1.500" could be either (a thousand and a half, or one and a half): Unknown, as for
// "1500".
DecimalMark decimalMarkOf(const QString& text);
// The mark of a whole file or column: the one its prices that show one agree on; Unknown when
// none shows one or they disagree.
DecimalMark decideDecimalMark(const QStringList& texts);

struct ParsedPrice {
    enum Status { Read, NotANumber, Ambiguous };
    Status status = NotANumber;
    Money value;
};

// A price as suppliers write it: "1 234,50", "1234.5", "1 234,50 р.", "1.234,50", "1,234.50", with
// ordinary, non-breaking or thin spaces. A price that does not show its mark is read with
// `fileMark`; with none, "1,500" is Ambiguous rather than guessed.
ParsedPrice parsePrice(const QString& text, DecimalMark fileMark = DecimalMark::Unknown);
// The same, nothing for a text that is not a price or cannot be read without guessing.
std::optional<Money> parsePriceText(const QString& text, DecimalMark fileMark = DecimalMark::Unknown);

} // namespace zarbin
