// Jobs typed and clicked as a contractor does them, with figures worked by
// hand: one set of inputs gives one total and one price by every route, a
// confirmed divisor gives its row's units at once, and the pitch and waste
// details hold every measurement, on screen and on paper.
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "estimate/cNumber.h"
#include "estimate/frmPitchDetails.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ComboPick.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/ModalDriver.h"
#include "support/PdfText.h"
#include "support/TempFiles.h"
#include "support/TextRoom.h"
#include "ui/frmMessTemplate.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>

namespace {

// The estimating options of the jobs: materials to the next full unit,
// squares and waste as measured, the bid in whole dollars.
const QByteArray kSettings = "[DetailCost]\r\nAddSalesTax=False\r\nAddPayRollTax=False\r\nRoundUpMaterials=True\r\n"
                             "RoundUpSquares=False\r\nRoundUpBidPrice=True\r\nbAddForValleyWaste=False\r\n"
                             "bAddForHipWaste=False\r\nbAddForRakeWaste=False\r\n";

void useOptions()
{
    gRoundUpMaterials = gRoundUpBidPrice = true;
    gRoundUpSquares = false;
    gAddForValleyWaste = gAddForHipWaste = gAddForRakeWaste = false;
}

void type(TextBox *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A lineal kind chosen by its option, and its lengths typed with Enter.
void lengths(TEGDESK *w, OptionButton *kind, const QStringList &values)
{
    QTest::mouseClick(kind, Qt::LeftButton);
    QVERIFY(w->TextboxAdd->isVisible());
    for (const QString &v : values)
        type(w->TextboxAdd, v);
}

struct Job {
    QString roofType;
    QString length, width;   // the roof area
    QStringList topRidge, rakes, eaves;
    bool pitch = false;      // 2/12 with "Add Pitch ?" ticked
    QString price;           // bid price per square
};

// Hot Mop: 48.75 x 32.4 at 2/12 is 1,595.295 sq ft, 53.1765 squares by the
// divisor 30, shown 53.18, at $310 $16,485.80; 97.5 ft of eave is 9.75
// pieces of edge metal, shown as 10.
// Tile roof: 40 x 36 is 14.40 squares; 40 ft of ridge by 1.2 is 33.33
// pieces, shown as 34, one a square: 48.40, at $250 $12,100.
const Job kHotMop{"Hot Mop with cap sheet", "48.75", "32.4", {}, {"32.4", "32.4"}, {"48.75", "48.75"}, true, "310"};
const Job kTileGable{"Tile roof", "40", "36", {"40"}, {"18", "18", "18", "18"}, {"40", "40"}, false, "250"};

QString units(TEGDESK *w, int row)
{
    return w->Grid->TextMatrix(row, 2);
}

// A printed job-cost row: its label or material, then its units and, where
// given, its divisor.
bool printedRow(const QString &pdfText, const QString &material, const QString &units, const QString &divisor = {})
{
    QString pattern = QRegularExpression::escape(material) + QStringLiteral("\\s+") + QRegularExpression::escape(units)
        + QStringLiteral("\\s");
    if (!divisor.isEmpty())
        pattern += QStringLiteral("\\s*") + QRegularExpression::escape(divisor) + QStringLiteral("\\s");
    return QRegularExpression(pattern).match(pdfText).hasMatch();
}

// Types a divisor into row's divisor cell and confirms it the given way:
// Enter, Tab, Down, Up, a click on another cell or on another box.
void typeDivisor(TEGDESK *w, int row, const QString &divisor, const QString &confirm)
{
    clickCell(w->Grid, row, 3);
    TextBox *editor = w->txtColThree;
    QVERIFY(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, divisor);
    QToolTip::hideText();
    if (confirm == QLatin1String("Enter"))
        QTest::keyClick(editor, Qt::Key_Return);
    else if (confirm == QLatin1String("Tab"))
        QTest::keyClick(editor, Qt::Key_Tab);
    else if (confirm == QLatin1String("Down"))
        QTest::keyClick(editor, Qt::Key_Down);
    else if (confirm == QLatin1String("Up"))
        QTest::keyClick(editor, Qt::Key_Up);
    else if (confirm == QLatin1String("click another cell"))
        clickCell(w->Grid, 2, 4);
    else
        QTest::mouseClick(w->txtNotes, Qt::LeftButton);
}

} // namespace

Q_DECLARE_METATYPE(Job)

class tst_TEGDESK_workedJobs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneTotalByEveryRoute_data();
    void oneTotalByEveryRoute();
    void confirmedDivisorGivesItsUnits_data();
    void confirmedDivisorGivesItsUnits();
    void typedCellReachesTheCommand_data();
    void typedCellReachesTheCommand();
    void typedQuickBidReachesTheCommand_data();
    void typedQuickBidReachesTheCommand();
    void materialNamesFitTheJobFile_data();
    void materialNamesFitTheJobFile();
    void detailsHoldTheLastMeasurement_data();
    void detailsHoldTheLastMeasurement();
    void roofRowAddsUpToItsTotal_data();
    void roofRowAddsUpToItsTotal();
    void negativeDivisorIsRefused_data();
    void negativeDivisorIsRefused();
    void unusableDivisorIsToldHoweverConfirmed_data();
    void unusableDivisorIsToldHoweverConfirmed();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    TEGDESK *desk();
    void typeCustomer(TEGDESK *w);
    void typeMeasurements(TEGDESK *w, const Job &job);
    void typeJob(TEGDESK *w, const Job &job, bool roofTypeFirst);
    void typePrice(TEGDESK *w, const QString &price);
    QString jobFile() const { return m_dir.path() + QStringLiteral("/Okafor 7 Mesa Dr.bid"); }
    QString printToPdf(TEGDESK *w);
    QString readPdf(const QString &pdf);
};

void tst_TEGDESK_workedJobs::init()
{
    QVERIFY(useAppFolder(m_dir, {"rtfTemp.rtf"}));
    // A user's roof types that count ridge and starter in the squares, and
    // Hot Mop's asphalt by 30 sq ft: the jobs below were worked on them.
    putFile(gMyPath + "/JCGrid.ini", fileBytes(QStringLiteral(TEGWELL_FIXTURES "/jobcost/JCGrid.perSquareRows.ini")));
    putFile(gMyPath + "/Appsettings.ini", kSettings);
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    startFreshRun();
    useOptions();
}

void tst_TEGDESK_workedJobs::cleanup()
{
    if (auto *w = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        w->mIsDirty = false;
    unloadAllAnsweringNo();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    m_clock.reset();
}

TEGDESK *tst_TEGDESK_workedJobs::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        qWarning("estimate window not active");
    return w;
}

void tst_TEGDESK_workedJobs::typeCustomer(TEGDESK *w)
{
    QTest::keyClicks(w->txtFname, "Ada");
    QTest::keyClicks(w->txtLname, "Okafor");
    QTest::keyClicks(w->txtAddress, "7 Mesa Dr");
}

void tst_TEGDESK_workedJobs::typeMeasurements(TEGDESK *w, const Job &job)
{
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    type(w->Txtimes1, job.length);
    type(w->Txtimes2, job.width);
    if (!job.topRidge.isEmpty())
        lengths(w, w->OptRidge, job.topRidge);
    lengths(w, w->OptRake, job.rakes);
    lengths(w, w->OptEave, job.eaves);
}

// The customer, the roof type (first or last), the measurements, the pitch
// and the price per square.
void tst_TEGDESK_workedJobs::typeJob(TEGDESK *w, const Job &job, bool roofTypeFirst)
{
    typeCustomer(w);
    if (roofTypeFirst)
        pick(w->CboTemplates, job.roofType);
    typeMeasurements(w, job);
    if (job.pitch) {
        pick(w->cboPitch, QStringLiteral("2/12 Pitch"));
        QTest::mouseClick(w->ckPitch, Qt::LeftButton);
        QCOMPARE(w->ckPitch->Value(), 1);
    }
    typePrice(w, job.price);
    if (!roofTypeFirst)
        pick(w->CboTemplates, job.roofType);
}

void tst_TEGDESK_workedJobs::typePrice(TEGDESK *w, const QString &price)
{
    clickCell(w->Grid, 10, 2);
    QVERIFY(w->txtColTwo->isVisible());
    type(w->txtColTwo, price);
}

QString tst_TEGDESK_workedJobs::printToPdf(TEGDESK *w)
{
    const QString pdf = m_dir.filePath(QStringLiteral("Estimate.pdf"));
    QFile::remove(pdf);
    Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
    ScriptedMessageBoxes boxes;
    if (!clickMenu(w, "xxmnuFile", "xxmnurint"))
        return QStringLiteral("<File > Print did not open>");
    return readPdf(pdf);
}

QString tst_TEGDESK_workedJobs::readPdf(const QString &pdf)
{
    const PdfReadBack back = pdfText(pdf);
    if (!back.ran || !back.errors.isEmpty())
        return QStringLiteral("<unreadable PDF: ") + back.errors + u'>';
    return back.text;
}

// ---- one total squares ------------------------------------------------------

void tst_TEGDESK_workedJobs::oneTotalByEveryRoute_data()
{
    QTest::addColumn<Job>("job");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("roundedUnits"); // the ridge or starter row, as shown
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("bid");
    const QStringList routes{"roof type picked",       "roof type first",   "per square retyped",
                             "roof type renamed",      "saved",             "saved and opened"};
    for (const QString &route : routes) {
        QTest::addRow("hot mop, %s", qPrintable(route)) << kHotMop << route << "7:10" << "53.18" << "$16,486.00";
        QTest::addRow("tile gable, %s", qPrintable(route)) << kTileGable << route << "2:34" << "48.40" << "$12,100.00";
    }
}

// The total squares count the ridge and starter units as the grid shows
// them, rounded, whichever way the grid was filled; the bid follows.
void tst_TEGDESK_workedJobs::oneTotalByEveryRoute()
{
    QFETCH(Job, job);
    QFETCH(QString, route);
    QFETCH(QString, roundedUnits);
    QFETCH(QString, total);
    QFETCH(QString, bid);
    TEGDESK *w = desk();
    typeJob(w, job, route == QLatin1String("roof type first"));
    if (route == QLatin1String("per square retyped")) {
        TextBox *box = job.roofType.startsWith(u'H') ? w->txtStarterPerSq : w->txtRidgePerSq;
        const QString same = box->Text();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, same);
    } else if (route == QLatin1String("roof type renamed")) {
        w->CboTemplates->setFocus();
        w->CboTemplates->lineEdit()->selectAll();
        QTest::keyClicks(w->CboTemplates, QStringLiteral("Our ") + job.roofType);
        whenModalOpens<frmMessTemplate>([](frmMessTemplate *m) {
            QTest::mouseClick(m->findChild<QWidget *>(QStringLiteral("cmdRename")), Qt::LeftButton);
        });
        QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
        QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Our ") + job.roofType);
    } else if (route.startsWith(QLatin1String("saved"))) {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(jobFile()));
    }
    if (route == QLatin1String("saved and opened")) {
        startFreshRun();
        w = desk();
        Dialogs::ScriptedDialogs files({Dialogs::Answer::file(jobFile())});
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
        QVERIFY(gSavedBidLoaded);
    }
    const int row = roundedUnits.section(u':', 0, 0).toInt();
    QCOMPARE(units(w, row), roundedUnits.section(u':', 1));
    QCOMPARE(units(w, 9), total);
    QCOMPARE(Format(w->mNumbers->totsquares(), QStringLiteral("Fixed")), total);
    QCOMPARE(w->Grid->TextMatrix(13, 2), bid);
    const QString printed = printToPdf(w);
    QVERIFY2(printedRow(printed, QStringLiteral("Total Squares"), total), qPrintable(printed));
    QVERIFY2(printedRow(printed, QStringLiteral("Total Bid $"), bid), qPrintable(printed));
}

// ---- a confirmed divisor ----------------------------------------------------

void tst_TEGDESK_workedJobs::confirmedDivisorGivesItsUnits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<QString>("unitsAfter");
    QTest::addColumn<QString>("confirm");
    // Cap sheet over the pitched roof: 1,595.295 / 20 = 79.76, shown 80.
    // Edge metal over the eaves: 97.5 / 50 = 1.95, shown 2.
    for (const char *confirm : {"Enter", "Tab", "Down", "Up", "click another cell", "click a box"}) {
        QTest::addRow("cap sheet, %s", confirm) << 6 << "20" << "80" << confirm;
        QTest::addRow("edge metal, %s", confirm) << 7 << "50" << "2" << confirm;
    }
}

void tst_TEGDESK_workedJobs::confirmedDivisorGivesItsUnits()
{
    QFETCH(int, row);
    QFETCH(QString, divisor);
    QFETCH(QString, unitsAfter);
    QFETCH(QString, confirm);
    TEGDESK *w = desk();
    typeJob(w, kHotMop, false);
    QCOMPARE(units(w, 6), QStringLiteral("16"));
    QCOMPARE(units(w, 7), QStringLiteral("10"));
    const QString material = w->Grid->TextMatrix(row, 1);
    typeDivisor(w, row, divisor, confirm);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(w->Grid->TextMatrix(row, 3), divisor);
    QCOMPARE(units(w, row), unitsAfter);
    // Neither row counts in the squares: the total and the bid stand.
    QCOMPARE(units(w, 9), QStringLiteral("53.18"));
    QCOMPARE(w->Grid->TextMatrix(13, 2), QStringLiteral("$16,486.00"));
    const QString printed = printToPdf(w);
    QVERIFY2(printedRow(printed, material, unitsAfter, divisor), qPrintable(printed));
}

// ---- a divisor still being typed ---------------------------------------------

void tst_TEGDESK_workedJobs::typedCellReachesTheCommand_data()
{
    QTest::addColumn<QString>("cell"); // "divisor" of the edge metal or "price" per square
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeyCombination>("key");   // none: chosen from its menu
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    struct Command {
        const char *name;
        QKeyCombination key;
        const char *menu;
        const char *entry;
    };
    const Command commands[] = {
        {"print", Qt::CTRL | Qt::Key_P, "xxmnuFile", "xxmnurint"},
        {"save", Qt::CTRL | Qt::Key_S, "xxmnuFile", "xxmnuSave"},
        {"save as", Qt::CTRL | Qt::Key_A, "xxmnuFile", "xxmnuSaveAs"},
        {"write email", QKeyCombination(Qt::Key_F11), "xxmnuView", "mnuWriteEmail"},
        {"costing", QKeyCombination(Qt::Key_F6), "xxmnuView", "xxmnuDetaiCosting"},
        {"price per square", QKeyCombination(Qt::Key_F5), "xxmnuView", "xxmnuPricePerSq"},
        {"calculator", Qt::CTRL | Qt::Key_Y, "xxmnuView", "xxmnuCalculator"},
        {"quick squares", Qt::CTRL | Qt::Key_U, "xxmnuView", "xxmnuQuickSqs"},
    };
    for (const Command &c : commands) {
        QTest::addRow("divisor, %s by key", c.name) << "divisor" << c.name << c.key << QString() << QString();
        QTest::addRow("divisor, %s by menu", c.name)
            << "divisor" << c.name << QKeyCombination() << c.menu << c.entry;
    }
    for (int k = 0; k < 3; ++k) {
        const Command &c = commands[k];
        QTest::addRow("price, %s by key", c.name) << "price" << c.name << c.key << QString() << QString();
        QTest::addRow("price, %s by menu", c.name) << "price" << c.name << QKeyCombination() << c.menu << c.entry;
    }
    QTest::addRow("divisor, print by toolbar") << "divisor" << "print" << QKeyCombination() << "cmdToolBar(4)"
                                               << QString();
    QTest::addRow("divisor, template save by its button")
        << "divisor" << "template save" << QKeyCombination() << "cmdSaveGrid" << QString();
}

// A divisor or a price per square typed and not yet confirmed is what every
// command that reads the grid sees, chosen by its key or by a click on its
// menu; the screen keeps it afterwards. Cap sheet by 20 is 80 rolls; 53.18
// squares at 320 are $17,017.60, bid $17,018.
void tst_TEGDESK_workedJobs::typedCellReachesTheCommand()
{
    QFETCH(QString, cell);
    QFETCH(QString, command);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    const bool price = cell == QLatin1String("price");
    TEGDESK *w = desk();
    typeJob(w, kHotMop, false);
    QCOMPARE(units(w, 6), QStringLiteral("16"));
    QCOMPARE(w->Grid->TextMatrix(13, 2), QStringLiteral("$16,486.00"));
    const QString material = w->Grid->TextMatrix(6, 1);
    clickCell(w->Grid, price ? 10 : 6, price ? 2 : 3);
    TextBox *editor = price ? w->txtColTwo : w->txtColThree;
    QVERIFY(editor->hasFocus());
    editor->selectAll();
    QTest::keyClicks(editor, price ? QStringLiteral("320") : QStringLiteral("20"));
    const QString pdf = m_dir.filePath(QStringLiteral("Estimate.pdf"));
    const QString savedAs = m_dir.filePath(QStringLiteral("Saved As.bid"));
    Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
    Dialogs::ScriptedDialogs files({Dialogs::Answer::file(savedAs)});
    {
        // Asked whether to keep the changed divisors in the roof type: No.
        ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No});
        if (key != QKeyCombination())
            QTest::keyClick(editor, key.key(), key.keyboardModifiers());
        else if (!entry.isEmpty())
            QVERIFY(clickMenu(w, qPrintable(menu), qPrintable(entry)));
        else
            QTest::mouseClick(w->findChild<QWidget *>(menu), Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    auto shown = [price](TEGDESK *d) {
        if (price)
            return QStringList{d->Grid->TextMatrix(13, 2)};
        return QStringList{d->Grid->TextMatrix(6, 3), units(d, 6)};
    };
    const QStringList expected = price ? QStringList{"$17,018.00"} : QStringList{"20", "80"};
    QCOMPARE(shown(w), expected);
    if (command == QLatin1String("print")) {
        const QString printed = readPdf(pdf);
        const bool onPaper = price ? printedRow(printed, QStringLiteral("Total Bid $"), expected[0])
                                   : printedRow(printed, material, QStringLiteral("80"), QStringLiteral("20"));
        QVERIFY2(onPaper, qPrintable(printed));
    } else if (command.startsWith(QLatin1String("save"))) {
        const QString job = command == QLatin1String("save") ? jobFile() : savedAs;
        QVERIFY(QFile::exists(job));
        w->mIsDirty = false;
        startFreshRun();
        w = desk();
        Dialogs::ScriptedDialogs open({Dialogs::Answer::file(job)});
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
        QCOMPARE(shown(w), expected);
    } else if (command == QLatin1String("template save")) {
        QVERIFY(fileBytes(gMyPath + QStringLiteral("/JCGrid.ini")).contains("\r\nRow6=Mineral cap sheet~%20~%1-square roll\r\n"));
    }
}

// The quick-bid list is printed with the estimate and saved at the end of
// the run: a price still being typed in it is what they see. 4 pipe boots at
// 12.35 are $49.40.
void tst_TEGDESK_workedJobs::typedQuickBidReachesTheCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("print by key") << "print by key";
    QTest::newRow("print by menu") << "print by menu";
    QTest::newRow("print by toolbar") << "print by toolbar";
    QTest::newRow("close box, Yes to keep the list") << "close box";
}

void tst_TEGDESK_workedJobs::typedQuickBidReachesTheCommand()
{
    QFETCH(QString, command);
    TEGDESK *w = desk();
    QVERIFY(clickMenu(w, "xxmnuView", "xxmnuQuickBid"));
    QVERIFY(w->PicQuickBid->isVisible());
    FlexGrid *g = w->GridQuick;
    TextBox *editor = w->txtQuickBid;
    clickCell(g, 1, 3);
    QTest::keyClicks(editor, QStringLiteral("4"));
    QTest::keyClick(editor, Qt::Key_Return);
    clickCell(g, 1, 1);
    QTest::keyClicks(editor, QStringLiteral("Pipe boot"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->Col(), 2);
    QTest::keyClicks(editor, QStringLiteral("12.35"));
    QVERIFY(editor->hasFocus());
    const QString pdf = m_dir.filePath(QStringLiteral("Estimate.pdf"));
    Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
    if (command == QLatin1String("close box")) {
        // Keep the quick list: Yes; the estimate itself: No.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        w->close();
        QVERIFY2(fileBytes(gMyPath + QStringLiteral("/QuickGrid.dat")).startsWith("Pipe boot\t12.35"),
                 fileBytes(gMyPath + QStringLiteral("/QuickGrid.dat")).left(40).constData());
        return;
    }
    {
        ScriptedMessageBoxes boxes;
        if (command == QLatin1String("print by key"))
            QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
        else if (command == QLatin1String("print by menu"))
            QVERIFY(clickMenu(w, "xxmnuFile", "xxmnurint"));
        else
            QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("cmdToolBar(4)")), Qt::LeftButton);
    }
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("12.35"));
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("49.40"));
    const QString printed = readPdf(pdf);
    QVERIFY2(QRegularExpression(QStringLiteral("Pipe boot\\s+12\\.35\\s+4\\s+49\\.40")).match(printed).hasMatch(),
             qPrintable(printed));
}

// ---- material names ---------------------------------------------------------

void tst_TEGDESK_workedJobs::materialNamesFitTheJobFile_data()
{
    QTest::addColumn<bool>("earlier"); // the roof types of a data folder an earlier version made
    QTest::addColumn<QString>("baseSheet");
    QTest::addColumn<QString>("underlay");
    QTest::newRow("shipped") << false << "Fiberglass basesheet" << "Synthetic underlay";
    QTest::newRow("earlier data folder") << true << "Fiberglass base shee" << "Synthetic underlayme";
}

// Every roof type shows its materials and descriptions as the job keeps
// them and reads the same after the job is saved and opened in a fresh run;
// the material editor takes no more than the job keeps and says so.
void tst_TEGDESK_workedJobs::materialNamesFitTheJobFile()
{
    QFETCH(bool, earlier);
    QFETCH(QString, baseSheet);
    QFETCH(QString, underlay);
    if (earlier)
        putFile(gMyPath + QStringLiteral("/JCGrid.ini"),
                fileBytes(QStringLiteral(TEGWELL_FIXTURES "/jobcost/JCGrid.earlier.ini")));
    TEGDESK *w = desk();
    typeCustomer(w);
    QStringList roofTypes;
    for (int i = 0; i < w->CboTemplates->ListCount(); ++i)
        roofTypes << w->CboTemplates->List(i);
    QCOMPARE(roofTypes.size(), 7);
    QHash<QString, QStringList> shown;
    for (const QString &roofType : roofTypes) {
        pick(w->CboTemplates, roofType);
        for (int r = 1; r <= 8; ++r)
            for (int c : {1, 4})
                shown[roofType] << w->Grid->TextMatrix(r, c);
    }
    QVERIFY(shown["Hot Mop with cap sheet"].contains(baseSheet));
    QVERIFY(shown["Metal standing seam"].contains(underlay));
    for (const QString &roofType : roofTypes) {
        pick(w->CboTemplates, roofType);
        {
            ScriptedMessageBoxes boxes({MsgBoxResult::No});
            QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        }
        startFreshRun();
        w = desk();
        Dialogs::ScriptedDialogs files({Dialogs::Answer::file(jobFile())});
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
        QStringList reopened;
        for (int r = 1; r <= 8; ++r)
            for (int c : {1, 4})
                reopened << w->Grid->TextMatrix(r, c);
        QCOMPARE(reopened, shown[roofType]);
    }
    clickCell(w->Grid, 2, 1);
    QVERIFY(w->txtOne->isVisible());
    QToolTip::hideText();
    QTest::keyClicks(w->txtOne, QStringLiteral("Fiberglass base sheet"));
    QCOMPARE(w->txtOne->Text(), QStringLiteral("Fiberglass base shee"));
    QCOMPARE(QToolTip::text(), TextBox::limitTip(20));
}

// ---- pitch and waste details ------------------------------------------------

void tst_TEGDESK_workedJobs::detailsHoldTheLastMeasurement_data()
{
    QTest::addColumn<QString>("kind");  // typed last, then Calc
    QTest::addColumn<int>("recapRow");
    QTest::addColumn<QString>("label"); // as the page prints it
    QTest::newRow("hip") << "OptHip" << 2 << "Hip";
    QTest::newRow("top ridge") << "OptRidge" << 3 << "Top";
    QTest::newRow("rakes") << "OptRake" << 4 << "Rake";
    QTest::newRow("eave") << "OptEave" << 5 << "Eave";
    QTest::newRow("valley") << "OptValley" << 6 << "Valley";
}

// Each lineal kind typed last and committed by a click on Calc: the
// details window shows it at once and the printed table has its row.
void tst_TEGDESK_workedJobs::detailsHoldTheLastMeasurement()
{
    QFETCH(QString, kind);
    QFETCH(int, recapRow);
    QFETCH(QString, label);
    TEGDESK *w = desk();
    typeCustomer(w);
    QVERIFY(clickMenu(w, "xxmnuView", "xxmnuCalculationDetails"));
    auto *details = qobject_cast<frmPitchDetails *>(Forms::find(QStringLiteral("frmPitchDetails")));
    QVERIFY(details && details->isVisible());
    QVERIFY(showActive(w));
    type(w->Txtimes1, QStringLiteral("40"));
    type(w->Txtimes2, QStringLiteral("25"));
    const std::pair<const char *, const char *> others[] = {
        {"OptHip", "11"}, {"OptRidge", "12"}, {"OptRake", "13"}, {"OptEave", "14"}, {"OptValley", "15"}};
    for (const auto &[name, value] : others)
        if (kind != QLatin1String(name))
            lengths(w, w->findChild<OptionButton *>(QLatin1String(name)), {QString::fromLatin1(value)});
    QTest::mouseClick(w->findChild<OptionButton *>(kind), Qt::LeftButton);
    QTest::keyClicks(w->TextboxAdd, QStringLiteral("30"));
    QTest::mouseClick(w->CmdCalc, Qt::LeftButton);
    QCOMPARE(w->TextboxAdd->Text(), QString());
    const QStringList row{QStringLiteral("30.00"), QStringLiteral("30.00"), QStringLiteral("30.00")};
    FlexGrid *shown = details->findChild<FlexGrid *>(QStringLiteral("GridRecap"));
    QCOMPARE((QStringList{shown->TextMatrix(recapRow, 1), shown->TextMatrix(recapRow, 4),
                          shown->TextMatrix(recapRow, 10)}),
             row);
    const QString printed = printToPdf(w);
    const QRegularExpression printedRow(QStringLiteral("^") + label + QStringLiteral(" +30\\.00 +")
                                            + (recapRow == 3 || recapRow == 5 ? QStringLiteral("na +na +") : QString())
                                            + QStringLiteral("30\\.00 +30\\.00"),
                                        QRegularExpression::MultilineOption);
    QVERIFY2(printedRow.match(printed).hasMatch(), qPrintable(printed));
}

void tst_TEGDESK_workedJobs::roofRowAddsUpToItsTotal_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("divisor"); // typed after the area; empty: the cell emptied
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("roofRow"); // Amount, Sub Total, Roof Waste, Total Waste, Total
    QTest::addColumn<QString>("squares");     // Total Squares, as the job is priced
    QTest::addColumn<QString>("tip");         // told as the divisor is typed
    const QStringList none{"1148.63", "1148.63", "", "", "1148.63"};
    const QStringList noSquares{"1148.63", "1148.63", "", "", ""};
    const QString tipTail = QStringLiteral(" A divisor of 100 prices the roof as measured; less adds waste.");
    QTest::newRow("divisor 100") << "30.63" << "37.5" << "100" << "typed" << none << "11.49" << "";
    QTest::newRow("divisor 99") << "30.63" << "37.5" << "99" << "typed"
                                << QStringList{"1148.63", "1148.63", "11.60", "11.60", "1160.23"} << "11.60" << "";
    QTest::newRow("divisor 1") << "30.63" << "37.5" << "1" << "typed"
                               << QStringList{"1148.63", "1148.63", "113713.87", "113713.87", "114862.50"}
                               << "1148.63" << "";
    QTest::newRow("divisor 101") << "30.63" << "37.5" << "101" << "typed"
                                 << QStringList{"1148.63", "1148.63", "-11.38", "-11.38", "1137.25"} << "11.37"
                                 << "With a divisor of 101 the roof's 11.49 squares are priced as 11.37." + tipTail;
    QTest::newRow("45.945 x 25, divisor 100") << "45.945" << "25" << "100" << "typed" << none << "11.49" << "";
    QTest::newRow("divisor emptied") << "45.945" << "25" << "" << "typed" << noSquares << ""
                                     << "Without a divisor the roof's 11.49 squares are priced as none." + tipTail;
    QTest::newRow("divisor emptied, saved, opened in a fresh run")
        << "45.945" << "25" << "" << "reopened" << noSquares << ""
        << "Without a divisor the roof's 11.49 squares are priced as none." + tipTail;
    QTest::newRow("divisor 120, saved, opened in a fresh run")
        << "45.945" << "25" << "120" << "reopened" << QStringList{"1148.63", "1148.63", "-191.44", "-191.44", "957.19"} << "9.57"
        << "With a divisor of 120 the roof's 11.49 squares are priced as 9.57." + tipTail;
}

// 30.63 x 37.5 and 45.945 x 25 are 1148.625 sq ft, half a cent past a cent:
// no waste option adds to it, so the divisor alone makes the roof waste, on
// screen and paper, and no divisor makes none, also in a run that never had
// one. The total is the square feet the job is priced on, as Total Squares
// tells it: fewer than the roof above 100, none without a divisor, which the
// divisor's cell tells as it is typed. Sub Total and Total Waste add up to
// the Total to the cent, a divisor above 100 taking its waste off.
void tst_TEGDESK_workedJobs::roofRowAddsUpToItsTotal()
{
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(QString, divisor);
    QFETCH(QString, route);
    QFETCH(QStringList, roofRow);
    QFETCH(QString, squares);
    QFETCH(QString, tip);
    TEGDESK *w = desk();
    typeCustomer(w);
    pick(w->CboTemplates, kTileGable.roofType);
    QCOMPARE(w->Grid->TextMatrix(1, 3), QStringLiteral("100"));
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    type(w->Txtimes1, length);
    type(w->Txtimes2, width);
    if (divisor != QLatin1String("100")) {
        QCoreApplication::processEvents(); // the roof-type list's popup gone, as the user sees it
        clickCell(w->Grid, 1, 3);
        TextBox *editor = w->txtColThree;
        QVERIFY(editor->isVisible());
        editor->selectAll();
        if (divisor.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, divisor);
        QToolTip::hideText();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
    }
    QCOMPARE(w->Grid->TextMatrix(1, 3), divisor);
    if (route == QLatin1String("reopened")) {
        {
            ScriptedMessageBoxes boxes({MsgBoxResult::No});
            QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        }
        QVERIFY(QFile::exists(jobFile()));
        startFreshRun();
        w = desk();
        Dialogs::ScriptedDialogs files({Dialogs::Answer::file(jobFile())});
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
        QVERIFY(gSavedBidLoaded);
        QCOMPARE(w->Grid->TextMatrix(1, 3), divisor);
    }
    QCOMPARE(units(w, 9), squares);
    QVERIFY(clickMenu(w, "xxmnuView", "xxmnuCalculationDetails"));
    auto *details = qobject_cast<frmPitchDetails *>(Forms::find(QStringLiteral("frmPitchDetails")));
    QVERIFY(details && details->isVisible());
    FlexGrid *shown = details->findChild<FlexGrid *>(QStringLiteral("GridRecap"));
    QVERIFY(shown);
    const QStringList onScreen{shown->TextMatrix(1, 1), shown->TextMatrix(1, 4), shown->TextMatrix(1, 8),
                               shown->TextMatrix(1, 9), shown->TextMatrix(1, 10)};
    QCOMPARE(onScreen, roofRow);
    details->grab(); // the columns fit their figures once painted
    QCoreApplication::processEvents();
    const QStringList cut = TextRoom::cutTexts(details);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QVERIFY(showActive(w));
    const QString printed = printToPdf(w);
    QStringList cells;
    for (const QString &cell : roofRow)
        if (!cell.isEmpty())
            cells << QRegularExpression::escape(cell);
    const QString pattern = QStringLiteral("^Roof Area[ \\t]+") + cells.join(QStringLiteral("[ \\t]+"))
        + QStringLiteral("[ \\t]*$");
    const QStringList printedRows = printed.split(u'\n').filter(QStringLiteral("Roof Area"));
    QVERIFY2(QRegularExpression(pattern, QRegularExpression::MultilineOption).match(printed).hasMatch(),
             qPrintable(printedRows.join(u'\n')));
    QVERIFY2(squares.isEmpty() || printedRow(printed, QStringLiteral("Total Squares"), squares), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("-0.01")) && !printed.contains(QStringLiteral("-1148")),
             qPrintable(printed));
}

void tst_TEGDESK_workedJobs::negativeDivisorIsRefused_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("minus typed") << "typed";
    QTest::newRow("pasted by Ctrl+V") << "Ctrl+V";
    QTest::newRow("pasted by Shift+Insert") << "Shift+Insert";
}

// 40 x 30 at the shipped divisor 100 is 12 squares: a minus, typed or in a
// pasted "-5", is refused as a letter is, with the tip naming it, and the
// job keeps its squares on screen and on paper.
void tst_TEGDESK_workedJobs::negativeDivisorIsRefused()
{
    QFETCH(QString, route);
    TEGDESK *w = desk();
    typeCustomer(w);
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    type(w->Txtimes1, QStringLiteral("40"));
    type(w->Txtimes2, QStringLiteral("30"));
    QCoreApplication::processEvents();
    QCOMPARE(w->Grid->TextMatrix(1, 3), QStringLiteral("100"));
    clickCell(w->Grid, 1, 3);
    TextBox *editor = w->txtColThree;
    QVERIFY(editor->isVisible());
    editor->selectAll();
    QToolTip::hideText();
    if (route == QLatin1String("typed")) {
        QTest::keyClick(editor, Qt::Key_Minus);
        QCOMPARE(editor->text(), QStringLiteral("100"));
    } else {
        QGuiApplication::clipboard()->setText(QStringLiteral("-5"));
        if (route == QLatin1String("Ctrl+V"))
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(editor->text(), QStringLiteral("100"));
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), TextBox::refusedTip(u'-'));
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(w->Grid->TextMatrix(1, 3), QStringLiteral("100"));
    QCOMPARE(units(w, 1), QStringLiteral("12"));
    QCOMPARE(units(w, 9), QStringLiteral("12.00"));
    const QString printed = printToPdf(w);
    QVERIFY2(printedRow(printed, QStringLiteral("Total Squares"), QStringLiteral("12.00")), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("-5")), qPrintable(printed));
}

void tst_TEGDESK_workedJobs::unusableDivisorIsToldHoweverConfirmed_data()
{
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("kept");   // the cell afterwards: a 0 is no divisor
    QTest::addColumn<QString>("told");   // before the tail every tip has; empty: nothing told
    for (const char *confirm : {"Enter", "Tab", "Down", "Up", "click another cell", "click a box"}) {
        QTest::addRow("101, %s", confirm) << "101" << confirm << "101"
                                          << "With a divisor of 101 the roof's 12.00 squares are priced as 11.88.";
        QTest::addRow("0, %s", confirm) << "0" << confirm << ""
                                        << "Without a divisor the roof's 12.00 squares are priced as none.";
        // The minus is refused as a letter is: the digits after it stand.
        QTest::addRow("-100, %s", confirm) << "-100" << confirm << "100" << "";
        QTest::addRow("90, %s", confirm) << "90" << confirm << "90" << "";
    }
}

// 40 x 30 is 12 squares; a divisor the waste cannot use is told at its cell
// by whatever confirms it, one that adds waste is not.
void tst_TEGDESK_workedJobs::unusableDivisorIsToldHoweverConfirmed()
{
    QFETCH(QString, divisor);
    QFETCH(QString, confirm);
    QFETCH(QString, kept);
    QFETCH(QString, told);
    TEGDESK *w = desk();
    typeCustomer(w);
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    type(w->Txtimes1, QStringLiteral("40"));
    type(w->Txtimes2, QStringLiteral("30"));
    QCoreApplication::processEvents();
    typeDivisor(w, 1, divisor, confirm);
    if (QTest::currentTestFailed())
        return;
    QCoreApplication::processEvents();
    QCOMPARE(w->Grid->TextMatrix(1, 3), kept);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(),
             told.isEmpty() ? told : told + QStringLiteral(" A divisor of 100 prices the roof as measured; less adds waste."));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_workedJobs)
#include "tst_TEGDESK_workedJobs.moc"
