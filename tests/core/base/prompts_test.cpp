/*
 * Tests ScriptedPrompts, the test double for Prompts. Tests queue answers, inputs, file names and
 * colours, and each call takes the next queued one. When a queue is empty the call gets a default:
 * No or Cancel, a cancelled input, an empty file name, or no colour. Every call is recorded in
 * asked() with its kind, buttons and text. Answers a box cannot take, and answers left over, are
 * reported through a replaceable fault handler.
 */
#include "core/base/Prompts.h"

#include <gtest/gtest.h>

using namespace zarbin;

TEST(ScriptedPrompts, AnswersInOrderThenWithTheSafeChoiceAndRecordsWhatWasAsked) {
    ScriptedPrompts p;
    p.answerNext(Answer::Yes);
    p.answerNext(Answer::Cancel);
    EXPECT_TRUE(p.confirm("Удалить запись ?"));
    // The second scripted answer, Cancel, is accepted because this box offers YesNoCancel.
    EXPECT_EQ(p.message(MessageKind::Confirmation, "Сохранить?", Buttons::YesNoCancel), Answer::Cancel);
    // Nothing scripted: OK, No, Cancel.
    EXPECT_FALSE(p.confirm("Ещё?"));
    EXPECT_EQ(p.message(MessageKind::Warning, "a", Buttons::YesNoCancel), Answer::Cancel);
    p.warning("Внимание");
    p.error("Ошибка");
    p.information("Готово");

    const auto& asked = p.asked();
    // Seven entries: the warning, error and information calls are recorded too, even though they
    // ask nothing.
    ASSERT_EQ(asked.size(), 7u);
    EXPECT_EQ(asked[0].text, QString::fromUtf8("Удалить запись ?"));
    EXPECT_EQ(asked[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(asked[0].buttons, Buttons::YesNo);
    EXPECT_EQ(asked[1].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(asked[4].kind, MessageKind::Warning);
    EXPECT_EQ(asked[5].kind, MessageKind::Error);
    EXPECT_EQ(asked[6].kind, MessageKind::Information);
    EXPECT_EQ(asked[6].buttons, Buttons::Ok);
    p.clear();
    EXPECT_TRUE(p.asked().empty());
}

TEST(ScriptedPrompts, InputsFilesAndColoursComeFromTheScriptOrAreCancelled) {
    ScriptedPrompts p;
    p.inputNext(QString::fromUtf8("12,5"));
    p.inputNext(std::nullopt);
    // An empty QString stands for empty text typed in, and it differs from the cancel that
    // std::nullopt stands for.
    p.inputNext(QString());
    EXPECT_EQ(p.input("Ввод значения константы", "Значение", "1").value(), QString::fromUtf8("12,5"));
    EXPECT_FALSE(p.input("c", "p", "").has_value());
    EXPECT_EQ(p.input("c", "p", "x").value(), QString()); // an empty text typed is not a cancel
    EXPECT_FALSE(p.input("c", "p", "").has_value());      // script used up
    // The prompt argument of every input call is recorded, including the unscripted fourth one.
    EXPECT_EQ(p.inputPrompts(), std::vector<QString>({"Значение", "p", "p", "p"}));

    p.fileNext("/tmp/a.frf");
    EXPECT_EQ(p.openFile("Открыть", "/tmp", "*.frf"), "/tmp/a.frf");
    // With the file queue empty, openFile returns an empty name.
    EXPECT_EQ(p.openFile("Открыть", "/tmp", "*.frf"), QString());

    p.colourNext(QColor(Qt::red));
    p.colourNext(std::nullopt);
    EXPECT_EQ(p.chooseColour(Qt::black).value(), QColor(Qt::red));
    EXPECT_FALSE(p.chooseColour(Qt::black).has_value());
    EXPECT_FALSE(p.chooseColour(Qt::black).has_value());
}

TEST(ScriptedPrompts, LeftoverAndMisdirectedAnswersAreScriptFaults) {
    // Static so the capture-less lambda can append to it. It is cleared first, since it outlives
    // each run of the test.
    static QStringList faults;
    faults.clear();
    // The previous handler is returned and restored below, so later tests keep their own fault
    // reporting.
    const auto previous = ScriptedPrompts::setScriptFaultHandler([](const QString& f) { faults << f; });
    {
        ScriptedPrompts p;
        p.answerNext(Answer::Yes); // taken by a box with OK only
        p.answerNext(Answer::No);
        p.inputNext(std::nullopt);
        p.fileNext("a.fr3");
        p.colourNext(QColor(Qt::red));
        p.warning("x");
        // Yes was taken and faulted by the OK-only warning. The remaining items are listed in
        // queue order, kind by kind.
        EXPECT_EQ(p.unusedAnswers(),
                  QStringList({"answer No", "input cancelled", "file \"a.fr3\"", "colour #ff0000"}));
    }
    // Restored only after p's block has ended, so the "never asked for" report made for p's
    // leftover items reaches this handler.
    ScriptedPrompts::setScriptFaultHandler(previous);
    EXPECT_EQ(faults,
              QStringList({"answer Yes scripted for \"x\", which does not offer it",
                           "scripted but never asked for: answer No, input cancelled, file \"a.fr3\", "
                           "colour #ff0000"}));
}
