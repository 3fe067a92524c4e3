#include "app/globals.h"
#include "support/AppMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/forms.h"
#include "estimate/TEGDESK.h"
#include "options/frmOptions.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "platform/system/shell.h"
#include "support/AppFolder.h"
#include "support/MenuClicks.h"
#include "support/UnloadAll.h"
#include "ui/basMapWeather.h"

#include <QLineEdit>
#include <QTest>

using namespace basMapWeather;

// Lets both structs be columns of a test table and be fetched from it by type.
Q_DECLARE_METATYPE(basMapWeather::JobAddress)
Q_DECLARE_METATYPE(basMapWeather::ContactAddress)

namespace {
// The first three fields are the customer's address and the last three the job's. The two differ
// in every field, so a result shows which block was read: mode 1 gives Fresno, CA and mode 0 gives
// Davis, NV.
const JobAddress sample{"12 Oak St", "Fresno", "CA", "9 Elm Rd", "Davis", "NV"};
const QString googleTail = "&sourceid=navclient-ff&ie=UTF-8&rls=GGIC,GGIC:1970--2,GGIC:en";

// A stand-in window with toolbar buttons named as the real windows name them.
QWidget *loadForm(const QString &name, QList<int> buttons)
{
    // The window has no parent. Registering it below is what lets Forms::find reach it by name.
    auto *w = new QWidget;
    w->setObjectName(name);
    for (int i : buttons) {
        auto *b = new ClikpadButton(w);
        b->setObjectName(QStringLiteral("cmdToolBar(%1)").arg(i));
        // A known text to start from, so that a test can tell a tip that was left alone from one
        // that was set to empty.
        b->setToolTipText("old");
    }
    Forms::registerForm(w);
    return w;
}

// A stand-in estimate window whose address boxes hold job.
void loadEstimate(const JobAddress &job)
{
    // Takes the name of the real estimate window, since the code under test looks the window and
    // its boxes up by name. Plain line edits are enough for that.
    QWidget *desk = loadForm("TEGDESK", {10});
    const QList<QPair<QString, QString>> boxes{{"txtAddress", job.address},       {"txtCity", job.city},
                                                {"txtState", job.state},           {"txtJobAddress", job.jobAddress},
                                                {"txtJobCity", job.jobCity},       {"txtJobState", job.jobState}};
    for (const auto &[name, text] : boxes) {
        auto *box = new QLineEdit(desk);
        box->setObjectName(name);
        box->setText(text);
    }
}

QString tipOf(const QString &form, int button)
{
    // The window must be loaded and have the button, as neither lookup is checked for null.
    return Forms::find(form)->findChild<ClikpadButton *>(QStringLiteral("cmdToolBar(%1)").arg(button))
        ->ToolTipText();
}
} // namespace

class tst_basMapWeather : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Runs after each row as well as each test, so no window stays registered for the next one,
    // where it would upset the checks on which windows are loaded.
    void cleanup() { unloadAllAnsweringNo(); }
    void weather_data();
    void weather();
    void map_data();
    void map();
    void cityMap_data();
    void cityMap();
    void contactMap_data();
    void contactMap();
    void opensThroughShellOnly();
    void readsEstimateWindowBoxesByName();
    void mapCaption_data();
    void mapCaption();
    void mapCaptionsGoToLoadedWindowsOnly();
    void weatherCaptions();
    void noBrowserIsSaid_data();
    void noBrowserIsSaid();
};

void tst_basMapWeather::init()
{
    // Tests that set no provider or mode of their own rely on these: Google for both, and mode 1,
    // the customer's address. The default city and state are what the tables expect wherever an
    // address leaves them empty.
    gDefaultCity = "Sacramento";
    gMapStateText = "CA";
    gMapProvider = "Google";
    gWeatherProvider = "Google";
    gSaveByMode = 1;
}

void tst_basMapWeather::weather_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<int>("mode");
    QTest::addColumn<JobAddress>("job");
    QTest::addColumn<QString>("url");
    const QString g = "http://www.google.com/search?q=weather+%2C+";
    QTest::newRow("google customer") << "Google" << 1 << sample << g + "Fresno+CA" + googleTail;
    // Both empty parts are filled from the globals, giving Sacramento and CA.
    QTest::newRow("google empty city falls back")
        << "Google" << 1 << JobAddress{"12 Oak St", "", "", "", "", ""}
        << g + "Sacramento+CA" + googleTail;
    QTest::newRow("google job block") << "Google" << 0 << sample << g + "Davis+NV" + googleTail;
    QTest::newRow("unknown provider is google") << "Bing" << 0 << sample << g + "Davis+NV" + googleTail;
    // Mode 2 takes neither block and no default either, so only the plus that joins city and state
    // is left.
    QTest::newRow("mode 2 empty") << "Google" << 2 << sample << g + "+" + googleTail;
    // A state of one blank is not empty, so CA does not replace it. The blank turns into a plus
    // and follows the joining plus, hence the two at the end of Obispo.
    QTest::newRow("two words and blanks only")
        << "Google" << 1 << JobAddress{"", "San Luis Obispo", " ", "", "", ""}
        << g + "San+Luis+Obispo++" + googleTail;
    // A plus stands for a blank in these addresses, so a typed plus must become %2B. An unencoded
    // & or # would end the search text early, and the accented letter is written as its two UTF-8
    // bytes.
    QTest::newRow("characters needing encoding")
        << "Google" << 1 << JobAddress{"", "A&B=C+D#E", "Jos\u00e9", "", "", ""}
        << g + "A%26B%3DC%2BD%23E+Jos%C3%A9" + googleTail;
    QTest::newRow("yahoo") << "Yahoo" << 1 << sample
                           << "http://search.yahoo.com/search?p=weather+Fresno+CA&y=Search&fr=my_mod&ei=UTF-8";
    // Here city and state are separate parts of the query rather than words of one search text.
    QTest::newRow("weatherbug") << "Weatherbug" << 0 << sample
                                << "http://www.weatherbug.com/-weather.html?city=Davis&state=NV";
}

void tst_basMapWeather::weather()
{
    QFETCH(QString, provider);
    QFETCH(int, mode);
    QFETCH(JobAddress, job);
    QFETCH(QString, url);
    gWeatherProvider = provider;
    gSaveByMode = mode;
    // Compared fully encoded, because a decoded form could hide the difference between a typed
    // character and one that divides the address.
    QCOMPARE(WeatherAddress(job).toString(QUrl::FullyEncoded), url);
}

void tst_basMapWeather::map_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<int>("mode");
    QTest::addColumn<JobAddress>("job");
    QTest::addColumn<QString>("url");
    const QString g = "http://maps.google.com/maps?q=";
    QTest::newRow("google customer") << "Google" << 1 << sample << g + "12+Oak+St,Fresno,CA";
    // In mode 0 an empty job city is filled from the default, Sacramento, although the customer
    // block holds Fresno. The two blocks are not mixed.
    QTest::newRow("job city empty uses default, not customer city")
        << "Google" << 0 << JobAddress{"12 Oak St", "Fresno", "CA", "9 Elm Rd", "", ""}
        << g + "9+Elm+Rd,Sacramento,CA";
    // For maps, mode 2 still gives the job street, unlike the weather address, but city and state
    // stay empty and only their commas remain.
    QTest::newRow("mode 2 job street only") << "Google" << 2 << sample << g + "9+Elm+Rd,,";
    QTest::newRow("yahoo mode 2") << "Yahoo" << 2 << sample
                                  << "http://maps.yahoo.com/index.php#q1=9+Elm+Rd,,";
    QTest::newRow("mapquest") << "Mapquest" << 1 << sample
                              << "http://www.mapquest.com/maps/map.adp?address=12+Oak+St&city=Fresno&state=CA";
    // For a provider that is not known, the Google form is used and the city still gets its
    // default, but the empty state is left empty. That is why the address ends in a comma.
    QTest::newRow("unknown provider keeps raw state")
        << "Other" << 1 << JobAddress{"12 Oak St", "", "", "", "", ""} << g + "12+Oak+St,Sacramento,";
    // Bare commas divide street, city and state, so a comma typed in the street is written %2C.
    // The hash is written %23, since a bare one would start the fragment.
    QTest::newRow("comma and hash in street")
        << "Google" << 1 << JobAddress{"Unit 4, #7 Oak", "Fresno", "CA", "", "", ""}
        << g + "Unit+4%2C+%237+Oak,Fresno,CA";
}

void tst_basMapWeather::map()
{
    QFETCH(QString, provider);
    QFETCH(int, mode);
    QFETCH(JobAddress, job);
    QFETCH(QString, url);
    gMapProvider = provider;
    gSaveByMode = mode;
    QCOMPARE(MapAddress(job).toString(QUrl::FullyEncoded), url);
}

// The address book's contact map, by provider, with the map settings' defaults.
void tst_basMapWeather::contactMap_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<ContactAddress>("contact");
    QTest::addColumn<QString>("url");
    const ContactAddress full{"12 Oak St", "Fresno", "NV", "93701"};
    const ContactAddress streetOnly{"12 Oak St", "", "", ""};
    QTest::newRow("google") << "Google" << full << "http://maps.google.com/maps?q=12+Oak+St,Fresno,NV,93701";
    // City and state have defaults but the zip code has none, so its place after the last comma
    // stays empty.
    QTest::newRow("google defaults")
        << "Google" << streetOnly << "http://maps.google.com/maps?q=12+Oak+St,Sacramento,CA,";
    QTest::newRow("other is google")
        << "Other" << full << "http://maps.google.com/maps?q=12+Oak+St,Fresno,NV,93701";
    QTest::newRow("yahoo") << "Yahoo" << full
                           << "http://maps.yahoo.com/index.php#q1=12+Oak+St,Fresno,NV,93701";
    QTest::newRow("mapquest defaults")
        << "Mapquest" << ContactAddress{"12 Oak St", "", "", "93701"}
        << "http://www.mapquest.com/maps/map.adp?address=12+Oak+St&city=Sacramento&state=CA&zipcode=93701";
    // The zip code holds what looks like a further query part. Encoded as 9%26zip%3D1, it stays
    // one value.
    QTest::newRow("typed & and # cannot add parts")
        << "Mapquest" << ContactAddress{"1 A&B #2", "X", "Y", "9&zip=1"}
        << "http://www.mapquest.com/maps/map.adp?address=1+A%26B+%232&city=X&state=Y&zipcode=9%26zip%3D1";
}

void tst_basMapWeather::contactMap()
{
    QFETCH(QString, provider);
    QFETCH(ContactAddress, contact);
    QFETCH(QString, url);
    gMapProvider = provider;
    QCOMPARE(ContactMapAddress(contact).toString(QUrl::FullyEncoded), url);
}

void tst_basMapWeather::cityMap_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("url");
    // No address is passed in: city and state come from the globals alone. Google and Yahoo take
    // the state before the city, Mapquest has them as named parts.
    QTest::newRow("google state first") << "Google" << "http://maps.google.com/maps?q=CA,Sacramento";
    QTest::newRow("yahoo state first") << "Yahoo" << "http://maps.yahoo.com/index.php#q1=CA,Sacramento";
    QTest::newRow("mapquest city first")
        << "Mapquest" << "http://www.mapquest.com/maps/map.adp?city=Sacramento&state=CA";
    // An unknown provider does not fall back to Google here, as it does for the other maps. The
    // result is an empty address.
    QTest::newRow("other none") << "Other" << "";
}

void tst_basMapWeather::cityMap()
{
    QFETCH(QString, provider);
    QFETCH(QString, url);
    gMapProvider = provider;
    QCOMPARE(CityMapAddress().toString(QUrl::FullyEncoded), url);
}

void tst_basMapWeather::opensThroughShellOnly()
{
    Shell::RecordingShell shell;
    loadEstimate(sample);
    OpenMap();
    OpenWeatherForecast();
    OpenCityMap();
    gMapProvider = "Other";
    OpenCityMap();
    // Four calls but three addresses: the last city map has an unknown provider, so nothing is
    // handed to the shell. The order of the entries is the order of the calls.
    QCOMPARE(shell.opened().size(), 3);
    QCOMPARE(shell.opened()[0].toString(QUrl::FullyEncoded),
             QString("http://maps.google.com/maps?q=12+Oak+St,Fresno,CA"));
    QCOMPARE(shell.opened()[1].host(), QString("www.google.com"));
    QCOMPARE(shell.opened()[2].toString(QUrl::FullyEncoded),
             QString("http://maps.google.com/maps?q=CA,Sacramento"));
}

void tst_basMapWeather::readsEstimateWindowBoxesByName()
{
    // Each box holds a text of its own, so a box read into the wrong field would show up.
    loadEstimate({"Address", "City", "State", "JobAddress", "JobCity", "JobState"});
    const JobAddress job = currentJobAddress();
    QCOMPARE(job.city, QString("City"));
    QCOMPARE(job.jobState, QString("JobState"));
    Shell::RecordingShell shell;
    OpenMap();
    QCOMPARE(shell.opened().value(0).toString(QUrl::FullyEncoded),
             QString("http://maps.google.com/maps?q=Address,City,State"));
}

void tst_basMapWeather::mapCaption_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<JobAddress>("job");
    QTest::addColumn<QString>("tip");
    // A street of five characters is too short to be named in the tip, even with a city present.
    // Six are enough, as the next row shows.
    QTest::newRow("five characters") << 1 << JobAddress{"12 Oa", "Fresno", "", "", "", ""}
                                     << "Open Google online map";
    // Street and city are joined by a blank, which stays at the end when the city is empty. The
    // default city is not used in the tip.
    QTest::newRow("six characters") << 1 << JobAddress{"12 Oak", "", "", "", "", ""}
                                    << "Get a map to:\r\n12 Oak ";
    QTest::newRow("job block") << 0 << sample << "Get a map to:\r\n9 Elm Rd Davis";
    // Without a job street the general text is used, and its last word is maps, where the
    // customer's text has map.
    QTest::newRow("job fallback") << 0 << JobAddress{} << "Open Google online maps";
    QTest::newRow("mode 3") << 3 << sample << "";
}

void tst_basMapWeather::mapCaption()
{
    QFETCH(int, mode);
    QFETCH(JobAddress, job);
    QFETCH(QString, tip);
    gSaveByMode = mode;
    QCOMPARE(MapCaption(job), tip);
}

void tst_basMapWeather::mapCaptionsGoToLoadedWindowsOnly()
{
    loadForm("TEGDESK", {10});
    loadForm("frmDetailCost", {1, 4});
    // In mode 3 the caption is empty. The estimate window then keeps its old tip, while the detail
    // window's button takes the empty one.
    gSaveByMode = 3;
    SetToolBarMapCaptions(sample);
    QCOMPARE(tipOf("TEGDESK", 10), QString("old"));
    QCOMPARE(tipOf("frmDetailCost", 1), QString(""));
    // Setting the captions must not load a window that was not open.
    QVERIFY(!IsFormLoaded("frmPricePerSqCosting"));

    gSaveByMode = 1;
    SetToolBarMapCaptions(sample);
    QCOMPARE(tipOf("TEGDESK", 10), QString("Get a map to:\r\n12 Oak St Fresno"));
    QCOMPARE(tipOf("frmDetailCost", 1), tipOf("TEGDESK", 10));
}

void tst_basMapWeather::weatherCaptions()
{
    loadForm("TEGDESK", {10});
    loadForm("frmPricePerSqCosting", {3, 4});
    gWeatherProvider = "Weatherbug";
    gMapProvider = "Mapquest";
    SetToolBarWeatherCaptions();
    // This call also sets the estimate window's map button, and with the map provider's name. The
    // two providers are set differently above so that a mix-up would show.
    QCOMPARE(tipOf("TEGDESK", 10), QString("Open Mapquest for an online map"));
    QCOMPARE(tipOf("frmPricePerSqCosting", 4), QString("Open Weatherbug for an online weather forcast"));
    // Only button 4 of this window gets the weather text, and its neighbour is left alone.
    QCOMPARE(tipOf("frmPricePerSqCosting", 3), QString("old"));
    QVERIFY(!IsFormLoaded("frmDetailCost"));
}

void tst_basMapWeather::noBrowserIsSaid_data()
{
    // The path picks the clicks to make: its beginning tells the options window from the estimate
    // window, and the rest tells map from weather.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("url");
    const QString map = "http://maps.google.com/maps?q=12+Oak+St,Fresno,CA";
    const QString weather = "http://www.google.com/search?q=weather+%2C+Fresno+CA" + googleTail;
    QTest::newRow("estimate's map button") << "map button" << "map" << map;
    QTest::newRow("estimate's View > weather") << "weather menu" << "weather report" << weather;
    // Opening the options shows the state in force and leaves it so, whatever
    // list position is stored.
    QTest::newRow("Options' View, weather") << "options weather" << "weather report"
                                            << "http://www.google.com/search?q=weather+%2C+Sacramento+CA" + googleTail;
    QTest::newRow("Options' View, map") << "options map" << "map" << "http://maps.google.com/maps?q=CA,Sacramento";
}

// No browser can be opened: the click says so once, with the address, and
// the window stays as it was.
void tst_basMapWeather::noBrowserIsSaid()
{
    QFETCH(QString, path);
    QFETCH(QString, what);
    QFETCH(QString, url);
    TempFolder folder;
    // The application folder must be in place before either window is made.
    QVERIFY(useAppFolder(folder, {"JCGrid.ini", "rtfTemp.rtf"}));
    // This shell reports failure on opening but still records the address, so both the attempt and
    // the message that follows can be checked.
    Shell::RecordingShell shell(false);
    // The connection counts as up, so the only thing that fails is the opening of the browser.
    Net::FakeConnectionProbe online(true);
    ScriptedMessageBoxes boxes;
    if (path.startsWith(QLatin1String("options"))) {
        auto *options = Forms::get<frmOptions>();
        options->show();
        options->ManagePics(QStringLiteral("picTab3"));
        const QString option = path.endsWith(QLatin1String("map")) ? "OptViewMap" : "OptViewWeather";
        // The option button only chooses between map and weather. The address is opened by the
        // click on cmdView, so the order matters.
        QTest::mouseClick(options->findChild<OptionButton *>(option), Qt::LeftButton);
        QTest::mouseClick(options->findChild<ClikpadButton *>("cmdView"), Qt::LeftButton);
    } else {
        TEGDESK *desk = Forms::get<TEGDESK>();
        desk->Show();
        // Typed into the real boxes, as a user would. In mode 1 these three make up the address
        // expected in the first two rows.
        QTest::keyClicks(desk->txtAddress, QStringLiteral("12 Oak St"));
        QTest::keyClicks(desk->txtCity, QStringLiteral("Fresno"));
        QTest::keyClicks(desk->txtState, QStringLiteral("CA"));
        if (path == QLatin1String("map button"))
            QTest::mouseClick(desk->cmdToolBar.value(10), Qt::LeftButton);
        else
            QVERIFY(clickMenu(desk, "xxmnuView", "xxmnuWeather"));
    }
    QCOMPARE(shell.opened().size(), 1);
    QCOMPARE(shell.opened()[0].toString(QUrl::FullyEncoded), url);
    // One click gives one attempt and one message. A second box here would mean that the failure
    // was told twice.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, "No web browser could be opened to show the " + what
                                          + ".\r\nOpen this address in your web browser:\r\n" + url);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("No web browser"));
}

TEGWELL_TEST_MAIN(tst_basMapWeather)
#include "tst_basMapWeather.moc"
