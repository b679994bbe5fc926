/*
 * Answers the program's dialogs from queues filled beforehand, one queue per kind of dialog, each
 * taken front first. Message boxes and input prompts are recorded even when nothing is queued.
 * With an empty queue, a message box gets its safe answer and the other dialogs report a cancel.
 * Script faults go to one process-wide handler and are dropped while none is set.
 */
#include "core/base/Prompts.h"

#include <utility>

namespace zarbin {

namespace {

// Shared by every ScriptedPrompts object until setScriptFaultHandler replaces it.
ScriptedPrompts::ScriptFaultHandler scriptFaultHandler = nullptr;

void reportScriptFault(const QString& fault) {
    if (scriptFaultHandler) scriptFaultHandler(fault);
}

QString answerName(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return "Ok";
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    case Answer::Cancel:
        return "Cancel";
    }
    return "?";
}

// Whether a box with these buttons can give this answer; YesNoCancel takes every answer but Ok.
bool offers(Buttons buttons, Answer answer) {
    switch (buttons) {
    case Buttons::Ok:
        return answer == Answer::Ok;
    case Buttons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
        return answer != Answer::Ok;
    }
    return false;
}

} // namespace

Answer safeAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

// Leftovers are reported on destruction, so a test fails when a scripted question was never asked.
ScriptedPrompts::~ScriptedPrompts() {
    const QStringList unused = unusedAnswers();
    if (!unused.isEmpty()) reportScriptFault("scripted but never asked for: " + unused.join(", "));
}

ScriptedPrompts::ScriptFaultHandler ScriptedPrompts::setScriptFaultHandler(ScriptFaultHandler handler) {
    return std::exchange(scriptFaultHandler, handler);
}

QStringList ScriptedPrompts::unusedAnswers() const {
    QStringList unused;
    for (Answer a : m_answers)
        unused << "answer " + answerName(a);
    for (const auto& text : m_inputs)
        unused << (text ? "input \"" + *text + "\"" : QString("input cancelled"));
    for (const QString& path : m_files)
        unused << "file \"" + path + "\"";
    for (const auto& colour : m_colours)
        unused << (colour ? "colour " + colour->name() : QString("colour cancelled"));
    return unused;
}

// The question is recorded before it is answered, so asked() lists it even with an empty script.
// An answer the box does not offer is reported but still returned.
Answer ScriptedPrompts::message(MessageKind kind, const QString& text, Buttons buttons) {
    m_asked.push_back({kind, text, buttons});
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        if (!offers(buttons, a))
            reportScriptFault("answer " + answerName(a) + " scripted for \"" + text +
                              "\", which does not offer it");
        return a;
    }
    return safeAnswer(buttons);
}

std::optional<QString> ScriptedPrompts::input(const QString&, const QString& prompt, const QString&) {
    m_inputPrompts.push_back(prompt);
    if (m_inputs.empty()) return std::nullopt;
    // A queued nullopt is a cancelled input: it is used up like a typed text but returns nothing.
    const bool typed = m_inputs.front().has_value();
    const QString text = m_inputs.front().value_or(QString());
    m_inputs.pop_front();
    if (!typed) return std::nullopt;
    return text;
}

QString ScriptedPrompts::openFile(const QString&, const QString&, const QString&) {
    if (m_files.empty()) return {};
    const QString path = m_files.front();
    m_files.pop_front();
    return path;
}

std::optional<QColor> ScriptedPrompts::chooseColour(const QColor&) {
    if (m_colours.empty()) return std::nullopt;
    auto colour = m_colours.front();
    m_colours.pop_front();
    return colour;
}

} // namespace zarbin
