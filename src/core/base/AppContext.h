#pragma once

namespace zarbin {

class Database;
class Prompts;
class Settings;
struct RunValues;

// What every window and command of a running program works with, handed down from start-up
// instead of being reached through globals: the open database, the prompts that answer for the
// user, the run-wide values and the user's settings. It only refers to them; whoever makes the
// context owns them and keeps them alive while windows use it. (The database is only named here,
// so this header stays below the database layer.)
struct AppContext {
    Database& db;
    Prompts& prompts;
    RunValues& values;
    Settings& settings;
};

} // namespace zarbin
