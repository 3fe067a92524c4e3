#pragma once

#include <QString>
#include <QUrl>

// Map and weather searches for the current estimate's address, opened in the
// user's web browser, and the tips of the toolbars' map and weather buttons.
// Typed text is percent-encoded into the addresses; nothing goes through a shell.
namespace basMapWeather {

// The customer's and the job's address blocks of the estimate window, as typed.
struct JobAddress {
    QString address;
    QString city;
    QString state;
    QString jobAddress;
    QString jobCity;
    QString jobState;
};

// A contact's address as typed in the address book.
struct ContactAddress {
    QString street;
    QString city;
    QString state;
    QString zip;
};

// The address blocks, read from the text boxes of a loaded TEGDESK by name.
JobAddress currentJobAddress();

// The addresses the searches open (an empty URL: nothing to open).
QUrl WeatherAddress(const JobAddress &job);
QUrl MapAddress(const JobAddress &job);
QUrl CityMapAddress();
// An empty city or state takes the map settings' default; the zip is taken as typed.
QUrl ContactMapAddress(const ContactAddress &contact);
// The map button's tip after a contact is handed over; empty with a save-by
// mode other than 0 and 1.
QString MapCaption(const JobAddress &job);

// Opens url in the desktop's web browser; when none opens, a box says so
// and gives the address. what names the page ("map").
void ShowInBrowser(const QUrl &url, const QString &what);
void OpenWeatherForecast();
void OpenWeatherForecast(const JobAddress &job);
void OpenMap();
void OpenMap(const JobAddress &job);
void OpenCityMap();
void OpenContactMap(const ContactAddress &contact);
void SetToolBarMapCaptions();
void SetToolBarMapCaptions(const JobAddress &job);
void SetToolBarWeatherCaptions();

} // namespace basMapWeather

using basMapWeather::OpenCityMap;
using basMapWeather::OpenMap;
using basMapWeather::OpenWeatherForecast;
using basMapWeather::SetToolBarMapCaptions;
using basMapWeather::SetToolBarWeatherCaptions;
