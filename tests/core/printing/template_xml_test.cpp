/*
 * Tests the template XML reader and writer. A template holding every attribute must survive
 * writing and reading unchanged, and broken or newer input must be refused with a message naming
 * the fault. It also covers the characteristics of the default contract template, how setVariable
 * replaces by name, and colour round trips.
 */
#include "core/base/Error.h"
#include "core/printing/DefaultReports.h"
#include "core/printing/TemplateXml.h"

#include <gtest/gtest.h>

using namespace zarbin::printing;
using zarbin::Error;

namespace {

// Fills the page, variables and two bands with text, line and image objects. It uses quotes,
// ampersands, angle brackets, a newline and a zero byte so that escaping and binary data are both
// covered.
Template everyAttribute() {
    Template t;
    t.page = {148, 210, true, 11, 12, 13, 14};
    // A leading space marks a category; the third field is the literal flag.
    t.variables = {
        {QString::fromUtf8(" Договор"), {}, false},
        {QString::fromUtf8("НомерДоговора"), "IIF(1, 'a', 'b')", false},
        {QString::fromUtf8("Цитата"), QString::fromUtf8("ООО \"Ромашка\" & <O'Brien>\nвторая строка"), true}};
    Band b;
    b.type = BandType::GroupHeader;
    b.name = "Group";
    b.height = 7.25;
    b.dataSource = "dsSmetRab";
    b.condition = "[dsSmetRab.\"KodRAZD\"]";
    b.filter = "1 = 1";
    b.stretch = b.allowSplit = b.startNewPage = b.keepTogether = b.reprintOnNewPage = true;
    b.printOnFirstPage = b.printOnLastPage = false;
    ReportObject text;
    text.name = "Memo1";
    text.x = 1.5;
    text.y = 2;
    text.w = 30;
    text.h = 4.5;
    text.text = QString::fromUtf8("Итого: [SUM(x)] <руб> & «»");
    text.fontFamily = "Liberation Sans";
    text.fontSize = 8.5;
    text.bold = text.italic = text.underline = true;
    text.align = HAlign::Justify;
    text.valign = VAlign::Bottom;
    text.wordWrap = false;
    text.stretch = false;
    text.frame = FrameLeft | FrameBottom;
    text.lineWidth = 0.5;
    text.fill = QColor("#80ff0000");
    text.color = QColor("#0000ff");
    text.format = "#,##0.00";
    text.hideZero = true;
    text.xExpression = "10 + [a]";
    text.wExpression = "IIF(1, 2, 3)";
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.x = 0;
    line.y = 5;
    line.w = 100;
    line.h = 0;
    ReportObject image;
    image.kind = ObjectKind::Image;
    image.w = image.h = 10;
    // The explicit length keeps the bytes after the embedded zero, where a plain char* constructor
    // would stop.
    image.image = QByteArray("\x89PNG fake bytes\x00\x01", 17);
    b.objects = {text, line, image};
    Band data;
    data.type = BandType::MasterData;
    data.dataSource = "DM.qrRab";
    t.bands = {b, data};
    return t;
}

} // namespace

TEST(TemplateXml, WritesAndReadsBackEveryAttribute) {
    const Template t = everyAttribute();
    const QByteArray xml = writeTemplate(t);
    const Template back = readTemplate(xml);
    EXPECT_EQ(back.page, t.page);
    EXPECT_EQ(back.variables, t.variables);
    EXPECT_EQ(back.bands, t.bands);
    // Writing the read-back template gives the same bytes, so the output depends only on the
    // template's content.
    EXPECT_EQ(writeTemplate(back), xml);
}

// Each case must throw Error with a text containing its fragment. The cases cover empty input, a
// wrong root, a cut-off file, broken markup, a newer or missing version, unknown values and
// elements, margins wider than the page (60+60 > 100) and colours with long channels.
TEST(TemplateXml, RejectsBrokenAndNewerTemplatesWithAClearMessage) {
    struct Case {
        const char* xml;
        const char* messagePart;
    } cases[] = {
        {"", "пуст"},
        {"<html/>", "не шаблон отчета"},
        // The XML reader's own English never reaches the user.
        {"<zarbin-report version=\"1\"><band type=\"title\"", "повреждён: файл обрывается"},
        {"<zarbin-report version=\"1\"><band type=\"title\"></zarbin-report>", "нарушена разметка XML"},
        {"<zarbin-report version=\"2\"/>", "более новой версией"},
        {"<zarbin-report/>", "version"},
        {"<zarbin-report version=\"1\"><band type=\"nonsense\"/></zarbin-report>", "type"},
        {"<zarbin-report version=\"1\"><band type=\"title\" height=\"x\"/></zarbin-report>", "height"},
        {"<zarbin-report version=\"1\"><band type=\"title\"><text size=\"-1\"/></band></zarbin-report>",
         "size"},
        {"<zarbin-report version=\"1\"><band type=\"title\"><circle/></band></zarbin-report>", "circle"},
        {"<zarbin-report version=\"1\"><page width=\"100\" left=\"60\" right=\"60\"/></zarbin-report>",
         "поля"},
        // 12- and 16-bit channels cannot be written back as they were read.
        {"<zarbin-report version=\"1\"><band type=\"title\"><rect "
         "fill=\"#ffeee1eee\"/></band></zarbin-report>",
         "fill"},
        {"<zarbin-report version=\"1\"><band type=\"title\"><text "
         "color=\"#ffffeeeee111\"/></band></zarbin-report>",
         "color"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        try {
            readTemplate(QByteArray(c.xml));
            // Only Error is caught, so any other exception also fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.messagePart))) << e.text().toStdString();
        }
    }
}

TEST(TemplateXml, TheContractTemplateDeclaresItsCharacteristics) {
    // Names are expected in the order the template declares them.
    const QStringList names = contractCharacteristicNames(defaultTemplate("dogovor.frf"));
    const QStringList expected =
        QString::fromUtf8("НомерДоговора ДатаДоговора РуководительДолжность РуководительФИО "
                          "РуководительДействуетНаОсновании "
                          "НачалоВыполненияРаботПоДоговору ОкончаниеВыполненияРаботПоДоговору СуммаДоговора "
                          "ПредметДоговора "
                          "СуммаДоговораПрописью РуководительВЛице")
            .split(' ');
    EXPECT_EQ(names, expected);
}

TEST(TemplateXml, SettingAVariableReplacesItInPlace) {
    Template t;
    t.setVariable(" A", {}, true);
    t.setVariable("x", "1", false);
    t.setVariable(" B", {}, true);
    t.setVariable("y", "2", false);
    // "X" matches the existing "x" ignoring case, so the variable is replaced at index 1 and the
    // count stays 4.
    t.setVariable("X", "'new'", true);
    ASSERT_EQ(t.variables.size(), 4u);
    EXPECT_EQ(t.variables[1].value, "'new'");
    EXPECT_TRUE(t.variables[1].literal);
    // Categories are found with or without the leading space.
    EXPECT_EQ(t.variablesOfCategory("A"), QStringList{"x"});
    EXPECT_EQ(t.variablesOfCategory(" B"), QStringList{"y"});
}

// What the reader takes, the writer writes back the same: colours in every form the reader accepts.
TEST(TemplateXml, ColoursSurviveARoundTrip) {
    // Each colour is read, written, read again and compared band by band, covering the short, six-
    // and eight-digit, named and transparent forms.
    for (const char* colour : {"#abc", "#a0b1c2", "#80a0b1c2", "red", "transparent"}) {
        SCOPED_TRACE(colour);
        const QByteArray xml = QByteArray("<zarbin-report version=\"1\"><band type=\"title\"><rect fill=\"") +
                               colour + "\"/></band></zarbin-report>";
        const Template t = readTemplate(xml);
        EXPECT_TRUE(readTemplate(writeTemplate(t)).bands == t.bands);
    }
}
