#include "app/globals.h"
#include "support/AppMain.h"
#include "costing/frmDetailCost.h"
#include "costing/frmNewPricePerSq.h"
#include "costing/frmPricePerSqCosting.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"
#include "support/UnloadDetailCost.h"
#include "costing/WorksheetFixture.h"

#include <QtTest>

// The costing windows' lists, price lists and worksheet are 8-bit files: a
// letter they have no byte for is refused in the cell editor, typed or
// pasted, and what is saved holds no "?" in its place.
class tst_CostingLetters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void detailCostLists_data();
    void detailCostLists();
    void perSquarePriceList_data();
    void perSquarePriceList();
    void templateNameRefusesTheLetter_data();
    void templateNameRefusesTheLetter();
    void worksheetHeading();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
};

namespace {

const QString kLetter = QStringLiteral("\u0142");

// Opens the cell's editor by a click, types "Power attic fan" with the
// letter in the middle and pastes text holding it: both are refused with
// the tip; Enter puts the rest in the cell.
void typeIntoCell(FlexGrid *g, int row, int col)
{
    clickCell(g, row, col);
    QCoreApplication::processEvents(); // the focus settles, as it has before a user types
    auto *editor = qobject_cast<TextBox *>(QApplication::focusWidget());
    QVERIFY2(editor && editor->isVisible(), qPrintable(g->objectName()));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Power "));
    QVERIFY(pasteIsRefused(editor, QStringLiteral("\u0141ukasz "), QStringLiteral("\u0141")));
    QToolTip::hideText();
    typeLetters(editor, kLetter);
    QTRY_COMPARE(QToolTip::text(), CodePageGuard::tip(kLetter));
    QTest::keyClicks(editor, QStringLiteral("attic fan"));
    QCOMPARE(editor->Text(), QStringLiteral("Power attic fan"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(row, col), QStringLiteral("Power attic fan"));
}

} // namespace

void tst_CostingLetters::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    emptyLaborAndMiscLists();
    putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=0\r\n");
    gFirstRun = false;
    gSaveByMode = 1;
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    gPriceListChanged = false;
    gDetailCostData.clear();
    gJobKeepsCostingSettings = false;
    PerSqCostingState::instance() = {};
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}

void tst_CostingLetters::cleanup()
{
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mSectionNamesChanged = false;
    gPriceListChanged = false;
    PerSqCostingState::instance() = {};
    unloadDetailCostAnsweringNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

void tst_CostingLetters::detailCostLists_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("file");
    QTest::newRow("price list item") << "LeftGrid" << 1 << "PriceList.ini";
    QTest::newRow("price list unit") << "LeftGrid" << 3 << "PriceList.ini";
    QTest::newRow("labour") << "LaborGrid" << 2 << "LaborData.dat";
    QTest::newRow("Misc/Other") << "GridSubContract" << 2 << "MiscOther.dat";
}

void tst_CostingLetters::detailCostLists()
{
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(QString, file);
    gDetailPricingMode = true;
    auto *w = Forms::get<frmDetailCost>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const qint64 lost = codepage::substitutions();
    FlexGrid *g = w->findChild<FlexGrid *>(grid);
    if (g == w->LeftGrid)
        w->CboTemplates->setListIndex(w->CboTemplates->findText("Felts"));
    typeIntoCell(g, 1, col);
    if (QTest::currentTestFailed())
        return;
    if (g == w->LeftGrid) {
        QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
        QCOMPARE(w->lblMsg->Caption(), QStringLiteral("Price List Updated "));
    } else {
        const bool labour = g == w->LaborGrid;
        QTest::mouseClick(labour ? w->cmdViewLabor : w->cmdMisc, Qt::LeftButton);
        QTest::mouseClick(labour ? w->cmdaborSave : w->cmdMiscSave, Qt::LeftButton);
    }
    QVERIFY(fileBytes(gMyPath + '/' + file).contains("Power attic fan"));
    QCOMPARE(codepage::substitutions(), lost);
}

void tst_CostingLetters::perSquarePriceList_data()
{
    QTest::addColumn<int>("col");
    QTest::newRow("item") << 1;
    QTest::newRow("unit") << 3;
}

void tst_CostingLetters::perSquarePriceList()
{
    QFETCH(int, col);
    gDetailPricingMode = false;
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const qint64 lost = codepage::substitutions();
    w->CboTemplates->setListIndex(w->CboTemplates->findText("Felts"));
    typeIntoCell(w->LeftGrid, 1, col);
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QVERIFY(fileBytes(gMyPath + "/PriceList.ini").contains("Power attic fan"));
    QCOMPARE(codepage::substitutions(), lost);
}

void tst_CostingLetters::templateNameRefusesTheLetter_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("detail costing") << "frmDetailCost";
    QTest::newRow("per square") << "frmPricePerSqCosting";
}

// A price list's name is typed in the list box and heads its section.
void tst_CostingLetters::templateNameRefusesTheLetter()
{
    QFETCH(QString, window);
    gDetailPricingMode = window == QLatin1String("frmDetailCost");
    QWidget *w = gDetailPricingMode ? static_cast<QWidget *>(Forms::get<frmDetailCost>())
                                    : static_cast<QWidget *>(Forms::get<frmPricePerSqCosting>());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *box = w->findChild<ComboBox *>("CboTemplates");
    box->setFocus();
    const QString was = box->Text();
    QToolTip::hideText();
    typeLetters(box->lineEdit(), kLetter);
    QCOMPARE(box->Text(), was);
    QTRY_COMPARE(QToolTip::text(), CodePageGuard::tip(kLetter));
}

// A heading of the worksheet typed with the letter and saved by Ctrl+S.
void tst_CostingLetters::worksheetHeading()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    const qint64 lost = codepage::substitutions();
    typeIntoCell(w->GridTotalPrice, 1, 3);
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.bytes("PPSNumbers.dat").contains("Power attic fan"));
    QCOMPARE(codepage::substitutions(), lost);
}

TEGWELL_TEST_MAIN(tst_CostingLetters)
#include "tst_CostingLetters.moc"
