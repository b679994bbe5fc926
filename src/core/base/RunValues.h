#pragma once

#include "core/base/Version.h"

#include <QDate>
#include <QString>

#include <functional>

namespace zarbin {

// Values set once at start-up and read all over the program.
struct RunValues {
    QString ProgPath; // the program's folder (installed: its package folder), ending with "/"
    QString DataPath; // ProgPath + "DATA", or the user's data folder for an installed program
    QDate StartDate;  // today, taken once before the database is opened
    // The calendar, for StartDate and for what is dated when it happens (a copied estimate); tests
    // and the screenshots fix it.
    std::function<QDate()> today = &QDate::currentDate;
    double ProgVer = version::Major + version::Minor / 10.0; // 1.8
    quint16 ProgBuild = version::Patch;                      // 5
    double VerBD = 0;                                        // the database version read at start-up
    QString OrgName;
};

} // namespace zarbin
