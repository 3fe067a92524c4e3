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
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbnum.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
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
    for (const Row &row : rowsOf(gMyPath + QStringLiteral("/JCGrid.ini")))
        QTest::addRow("%s: %s", qPrintable(row.list), qPrintable(row.name)) << row.name << row.unit;
}

// Every material of every roof type: a price-list line of the same name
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
    QVERIFY(matches <= 1);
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
    QTest::mouseClick(desk->OptField, Qt::LeftButton);
    type(desk->Txtimes1, QStringLiteral("60"));
    type(desk->Txtimes2, QStringLiteral("40"));
    const std::pair<OptionButton *, const char *> lengths[] = {
        {desk->OptRidge, "40"}, {desk->OptEave, "120"}, {desk->OptRake, "80"}, {desk->OptValley, "20"}};
    for (const auto &[kind, feet] : lengths) {
        QTest::mouseClick(kind, Qt::LeftButton);
        type(desk->TextboxAdd, QString::fromLatin1(feet));
    }
    QCOMPARE(desk->Grid->TextMatrix(1, 2), QStringLiteral("24"));
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    QTest::keyClick(desk, Qt::Key_F6);
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    FlexGrid *g = w->RightGrid;
    QStringList lines;
    for (int r = 1; r < w->FirstTotalRow() && !g->TextMatrix(r, 2).isEmpty(); ++r)
        lines << QStringList{g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3), g->TextMatrix(r, 4)}
                     .join(QLatin1Char('|'));
    // 2,400 sq ft: 24 squares, 6 felt rolls, 75 sheets; 40 ft of ridge in
    // bundles of 33 ft, 120 ft of eave in rolls of 36 ft, 20 ft of valley,
    // 120 ft of eave and 80 ft of rake in 10 ft pieces.
    const QStringList expected{"24|35yr Certainteed|110.25|2646.00", "2|Ridge|58.00|116.00",
                               "4|Roll Starter|29.00|116.00",        "6|#15lb Felt|17.27|103.62",
                               "2|valley metal|16.50|33.00",         "75|7/16 osb|14.85|1113.75",
                               "12|Eave metal 1\"x 2\"|6.25|75.00"};
    QCOMPARE(lines, expected);
    QCOMPARE(g->TextMatrix(w->FirstTotalRow(), 4), QStringLiteral("4203.37"));
}

TEGWELL_TEST_MAIN(tst_ShippedPrices)
#include "tst_ShippedPrices.moc"
