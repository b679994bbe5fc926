#pragma once

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "ui/printing/TfmPreview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <memory>

namespace zarbin::test {

// The preview a report menu item opened, taken from the open windows so the test owns it; none
// when no preview is open.
inline std::unique_ptr<TfmPreview> takeOpenPreview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TfmPreview*>(w)) {
            preview->setAttribute(Qt::WA_DeleteOnClose, false);
            return std::unique_ptr<TfmPreview>(preview);
        }
    return nullptr;
}

// A window's "Печать": the first report of its menu opens in the preview with pages and no
// question; once every report of `kind` is hidden, the print button warns "Нет отчётов!".
template <typename Window>
void expectPrintPreviewsOrWarns(Window& window, Database& db, ScriptedPrompts& prompts, int kind) {
    QMenu menu;
    window.buildReportMenu(menu);
    ASSERT_FALSE(menu.isEmpty());
    menu.actions().at(0)->trigger();
    EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().at(0).text.toStdString();
    const auto preview = takeOpenPreview();
    ASSERT_TRUE(preview);
    EXPECT_GT(preview->pageCount(), 0);

    db.exec("update reports set HideRep=1 where TipREP=?", {kind});
    window.tbtPrint->trigger();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Нет отчётов!"));
}

} // namespace zarbin::test
