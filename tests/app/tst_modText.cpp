/*
 * Runs the program's start through Main(), and also StartThingsUp(), LoadGlobalVariables() and
 * GetThemeColorName() on their own, then checks the data files, globals, windows and message boxes
 * they leave behind. Before each row init() clears globals, builds fresh folders and installs a
 * modal runner that returns at once; cleanup() takes this down again. Settings reach the code only
 * through Appsettings.ini, so writeSettings() has to come before the call under test. Results are
 * read back from the globals, in the table-driven settings test by name through globalText().
 */
#include "app/App.h"
#include "support/AppMain.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "app/modText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ComboBox.h"
#include "platform/system/components.h"
#include "platform/files/folders.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Starts the program in a portable layout inside a temporary folder.
class tst_modText : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstStartFillsAnEmptyDataFolder();
    void laterStartKeepsEverythingAndSkipsTheGuide();
    void startLoadsNeitherKeyringNorCrypto();
    void autoCheckForUpdates_data();
    void autoCheckForUpdates();
    void startThingsUpCreatesAndConfiguresTheComponents();
    void missingComponentsAreToldAndTheStartGoesOn();
    void loadGlobalVariablesDefaults();
    void loadGlobalVariables_data();
    void loadGlobalVariables();
    void themeColour_data();
    void themeColour();

private:
    // Both are made in init() and deleted in cleanup(), so each row gets its own folder; they are
    // valid only between the two.
    QTemporaryDir *m_dir = nullptr;
    Folders::FakeFolders *m_folders = nullptr;
    QString program() const { return m_dir->path() + QStringLiteral("/prog"); }
    // The AppFolder beside the program is what makes the layout portable. init() creates it, so
    // Main() settles on it and leaves the documents folder alone.
    QString data() const { return program() + QStringLiteral("/AppFolder"); }
    void writeSettings(const QByteArray &text);
};

namespace {
// Notes, when the estimate window first shows, whether the splash is still loaded.
class ShowWatcher : public QObject {
public:
    // Empty until the window shows. Only the first show is recorded; later ones leave the answer
    // as it is.
    std::optional<bool> splashLoadedAtShow;
    // Installed on the application, the filter sees the events of other objects too, hence the
    // test of the object name. Returning false lets each event go on to its receiver.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("TEGDESK") && !splashLoadedAtShow)
            splashLoadedAtShow = IsFormLoaded(QStringLiteral("frmSplash"));
        return false;
    }
};

// Gives an empty array when the file cannot be opened, so a missing file looks like an empty one;
// where that matters the caller checks for existence first.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The globals live as long as the process, so values from one row would leak into the next. The
// rounding switches go to false although their default is true: a later true then proves that
// LoadGlobalVariables() set it.
void resetGlobals()
{
    gStartingUp = gFirstRun = gIsVista = gAutoCheckForUpdates = false;
    gMyPath.clear();
    gDataRoot.clear();
    gColorScheme.clear();
    gAddSalesTax = gAddPayRollTax = gRoundUpMaterials = gRoundUpBidPrice = false;
    gSalesTaxAmount = gPayRollTaxAmount = gProfitRate = gOverheadRate = Currency();
    gValleyWaste = gHipWaste = gRakeWaste = Currency();
    gAddForValleyWaste = gAddForHipWaste = gAddForRakeWaste = false;
    gAutoFlashBidUpdates = gAutoFlashDataUpdates = false;
}

// Picks the boxes that begin with "Error: ", colon and blank included. A box that begins with
// "Error Number", as for missing components, is not counted.
QStringList errorBoxes(const ScriptedMessageBoxes &boxes)
{
    QStringList out;
    for (const AskedBox &b : boxes.asked())
        if (b.prompt.startsWith(QLatin1String("Error: ")))
            out << b.prompt;
    return out;
}
} // namespace

void tst_modText::init()
{
    // Has to come before gMyPath and gDataRoot are set below, because it clears both.
    resetGlobals();
    m_dir = new QTemporaryDir;
    QDir().mkpath(data());
    // The documents folder is named but not created, so a test can tell whether a start made it.
    m_folders = new Folders::FakeFolders(program(), m_dir->path() + QStringLiteral("/docs"), m_dir->path());
    components::setFolder(TEGWELL_COMPONENTS_DIR);
    // Main() works out these paths itself; the tests that call LoadGlobalVariables() or
    // StartThingsUp() directly need them set beforehand.
    gMyPath = data();
    gDataRoot = program();
    // The first start shows its guide modally while the estimate window loads.
    TEGDESK::setModalRunner([](QDialog *) {});
}

void tst_modText::cleanup()
{
    // The windows go first, while the modal runner, the components folder and the data folder they
    // were started with are still in place.
    Forms::unloadAll();
    TEGDESK::setModalRunner({});
    components::setFolder(QString());
    // The faked folders name paths inside m_dir, so they go before it; deleting m_dir removes the
    // folder from disk with everything in it.
    delete m_folders;
    delete m_dir;
}

// Writes the bytes as given, line ends included. The presence of this file also makes a start a
// later one: Main() then leaves gFirstRun false, whereas a lone QuickGrid.dat does not have that
// effect.
void tst_modText::writeSettings(const QByteArray &text)
{
    QFile f(data() + QStringLiteral("/Appsettings.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void tst_modText::firstStartFillsAnEmptyDataFolder()
{
    // A file the user already has is never replaced.
    QFile mine(data() + QStringLiteral("/QuickGrid.dat"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine\t1");
    // Closed before Main() so that the text is on disk when the start looks at the folder.
    mine.close();

    ScriptedMessageBoxes boxes;
    QStringList modal;
    bool deskHiddenMeanwhile = false;
    // Replaces the runner from init() and notes which dialog was asked for, and whether the
    // estimate window was hidden at that moment. It holds references to locals of this test, so it
    // must not be called once the test has returned; cleanup() takes it out.
    TEGDESK::setModalRunner([&](QDialog *d) {
        modal << d->objectName();
        deskHiddenMeanwhile = !Forms::get<TEGDESK>()->isVisible();
    });
    ShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    QVERIFY(Main());
    qApp->removeEventFilter(&watcher);
    // Compared with a filled optional, so the check also fails when the estimate window never
    // showed and nothing was recorded.
    QCOMPARE(watcher.splashLoadedAtShow, std::optional<bool>(false));

    QCOMPARE(gMyPath, data());
    QCOMPARE(gDataRoot, program());
    QVERIFY(gFirstRun);
    QVERIFY(!gStartingUp);
    QCOMPARE(gHelpFile, data() + QStringLiteral("/Tegwell.chm"));
    QCOMPARE(gColorScheme, QStringLiteral("NormalColor"));
    QCOMPARE(gFormBackColor, QColor(243, 248, 253));
    // The portable layout must not create the documents folder.
    QVERIFY(!QDir(m_dir->path() + QStringLiteral("/docs")).exists());
    QVERIFY(!IsFormLoaded(QStringLiteral("frmSplash")));
    auto *desk = static_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    QVERIFY(desk && desk->isVisible());
    QCOMPARE(desk->CboTemplates->currentText(), QStringLiteral("35yr Certainteed with OSB"));
    // Boxes as such are allowed during a first start, but none that begins like an error report.
    for (const AskedBox &box : boxes.asked())
        QVERIFY2(!box.prompt.startsWith(QLatin1String("error #")) && !box.prompt.startsWith(QLatin1String("Error")),
                 qPrintable(box.prompt));

    // Null until the first file has been compared, so that file has nothing before it to be
    // measured against.
    QDateTime previous;
    for (const auto &file : basNewFileName::DefaultDataFiles()) {
        const QString path = data() + QLatin1Char('/') + file.name;
        if (file.name == QLatin1String("QuickGrid.dat")) {
            // The user's file keeps its own bytes and, by the continue, stays out of the order
            // check, since it was written before the start.
            QCOMPARE(bytesOf(path), QByteArray("mine\t1"));
            continue;
        }
        QVERIFY2(QFile::exists(path), qPrintable(file.name));
        QCOMPARE(bytesOf(path), basNewFileName::ResourceBytes(file.resourceId));
        // Written in the table's order.
        const QDateTime written = QFileInfo(path).lastModified();
        // Equal times pass, because two files written quickly one after the other can carry the
        // same time stamp.
        QVERIFY(previous.isNull() || previous <= written);
        previous = written;
    }

    // The first start shows the guide modally with the estimate window hidden.
    QTRY_COMPARE_WITH_TIMEOUT(modal, QStringList{QStringLiteral("frmQuickStart")}, 120000);
    // Read only after the wait above, which runs the event loop for up to 120000 ms: the guide
    // need not have been shown yet when Main() returns. The flag starts as false, so true means
    // that the runner was called with the window hidden.
    QVERIFY(deskHiddenMeanwhile);
    QVERIFY(desk->isVisible());
}

void tst_modText::laterStartKeepsEverythingAndSkipsTheGuide()
{
    writeSettings("[Options]\r\nAutoCheckForUpdates=False\r\n");
    ScriptedMessageBoxes boxes;
    int modal = 0;
    TEGDESK::setModalRunner([&](QDialog *) { ++modal; });
    QVERIFY(Main());
    QVERIFY(!gFirstRun);
    // Lets queued events run before counting; a guide that was only posted for later would
    // otherwise go unnoticed.
    QCoreApplication::processEvents();
    QCOMPARE(modal, 0);
    auto *desk = static_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    QCOMPARE(desk->CboTemplates->count(), 7);
    // The window's settings choose the third template when none is stored.
    QCOMPARE(desk->CboTemplates->ListIndex(), 2);
    // Compared byte for byte, so a start that rewrote the settings, even with the same meaning,
    // would fail.
    QCOMPARE(bytesOf(data() + QStringLiteral("/Appsettings.ini")),
             QByteArray("[Options]\r\nAutoCheckForUpdates=False\r\n"));
}

// The libraries mapped into this process whose names contain a part.
static QStringList mapped(const char *part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Answers with one entry instead of an empty list, so that a caller expecting no library fails
    // when the maps cannot be read.
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps unreadable")};
    QStringList found;
    // Files under /proc report a size of zero, so the text is read in one go and then split. The
    // path starts at the first slash; mappings without one belong to no file and are passed over.
    // A library is usually mapped in several pieces, and the last test keeps its path to one
    // entry.
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QByteArray path = line.mid(line.indexOf('/'));
        if (line.contains('/') && path.contains(part) && !found.contains(QString::fromLocal8Bit(path)))
            found << QString::fromLocal8Bit(path);
    }
    return found;
}

// The keyring (with D-Bus) and libcrypto wait for their first use: the start
// to the estimate window maps neither.
void tst_modText::startLoadsNeitherKeyringNorCrypto()
{
    writeSettings("[Options]\r\nAutoCheckForUpdates=False\r\n");
    ScriptedMessageBoxes boxes;
    TEGDESK::setModalRunner([](QDialog *) {});
    QVERIFY(Main());
    QCoreApplication::processEvents();
    // The maps cover the whole process, so a library that an earlier test loaded and left mapped
    // would fail this check as well.
    QCOMPARE(mapped("keychain"), QStringList());
    QCOMPARE(mapped("libcrypto"), QStringList());
}

void tst_modText::autoCheckForUpdates_data()
{
    // The text after the equals sign. Two values are special: an empty one leaves the key out of
    // the file, and "=" writes the key with nothing after it.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("False") << QByteArray("False") << false;
    QTest::newRow("true in small letters") << QByteArray("true") << true;
    QTest::newRow("TRUE") << QByteArray("TRUE") << true;
    QTest::newRow("a number") << QByteArray("1") << true;
    QTest::newRow("zero") << QByteArray("0") << false;
    // Nothing after the equals sign, or a word that is no truth value, counts as false; a number
    // other than zero, such as 1, counts as true.
    QTest::newRow("empty reads as no check") << QByteArray("=") << false;
    QTest::newRow("a word reads as no check") << QByteArray("Sometimes") << false;
}

void tst_modText::autoCheckForUpdates()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, expected);
    QByteArray ini = "[Options]\r\n";
    if (value == "=")
        ini += "AutoCheckForUpdates=\r\n";
    else if (!value.isEmpty())
        ini += "AutoCheckForUpdates=" + value + "\r\n";
    writeSettings(ini);
    ScriptedMessageBoxes boxes;
    QVERIFY(Main());
    QCOMPARE(gAutoCheckForUpdates, expected);
    // Whatever the value, the start must still get as far as the estimate window.
    QVERIFY(IsFormLoaded(QStringLiteral("TEGDESK")));
}

void tst_modText::startThingsUpCreatesAndConfiguresTheComponents()
{
    ScriptedMessageBoxes boxes;
    // Called without Main(), so it relies on the components folder and the paths that init() has
    // set.
    StartThingsUp();
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(gErrorMail);
    QVERIFY(gSimpleHTTP);
    // The run-time class name shows what was really created, whatever type the global is declared
    // with.
    QCOMPARE(QString::fromLatin1(gErrorMail->metaObject()->className()), QStringLiteral("ErrorMail"));
    QCOMPARE(QString::fromLatin1(gSimpleHTTP->metaObject()->className()), QStringLiteral("SimpleHTTP"));
    // Configured: the object now refuses nothing for want of configuration.
    QVERIFY(!QFile::exists(program() + QStringLiteral("/error.log")));
}

void tst_modText::missingComponentsAreToldAndTheStartGoesOn()
{
    QTemporaryDir empty;
    // Pointed at an empty folder before Main(), which looks for the component library during the
    // start; cleanup() resets it.
    components::setFolder(empty.path());
    ScriptedMessageBoxes boxes;
    QVERIFY(Main());
    // Both stay null after the failure while the program runs on, so code that uses them has to
    // test for null first.
    QVERIFY(!gErrorMail);
    QVERIFY(!gSimpleHTTP);
    // Stops the test here if no box was raised, because first() may not be called on an empty
    // list.
    QVERIFY(!boxes.asked().isEmpty());
    // The file looked for is named; before, nothing said where to put it back.
    QCOMPARE(boxes.asked().first().prompt,
             QStringLiteral("Error Number StartThingsUp :429Missing components after deploying.\r\n%1/libwirebox.so: "
                            "No such file or directory")
                 .arg(empty.path()));
    QCOMPARE(boxes.asked().first().title, QStringLiteral("Tegwell"));
    QVERIFY(Forms::find(QStringLiteral("TEGDESK"))->isVisible());
}

// The text of a global, by name.
static QString globalText(const QString &name)
{
    // Maps a name to a function that reads the global, so that a data row can choose one by text.
    // Switches come out as "true" or "false" through QVariant, amounts through their own
    // toString().
    const QMap<QString, std::function<QString()>> g = {
        {"gMapProvider", [] { return gMapProvider; }},
        {"gMapStateText", [] { return gMapStateText; }},
        {"gWeatherProvider", [] { return gWeatherProvider; }},
        {"gDefaultCity", [] { return gDefaultCity; }},
        {"gMapStateIndex", [] { return QString::number(gMapStateIndex); }},
        {"gAddSalesTax", [] { return QVariant(gAddSalesTax).toString(); }},
        {"gSalesTaxAmount", [] { return gSalesTaxAmount.toString(); }},
        {"gAddPayRollTax", [] { return QVariant(gAddPayRollTax).toString(); }},
        {"gPayRollTaxAmount", [] { return gPayRollTaxAmount.toString(); }},
        {"gProfitRate", [] { return gProfitRate.toString(); }},
        {"gOverheadRate", [] { return gOverheadRate.toString(); }},
        {"gRoundUpMaterials", [] { return QVariant(gRoundUpMaterials).toString(); }},
        {"gRoundUpBidPrice", [] { return QVariant(gRoundUpBidPrice).toString(); }},
        {"gRoundUpSquares", [] { return QVariant(gRoundUpSquares).toString(); }},
        {"gAddForValleyWaste", [] { return QVariant(gAddForValleyWaste).toString(); }},
        {"gValleyWaste", [] { return gValleyWaste.toString(); }},
        {"gHipWaste", [] { return gHipWaste.toString(); }},
        {"gRakeWaste", [] { return gRakeWaste.toString(); }},
        {"gAutoFlashBidUpdates", [] { return QVariant(gAutoFlashBidUpdates).toString(); }},
        {"gAutoFlashDataUpdates", [] { return QVariant(gAutoFlashDataUpdates).toString(); }},
        {"gCompanyName", [] { return gCompanyName; }},
        {"gCompanyZip", [] { return gCompanyZip; }},
        {"gFromEmail", [] { return gFromEmail; }},
    };
    // A name missing from the map yields an empty function, and calling that throws; a global has
    // to be listed above before a row can name it.
    return g.value(name)();
}

void tst_modText::loadGlobalVariablesDefaults()
{
    // There is no settings file at this point, so the values below are the defaults of
    // LoadGlobalVariables() itself.
    LoadGlobalVariables();
    const QList<QPair<const char *, const char *>> expected = {
        {"gMapProvider", "Google"}, {"gMapStateText", "CA"}, {"gWeatherProvider", "Google"},
        {"gDefaultCity", "Sacramento"}, {"gMapStateIndex", "2"}, {"gAddSalesTax", "false"},
        {"gSalesTaxAmount", "0"}, {"gPayRollTaxAmount", "0"}, {"gProfitRate", "0"},
        {"gOverheadRate", "0"}, {"gRoundUpMaterials", "true"}, {"gRoundUpBidPrice", "true"},
        {"gRoundUpSquares", "false"}, {"gAutoFlashDataUpdates", "false"}, {"gCompanyName", ""},
        {"gFromEmail", ""},
    };
    for (const auto &[name, value] : expected)
        QCOMPARE(globalText(QLatin1String(name)), QLatin1String(value));
    // Reading the defaults must not create the file; its presence would turn the next start into a
    // later one.
    QVERIFY(!QFile::exists(data() + QStringLiteral("/Appsettings.ini")));
}

void tst_modText::loadGlobalVariables_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("global");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("errors");   // boxes of the error log
    const QByteArray dc = "[DetailCost]\r\n";
    QTest::newRow("two-letter state") << dc + "MapStateText=NV\r\n" << "gMapStateText" << "NV" << 0;
    // Longer text is cut to its last two characters, so "Nevada NV" gives "NV"; a single letter is
    // kept as it stands.
    QTest::newRow("long state gives its last two") << dc + "MapStateText=Nevada NV\r\n" << "gMapStateText" << "NV" << 0;
    QTest::newRow("one-letter state") << dc + "MapStateText=N\r\n" << "gMapStateText" << "N" << 0;
    // The profit is read by its leading number: "12.5%" gives 12.5, and "x12", which starts with
    // no digit, gives 0. Neither is reported, unlike a bad tax amount.
    QTest::newRow("profit with trailing text") << dc + "Profit=12.5%\r\n" << "gProfitRate" << "12.5" << 0;
    QTest::newRow("profit beginning with a letter") << dc + "Profit=x12\r\n" << "gProfitRate" << "0" << 0;
    QTest::newRow("empty profit") << dc + "Profit=\r\n" << "gProfitRate" << "0" << 0;
    // The two taxes differ: the payroll amount is read even with its switch off, the sales tax
    // amount only with its switch on.
    QTest::newRow("payroll read whatever its switch says")
        << dc + "AddPayRollTax=False\r\nPayRollTaxAmount=7.65\r\n" << "gPayRollTaxAmount" << "7.65" << 0;
    QTest::newRow("sales tax read when added")
        << dc + "AddSalesTax=true\r\nSalesTaxAmount=8.25\r\n" << "gSalesTaxAmount" << "8.25" << 0;
    // With the switch off "lots" is never converted, so there is no error; the same text with the
    // switch on costs one report.
    QTest::newRow("a bad amount not read when not added")
        << dc + "AddSalesTax=False\r\nSalesTaxAmount=lots\r\n" << "gSalesTaxAmount" << "0" << 0;
    QTest::newRow("the digit one is True") << dc + "AddSalesTax=1\r\n" << "gAddSalesTax" << "true" << 0;
    // A bad value costs only its own key: the later keys are still read,
    // and the default-True rounding switches stay on.
    QTest::newRow("bad amount: reported once")
        << dc + "AddSalesTax=True\r\nSalesTaxAmount=lots\r\nAddPayRollTax=True\r\n" << "gSalesTaxAmount" << "0" << 1;
    QTest::newRow("bad amount: later keys still read")
        << dc + "AddSalesTax=True\r\nSalesTaxAmount=lots\r\nAddPayRollTax=True\r\n" << "gAddPayRollTax" << "true" << 1;
    QTest::newRow("bad switch: rounding stays on")
        << dc + "AddSalesTax=Maybe\r\n" << "gRoundUpMaterials" << "true" << 1;
    QTest::newRow("bad switch takes its default") << dc + "RoundUpBidPrice=Maybe\r\n" << "gRoundUpBidPrice" << "true" << 1;
    // Both keys are bad, since Yes is no truth value here, yet one call raises a single box.
    // MapStateIndex falls back to its default of 2.
    QTest::newRow("two bad values, one report")
        << dc + "MapStateIndex=two\r\nRoundUpSquares=Yes\r\n" << "gMapStateIndex" << "2" << 1;
    // 40000 is above 32767, the largest signed 16-bit number, so it is treated as a bad value:
    // reported, and replaced by the default 2.
    QTest::newRow("state index beyond 16 bits") << dc + "MapStateIndex=40000\r\n" << "gMapStateIndex" << "2" << 1;
    // "25 ft" is read by its leading number as well, but only because bAddForHipWaste is on; the
    // rake row below has no switch and stays at 0.
    QTest::newRow("hip waste by leading number")
        << dc + "bAddForHipWaste=True\r\nHipWaste=25 ft\r\n" << "gHipWaste" << "25" << 0;
    QTest::newRow("rake waste not read when off") << dc + "RakeWaste=10\r\n" << "gRakeWaste" << "0" << 0;
    QTest::newRow("company block")
        << QByteArray("[RegCustomerSettings]\r\nCompany Name=Summit Roofing\r\nZip2=95814\r\n")
        << "gCompanyName" << "Summit Roofing" << 0;
    QTest::newRow("flash switch") << QByteArray("[Options]\r\nAutoFlashDataUpdates=TRUE\r\n")
                                  << "gAutoFlashDataUpdates" << "true" << 0;
}

void tst_modText::loadGlobalVariables()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, global);
    QFETCH(QString, expected);
    QFETCH(int, errors);
    writeSettings(ini);
    // Has to exist before the call so that the boxes are recorded and can be counted.
    ScriptedMessageBoxes boxes;
    LoadGlobalVariables();
    QCOMPARE(globalText(global), expected);
    QCOMPARE(errorBoxes(boxes).size(), errors);
    if (errors)
        QVERIFY(errorBoxes(boxes).first().contains(QLatin1String("Sub LoadGlobalVariables()")));
}

void tst_modText::themeColour_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QColor>("back");
    QTest::newRow("NormalColor") << true << "NormalColor" << "NormalColor" << QColor(243, 248, 253);
    QTest::newRow("HomeStead, blanks trimmed") << true << " HomeStead " << "HomeStead" << QColor(236, 238, 240);
    QTest::newRow("Metallic") << true << "Metallic" << "Metallic" << QColor(241, 241, 243);
    // An empty name and no answer at all are kept apart: the first gives the scheme "None", the
    // second an empty scheme. Both take the same fallback colour.
    QTest::newRow("empty name is None") << true << "" << "None" << QColor(232, 232, 255);
    QTest::newRow("classic look") << false << "" << "" << QColor(232, 232, 255);
    // Scheme names are compared with their case, so "metallic" is kept as it is but gets the
    // fallback colour, not that of "Metallic".
    QTest::newRow("other case is another scheme") << true << "metallic" << "metallic" << QColor(232, 232, 255);
}

void tst_modText::themeColour()
{
    QFETCH(bool, answers);
    QFETCH(QString, name);
    QFETCH(QString, scheme);
    QFETCH(QColor, back);
    // Takes the place of the system's theme query; nullopt means that there is no theme to name.
    modText::FakeThemeName fake([&]() -> std::optional<QString> {
        if (!answers)
            return std::nullopt;
        return name;
    });
    // A leftover value, so that the row without an answer proves the scheme is overwritten and not
    // just left alone.
    gColorScheme = QStringLiteral("stale");
    GetThemeColorName();
    QCOMPARE(gColorScheme, scheme);
    // The colour is worked out from the scheme just stored, which ties the trimmed or replaced
    // name to the colour the forms get.
    QCOMPARE(modText::FormBackColorFor(gColorScheme), back);
}

TEGWELL_TEST_MAIN(tst_modText)
#include "tst_modText.moc"
