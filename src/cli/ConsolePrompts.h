#pragma once

#include "Commands.h"
#include "core/base/Prompts.h"

namespace zarbin::cli {

// Messages go to standard error; questions get their safe answer, as nobody is there to answer.
class ConsolePrompts : public Prompts {
public:
    Answer message(MessageKind, const QString& text, Buttons buttons) override {
        printError(text);
        return safeAnswer(buttons);
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
};

} // namespace zarbin::cli
