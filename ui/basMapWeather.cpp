/*
 * Builds web addresses for map and weather searches, opens them in the browser and words the
 * matching toolbar tips. A job's address comes from the caller or is read from the estimate
 * window; placeOf then picks the customer's or the job's block by gSaveByMode and fills gaps from
 * the default city and state. The provider settings decide which site's address is built, and
 * ShowInBrowser opens it. These settings are globals read afresh on each call, so a change takes
 * effect at the next click, but a tip changes only when its setter runs again.
 */
#include "ui/basMapWeather.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/system/shell.h"

#include <QLineEdit>
#include <QUrlQuery>

namespace basMapWeather {

namespace {

struct Place {
    QString street, city, state;
};

// Only a text of no length falls back; one made of blanks counts as typed.
QString orElse(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

// Mode 1 takes the customer's block and mode 0 the job's, both with defaults for city and state.
// Any other mode keeps the job's street alone. A missing street has no default.
Place placeOf(const JobAddress &job)
{
    if (gSaveByMode == 1)
        return {job.address, orElse(job.city, gDefaultCity), orElse(job.state, gMapStateText)};
    if (gSaveByMode == 0)
        return {job.jobAddress, orElse(job.jobCity, gDefaultCity),
                orElse(job.jobState, gMapStateText)};
    return {job.jobAddress, QString(), QString()};
}

// Form-style encoding: blanks become "+", everything but letters, digits
// and "-._~" is percent-encoded, so "+", "&", "#" and "," typed by the user
// cannot change the address.
QString enc(const QString &text)
{
    // The encoding must come before the replacement: a typed "+" is "%2B" by then, so each "+" in
    // the result stands for a blank. "12 Oak & 3rd" becomes "12+Oak+%26+3rd".
    return QString::fromLatin1(QUrl::toPercentEncoding(text)).replace(QStringLiteral("%20"),
                                                                      QStringLiteral("+"));
}

// Expects query values that are percent-encoded already; QUrlQuery does not encode their percent
// signs a second time.
QUrl address(const QString &host, const QString &path, const QUrlQuery &query)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPath(path);
    url.setQuery(query);
    return url;
}

QUrl yahooMap(const QString &q1)
{
    // QUrlQuery serves here only to write the "q1=..." text. It goes behind the "#" as the
    // fragment, not into the query, as in "/index.php#q1=12+Oak+St,Austin,TX".
    QUrlQuery fragment;
    fragment.addQueryItem(QStringLiteral("q1"), q1);
    QUrl url = address(QStringLiteral("maps.yahoo.com"), QStringLiteral("/index.php"), {});
    url.setFragment(fragment.toString(QUrl::FullyEncoded));
    return url;
}

QUrl googleMap(const QString &q)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), q);
    return address(QStringLiteral("maps.google.com"), QStringLiteral("/maps"), query);
}

// Takes plain text and encodes it here, unlike googleMap and yahooMap, whose callers pass text
// that enc has handled; encoding it beforehand would double the percent signs. A null street or
// zip leaves its item out, while an empty one is sent with no value.
QUrl mapQuest(const QString *street, const QString &city, const QString &state,
              const QString *zip = nullptr)
{
    QUrlQuery query;
    if (street)
        query.addQueryItem(QStringLiteral("address"), enc(*street));
    query.addQueryItem(QStringLiteral("city"), enc(city));
    query.addQueryItem(QStringLiteral("state"), enc(state));
    if (zip)
        query.addQueryItem(QStringLiteral("zipcode"), enc(*zip));
    return address(QStringLiteral("www.mapquest.com"), QStringLiteral("/maps/map.adp"), query);
}

// Does nothing when the form or the button is not found. The number is part of the button's object
// name, so 10 looks for "cmdToolBar(10)".
void setTip(const QString &form, int button, const QString &text)
{
    if (QWidget *w = Forms::find(form))
        if (auto *b = w->findChild<ClikpadButton *>(QStringLiteral("cmdToolBar(%1)").arg(button)))
            b->setToolTipText(text);
}

JobAddress readEstimateWindow()
{
    JobAddress job;
    QWidget *desk = Forms::find(QStringLiteral("TEGDESK"));
    if (!desk)
        return job;
    auto text = [desk](const char *name) {
        auto *box = desk->findChild<QLineEdit *>(QLatin1String(name));
        // A missing text box reads like an empty one, so the defaults for city and state apply to
        // both.
        return box ? box->text() : QString();
    };
    // The values fill JobAddress by position, so this order must match the order of its fields.
    return {text("txtAddress"), text("txtCity"), text("txtState"),
            text("txtJobAddress"), text("txtJobCity"), text("txtJobState")};
}

} // namespace

JobAddress currentJobAddress()
{
    return readEstimateWindow();
}

QUrl WeatherAddress(const JobAddress &job)
{
    Place p = placeOf(job);
    if (gSaveByMode != 0 && gSaveByMode != 1)
        p = {};
    QUrlQuery query;
    if (gWeatherProvider == QLatin1String("Yahoo")) {
        // The literal plus signs are blanks between the words: St. Paul in MN is searched as
        // "weather+St.+Paul+MN".
        query.addQueryItem(QStringLiteral("p"), "weather+" + enc(p.city) + "+" + enc(p.state));
        query.addQueryItem(QStringLiteral("y"), QStringLiteral("Search"));
        query.addQueryItem(QStringLiteral("fr"), QStringLiteral("my_mod"));
        query.addQueryItem(QStringLiteral("ei"), QStringLiteral("UTF-8"));
        return address(QStringLiteral("search.yahoo.com"), QStringLiteral("/search"), query);
    }
    if (gWeatherProvider == QLatin1String("Weatherbug")) {
        query.addQueryItem(QStringLiteral("city"), enc(p.city));
        query.addQueryItem(QStringLiteral("state"), enc(p.state));
        return address(QStringLiteral("www.weatherbug.com"), QStringLiteral("/-weather.html"), query);
    }
    // "%2C" is a comma written in encoded form, because this part does not pass through enc. This
    // search also serves any provider name other than the two tested above; the comparisons are
    // exact, including case.
    query.addQueryItem(QStringLiteral("q"), "weather+%2C+" + enc(p.city) + "+" + enc(p.state));
    query.addQueryItem(QStringLiteral("sourceid"), QStringLiteral("navclient-ff"));
    query.addQueryItem(QStringLiteral("ie"), QStringLiteral("UTF-8"));
    query.addQueryItem(QStringLiteral("rls"), QStringLiteral("GGIC,GGIC:1970--2,GGIC:en"));
    return address(QStringLiteral("www.google.com"), QStringLiteral("/search"), query);
}

QUrl MapAddress(const JobAddress &job)
{
    Place p = placeOf(job);
    // The commas stay outside enc so that they separate the parts; a comma typed inside a part
    // becomes "%2C".
    const QString joined = enc(p.street) + "," + enc(p.city) + "," + enc(p.state);
    if (gMapProvider == QLatin1String("Google"))
        return googleMap(joined);
    if (gMapProvider == QLatin1String("Yahoo"))
        return yahooMap(joined);
    if (gMapProvider == QLatin1String("Mapquest"))
        return mapQuest(&p.street, p.city, p.state);
    // Reached only with a provider name that none of the tests matched. In mode 1 the state is
    // then sent as typed, without the default that placeOf filled in.
    if (gSaveByMode == 1)
        p.state = job.state;
    return googleMap(enc(p.street) + "," + enc(p.city) + "," + enc(p.state));
}

QUrl CityMapAddress()
{
    // State comes before city here, the reverse of the job and contact searches: "TX,Austin".
    const QString stateCity = enc(gMapStateText) + "," + enc(gDefaultCity);
    if (gMapProvider == QLatin1String("Google"))
        return googleMap(stateCity);
    if (gMapProvider == QLatin1String("Yahoo"))
        return yahooMap(stateCity);
    if (gMapProvider == QLatin1String("Mapquest"))
        return mapQuest(nullptr, gDefaultCity, gMapStateText);
    // An unknown provider gives an empty URL, which OpenCityMap takes as nothing to open; the job
    // and contact maps use Google instead.
    return {};
}

// The save-by mode plays no part here. An empty zip still leaves its comma in the joined form, as
// in "5+Elm+St,Austin,TX,".
QUrl ContactMapAddress(const ContactAddress &contact)
{
    const QString city = orElse(contact.city, gDefaultCity);
    const QString state = orElse(contact.state, gMapStateText);
    if (gMapProvider == QLatin1String("Mapquest"))
        return mapQuest(&contact.street, city, state, &contact.zip);
    const QString joined = enc(contact.street) + "," + enc(city) + "," + enc(state) + ","
                           + enc(contact.zip);
    if (gMapProvider == QLatin1String("Yahoo"))
        return yahooMap(joined);
    return googleMap(joined);
}

QString MapCaption(const JobAddress &job)
{
    if (gSaveByMode != 0 && gSaveByMode != 1)
        return {};
    const bool customer = gSaveByMode == 1;
    const QString &street = customer ? job.address : job.jobAddress;
    const QString &city = customer ? job.city : job.jobCity;
    // A street of five characters or fewer is treated as no address: "1 Elm" gets the general tip,
    // "12 Elm" gets "Get a map to:". The city is shown as typed, without the default.
    if (street.size() > 5)
        return "Get a map to:\r\n" + street + " " + city;
    return "Open " + gMapProvider + (customer ? " online map" : " online maps");
}

void ShowInBrowser(const QUrl &url, const QString &what)
{
    if (Shell::openUrl(url))
        return;
    // A click that shows nothing would leave the user clicking again.
    MsgBox(QStringLiteral("No web browser could be opened to show the ") + what
               + QStringLiteral(".\r\nOpen this address in your web browser:\r\n")
               + url.toString(QUrl::FullyEncoded),
           MsgBoxStyle::vbExclamation, QStringLiteral("No web browser"));
}

void OpenWeatherForecast() { OpenWeatherForecast(currentJobAddress()); }
void OpenWeatherForecast(const JobAddress &job) { ShowInBrowser(WeatherAddress(job), QStringLiteral("weather report")); }
void OpenMap() { OpenMap(currentJobAddress()); }
void OpenMap(const JobAddress &job) { ShowInBrowser(MapAddress(job), QStringLiteral("map")); }

void OpenCityMap()
{
    const QUrl url = CityMapAddress();
    if (!url.isEmpty())
        ShowInBrowser(url, QStringLiteral("map"));
}

void OpenContactMap(const ContactAddress &contact) { ShowInBrowser(ContactMapAddress(contact), QStringLiteral("map")); }

void SetToolBarMapCaptions() { SetToolBarMapCaptions(currentJobAddress()); }

// In a mode other than 0 and 1 the tip is empty: TEGDESK keeps the tip it had, while the other two
// forms, if loaded, have theirs cleared. The map button has a different number on each form: 10, 1
// and 3.
void SetToolBarMapCaptions(const JobAddress &job)
{
    const QString tip = MapCaption(job);
    if (gSaveByMode == 0 || gSaveByMode == 1)
        setTip(QStringLiteral("TEGDESK"), 10, tip);
    if (IsFormLoaded(QStringLiteral("frmDetailCost")))
        setTip(QStringLiteral("frmDetailCost"), 1, tip);
    if (IsFormLoaded(QStringLiteral("frmPricePerSqCosting")))
        setTip(QStringLiteral("frmPricePerSqCosting"), 3, tip);
}

// Also sets the tip of TEGDESK's button 10, the same one SetToolBarMapCaptions sets, so whichever
// runs last decides what it says.
void SetToolBarWeatherCaptions()
{
    // Set ahead of each step so that the handler can report where an AppError arose: 60 means the
    // frmDetailCost tip. A new step needs its own number.
    int line = 10;
    try {
        line = 20;
        const QString weather = "Open " + gWeatherProvider + " for an online weather forcast";
        line = 30;
        const QString map = "Open " + gMapProvider + " for an online map";
        line = 40;
        setTip(QStringLiteral("TEGDESK"), 10, map);
        line = 50;
        if (IsFormLoaded(QStringLiteral("frmDetailCost"))) {
            line = 60;
            setTip(QStringLiteral("frmDetailCost"), 4, weather);
        }
        line = 80;
        if (IsFormLoaded(QStringLiteral("frmPricePerSqCosting"))) {
            line = 90;
            setTip(QStringLiteral("frmPricePerSqCosting"), 4, weather);
        }
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, "basMapWeather", "Sub SetToolBarWeatherCaptions ", line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), " Sub SetToolBarWeatherCaptions", line);
    }
}

} // namespace basMapWeather
