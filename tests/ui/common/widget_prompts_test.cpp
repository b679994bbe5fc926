/*
 * Drives the Qt widget implementation of the program's prompts through each dialog it opens:
 * message boxes, text input and colour choice. It also checks the free function that appends a
 * file filter's extension to a typed name. Each dialog test first registers a callback with
 * whenModalOpens, then calls the prompting method that blocks in the modal loop. The callback
 * inspects the dialog and closes it by clicking, accepting or rejecting, and what it captured is
 * checked after the call returns. The expected button captions are Russian.
 */
#include "core/base/Text.h"
#include "core/base/Translations.h"
#include "support/CaseTrace.h"
#include "support/UiWait.h"
#include "ui/common/WidgetPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

using test::whenModalOpens;

// Collects the caption of every button in the box and sorts them, so the comparison does not
// depend on the order the style lays the buttons out in.
QStringList buttonTexts(QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

TEST(WidgetPrompts, MessageBoxesHaveTheirKindsCaptionAndRussianButtons) {
    WidgetPrompts prompts;
    // One row per kind and button set: `click` is the caption of the button the callback presses,
    // `expected` the answer message() must then return, and the remaining fields what the box must
    // show.
    struct Case {
        MessageKind kind;
        Buttons buttons;
        const char* click;
        Answer expected;
        QMessageBox::Icon icon;
        const char* caption;
        QStringList texts;
    };
    // Example: the last row asks a Warning with Yes/No/Cancel; pressing the Cancel caption must
    // give Answer::Cancel while the icon stays QMessageBox::Warning and the caption that of a
    // warning.
    const Case cases[] = {
        {MessageKind::Warning, Buttons::Ok, "OK", Answer::Ok, QMessageBox::Warning, "Предупреждение", {"OK"}},
        {MessageKind::Error, Buttons::Ok, "OK", Answer::Ok, QMessageBox::Critical, "Ошибка", {"OK"}},
        {MessageKind::Information,
         Buttons::Ok,
         "OK",
         Answer::Ok,
         QMessageBox::Information,
         "Информация",
         {"OK"}},
        {MessageKind::Confirmation,
         Buttons::YesNo,
         "Нет",
         Answer::No,
         QMessageBox::Question,
         "Подтверждение",
         {u("Да"), u("Нет")}},
        {MessageKind::Confirmation,
         Buttons::YesNo,
         "Да",
         Answer::Yes,
         QMessageBox::Question,
         "Подтверждение",
         {u("Да"), u("Нет")}},
        {MessageKind::Warning,
         Buttons::YesNoCancel,
         "Отмена",
         Answer::Cancel,
         QMessageBox::Warning,
         "Предупреждение",
         {u("Да"), u("Нет"), u("Отмена")}},
    };
    for (const Case& c : cases) {
        // Labels any assertion failure with the row being run, since every row goes through the
        // same checks.
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        QString caption;
        QStringList texts;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        // Registered before message() because message() runs the box modally and returns only once
        // the callback has closed it; the captured values are read after it returns.
        whenModalOpens<QMessageBox>([&](QMessageBox& box) {
            caption = box.windowTitle();
            texts = buttonTexts(box);
            icon = box.icon();
            text = box.text();
            // Presses only the button whose caption equals the row's click text, so the answer
            // proves which button message() mapped to which Answer.
            for (QAbstractButton* b : box.buttons())
                if (b->text() == u(c.click)) b->click();
        });
        // The message text is the same for every row; c.click is streamed into the failure output
        // so a mismatch names the button that was pressed.
        EXPECT_EQ(
            prompts.message(c.kind, u("Версия базы данных ниже.\r\r\nВыполнить обновление?"), c.buttons),
            c.expected)
            << c.click;
        EXPECT_EQ(caption, u(c.caption));
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(text, u("Версия базы данных ниже.\nВыполнить обновление?")); // old line breaks shown as one
    }
}

TEST(WidgetPrompts, ClosingAQuestionByEscapeGivesTheSafeAnswer) {
    WidgetPrompts prompts;
    // reject() closes the box without any button being pressed, as Escape does; message() must
    // then give No for a Yes/No box and Cancel when the box has a Cancel button.
    whenModalOpens<QMessageBox>([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(prompts.message(MessageKind::Confirmation, "?", Buttons::YesNo), Answer::No);
    whenModalOpens<QMessageBox>([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(prompts.message(MessageKind::Confirmation, "?", Buttons::YesNoCancel), Answer::Cancel);
}

TEST(WidgetPrompts, BoxesOpenOverTheModalWindowNotBehindIt) {
    QWidget main;
    WidgetPrompts prompts(&main);
    EXPECT_EQ(prompts.dialogParent(), &main); // nothing modal open

    // A shown modal child of main must become the parent of every dialog opened after it; it is
    // hidden again at the end so no modal window outlives the test.
    QDialog modal(&main);
    modal.setModal(true);
    modal.show();
    QWidget* parentOfBox = nullptr;
    whenModalOpens<QMessageBox>([&](QMessageBox& box) {
        parentOfBox = box.parentWidget();
        box.accept();
    });
    prompts.message(MessageKind::Warning, "!", Buttons::Ok);
    EXPECT_EQ(parentOfBox, &modal);

    QWidget* parentOfInput = nullptr;
    whenModalOpens<QInputDialog>([&](QInputDialog& dialog) {
        parentOfInput = dialog.parentWidget();
        dialog.reject();
    });
    // The input dialog is rejected, so only its parent matters and the return value is ignored.
    prompts.input("?", "?", "");
    EXPECT_EQ(parentOfInput, &modal);
    modal.hide();
}

TEST(WidgetPrompts, InputDialogShowsCaptionPromptAndInitialText) {
    WidgetPrompts prompts;
    QString title, label, initial;
    whenModalOpens<QInputDialog>([&](QInputDialog& d) {
        title = d.windowTitle();
        label = d.labelText();
        initial = d.textValue();
        // Replaces the initial text before accepting, so the result shows input() returns what was
        // typed rather than the initial value.
        d.setTextValue(u("15,5"));
        d.accept();
    });
    // value_or gives "-" when input() returned nothing, so a dialog wrongly treated as cancelled
    // fails this comparison.
    EXPECT_EQ(prompts.input(u("Ввод значения константы"), u("Значение"), u("12")).value_or("-"), u("15,5"));
    EXPECT_EQ(title, u("Ввод значения константы"));
    EXPECT_EQ(label, u("Значение"));
    EXPECT_EQ(initial, u("12"));

    QStringList buttons;
    whenModalOpens<QInputDialog>([&](QInputDialog& d) {
        // Gathers every push button in the dialog by searching its children, because QInputDialog
        // has no accessor for its buttons.
        for (QPushButton* b : d.findChildren<QPushButton*>())
            buttons << b->text();
        d.reject();
    });
    // A rejected input dialog must give an empty optional, not the initial text.
    EXPECT_FALSE(prompts.input("c", "p", "x").has_value());
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"OK", u("Отмена")}));
}

TEST(WidgetPrompts, ColourDialogCancelledGivesNothing) {
    WidgetPrompts prompts;
    whenModalOpens<QColorDialog>([](QColorDialog& d) { d.reject(); });
    // Red is offered as the starting colour; cancelling must give no value at all rather than red.
    EXPECT_FALSE(prompts.chooseColour(Qt::red).has_value());
    whenModalOpens<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(Qt::blue);
        d.accept();
    });
    // The fallback QColor() is invalid, so a missing value can never compare equal to blue.
    EXPECT_EQ(prompts.chooseColour(Qt::red).value_or(QColor()), QColor(Qt::blue));
}

TEST(Translations, QtsOwnButtonsSpeakRussian) {
    // Loads the Russian translations into the running application; the standard button box then
    // takes its Cancel and Close captions from them.
    ASSERT_TRUE(installRussianTranslations(*qApp));
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u("Отмена"));
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), u("Закрыть"));
}

} // namespace

// Needs no dialog: withFilterSuffix(typed, filter) adds the first pattern's extension when the
// typed name has none. For example, "(*.odt *.fodt)" turns "/tmp/смета" into "/tmp/смета.odt",
// with the first pattern winning. A bare "*" pattern adds nothing, and an empty name, as after a
// cancelled dialog, stays empty.
TEST(WidgetPrompts, AFileNameWithoutExtensionTakesThePickedFormats) {
    const struct {
        const char* typed;
        const char* filter;
        const char* saved;
    } cases[] = {
        {"/tmp/смета", "Книга Excel (*.xlsx)", "/tmp/смета.xlsx"},
        {"/tmp/смета", "Текст OpenDocument (*.odt *.fodt)", "/tmp/смета.odt"},
        {"/tmp/смета.pdf", "Книга Excel (*.xlsx)", "/tmp/смета.pdf"}, // the user's own extension stays
        {"/tmp/смета", "Все файлы (*)", "/tmp/смета"},
        {"", "PDF (*.pdf)", ""}, // cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EXPECT_EQ(withFilterSuffix(QString::fromUtf8(c.typed), QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.saved))
            << c.typed << " / " << c.filter;
    }
}
