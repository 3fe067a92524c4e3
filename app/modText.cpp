/*
 * Takes the program from launch to its main window and fills the global settings on the way. Main
 * has the Wirebox objects created, settles the data folder, shows the splash, unpacks absent data
 * files, reads the settings and then opens TEGDESK. The order matters, because the settings file
 * and the data files are found through DataFile, which needs the folder decision first. Settings
 * pass through a SettingsReader that turns text into globals and keeps one bad value from stopping
 * the rest. Main and StartThingsUp keep a step number in a local variable, so that a caught
 * AppError can be placed.
 */
#include "app/modText.h"

#include "app/App.h"
#include "app/DeploySettings.h"
#include "app/basErrorHandler.h"
#include "app/basNewFileName.h"
#include "app/basSysInfo.h"
#include "app/basWinEditionVersion.h"
#include "app/cInifile.h"
#include "app/frmSplash.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "estimate/TEGDESK.h"
#include "options/basFontFixed.h"
#include "options/frmDownLoad.h"
#include "platform/files/RegularFile.h"
#include "platform/runtime/AppError.h"
#include "platform/system/components.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/system/sysinfo.h"
#include "platform/runtime/vbnum.h"
#include "ui/basWebConnection.h"

#include <QCoreApplication>

namespace modText {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Answers a reference to the one stored query, which lets FakeThemeName swap it in place. The
// static is built on first call, so it is ready even if asked for while other globals are still
// being set up.
ThemeNameQuery &themeQuery()
{
    static ThemeNameQuery query = [] { return std::optional<QString>(QStringLiteral("NormalColor")); };
    return query;
}

// Raises TypeMismatch for text that is neither a word it knows nor a number, and leaves the
// fallback to the caller. " true " gives true, "-1" gives true and "0" gives false.
bool toBoolean(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (!IsNumeric(t))
        Raise(ErrNo::TypeMismatch);
    return CDbl(t) != 0;
}

// Takes the number at the start of the text and ignores what follows, so "8.25 pct" gives 8.25 and
// text with no leading number gives 0. SettingsReader::strictCurrency is the stricter way.
Currency leadingNumber(const QString &text)
{
    return Currency::fromDouble(Val(text));
}

// Reduces a longer entry to its final two characters: "US-CA" becomes "CA", while "CA" or an empty
// text comes back unchanged.
QString lastTwo(const QString &text)
{
    return text.size() > 2 ? text.right(2) : text;
}

// Raises while gMyPath is empty, so it may be called only after the folder layout is decided.
QString settingsPath()
{
    return DataFile(QStringLiteral("Appsettings.ini"));
}

// Deleting a null pointer does nothing, so this also serves the first start, when no object exists
// yet.
void releaseObject(QPointer<QObject> &object)
{
    delete object.data();
    object = nullptr;
}

// Without its data folder the program has nowhere to keep anything, and a
// path built on no folder would point at the root of the file system: it
// says which folder and why, and the start ends.
bool decideFolderLayout()
{
    // The description caught below already holds the data folder and, on the next line, the level
    // that failed with its reason, so the box needs only a heading and a closing sentence.
    try {
        mBasVistaPaths::DecideFolderLayout();
        return true;
    } catch (const AppError &e) {
        MsgBox(App::Title() + QStringLiteral(" could not make its data folder:\r\n") + e.description()
                   + QStringLiteral("\r\n\r\n") + App::Title() + QStringLiteral(" will close now."),
               MsgBoxStyle::vbCritical, App::Title());
        return false;
    }
}

} // namespace

bool ReadBoolean(const QString &text)
{
    return toBoolean(text);
}

// The current query is copied into m_previous before the body replaces it. Nested fakes must
// therefore end in reverse order, or an outer one's query would be put back after it is gone.
FakeThemeName::FakeThemeName(ThemeNameQuery query) : m_previous(themeQuery())
{
    themeQuery() = std::move(query);
}

FakeThemeName::~FakeThemeName()
{
    themeQuery() = m_previous;
}

bool InitCommonControlClasses()
{
    // Qt draws its controls in the desktop's style without being asked.
    return true;
}

void StartThingsUp()
{
    const QString procedure = QStringLiteral("We have been trying to get to bottom of this Error Message  ")
                              + crlf
                              + QStringLiteral("Please help us and report this message as it only happens about 1 in 100 Pc's   ")
                              + crlf + QStringLiteral("Sub StartThingsUp");
    // Raised before each step. The handler reads it to decide which component to name: below 60
    // the work was still on Wirebox.ErrorMail, from 60 on it was Wirebox.SimpleHTTP.
    int line = 0;
    try {
        const QString server = DeploySettings::current().webHost;
        line = 10;
        const QString appPath = GetProgramFilesPath() + QStringLiteral("/Tegwell");
        line = 20;
        const QString version = QStringLiteral("%1.%2.%3").arg(App::Major).arg(App::Minor).arg(App::Revision);
        line = 40;
        // Both old objects go before new ones are made. Since the application is their parent, a
        // second call would otherwise leave the earlier pair alive until the program ends.
        releaseObject(gErrorMail);
        releaseObject(gSimpleHTTP);
        gErrorMail = CreateObject(QStringLiteral("Wirebox.ErrorMail"));
        // The application becomes the owner and deletes the object at its own end; the global
        // merely points to it.
        gErrorMail->setParent(QCoreApplication::instance());
        line = 50;
        CallByName(gErrorMail, QStringLiteral("Configure"),
                   {server, QStringLiteral("/ROzorTest.asp"), App::Title(), App::EXEName(), version,
                    appPath});
        line = 60;
        gSimpleHTTP = CreateObject(QStringLiteral("Wirebox.SimpleHTTP"));
        gSimpleHTTP->setParent(QCoreApplication::instance());
        line = 70;
        CallByName(gSimpleHTTP, QStringLiteral("Configure"), {server, QStringLiteral("/ROzorTest-2.asp")});
    } catch (const AppError &e) {
        // Positive numbers are shown to the user together with the component's name; zero and
        // negative ones go to the log only. Neither is raised again, so the start carries on
        // without the objects.
        if (e.number() > 0)
            MsgBox(QStringLiteral("Error Number StartThingsUp :") + QString::number(e.number())
                       + QStringLiteral("Missing components after deploying.\r\n")
                       + components::MissingPlugin(line < 60 ? QStringLiteral("Wirebox.ErrorMail")
                                                             : QStringLiteral("Wirebox.SimpleHTTP")),
                   MsgBoxStyle::vbOKOnly, App::Title());
        else
            LogError(e.number(), e.description(), procedure, line);
    }
}

bool Main()
{
    // Stands outside the try block because it handles its own AppErrors; a failure here does not
    // keep the program from starting.
    StartThingsUp();
    int line = 20;
    try {
        line = 30;
        InitCommonControlClasses();
        line = 40;
        gStartingUp = true;
        line = 50;
        // Has to precede the first settingsPath() or DataFile() below. The user has already been
        // told of a failure, so no second box follows.
        if (!decideFolderLayout()) {
            gStartingUp = false;
            return false;
        }
        line = 180;
        if (SysInfo::value(&SystemValues::administrator))
            gIsAdministrator = true;
        line = 220;
        GetWindowsEdition();
        // The first start on this machine: no settings have been written yet.
        gFirstRun = !FileExists(settingsPath());
        line = 620;
        // The splash stays open while files are unpacked and settings are read, until it is
        // unloaded once the main window exists.
        frmSplash *splash = Forms::get<frmSplash>();
        line = 630;
        splash->showPainted();
        line = 770;
        const QString version = GetWindowsVersion();
        line = 780;
        if (version.contains(QLatin1String("Vista")))
            gIsVista = true;
        line = 820;
        gHelpFile = DataFile(QStringLiteral("Tegwell.chm"));
        line = 830;
        // Only a name with nothing at all behind it is unpacked. A file that is already there is
        // kept with whatever the user has changed in it, and so is anything else standing under
        // that name.
        for (const auto &file : basNewFileName::DefaultDataFiles()) {
            if (RegularFile::kindOf(DataFile(file.name)) == RegularFile::Kind::Missing)
                UnPackFileFromResource(file.name, file.resourceId);
        }
        line = 1200;
        // Must come before FormBackColorFor, which is given the gColorScheme that this call sets.
        GetThemeColorName();
        line = 1210;
        gFormBackColor = FormBackColorFor(gColorScheme);
        line = 1300;
        {
            // Read on its own rather than through SettingsReader, which would report a bad value;
            // here it is passed over in silence. The default "False" makes a missing key parse
            // cleanly.
            cInifile ini;
            ini.setPath(settingsPath());
            ini.setSection(QStringLiteral("Options"));
            ini.setKey(QStringLiteral("AutoCheckForUpdates"));
            ini.setDefault(QStringLiteral("False"));
            line = 1360;
            // An empty or unreadable value means no automatic check.
            try {
                if (toBoolean(ini.value()))
                    gAutoCheckForUpdates = true;
            } catch (const AppError &) {
            }
        }
        line = 1390;
        // Lets waiting events run, repaints of the splash among them, before the longer reading of
        // settings.
        DoEvents();
        line = 1420;
        LoadGlobalVariables();
        // The conditions below are tried from left to right, so the connection is tested only when
        // the user's switch is on and updates are configured.
        line = 1430;
        // A failed check says nothing: the program starts as usual.
        if (gAutoCheckForUpdates && DeploySettings::current().updatesConfigured() && IsConnectedToInternet())
            frmDownLoad::NewVersionAtStart(10000);
        line = 1480;
        TEGDESK *desk = Forms::get<TEGDESK>();
        Forms::unload(splash);
        if (!desk->Started()) {
            // The screen is too small: the window's start has said so.
            Forms::unloadAll();
            gStartingUp = false;
            return false;
        }
        line = 1490;
        // With a new version known, the main window stays hidden and the download form is opened
        // in its place. gCheckUpdatesNow is set first, so code that runs while the form is being
        // created already sees it.
        if (gNewVersionAvailable) {
            desk->setVisible(false);
            gCheckUpdatesNow = true;
            Forms::get<frmDownLoad>();
        } else {
            desk->setVisible(true);
        }
        line = 1530;
        gStartingUp = false;
        return true;
    } catch (const AppError &e) {
        // The line value is the last step reached: 830, for example, places the failure in the
        // unpacking of default data files.
        ReportError(gSystemInfoText, QStringLiteral("modText"), QStringLiteral("Sub Main real error"), line,
                    e.number(), e.description());
        MsgBox(QStringLiteral("error #: ") + QString::number(e.number()) + QStringLiteral(" Description: ")
                   + e.description() + QStringLiteral("Sub Main Line# ") + QString::number(line),
               MsgBoxStyle::vbOKOnly, App::Title());
        return false;
    }
}

namespace {

// Reads settings key by key: a bad value leaves its global at the key's
// default, the later keys are still read, and only the first failure of a
// reading is reported.
struct SettingsReader {
    QString module;
    QString procedure;
    cInifile ini;
    // Belongs to the reader, not to a section: when LoadGlobalVariables hands its reader to
    // readEstimatingOptions, a failure in either part silences later ones in both.
    bool reported = false;

    // Finding the settings path happens outside step(), so a missing data folder raises to the
    // caller instead of being reported as a bad setting.
    SettingsReader(const QString &moduleName, const QString &procedureText)
        : module(moduleName), procedure(procedureText)
    {
        ini.setPath(settingsPath());
    }
    // Sets section, key and default anew on every call, so nothing carries over from the key read
    // before.
    QString read(const char *section, const char *key, const char *def)
    {
        ini.setSection(QLatin1String(section));
        ini.setKey(QLatin1String(key));
        ini.setDefault(QLatin1String(def));
        return ini.value();
    }
    // Runs one reading and traps its AppError, so the caller goes on with the next key. The line
    // number serves only to mark the place in the report.
    void step(int line, const std::function<void()> &body)
    {
        try {
            body();
        } catch (const AppError &e) {
            if (reported)
                return;
            reported = true;
            ReportError(gSystemInfoText, module, procedure, line, e.number(), e.description());
            LogError(e.number(), e.description(), procedure, line);
        }
    }
    // The global takes its default before the text is parsed, because toBoolean may raise. If
    // RoundUpMaterials holds "maybe", gRoundUpMaterials is already true and stays so.
    void boolean(int line, bool &global, const char *section, const char *key, bool def)
    {
        step(line, [&] {
            global = def;
            global = toBoolean(read(section, key, def ? "True" : "False"));
        });
    }
    // For amounts in [DetailCost] where trailing text is tolerated. An empty default, as used for
    // Profit and OverHead, comes out as 0.
    void leading(int line, Currency &global, const char *key, const char *def)
    {
        step(line, [&] { global = leadingNumber(read("DetailCost", key, def)); });
    }
    // Here the text must convert as a whole. The global is zeroed first, so a text that CCur
    // refuses leaves 0 and not the amount of an earlier reading.
    void strictCurrency(int line, Currency &global, const char *key)
    {
        step(line, [&] {
            global = Currency();
            global = CCur(read("DetailCost", key, "0"));
        });
    }
    // Text needs no conversion that could fail, so it is read without step(); an AppError from the
    // read itself would reach the caller.
    void text(QString &global, const char *section, const char *key, const char *def)
    {
        global = read(section, key, def);
    }
};

void readEstimatingOptions(SettingsReader &r)
{
    // The switch is read before its amount because it decides whether the amount is read. While it
    // is off, gSalesTaxAmount keeps what it held, so the amount means something only together with
    // the switch. The three waste settings work the same way; the payroll tax amount is read in
    // either case.
    r.boolean(400, gAddSalesTax, "DetailCost", "AddSalesTax", false);
    if (gAddSalesTax)
        r.strictCurrency(440, gSalesTaxAmount, "SalesTaxAmount");
    r.boolean(480, gAddPayRollTax, "DetailCost", "AddPayRollTax", false);
    r.leading(510, gPayRollTaxAmount, "PayRollTaxAmount", "0");
    r.leading(550, gProfitRate, "Profit", "");
    r.leading(590, gOverheadRate, "OverHead", "");
    r.boolean(630, gRoundUpMaterials, "DetailCost", "RoundUpMaterials", true);
    r.boolean(670, gRoundUpBidPrice, "DetailCost", "RoundUpBidPrice", true);
    r.boolean(710, gRoundUpSquares, "DetailCost", "RoundUpSquares", false);
    r.boolean(750, gAddForValleyWaste, "DetailCost", "bAddForValleyWaste", false);
    if (gAddForValleyWaste)
        r.strictCurrency(790, gValleyWaste, "ValleyWaste");
    r.boolean(830, gAddForHipWaste, "DetailCost", "bAddForHipWaste", false);
    if (gAddForHipWaste)
        r.leading(870, gHipWaste, "HipWaste", "0");
    r.boolean(910, gAddForRakeWaste, "DetailCost", "bAddForRakeWaste", false);
    if (gAddForRakeWaste)
        r.leading(960, gRakeWaste, "RakeWaste", "0");
}

} // namespace

void ReadEstimatingOptions(const QString &moduleName, const QString &procedure)
{
    // A fresh reader for each call, so a new reading can report its own first failure even if an
    // earlier one did.
    SettingsReader r(moduleName, procedure);
    readEstimatingOptions(r);
}

void LoadGlobalVariables()
{
    SettingsReader r(QStringLiteral("modText"), QStringLiteral("Sub LoadGlobalVariables()"));
    // A setting on a damaged line takes its default: the user learns which.
    cInifile::TellStrayLines(settingsPath(), QStringLiteral("Sub LoadGlobalVariables()"));
    r.text(gMapProvider, "DetailCost", "MapProvider", "Google");
    gMapStateText = lastTwo(r.read("DetailCost", "MapStateText", "CA"));
    r.text(gWeatherProvider, "DetailCost", "WeatherProvider", "Google");
    r.text(gDefaultCity, "DetailCost", "DefaultCity", "Sacramento");
    // The index is set to 2 before the conversion for the same reason as in boolean(): a text CInt
    // refuses then leaves the default.
    r.step(240, [&] {
        gMapStateIndex = 2;
        gMapStateIndex = CInt(r.read("DetailCost", "MapStateIndex", "2"));
    });
    // Shares this reader, so the estimating options are reported under LoadGlobalVariables here.
    readEstimatingOptions(r);
    r.boolean(1010, gAutoFlashBidUpdates, "Options", "AutoFlashBidUpdates", false);
    r.boolean(1090, gAutoFlashDataUpdates, "Options", "AutoFlashDataUpdates", false);
    r.text(gCompanyFirstName, "RegCustomerSettings", "First Name", "");
    r.text(gCompanyLastName, "RegCustomerSettings", "Last Name", "");
    r.text(gCompanyName, "RegCustomerSettings", "Company Name", "");
    r.text(gCompanyStreet, "RegCustomerSettings", "Street", "");
    r.text(gCompanyCity, "RegCustomerSettings", "City", "");
    r.text(gCompanyState, "RegCustomerSettings", "State", "");
    r.text(gCompanyZip, "RegCustomerSettings", "Zip2", "");
    r.text(gFromEmail, "RegCustomerSettings", "FromEmail", "");
    // Wrapped in step() so that a font that fails to load is reported like a bad setting and does
    // not end the start.
    r.step(1200, [] { basFontFixed::LoadFixedWidthFont(); });
}

// Three outcomes: a failed query empties gColorScheme, a blank name becomes "None", and another
// name is stored trimmed. The first two both lead to the fallback colour in FormBackColorFor.
void GetThemeColorName()
{
    const std::optional<QString> name = themeQuery()();
    if (!name) {
        gColorScheme.clear();
        return;
    }
    const QString trimmed = name->trimmed();
    gColorScheme = trimmed.isEmpty() ? QStringLiteral("None") : trimmed;
}

// Names are compared with exact case, so "normalcolor" gets the fallback colour at the end, as an
// unknown or empty name does.
QColor FormBackColorFor(const QString &scheme)
{
    if (scheme == QLatin1String("NormalColor"))
        return QColor(243, 248, 253);
    if (scheme == QLatin1String("HomeStead"))
        return QColor(236, 238, 240);
    if (scheme == QLatin1String("Metallic"))
        return QColor(241, 241, 243);
    return QColor(232, 232, 255);
}

} // namespace modText
