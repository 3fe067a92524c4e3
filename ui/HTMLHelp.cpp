/*
 * Opens a help file in the viewer in several ways, keeps track of registered help files, and
 * reports the versions of the viewer and the renderer. Topic, index, search and keyword calls pass
 * through prepare, which checks and locates the file, and then reach HelpViewer::HtmlHelp, whose
 * result is kept as the window handle. Registration calls share HHCheckRegistry, which leaves its
 * finding in members that the caller reads next. Version calls find a component's file, build a
 * version text from it and look that up in the tables, so a version has to be read before its
 * friendly name can be set.
 */
#include "ui/HTMLHelp.h"

#include "app/mBasVistaPaths.h"
#include "app/App.h"
#include "app/globals.h"
#include "platform/files/RegularFile.h"
#include "platform/help/helparchive.h"
#include "platform/help/helpcomponents.h"
#include "platform/runtime/AppError.h"
#include "ui/helpregistration.h"
#include "platform/system/msgbox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVersionNumber>
#include <QWhatsThis>

#include <algorithm>

namespace {
const QString RegistrationKey = QStringLiteral("Software\\Microsoft\\Windows\\HTML Help");
constexpr int IconWarning = MsgBoxStyle::vbExclamation;
constexpr int IconInformation = MsgBoxStyle::vbInformation;
constexpr int IconStop = MsgBoxStyle::vbCritical;
const QString ViewerKey = QStringLiteral("CLSID\\{4662DAB0-D393-11D0-9A56-00C04FB68B66}\\InprocServer32");
const QString RendererKey = QStringLiteral("CLSID\\{0A89A860-D7B1-11CE-8350-444553540000}\\InProcServer32");

struct VersionRow {
    qint32 code; // 0: no minimum of its own
    // How the release is usually quoted. Its last number is cut short
    // ("4.71.1008.3" is .3000), so a minimum is the whole key, never this.
    const char *shortened;
    const char *key;
    const char *name;
};

// The keys here have the form GetFileVersionText builds: the parts 4, 72, 7290 and 0 become
// 4.72.7290.00. releaseName compares the whole text, so a key written in another form would not be
// found.
const VersionRow ViewerVersions[] = {
    {16, "4.72.7290", "4.72.7290.00", "1.0"},
    {17, "4.72.7323", "4.72.7323.00", "1.1"},
    {18, "4.72.7325", "4.72.7325.00", "1.1a"},
    {19, "4.72.8164.0", "4.72.8164.00", "1.1b"},
    {20, "4.73.8252", "4.73.8252.00", "1.2"},
    {21, "4.73.8412", "4.73.8412.00", "1.21"},
    {22, "4.73.8474", "4.73.8474.00", "1.21a"},
    {23, "4.73.8561", "4.73.8561.00", "1.22"},
    {24, "4.74.8566", "4.74.8566.00", "1.3 Windows 2000 Beta"},
    {25, "4.74.8637", "4.74.8637.00", "1.3 IE 5.5 Platform Preview Beta"},
    {26, "4.74.8702", "4.74.8702.00", "1.3"},
};

// The last two rows carry code 0: releaseName can still find them by key, but rowOfCode passes
// them over, so they cannot be asked for as a minimum.
const VersionRow RendererVersions[] = {
    {256, "4.70.1155", "4.70.1155.0000", "3.0"},
    {257, "4.70.1158", "4.70.1158.0000", "3.0 OSR2"},
    {258, "4.70.1215", "4.70.1215.0000", "3.02"},
    {259, "4.70.1300", "4.70.1300.0000", "3.02"},
    {260, "4.71.1008.3", "4.71.1008.3000", "4.0 PP2"},
    {261, "4.71.1712.5", "4.71.1712.5000", "4.0"},
    {262, "4.72.2106.7", "4.72.2106.7000", "4.01"},
    {263, "4.72.3110.03", "4.72.3110.0300", "4.0 SP1"},
    {264, "4.72.3612.1707", "4.72.3612.1707", "4.0 SP2"},
    {265, "5.00.0518.5", "5.00.0518.5000", "5.0 beta 1"},
    {266, "5.00.0910.1308", "5.00.0910.1308", "5.0 beta 2"},
    {267, "5.00.2014.213", "5.00.2014.2130", "5.0"},
    {268, "5.00.2314.1000", "5.00.2314.1000", "5.0a (Office 2000)"},
    {269, "5.00.2614.3500", "5.00.2614.3500", "5.0b (Windows 98 SE)"},
    {270, "5.0.2717.2000", "5.00.2717.2000", "5.0c (Icon Security Issue Update)"},
    {271, "5.00.2721.1400", "5.00.2721.1400", "5.0d (ImportExport Favorites Issue Update)"},
    {272, "5.00.2919.800", "5.00.2919.800", "5.x (Windows 2000 RC1, build 5.00.2072)"},
    {273, "5.00.2919.3800", "5.00.2919.3800", "5.x (Windows 2000 RC2, build 5.00.2128)"},
    {0, nullptr, "5.00.2919.6307", "5.01"},
    {0, nullptr, "5.50.3825.1300", "5.5 Platform Preview"},
};

template<size_t N>
const VersionRow *rowOfCode(const VersionRow (&table)[N], qint32 code)
{
    for (const VersionRow &row : table)
        if (row.code != 0 && row.code == code) return &row;
    return nullptr;
}

// Only an exact key gives a name. A version between two listed releases, or an empty text, comes
// back as "unknown".
template<size_t N>
QString releaseName(const VersionRow (&table)[N], const QString &version)
{
    for (const VersionRow &row : table)
        if (version.compare(QLatin1String(row.key), Qt::CaseInsensitive) == 0) return QLatin1String(row.name);
    return QStringLiteral("unknown");
}

// Compared number by number: as text, 10.x would sort below 4.x.
bool reaches(const QString &version, const char *minimum)
{
    // Trailing zeros are dropped on both sides, since 4.72.7290 would otherwise sort below
    // 4.72.7290.00. An empty text becomes a null version, and so does 0.00.0000 once its zeros are
    // gone; neither reaches any minimum.
    const QVersionNumber have = QVersionNumber::fromString(version).normalized();
    return !have.isNull() && have >= QVersionNumber::fromString(QLatin1String(minimum)).normalized();
}

QString atLeast(int number, int digits)
{
    // The digits are a least width, not a limit: with 2 digits 5 becomes "05", while 2614 stays
    // whole.
    return QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

// Both separators count: names may come from the Windows layout.
qsizetype lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// Blanks only, as the window-type test trims them; a tab is content.
bool blank(const QString &text)
{
    // True for the empty text too, so a window name that was never set counts as none.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

std::optional<QString> textOrNone(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A failure inside a viewer call is passed over, as the display operations require.
template<typename F>
void passOver(F &&call)
{
    // When the call throws, the assignment inside it does not happen, so m_HHWndHandle keeps its
    // earlier value. Anything thrown that is not a std::exception still goes through to the
    // caller.
    try {
        call();
    } catch (const std::exception &) {
    }
}
} // namespace

void HTMLHelp::ShowHelpMessage(const QString &text, int icon)
{
    MsgBox(text, MsgBoxStyle::vbOKOnly | icon, QStringLiteral("HTML Help Class"));
}

bool HTMLHelp::CheckHelpFileName(const QString &name)
{
    // Only the last three characters are compared, in any case; the dot before them is not asked
    // for.
    if (name.right(3).compare(QStringLiteral("chm"), Qt::CaseInsensitive) == 0) return true;
    ShowHelpMessage(name + QStringLiteral(" is not a valid HTML Help file."), IconWarning);
    return false;
}

bool HTMLHelp::CheckPopupFileName(const QString &name)
{
    if (name.right(3).compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) return true;
    ShowHelpMessage(QStringLiteral("The file specified as the text popup source, '") + name
                        + QStringLiteral("', is not a valid popup file."),
                    IconWarning);
    return false;
}

// FileToFind goes in and out: a bare name is replaced by the place where it is expected, and stays
// replaced when the file turns out to be missing.
bool HTMLHelp::EnsureFileExists(QString &FileToFind)
{
    if (lastSeparator(FileToFind) < 0) {
        // A registered folder wins over the data folder. The call back from HHCheckRegistry into
        // this function ends there, because the path it passes has a separator and skips this
        // branch.
        HHCheckRegistry(FileToFind);
        // Joined without a separator, because HHRegister hands over the folder with its last one:
        // "/docs/a.chm" is split into "/docs/" and "a.chm".
        if (!m_HHRegFileName.isEmpty()) FileToFind = m_HHRegFilePath + m_HHRegFileName;
        else FileToFind = DataFile(FileToFind);
    }
    if (QFileInfo::exists(FileToFind)) return true;
    ShowHelpMessage(QStringLiteral("The file ") + FileToFind + QStringLiteral(" does not exist.") + QChar(10)
                        + QStringLiteral("Please make sure the correct path and file name have been specified."),
                    IconWarning);
    return false;
}

bool HTMLHelp::prepare(QWidget *CallingForm, QWidget **owner)
{
    if (!CheckHelpFileName(m_CHMFile)) return false;
    // Replaces a bare name in m_CHMFile by its full place, which the viewer calls after prepare
    // rely on. The owner is set only once both checks have passed.
    if (!EnsureFileExists(m_CHMFile)) return false;
    *owner = m_HHShowOnTop ? CallingForm : nullptr;
    return true;
}

void HTMLHelp::display(QWidget *CallingForm, int command, const HelpData &data)
{
    QWidget *owner = nullptr;
    if (!prepare(CallingForm, &owner)) return;
    // A window name goes behind the file name: "a.chm" with window "main" is passed as
    // "a.chm>main".
    const QString fileText = blank(m_HHWindow) ? m_CHMFile : m_CHMFile + u'>' + m_HHWindow;
    passOver([&] { m_HHWndHandle = HelpViewer::HtmlHelp(owner, fileText, command, data); });
}

void HTMLHelp::HHDisplayTopicURL(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::DisplayTopic, m_HHTopicURL);
}

void HTMLHelp::HHDisplayTopicID(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::HelpContext, quint32(m_HHTopicID));
}

void HTMLHelp::HHDisplaySearch(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::DisplaySearch, HelpFtsQuery{});
}

void HTMLHelp::HHDisplayIndex(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::DisplayIndex, std::monostate{});
}

void HTMLHelp::HHDisplayContents(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::DisplayToc, std::monostate{});
}

void HTMLHelp::lookup(QWidget *CallingForm, int command, const QString &keywords, bool openFirst)
{
    QWidget *owner = nullptr;
    if (!prepare(CallingForm, &owner)) return;
    // The topic window is opened before the lookup, whose handle then replaces the first one. If
    // only the lookup fails, the handle of the opened window remains.
    if (openFirst)
        passOver([&] { m_HHWndHandle = HelpViewer::HtmlHelp(owner, m_CHMFile, HelpCommand::DisplayTopic, std::monostate{}); });
    HelpLookup request;
    request.keywords = keywords;
    // Empty properties are passed as not set rather than as empty texts, and so is a window name
    // made of blanks.
    request.url = textOrNone(m_HHDefaultURL);
    request.msgText = textOrNone(m_HHMsgText);
    request.msgTitle = textOrNone(m_HHMsgTitle);
    request.window = blank(m_HHWindow) ? std::nullopt : std::optional<QString>(m_HHWindow);
    passOver([&] { m_HHWndHandle = HelpViewer::HtmlHelp(owner, m_CHMFile, command, request); });
}

void HTMLHelp::HHDisplayKeyword(QWidget *CallingForm)
{
    lookup(CallingForm, HelpCommand::KeywordLookup, m_HHKeyword, true);
}

void HTMLHelp::HHDisplayALink(QWidget *CallingForm)
{
    lookup(CallingForm, HelpCommand::ALinkLookup, m_HHALink, false);
}

void HTMLHelp::HHDisplayPopup(QWidget *CallingForm)
{
    // Kind 1 shows a text file from inside the help file and kind 4 the text in m_HHPopupText;
    // kind 2 raises an error. Any other kind, such as 3, fills in the request and then returns
    // without showing it.
    const int kind = m_HHPopupType;
    if (kind == 0) return;
    // Only kind 1 reads from the help file, so the other kinds work without one.
    if (kind == 1 && (!CheckHelpFileName(m_CHMFile) || !EnsureFileExists(m_CHMFile))) return;
    HelpPopupRequest request;
    request.pt = QCursor::pos();
    // This error is raised outside passOver, so unlike a failure of the viewer it is not swallowed
    // here.
    if (kind == 2) {
        // The program carries no string table, so every number is missing.
        Raise(ErrNo::ResourceNotFound);
    } else if (kind == 4) {
        if (m_HHPopupText.isEmpty()) return;
        request.text = m_HHPopupText;
    } else {
        request.idString = m_HHPopupID;
    }
    request.foreground = m_HHPopupCustomColors ? m_HHPopupCustomTextColor : m_HHPopupTextColor;
    request.background = m_HHPopupCustomColors ? m_HHPopupCustomBackColor : m_HHPopupBackColor;
    if (m_HHPopupTextFont.isEmpty()) m_HHPopupTextFont = QStringLiteral("Arial");
    if (m_HHPopupTextSize.isEmpty()) m_HHPopupTextSize = QStringLiteral("10");
    // With the default font, bold and underline set, the text is "Arial, 10, ascii, Bold
    // Underline". The two defaults above keep its first two places from being empty.
    request.font = m_HHPopupTextFont + QStringLiteral(", ") + m_HHPopupTextSize + QStringLiteral(", ascii, ")
        + (m_HHPopupTextBold ? QStringLiteral("Bold ") : QString())
        + (m_HHPopupTextItalic ? QStringLiteral("Italic ") : QString())
        + (m_HHPopupTextUnderline ? QStringLiteral("Underline") : QString());
    std::optional<QString> fileText;
    if (kind == 1) {
        if (!CheckPopupFileName(m_HHPopupFile)) return;
        // Names a file inside the archive, as in "a.chm::/b.txt". For kind 4 fileText stays unset,
        // since the text travels in the request.
        fileText = m_CHMFile + QStringLiteral("::/") + m_HHPopupFile;
    } else if (kind != 4) {
        return;
    }
    // The calling form is always the owner here; m_HHShowOnTop has no say, as prepare is not used.
    passOver([&] { HelpViewer::HtmlHelp(CallingForm, fileText, HelpCommand::DisplayTextPopup, request); });
    // The look holds for one popup: it is reset after the viewer call, even when that call failed,
    // while the early returns above keep it. m_HHPopupCustomColors is not reset, so with it still
    // set the next popup needs its custom colours given anew.
    m_HHPopupTextColor = m_HHPopupBackColor = m_HHPopupCustomTextColor = m_HHPopupCustomBackColor = 0;
    m_HHPopupTextFont = QStringLiteral("Arial");
    m_HHPopupTextSize = QStringLiteral("10");
    m_HHPopupTextBold = m_HHPopupTextItalic = m_HHPopupTextUnderline = false;
}

void HTMLHelp::HHClose()
{
    // The result is not stored, so HHWndHandle goes on returning the handle of the last display
    // call.
    passOver([] { HelpViewer::HtmlHelp(nullptr, QString(), HelpCommand::CloseAll, std::monostate{}); });
}

void HTMLHelp::HHInvokeWhatsThisHelp(QWidget *CallingForm)
{
    Q_UNUSED(CallingForm);
    QWhatsThis::enterWhatsThisMode();
}

void HTMLHelp::HHDeleteJumpURLSysMenu(QWidget *HH_hWnd)
{
    // Our help window has no system menu and no "Jump to URL" command to remove.
    Q_UNUSED(HH_hWnd);
}

QString HTMLHelp::HHSetHelpFile(int intSelHelpFile)
{
    if (intSelHelpFile == 1) return DataFile(QStringLiteral("Library.chm"));
    // A bare name, the form HHDisplayPopup puts behind "::/". Numbers other than 1 and 2 give an
    // empty text.
    if (intSelHelpFile == 2) return QStringLiteral("Library.txt");
    return {};
}

quint32 HTMLHelp::HHWndHandle()
{
    if (m_HHWndHandle != 0) return m_HHWndHandle;
    ShowHelpMessage(QStringLiteral("No HTML Help window handle to retrieve."), IconWarning);
    return 0;
}

std::optional<HTMLHelp::RegistryValue> HTMLHelp::FindRegistryValue(const QString &root, const QString &keyPath,
                                                                   const QString &valueName)
{
    // The help system's two parts answer at their class keys, by their files.
    if (root.toUpper() == QStringLiteral("HKCR") && valueName.isEmpty()) {
        QString file;
        if (keyPath.compare(ViewerKey, Qt::CaseInsensitive) == 0) file = HelpComponents::viewerFile();
        else if (keyPath.compare(RendererKey, Qt::CaseInsensitive) == 0) file = HelpComponents::rendererFile();
        // An unknown class key and a component without a file end alike: the caller takes both as
        // not registered.
        if (file.isEmpty()) return std::nullopt;
        return RegistryValue{QString(), file};
    }
    // Only the registration area is kept; every other key finds nothing.
    if (root.toUpper() != QStringLiteral("HKLM") || keyPath.compare(RegistrationKey, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // In the registration area the value's name is the help file's name and its data is the
    // folder.
    const std::optional<HelpRegistration::Entry> e = HelpRegistration::find(valueName);
    if (!e) return std::nullopt;
    return RegistryValue{e->name, e->folder};
}

void HTMLHelp::HHCheckRegistry(const QString &FileToCheck)
{
    // An empty or wrongly named file returns before the name and folder members are touched, so
    // they still hold the previous finding. Callers that read them afterwards must make both
    // checks themselves first, as HHRegister and HHUnRegister do.
    if (FileToCheck.isEmpty()) return;
    m_HHRegFileExists = false;
    if (!CheckHelpFileName(FileToCheck)) return;
    // Only the bare name is looked up, so "C:\help\a.chm" and "/docs/a.chm" both ask for "a.chm".
    const QString wanted = FileToCheck.mid(lastSeparator(FileToCheck) + 1);
    const std::optional<RegistryValue> found = FindRegistryValue(QStringLiteral("HKLM"), RegistrationKey, wanted);
    // Clearing both members is how the callers learn that nothing is registered; they test
    // m_HHRegFileName for emptiness.
    if (!found) {
        m_HHRegFileName.clear();
        m_HHRegFilePath.clear();
        return;
    }
    m_HHRegFileName = found->name;
    m_HHRegFilePath = found->data;
    QString path = m_HHRegFilePath + u'/' + m_HHRegFileName;
    // An entry whose file has gone keeps its name and folder but leaves this flag false, and the
    // user is told.
    m_HHRegFileExists = EnsureFileExists(path);
}

void HTMLHelp::HHRegister(const QString &FileToRegister)
{
    if (FileToRegister.isEmpty()) return;
    if (!CheckHelpFileName(FileToRegister)) return;
    HHCheckRegistry(FileToRegister);
    if (!m_HHRegFileName.isEmpty()) {
        ShowHelpMessage(QStringLiteral("The file ") + FileToRegister + QStringLiteral(" is already registered.  ")
                            + QStringLiteral("HHRegister will not be run as no action need be taken."),
                        IconInformation);
        return;
    }
    // EnsureFileExists may rewrite its argument, so it gets a copy and the name as given is left
    // to be split below.
    QString found = FileToRegister;
    if (!EnsureFileExists(found)) return;
    // What counts is the path as given, not where the file was found: a bare name that exists in
    // the data folder is still refused, since it brings no folder to store.
    const qsizetype cut = lastSeparator(FileToRegister);
    if (cut < 0) {
        ShowHelpMessage(QStringLiteral("Cannot register ") + FileToRegister
                            + QStringLiteral(" without having a supplied path.") + u'"',
                        IconWarning);
        return;
    }
    // A failed write is reported: the registration did not happen.
    if (!HelpRegistration::set(FileToRegister.mid(cut + 1), FileToRegister.left(cut + 1)))
        ShowHelpMessage(QStringLiteral("HTML Help Class: HHRegister Error"), IconWarning);
}

void HTMLHelp::HHUnRegister(const QString &FileToUnRegister)
{
    if (FileToUnRegister.isEmpty()) return;
    if (!CheckHelpFileName(FileToUnRegister)) return;
    HHCheckRegistry(FileToUnRegister);
    if (m_HHRegFileName.isEmpty()) {
        ShowHelpMessage(QStringLiteral("The file ") + FileToUnRegister + QStringLiteral(" is not registered.  ")
                            + QStringLiteral("HHUnRegister will not be run as no action need be taken."),
                        IconInformation);
        return;
    }
    const QString name = FileToUnRegister.mid(lastSeparator(FileToUnRegister) + 1);
    HelpRegistration::remove(name);
    // Looks again after the removal, so that the members no longer describe the entry just taken
    // out.
    HHCheckRegistry(name);
}

bool HTMLHelp::HHInstalled()
{
    // The help system is there when the program's own help archive is.
    return !gHelpFile.isEmpty() && HelpArchive::load(gHelpFile).has_value();
}

QString HTMLHelp::GetFileVersionText(const QString &path)
{
    // Links are followed, because the version is in the real name: a link libx.so may lead to
    // libx.so.5.15.2. A path that does not exist gives an empty text and so no version.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty()) return {};
    // The parts are signed 16-bit numbers, so one above 32767 would show as negative.
    qint16 part[4] = {0, 0, 0, 0};
    // The program's file carries the program's version, laid out as a
    // version resource would: major, minor, 0, revision.
    if (file == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()) {
        part[0] = qint16(App::Major);
        part[1] = qint16(App::Minor);
        part[3] = qint16(App::Revision);
    } else {
        // A shared library's version is the tail of its real file name.
        static const QRegularExpression library(QStringLiteral("\\.so\\.(\\d+)\\.(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?$"));
        // At least two numbers must follow ".so", so a name ending in ".so.6" goes on to the check
        // of the file's content. Groups that are absent count as 0.
        const QRegularExpressionMatch m = library.match(file);
        if (m.hasMatch()) {
            for (int i = 0; i < 4; ++i) part[i] = qint16(m.captured(i + 1).toUInt());
        } else {
            QFile f(file);
            if (!RegularFile::open(f, QIODevice::ReadOnly)) return {};
            // After the four letters come two bytes, the lower one first: 3 and 0 give version 3,
            // written as 3.00.0000.
            const QByteArray head = f.read(6);
            if (head.size() < 6 || !head.startsWith("TGHA")) return {}; // no version information
            part[0] = qint16(quint8(head[4]) | (quint8(head[5]) << 8));
        }
    }
    QString text = QString::number(part[0]) + u'.' + atLeast(part[1], 2) + u'.';
    // A third part of 0 is left out and the last one padded to four digits: 2, 1, 0, 7 gives
    // 2.01.0007, while 5, 15, 2, 0 gives 5.15.02.00.
    if (part[2] > 0) text += atLeast(part[2], 2) + u'.' + atLeast(part[3], 2);
    else text += atLeast(part[3], 4);
    return text;
}

QString HTMLHelp::MakeLongPath(const QString &path)
{
    // Without a "~" the path comes back untouched, quotes included.
    if (!path.contains(u'~')) return path;
    // No file here has a short name: every folder on the way must exist as
    // written, and a missing one empties the whole path.
    QString rest = path;
    if (rest.startsWith(u'"')) rest.remove(0, 1);
    if (rest.endsWith(u'"')) rest.chop(1);
    QStringList parts = rest.split(u'/');
    // For an absolute path the first part is empty, so the first folder tested is "/" plus its
    // name.
    QString result = parts.takeFirst();
    // Stops with one part left: the file itself is not tested here, which readComponentVersion
    // does afterwards.
    while (parts.size() > 1) {
        const QString next = result + u'/' + parts.takeFirst();
        if (!QFileInfo::exists(next)) return {};
        result = next;
    }
    return parts.isEmpty() ? result : result + u'/' + parts.first();
}

// On each failure the user is told and version is left as it was, so an earlier reading survives.
void HTMLHelp::readComponentVersion(const QString &key, const QString &notRegistered, const QString &notFound,
                                    QString &version)
{
    const std::optional<RegistryValue> found = FindRegistryValue(QStringLiteral("HKCR"), key, QString());
    if (!found) {
        ShowHelpMessage(notRegistered, IconStop);
        return;
    }
    // The stored text counts only up to its first null character; what follows would spoil the
    // path.
    const qsizetype nul = found->data.indexOf(QChar(0));
    const QString path = MakeLongPath(nul < 0 ? found->data : found->data.left(nul));
    // An empty path means MakeLongPath met a missing folder, which is told in the same words as a
    // missing file.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ShowHelpMessage(notFound, IconStop);
        return;
    }
    version = GetFileVersionText(path);
}

void HTMLHelp::ReadHHVersion()
{
    readComponentVersion(ViewerKey,
                         QStringLiteral("Hhctrl.ocx is not registered.  ") + QStringLiteral("Please install HTML Help."),
                         QStringLiteral("Hhctrl.ocx is not in its registered location.  ")
                             + QStringLiteral("Please reinstall HTML Help."),
                         m_HHVersion);
}

void HTMLHelp::ReadIEVersion()
{
    readComponentVersion(RendererKey,
                         QStringLiteral("Shdocvw.dll is not registered.  ")
                             + QStringLiteral("Please install Internet Explorer."),
                         QStringLiteral("Internet Explorer is not in its registered location.  ")
                             + QStringLiteral("Please reinstall Internet Explorer."),
                         m_IEVersion);
}

void HTMLHelp::SetHHFriendlyName()
{
    // Reads only when no version is held. HHVerifyMinConfig depends on this: the "unknown" it may
    // have stored is not empty, so it is kept and the name becomes "unknown" too.
    if (m_HHVersion.isEmpty()) ReadHHVersion();
    m_HHFriendlyName = releaseName(ViewerVersions, m_HHVersion);
}

void HTMLHelp::SetIEFriendlyName()
{
    if (m_IEVersion.isEmpty()) ReadIEVersion();
    m_IEFriendlyName = releaseName(RendererVersions, m_IEVersion);
}

bool HTMLHelp::HHVerifyMinConfig(qint32 MinHHVersion, qint32 MinIEVersion)
{
    // Both versions are read afresh, so a held value or an "unknown" from an earlier check does
    // not decide the result, unless reading fails.
    ReadHHVersion();
    ReadIEVersion();
    bool viewerPasses = false;
    // Code 20 stands for 4.73.8252.00, so an installed 4.73.8412.00 passes. A code without a row
    // fails the check and replaces the version text as well.
    if (const VersionRow *row = rowOfCode(ViewerVersions, MinHHVersion))
        viewerPasses = reaches(m_HHVersion, row->key);
    else
        m_HHVersion = QStringLiteral("unknown");
    bool rendererPasses = false;
    if (const VersionRow *row = rowOfCode(RendererVersions, MinIEVersion))
        rendererPasses = reaches(m_IEVersion, row->key);
    else
        m_IEVersion = QStringLiteral("unknown");
    // Has to come after the comparisons, because the names are taken from the version texts they
    // may have replaced.
    SetHHFriendlyName();
    SetIEFriendlyName();
    return viewerPasses && rendererPasses;
}

QString HTMLHelp::HHVersion()
{
    // Reads the file again on each call; if that fails, the last known text is returned.
    passOver([&] { ReadHHVersion(); });
    return m_HHVersion;
}

QString HTMLHelp::IEVersion()
{
    passOver([&] { ReadIEVersion(); });
    return m_IEVersion;
}

QString HTMLHelp::HHFriendlyName()
{
    // Unlike HHVersion this does not read again while a version is held, so the name belongs to
    // the last reading or check.
    passOver([&] { SetHHFriendlyName(); });
    return m_HHFriendlyName;
}

QString HTMLHelp::IEFriendlyName()
{
    passOver([&] { SetIEFriendlyName(); });
    return m_IEFriendlyName;
}

void ShowHelpIndexOrSearch(std::unique_ptr<HTMLHelp> &help, const QString &helpFile, bool search)
{
    // The object belongs to the caller and is made on first use, then kept, so its settings carry
    // over to the next call.
    if (!help)
        help = std::make_unique<HTMLHelp>();
    help->setCHMFile(helpFile);
    // A name left from an earlier use would be added to the file by display and choose that
    // window.
    help->setHHWindow(QString());
    if (search)
        help->HHDisplaySearch(nullptr);
    else
        help->HHDisplayIndex(nullptr);
}

void ShowHelpTopic(std::unique_ptr<HTMLHelp> &help, const QString &helpFile, int contextId, QWidget *window)
{
    if (!help)
        help = std::make_unique<HTMLHelp>();
    help->setCHMFile(helpFile);
    // Only positive numbers name a topic; 0 and below open the table of contents.
    if (contextId > 0) {
        help->setHHTopicID(contextId);
        help->HHDisplayTopicID(window);
    } else {
        help->HHDisplayContents(window);
    }
}
