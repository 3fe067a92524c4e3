// The roof types and the price lists the program carries agree: a material
// of a roof type that a price list carries is listed there under the same
// name and priced in the unit the roof type counts it in, so a job priced
// from the first start's data alone is priced right. Before, the first
// start's shingle was counted in squares and priced per bundle, and its
// valley metal found no price under another name.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "estimate/ListRowText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbnum.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/ComboPick.h"
#include "support/TempFiles.h"
#include "support/UnloadDetailCost.h"

#include <QtTest>

namespace {

struct Row {
    QString list; // the roof type or price list
    QString name;
    QString unit;
    QString figure; // divisor or price
};

// Rows 1 to 8 of each roof type, or every row of each price list, as the
// program keeps them: material, divisor or price, description.
QList<Row> rowsOf(const QString &path)
{
    QList<Row> rows;
    for (const auto &[section, keys] : privateprofile::GetPrivateProfileAllKeyValues(path))
        for (const auto &[key, value] : keys) {
            if (!key.startsWith(QLatin1String("Row"), Qt::CaseInsensitive))
                continue;
            const QStringList fields = ListRowText::split(value);
            if (!fields.value(0).trimmed().isEmpty())
                rows << Row{section, fields.value(0), fields.value(2), fields.value(1)};
        }
    return rows;
}

// Names a user would take for the same material: letter case, blanks and
// a plural "s" aside.
QString looseName(QString name)
{
    name = name.toLower().remove(QLatin1Char(' '));
    if (name.endsWith(QLatin1Char('s')))
        name.chop(1);
    return name;
}

void type(TextBox *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A plain gable roof of 24 squares: 60 x 40 ft, 40 ft of top ridge, 120 ft
// of eave, 80 ft of rake, 20 ft of valley, no pitch.
void typePlainRoof(TEGDESK *desk)
{
    QTest::mouseClick(desk->OptField, Qt::LeftButton);
    type(desk->Txtimes1, QStringLiteral("60"));
    type(desk->Txtimes2, QStringLiteral("40"));
    const std::pair<OptionButton *, const char *> lengths[] = {
        {desk->OptRidge, "40"}, {desk->OptEave, "120"}, {desk->OptRake, "80"}, {desk->OptValley, "20"}};
    for (const auto &[kind, feet] : lengths) {
        QTest::mouseClick(kind, Qt::LeftButton);
        type(desk->TextboxAdd, QString::fromLatin1(feet));
    }
}

// Two plain roofs of 24 squares, no pitch: a gable (60 x 40 ft of roof,
// 40 ft of ridge, 80 ft of eave, 120 ft of rake) and a hip (the same area,
// 112 ft of hip, 20 ft of ridge, 200 ft of eave).
void typeRoof(TEGDESK *desk, const QString &roof)
{
    QTest::mouseClick(desk->OptField, Qt::LeftButton);
    type(desk->Txtimes1, QStringLiteral("60"));
    type(desk->Txtimes2, QStringLiteral("40"));
    const std::pair<OptionButton *, const char *> gable[] = {
        {desk->OptRidge, "40"}, {desk->OptEave, "80"}, {desk->OptRake, "120"}};
    const std::pair<OptionButton *, const char *> hip[] = {
        {desk->OptHip, "112"}, {desk->OptRidge, "20"}, {desk->OptEave, "200"}};
    for (const auto &[kind, feet] : roof == "gable" ? gable : hip) {
        QTest::mouseClick(kind, Qt::LeftButton);
        type(desk->TextboxAdd, QString::fromLatin1(feet));
    }
}

// The detail costing's material lines as units|material|price|total.
QStringList materialLines(frmDetailCost *w)
{
    FlexGrid *g = w->RightGrid;
    QStringList lines;
    for (int r = 1; r < w->FirstTotalRow() && !g->TextMatrix(r, 2).isEmpty(); ++r)
        lines << QStringList{g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3), g->TextMatrix(r, 4)}
                     .join(QLatin1Char('|'));
    return lines;
}

} // namespace

class tst_ShippedPrices : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyCarriedMaterialHasTheRoofTypesUnit_data();
    void everyCarriedMaterialHasTheRoofTypesUnit();
    void shippedListsAreWindowsTextFiles_data();
    void shippedListsAreWindowsTextFiles();
    void firstStartPricesTheJobRight();
    void everyRoofTypePricesAPlainRoof_data();
    void everyRoofTypePricesAPlainRoof();
    void everyRowCountsWhatARooferCounts_data();
    void everyRowCountsWhatARooferCounts();
    void rowWithoutDivisorIsListed_data();
    void rowWithoutDivisorIsListed();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    bool firstStartFolder();
};

// A data folder as the first start makes it.
bool tst_ShippedPrices::firstStartFolder()
{
    QStringList shipped;
    for (const auto &file : basNewFileName::DefaultDataFiles())
        shipped << file.name;
    return useAppFolder(m_dir, shipped);
}

void tst_ShippedPrices::init()
{
    QVERIFY(firstStartFolder());
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    gAutoFlashBidUpdates = false;
    gDetailCostData.clear();
    gPriceListChanged = false;
    gImportedMaterialLines.clear();
    gRoundUpMaterials = true;
    gAddSalesTax = false;
    gAddForValleyWaste = gAddForHipWaste = gAddForRakeWaste = false;
    // The last roof's lengths, kept for its estimate window, go with it.
    gRoofArea = gRoofAreaPitched = gHipLength = gHipLengthPitched = Currency();
    gRakeLength = gRakeLengthPitched = gValleyLength = gValleyLengthPitched = Currency();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
}

void tst_ShippedPrices::cleanup()
{
    TEGDESK::setModalRunner(nullptr);
    unloadDetailCostAnsweringNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gFirstRun = false;
    m_clock.reset();
}

void tst_ShippedPrices::everyCarriedMaterialHasTheRoofTypesUnit_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("unit");
    QVERIFY(firstStartFolder());
    QSet<QString> tags; // a material on two rows of a roof type is one
    for (const Row &row : rowsOf(gMyPath + QStringLiteral("/JCGrid.ini"))) {
        const QString tag = row.list + QStringLiteral(": ") + row.name;
        if (tags.contains(tag))
            continue;
        tags.insert(tag);
        QTest::addRow("%s", qPrintable(tag)) << row.name << row.unit;
    }
}

// Every material of every roof type: one price-list line of the same name
// (as the detail costing's Add matches it, letter case aside) prices the
// unit the roof type counts; none is listed under a name that differs only
// in blanks, letter case or a plural.
void tst_ShippedPrices::everyCarriedMaterialHasTheRoofTypesUnit()
{
    QFETCH(QString, material);
    QFETCH(QString, unit);
    int matches = 0;
    for (const Row &price : rowsOf(gMyPath + QStringLiteral("/PriceList.ini"))) {
        if (price.name.compare(material, Qt::CaseInsensitive) == 0) {
            ++matches;
            QVERIFY2(price.unit == unit, qPrintable(price.list + QStringLiteral(": ") + price.name + QStringLiteral(" per ")
                                                    + price.unit + QStringLiteral(", counted in ") + unit));
            QCOMPARE(MoneyText(price.figure), price.figure);
        } else {
            QVERIFY2(looseName(price.name) != looseName(material),
                     qPrintable(price.list + QStringLiteral(" lists \"") + price.name + QStringLiteral("\"")));
        }
    }
    QCOMPARE(matches, 1);
}

void tst_ShippedPrices::shippedListsAreWindowsTextFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("roof types") << "JCGrid.ini";
    QTest::newRow("price lists") << "PriceList.ini";
}

// Unpacked byte for byte as carried: lines ended by CR LF only, in the
// 8-bit code page (here plain ASCII), with the last line ended too.
void tst_ShippedPrices::shippedListsAreWindowsTextFiles()
{
    QFETCH(QString, file);
    const QByteArray bytes = fileBytes(gMyPath + u'/' + file);
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    for (char c : bytes)
        QVERIFY(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f));
}

// The first start's roof type, a roof of 24 squares with every length
// typed, and Detail Pricing's Add: each material is priced from the price
// list in the unit it is counted in.
void tst_ShippedPrices::firstStartPricesTheJobRight()
{
    gFirstRun = true;
    TEGDESK::setModalRunner([](QDialog *) {}); // the Quick Start guide
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QCOMPARE(desk->CboTemplates->Text(), QStringLiteral("35yr Certainteed with OSB"));
    typePlainRoof(desk);
    QCOMPARE(desk->Grid->TextMatrix(1, 2), QStringLiteral("24"));
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    QTest::keyClick(desk, Qt::Key_F6);
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    FlexGrid *g = w->RightGrid;
    const QStringList lines = materialLines(w);
    // 2,400 sq ft: 24 squares, 6 felt rolls, 75 sheets; 40 ft of ridge in
    // bundles of 33 ft, 120 ft of eave in rolls of 36 ft, 20 ft of valley,
    // 120 ft of eave and 80 ft of rake in 10 ft pieces.
    const QStringList expected{"24|35yr Certainteed|110.25|2646.00", "2|Ridge|58.00|116.00",
                               "4|Roll Starter|29.00|116.00",        "6|#15lb Felt|17.27|103.62",
                               "2|valley metal|16.50|33.00",         "75|7/16 osb|14.85|1113.75",
                               "12|Eave metal 1\"x 2\"|6.25|75.00",  "8|Rake metal 1\" x 2\"|6.25|50.00"};
    QCOMPARE(lines, expected);
    QCOMPARE(g->TextMatrix(w->FirstTotalRow(), 4), QStringLiteral("4253.37"));
}

void tst_ShippedPrices::everyRoofTypePricesAPlainRoof_data()
{
    QTest::addColumn<QString>("roofType");
    QTest::addColumn<QStringList>("lines"); // units|material|price|total, as Add lists them
    QTest::addColumn<QString>("total");
    // Counted by hand on the plain roof, each material from the measure its
    // row counts (area, ridge, eave, valley, rake), rounded up: 2,400 sq ft
    // is 24 squares; 40 ft of ridge, 120 ft of eave, 80 ft of rake, 20 ft of
    // valley. Every row of every roof type counts.
    QTest::newRow("Tile roof") << "Tile roof"
                               << QStringList{"24|Concrete field tile|121.50|2916.00",
                                              "34|Hip and ridge tile|4.25|144.50", // 40 / 1.2 = 33.3
                                              "10|Bird stop|9.50|95.00",           // 120 / 12
                                              "12|#30lb Felt|17.25|207.00",        // 2400 / 200
                                              "2|Valley metal 26ga|18.75|37.50",
                                              "2000|Battens 1x2|0.45|900.00"}      // 2400 / 1.2
                               << "4300.00";
    QTest::newRow("Metal standing seam") << "Metal standing seam"
                                         << QStringList{"24|Standing seam|510.00|12240.00",
                                                        "4|Ridge cap|24.00|96.00",
                                                        "40|Eave closure|3.60|144.00",      // 120 / 3
                                                        "3|Synthetic underlay|95.00|285.00", // 2.4 rolls
                                                        "2|Valley pan|28.00|56.00",
                                                        "24|Clips|45.00|1080.00", // a box a square
                                                        "12|Eave trim|14.50|174.00", "8|Rake trim|14.50|116.00"}
                                         << "14191.00";
    QTest::newRow("Heavy shake") << "Heavy shake"
                                 << QStringList{"24|Heavy shakes|192.50|4620.00",
                                                "2|Hip and ridge shakes|62.00|124.00",
                                                "6|Starter shakes|48.00|288.00",     // 120 / 20
                                                "24|18\" shake felt|17.24|413.76",   // a roll a square
                                                "2|Valley metal|16.50|33.00",
                                                "2892|1x4 skip sheathing|0.65|1879.80", // 1.2 ft a sq ft
                                                "12|Eave metal|6.25|75.00", "8|Rake metal|6.25|50.00"}
                                 << "7483.56";
    const QStringList osbRoof{"2|Ridge|58.00|116.00",        "4|Roll Starter|29.00|116.00",
                              "6|#15lb Felt|17.27|103.62",   "2|valley metal|16.50|33.00",
                              "75|7/16 osb|14.85|1113.75",   "12|Eave metal 1\"x 2\"|6.25|75.00",
                              "8|Rake metal 1\" x 2\"|6.25|50.00"};
    QTest::newRow("Gaf") << "35 yr Gaf  with OSB" << QStringList{"24|35 Yr Gaf|107.70|2584.80"} + osbRoof
                         << "4192.17";
    QTest::newRow("Certainteed") << "35yr Certainteed with OSB"
                                 << QStringList{"24|35yr Certainteed|110.25|2646.00"} + osbRoof << "4253.37";
    QTest::newRow("Elk") << "35 yr Elk shingles  with OSB" << QStringList{"24|35 Yr Elk|106.20|2548.80"} + osbRoof
                         << "4156.17";
    // One mopping of 30 lb a square; the cement strips in the edge metal
    // (200 ft, a pail a 100 ft), which runs along eaves and rakes.
    QTest::newRow("Hot Mop") << "Hot Mop with cap sheet"
                             << QStringList{"24|Asphalt|18.50|444.00", "2|Roof cement|24.00|48.00",
                                            "8|Fiberglass basesheet|24.45|195.60",
                                            "24|Mineral cap sheet|11.29|270.96", "12|Edge metal|8.75|105.00",
                                            "8|Edge metal|8.75|70.00"}
                             << "1133.56";
}

// Each shipped roof type on one plain roof, priced by Detail Pricing's Add
// from the shipped price lists alone: every counted material is listed,
// counted from its own measure and priced in its unit.
void tst_ShippedPrices::everyRoofTypePricesAPlainRoof()
{
    QFETCH(QString, roofType);
    QFETCH(QStringList, lines);
    QFETCH(QString, total);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    pick(desk->CboTemplates, roofType);
    typePlainRoof(desk);
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    QTest::keyClick(desk, Qt::Key_F6);
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    QCOMPARE(materialLines(w), lines);
    QCOMPARE(w->RightGrid->TextMatrix(w->FirstTotalRow(), 4), total);
}

void tst_ShippedPrices::everyRowCountsWhatARooferCounts_data()
{
    QTest::addColumn<QString>("roofType");
    QTest::addColumn<QString>("roof");
    QTest::addColumn<QStringList>("counts"); // material=a roofer's count, for every named row
    // A roofer's count: ridge tile at 14 in. a tile, bird stop in 12 ft,
    // battens at 14 in. centres; standing seam closures in 3 ft, trims and
    // caps in 10 ft; shake ridge and starter bundles of 20 ft, shake felt a
    // roll a square, 1x4 skip sheathing at 10 in. centres; shingle ridge in
    // 33 ft bundles, starter rolls of 36 ft, a sheet of 32 sq ft; hot mop
    // asphalt 30 lb a square, a pail of cement a 100 ft of edge; metal in
    // 10 ft pieces from the edge it runs along, none where the roof has none.
    const struct {
        const char *type, *gable, *hip;
    } roofs[] = {
        {"Tile roof", "Concrete field tile=24,Hip and ridge tile=35,Bird stop=7,#30lb Felt=12,Valley metal 26ga=0,"
                      "Battens 1x2=2057",
         "Concrete field tile=24,Hip and ridge tile=114,Bird stop=17,#30lb Felt=12,Valley metal 26ga=0,"
         "Battens 1x2=2057"},
        {"Metal standing seam", "Standing seam=24,Ridge cap=4,Eave closure=27,Synthetic underlay=3,Valley pan=0,"
                                "Clips=24,Eave trim=8,Rake trim=12",
         "Standing seam=24,Ridge cap=14,Eave closure=67,Synthetic underlay=3,Valley pan=0,Clips=24,Eave trim=20,"
         "Rake trim=0"},
        {"Heavy shake", "Heavy shakes=24,Hip and ridge shakes=2,Starter shakes=4,18\" shake felt=24,Valley metal=0,"
                        "1x4 skip sheathing=2880,Eave metal=8,Rake metal=12",
         "Heavy shakes=24,Hip and ridge shakes=7,Starter shakes=10,18\" shake felt=24,Valley metal=0,"
         "1x4 skip sheathing=2880,Eave metal=20,Rake metal=0"},
        {"35 yr Gaf  with OSB", "35 Yr Gaf=24,Ridge=2,Roll Starter=3,#15lb Felt=6,valley metal=0,7/16 osb=75,"
                                "Eave metal 1\"x 2\"=8,Rake metal 1\" x 2\"=12",
         "35 Yr Gaf=24,Ridge=4,Roll Starter=6,#15lb Felt=6,valley metal=0,7/16 osb=75,Eave metal 1\"x 2\"=20,"
         "Rake metal 1\" x 2\"=0"},
        {"35yr Certainteed with OSB", "35yr Certainteed=24,Ridge=2,Roll Starter=3,#15lb Felt=6,valley metal=0,"
                                      "7/16 osb=75,Eave metal 1\"x 2\"=8,Rake metal 1\" x 2\"=12",
         "35yr Certainteed=24,Ridge=4,Roll Starter=6,#15lb Felt=6,valley metal=0,7/16 osb=75,"
         "Eave metal 1\"x 2\"=20,Rake metal 1\" x 2\"=0"},
        {"35 yr Elk shingles  with OSB", "35 Yr Elk=24,Ridge=2,Roll Starter=3,#15lb Felt=6,valley metal=0,"
                                         "7/16 osb=75,Eave metal 1\"x 2\"=8,Rake metal 1\" x 2\"=12",
         "35 Yr Elk=24,Ridge=4,Roll Starter=6,#15lb Felt=6,valley metal=0,7/16 osb=75,Eave metal 1\"x 2\"=20,"
         "Rake metal 1\" x 2\"=0"},
        {"Hot Mop with cap sheet", "Asphalt=24,Roof cement=2,Fiberglass basesheet=8,Mineral cap sheet=24,Edge metal=20",
         "Asphalt=24,Roof cement=2,Fiberglass basesheet=8,Mineral cap sheet=24,Edge metal=20"},
    };
    for (const auto &r : roofs)
        for (const char *roof : {"gable", "hip"})
            QTest::addRow("%s, %s", r.type, roof)
                << QString::fromLatin1(r.type) << QString::fromLatin1(roof)
                << QString::fromLatin1(QLatin1String(roof) == "gable" ? r.gable : r.hip).split(u',');
}

// Each shipped roof type on each roof: Total Squares and the roof area are
// the roof's 24 squares, and every row's units (a material on two rows
// added up) are within a quarter of a roofer's count: none where he counts
// none, some wherever he counts some.
void tst_ShippedPrices::everyRowCountsWhatARooferCounts()
{
    QFETCH(QString, roofType);
    QFETCH(QString, roof);
    QFETCH(QStringList, counts);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    pick(desk->CboTemplates, roofType);
    typeRoof(desk, roof);
    QCOMPARE(desk->Grid->TextMatrix(9, 2), QStringLiteral("24.00"));
    QCOMPARE(desk->LabelField->Caption(), QStringLiteral("24.00"));
    QMap<QString, double> counted;
    for (int r = 1; r <= 8; ++r)
        if (!desk->Grid->TextMatrix(r, 1).isEmpty())
            counted[desk->Grid->TextMatrix(r, 1)] += Val(desk->Grid->TextMatrix(r, 2));
    QMap<QString, double> roofer;
    for (const QString &count : counts)
        roofer[count.section(u'=', 0, 0)] = count.section(u'=', 1).toDouble();
    QCOMPARE(counted.keys(), roofer.keys());
    for (auto it = roofer.cbegin(); it != roofer.cend(); ++it) {
        const double units = counted.value(it.key());
        QVERIFY2(it.value() == 0 ? units == 0 : std::fabs(units - it.value()) <= 0.25 * it.value(),
                 qPrintable(it.key() + QStringLiteral(": ") + QString::number(units) + QStringLiteral(" against ")
                            + QString::number(it.value())));
    }
}

void tst_ShippedPrices::rowWithoutDivisorIsListed_data()
{
    QTest::addColumn<QString>("roofType");
    QTest::addColumn<QByteArray>("row");   // the roof type's row, its divisor taken out
    QTest::addColumn<int>("at");           // the material's line
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("total");    // the plain roof's, less that line
    QTest::newRow("Starter shakes") << "Heavy shake" << QByteArray("Row3=Starter shakes~%20~%bundle") << 2
                                    << "|Starter shakes|48.00|" << "7195.56";
    QTest::newRow("1x4 skip sheathing") << "Heavy shake" << QByteArray("Row6=1x4 skip sheathing~%0.83~%linear ft")
                                        << 5 << "|1x4 skip sheathing|0.65|" << "5603.76";
    QTest::newRow("Rake metal") << "Heavy shake" << QByteArray("Row8=Rake metal~%10~%piece 10 ft.") << 7
                                << "|Rake metal|6.25|" << "7433.56";
    QTest::newRow("Rake metal 1\" x 2\"") << "35 yr Gaf  with OSB"
                                         << QByteArray("Row8=Rake metal 1\" x 2\"~%10~%") << 7
                                         << "|Rake metal 1\" x 2\"|6.25|" << "4142.17";
}

// A user's own roof type with a row that has no divisor: Add lists its
// material with the price list's price, uncounted and so without a total,
// rather than leaving it out unseen or unpriced; the total is of the
// counted lines.
void tst_ShippedPrices::rowWithoutDivisorIsListed()
{
    QFETCH(QString, roofType);
    QFETCH(QByteArray, row);
    QFETCH(int, at);
    QFETCH(QString, line);
    QFETCH(QString, total);
    QByteArray file = fileBytes(gMyPath + QStringLiteral("/JCGrid.ini"));
    const qsizetype from = file.indexOf("[" + roofType.toLatin1() + "]");
    const qsizetype found = file.indexOf(row, from);
    QVERIFY(from >= 0 && found > from);
    const QByteArray name = row.left(row.indexOf("~%") + 2);
    file.replace(found, row.size(), name + "~%" + row.mid(row.lastIndexOf("~%") + 2));
    putFile(gMyPath + QStringLiteral("/JCGrid.ini"), file);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    pick(desk->CboTemplates, roofType);
    typePlainRoof(desk);
    QCOMPARE(desk->Grid->TextMatrix(at + 1, 2), QString());
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    QTest::keyClick(desk, Qt::Key_F6);
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    const QStringList lines = materialLines(w);
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[at], line);
    QCOMPARE(w->RightGrid->TextMatrix(w->FirstTotalRow(), 4), total);
}

TEGWELL_TEST_MAIN(tst_ShippedPrices)
#include "tst_ShippedPrices.moc"
