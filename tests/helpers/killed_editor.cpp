// A stand-in for the program killed with an estimate open in its editor: it starts on DATA_FOLDER as
// the program does, opens the stored estimate KOD_SMETA, raises the prices by 10 %, switches VAT on
// top on and recalculates (the lines are written, the totals are not), says "ready" and waits to be
// killed.

#include "core/app/Startup.h"
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/estimates/EstimateSession.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

using namespace zarbin;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: killed_editor DATA_FOLDER KOD_SMETA\n", stderr);
        return 2;
    }
    ProgramPlaces places;
    places.dataPath = QString::fromLocal8Bit(argv[1]);
    places.progPath = places.dataPath + "/";
    ScriptedPrompts prompts;
    RunValues values;
    auto db = startUp(places, prompts, values);
    if (!db) return 1;
    auto session =
        EstimateSession::open(*db, prompts, EstimateSession::Existing, QByteArray(argv[2]).toLongLong());
    if (!session) return 1;
    session->setValue("TipPerescheta", 1);
    session->setValue("ProcentPerescheta", 10.0);
    session->setValue("RaschNDS", true);
    session->setValue("VklNDS", false);
    if (!session->CalcSmeta()) return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
