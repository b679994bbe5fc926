#pragma once

#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/db/Database.h"
#include "support/TempDir.h"

namespace zarbin::test {

// What a window or a command runs with in a test, over a database and prompts the test already has:
// run values, settings in the test's scratch folder (never the user's) and the context over them all.
struct ContextParts {
    ContextParts(Database& database, Prompts& answers, const QString& folder)
        : settings(folder + "/zarbin.ini"), context{database, answers, values, settings} {}

    RunValues values;
    Settings settings;
    AppContext context;
};

// A scratch database and scripted prompts.
struct ScratchApp {
    explicit ScratchApp(bool demo) : db(demo) {}

    ScratchDatabase db;
    ScriptedPrompts prompts;
};

// The whole set a window test starts from: a scratch database (the demo firm's when `demo`), scripted
// prompts, run values, the test's own settings and the context over them. Test fixtures derive from it
// beside ::testing::Test and use `db`, `prompts`, `values`, `settings` and `context`.
struct AppFixture : ScratchApp, ContextParts {
    explicit AppFixture(bool demo = false) : ScratchApp(demo), ContextParts(*db, prompts, db.dir.path()) {}
};

// The same over the demo firm.
struct DemoAppFixture : AppFixture {
    DemoAppFixture() : AppFixture(true) {}
};

} // namespace zarbin::test
