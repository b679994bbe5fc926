#include "core/base/Prompts.h"

namespace zarbin {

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

Answer ScriptedPrompts::message(MessageKind kind, const QString& text, Buttons buttons) {
    m_asked.push_back({kind, text, buttons});
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    return safeAnswer(buttons);
}

std::optional<QString> ScriptedPrompts::input(const QString&, const QString& prompt, const QString&) {
    m_inputPrompts.push_back(prompt);
    if (m_inputs.empty()) return std::nullopt;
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
