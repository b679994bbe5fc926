#pragma once

#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/printing/ReportHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include <clocale>

// The demo firm's documents for the tests of printing and its files.

using namespace zarbin;
using namespace zarbin::printing;

// The demo firm's default documents, prepared as `zarbin-tool print` would.
struct DemoReports : ::testing::Test {
    test::ScratchDatabase db{true};
    test::TempDir out;

    PreparedReport prepare(qint64 kodRep, const PrintContext& context, QString* name = nullptr) {
        ScriptedPrompts prompts;
        auto print = preparePrint(*db, prompts, kodRep, context);
        EXPECT_TRUE(print);
        if (!print) return {};
        if (name) *name = print->job.name;
        return std::move(print->report);
    }

    static QString allText(const PreparedReport& r) {
        QString text;
        for (const Page& p : r.pages)
            for (const Primitive& item : p.items)
                for (const TextLine& l : item.lines)
                    text += r.resolve(l.text) + '\n';
        return text;
    }

    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The process runs as a Russian user's program does: the C library and Qt with a decimal comma.
struct RussianLocale {
    QByteArray previous = setlocale(LC_ALL, nullptr);
    QLocale previousQt;
    bool ok = setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
    RussianLocale() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    ~RussianLocale() {
        setlocale(LC_ALL, previous.constData());
        QLocale::setDefault(previousQt);
    }
};
