#include "core/base/Text.h"
#include "core/printing/TextMeasure.h"
#include "support/CaseTrace.h"

#include <gtest/gtest.h>

using namespace zarbin;
using namespace zarbin::printing;

namespace {

// Breaks the text at a width that ends just before its last word, where a plain word break
// would leave that word alone on the next line.
std::vector<TextLine> brokenBeforeLastWord(TextMeasure& m, const QString& text, const FontSpec& font) {
    const QString head = text.left(text.lastIndexOf(' '));
    const double width = m.textWidth(head, font) + 0.5;
    double height = 0;
    return m.breakLines(text, font, width, true, false, &height);
}

} // namespace

TEST(TextMeasureTest, AnAmountKeepsItsCurrencyAndANumberSignItsNumberOnOneLine) {
    TextMeasure m;
    const FontSpec font{u("Liberation Serif"), 10, true, false, false};
    struct Case {
        const char* text;
        const char* lastLine;
    };
    const Case cases[] = {
        {"Итого по смете: сумма, в том числе НДС 74\u00a0196,16 руб.", "74\u00a0196,16 руб."},
        {"Триста рублей 41 копейка", "41 копейка"},
        {"Скидка 15 %", "15 %"},
        {"Смета на сумму 12,00 руб. по договору №\u00a05 от 01.02.2026 и приложению № 12", "№ 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const QString text = u(c.text);
        const std::vector<TextLine> lines = brokenBeforeLastWord(m, text, font);
        ASSERT_GE(lines.size(), 2u) << c.text;
        EXPECT_EQ(lines.back().text, u(c.lastLine)) << c.text;
        // The lines are the text as written: its own spaces, nothing added.
        QStringList pieces;
        for (const TextLine& l : lines)
            pieces << l.text;
        EXPECT_EQ(pieces.join(' '), text);
    }
    // A word after a number that is no unit still breaks as usual.
    const std::vector<TextLine> plain = brokenBeforeLastWord(m, u("Работы выполнены в 2026 году"), font);
    EXPECT_EQ(plain.back().text, u("году"));
}
