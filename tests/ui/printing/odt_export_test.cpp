#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/printing/ReportHost.h"
#include "core/printing/SampleContext.h"
#include "core/printing/Value.h"
#include "support/TempDir.h"
#include "support/ZipMember.h"
#include "ui/printing/DesignerRun.h"
#include "ui/printing/OdtExport.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// The text a word processor shows for an OpenDocument body: its texts in order, with the runs of
// spaces, tabs and line breaks that the format writes as elements.
QString odtText(const QByteArray& contentXml) {
    QString text;
    QXmlStreamReader xml(contentXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("s"))
                text += QString(std::max(1, xml.attributes().value("text:c").toInt()), ' ');
            else if (name == QLatin1String("tab") || name == QLatin1String("line-break"))
                text += ' ';
            else if (name == QLatin1String("p") || name == QLatin1String("table-cell"))
                text += '\n';
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return text;
}

// The demo estimate exported to ODT and read back from the package: the document's texts and sums
// are all in its body, so a contract or an estimate can be finished in a word processor.
TEST(OdtExport, DemoEstimateReadBackHoldsTheDocumentsTextsAndSums) {
    test::ScratchDatabase db{true};
    ScriptedPrompts prompts;
    const qint64 kodRep = db->scalar("select min(KodREP) from reports where TipREP=1").toLongLong();
    const printing::PrintContext where = printing::sampleContext(*db, printing::KindSmeta);
    auto prepared = printing::preparePrint(*db, prompts, kodRep, where);
    ASSERT_TRUE(prepared);
    const QString path = db.dir.file("smeta.odt");
    exportOdt(prepared->report, path);

    EXPECT_EQ(test::zipMember(path, "mimetype"), "application/vnd.oasis.opendocument.text");
    const QString body = odtText(test::zipMember(path, "content.xml")).simplified();
    ASSERT_FALSE(body.isEmpty());

    const QVariantMap smeta = readRow(*db, "smeta", where.kodSmeta);
    EXPECT_TRUE(body.contains(smeta.value("NameStroyki").toString().simplified()));
    // Grouped by a no-break space, which simplified() makes a plain one on both sides.
    const QString total = printing::formatNumber("#,##0.00", smeta.value("Pay").toDouble()).simplified();
    EXPECT_TRUE(body.contains(total)) << "the estimate's total " << total.toStdString();
    for (const QVariantMap& line : readRows(
             *db, "select r.NameRAB, s.Pay from smetrab s join rab r on r.KodRAB=s.KodRAB where s.KodSMETA=?",
             {where.kodSmeta})) {
        EXPECT_TRUE(body.contains(line.value("NameRAB").toString().simplified()))
            << line.value("NameRAB").toString().toStdString();
        EXPECT_TRUE(
            body.contains(printing::formatNumber("#,##0.00", line.value("Pay").toDouble()).simplified()));
    }
    // Nothing the pages show is lost on the way.
    for (const printing::RenderedBand& band : prepared->report.bands)
        for (const printing::BandCell& cell : band.cells) {
            const QString shown = prepared->report.resolve(cell.text).simplified();
            EXPECT_TRUE(body.contains(shown)) << shown.toStdString();
        }
}

} // namespace
