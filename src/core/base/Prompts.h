#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace zarbin {

enum class MessageKind { Warning, Error, Information, Confirmation };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// The answer nobody's choice can do harm with: OK, No, or Cancel.
Answer safeAnswer(Buttons buttons);

// Every message box, question, input and file dialog of the program goes through this interface,
// so that core operations run the same with a screen, in zarbin-tool and in tests.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual Answer message(MessageKind kind, const QString& text, Buttons buttons) = 0;
    // The text typed, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& initial) = 0;
    // The chosen file, or an empty string when cancelled.
    virtual QString openFile(const QString& caption, const QString& directory, const QString& filter) = 0;
    // The file to write, which may not exist yet, or an empty string when cancelled. Scripts and the
    // console answer it as they answer openFile.
    virtual QString saveFile(const QString& caption, const QString& directory, const QString& filter) {
        return openFile(caption, directory, filter);
    }
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;

    void warning(const QString& text) { message(MessageKind::Warning, text, Buttons::Ok); }
    void error(const QString& text) { message(MessageKind::Error, text, Buttons::Ok); }
    void information(const QString& text) { message(MessageKind::Information, text, Buttons::Ok); }
    bool confirm(const QString& text) {
        return message(MessageKind::Confirmation, text, Buttons::YesNo) == Answer::Yes;
    }
};

// Answers from a script and remembers what was asked. With nothing scripted, a message box is
// answered with its safe choice: OK, No, or Cancel. A scripted answer nobody asked for usually means
// a question has gone missing, and one the box does not offer means the script answered the wrong
// question: both go to the script-fault handler (tests make them failures).
class ScriptedPrompts : public Prompts {
public:
    struct Asked {
        MessageKind kind;
        QString text;
        Buttons buttons;
    };
    using ScriptFaultHandler = void (*)(const QString& fault);

    ScriptedPrompts() = default;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;
    ~ScriptedPrompts() override;

    // Process-wide; none by default, so the program and the benchmarks ignore leftovers. Returns the
    // handler it replaces.
    static ScriptFaultHandler setScriptFaultHandler(ScriptFaultHandler handler);
    // The scripted answers, inputs, files and colours not taken yet, in words.
    QStringList unusedAnswers() const;

    void answerNext(Answer answer) { m_answers.push_back(answer); }
    void inputNext(std::optional<QString> text) { m_inputs.push_back(std::move(text)); }
    void fileNext(const QString& path) { m_files.push_back(path); }
    void colourNext(std::optional<QColor> colour) { m_colours.push_back(colour); }

    const std::vector<Asked>& asked() const { return m_asked; }
    const std::vector<QString>& inputPrompts() const { return m_inputPrompts; }
    void clear() {
        m_asked.clear();
        m_inputPrompts.clear();
    }

    Answer message(MessageKind kind, const QString& text, Buttons buttons) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial) override;
    QString openFile(const QString& caption, const QString& directory, const QString& filter) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;

private:
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<QString> m_files;
    std::deque<std::optional<QColor>> m_colours;
    std::vector<Asked> m_asked;
    std::vector<QString> m_inputPrompts;
};

} // namespace zarbin
