/*
 * Reads and writes single INI entries through the profile functions, using the object's path,
 * section, key and default as the address of each call. Writes leave their outcome in
 * m_LastReturnCode, while a read that comes back empty or as the default checks whether the file
 * was readable at all. Window positions travel the same way, with the key, and on loading the
 * default, borrowed and put back. The static Tell methods turn what is wrong with a file into one
 * message and use ToldOnce so that repeated reads do not repeat it.
 */
#include "app/cInifile.h"

#include "app/basErrorHandler.h"

#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "platform/files/ProfileCache.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/privateprofile.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "platform/runtime/vbnum.h"
#include "platform/runtime/ToldOnce.h"
#include "ui/basCenterForm.h"

#include <QDir>
#include <QLocale>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

using privateprofile::GetPrivateProfileString;
using privateprofile::WritePrivateProfileString;

namespace {

// The room includes the closing NUL, which leaves 254 characters of text.
constexpr int kValueBuffer = 255;
constexpr int kListBuffer = 8192;
constexpr int kTwipsPerPixel = Screen::TwipsPerPixel;
constexpr int kInvalidFileFormat = 321;
// Stands in as the default while a window's place is read: it is no number, so a missing entry
// falls through CLngDefault to the window's current figure.
const QString kFail = QStringLiteral("FAIL");

// The runtime's CLng; text that is no number, or out of range, fails.
std::optional<int> toLong(const QString &text)
{
    try {
        return CLng(text);
    } catch (const AppError &) {
        return std::nullopt;
    }
}

// Each name must end in a NUL: "A", NUL, "B", NUL gives A and B. Text after the last NUL is
// dropped, so a text without one gives an empty list.
QStringList splitAtNuls(const QString &list, bool skipEmpty)
{
    QStringList names;
    qsizetype start = 0;
    for (qsizetype nul; (nul = list.indexOf(QChar(u'\0'), start)) >= 0; start = nul + 1) {
        const QString name = list.mid(start, nul - start);
        if (!(skipEmpty && name.isEmpty()))
            names.append(name);
    }
    return names;
}

} // namespace

// The default may come back cut to the buffer, so the test asks whether it begins with the text
// rather than whether the two are equal. A true entry that happens to match passes the test too,
// but then the file is readable and nothing is said.
QString cInifile::value() const
{
    const QString text = GetPrivateProfileString(m_Section, m_Key, m_Default, kValueBuffer, m_Path);
    if (text.isEmpty() || m_Default.startsWith(text)) // what an unreadable file gives
        TellUnreadableFile(m_Path, QStringLiteral("Property Get value"));
    return text;
}

void cInifile::storeValue(const QString &text)
{
    QString clean = text;
    // A NUL ends a text for the profile functions' readers and separates names in their lists, so
    // none may get into a value.
    clean.remove(QChar(u'\0'));
    m_LastReturnCode = WritePrivateProfileString(m_Section, m_Key, clean, m_Path) ? 1 : 0;
}

// An AppError ends here in a box. A derived class that has to handle the failure itself calls
// storeValue, which lets it through.
void cInifile::setValue(const QString &text)
{
    try {
        storeValue(text);
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + u' ' + e.description(), MsgBoxStyle::vbOKOnly);
    }
}

void cInifile::DeleteKey()
{
    // The absent text is what deletes the key; an empty one would store an empty value.
    m_LastReturnCode = WritePrivateProfileString(m_Section, m_Key, std::nullopt, m_Path) ? 1 : 0;
}

void cInifile::DeleteSection()
{
    // With the key left out as well, the whole section goes.
    m_LastReturnCode = WritePrivateProfileString(m_Section, QString(), std::nullopt, m_Path) ? 1 : 0;
}

QString cInifile::IniSection() const
{
    const QString list = GetPrivateProfileString(m_Section, QString(), m_Default, kListBuffer, m_Path);
    if (list.isEmpty())
        TellUnreadableFile(m_Path, QStringLiteral("Property Get IniSection"));
    return list;
}

void cInifile::setIniSection(const QString &text)
{
    m_LastReturnCode = WritePrivateProfileString(m_Section, QString(), text, m_Path) ? 1 : 0;
}

QString cInifile::Sections() const
{
    const QString list = GetPrivateProfileString(QString(), QString(), m_Default, kListBuffer, m_Path);
    if (list.isEmpty())
        TellUnreadableFile(m_Path, QStringLiteral("Property Get Sections"));
    return list;
}

// Empty names are kept here, unlike in EnumerateAllSections, so count equals the number of NULs in
// the list.
void cInifile::EnumerateCurrentSection(QStringList &names, int &count) const
{
    names = splitAtNuls(IniSection(), false);
    count = int(names.size());
}

void cInifile::EnumerateAllSections(QStringList &names, int &count) const
{
    names = splitAtNuls(Sections(), true);
    count = int(names.size());
}

int cInifile::CLngDefault(const QString &text, int defaultValue) const
{
    return toLong(text).value_or(defaultValue);
}

// A minimised window stores nothing. A maximised one stores only its flag, so the ordinary place
// and size saved earlier stay in the file.
void cInifile::SaveFormPosition(QWidget *window)
{
    // The entries below are addressed through m_Key, so the caller's key is kept aside and
    // restored at the end.
    const QString savedKey = m_Key;
    if (!window) {
        m_LastReturnCode = 0;
        return;
    }
    if (!window->isMinimized()) {
        // Gathers the entries so that they reach the file together at commit.
        ProfileTransaction batch(m_Path);
        const bool maximised = window->isMaximized();
        m_Key = QStringLiteral("Maximised");
        setValue(maximised ? QStringLiteral("1") : QStringLiteral("0"));
        if (!maximised) {
            const QRect g = window->geometry();
            const std::pair<const char *, int> fields[] = {
                {"Left", g.x()}, {"Top", g.y()}, {"Width", g.width()}, {"Height", g.height()}};
            for (const auto &[key, pixels] : fields) {
                m_Key = QString::fromLatin1(key);
                // Pixels become twips: at 15 twips to a pixel, a left edge of 100 is stored as
                // 1500.
                setValue(QString::number(pixels * kTwipsPerPixel));
            }
        }
        // A setValue inside the batch may have left a 1 although nothing had reached the file yet,
        // so a failed commit overrides it.
        if (!batch.commit())
            m_LastReturnCode = 0;
    }
    m_Key = savedKey;
}

// Each figure that is missing or no number keeps the window's current one. The minimum sizes are
// in twips, like the stored figures.
void cInifile::LoadFormPosition(QWidget *window, int minWidth, int minHeight)
{
    const QString savedKey = m_Key;
    const QString savedDefault = m_Default;
    if (!window) {
        m_LastReturnCode = 0;
        return;
    }
    m_Default = kFail;
    // Changes m_Key at each call and relies on m_Default being kFail, so both are restored only
    // after the last read.
    auto read = [this](const char *key, int current) {
        m_Key = QString::fromLatin1(key);
        return CLngDefault(value(), current);
    };
    // The place stored is the client area's; the frame round it stays on the
    // work area, and a work area too small for the minimum leaves the window be.
    const QRect g = window->geometry();
    // The current place is turned into twips first, so that a stored figure and its fallback pass
    // through the same division.
    const QPoint at(read("Left", g.x() * kTwipsPerPixel) / kTwipsPerPixel,
                    read("Top", g.y() * kTwipsPerPixel) / kTwipsPerPixel);
    // The minimum is applied before the division, both sides being twips: at 15 to a pixel, a
    // stored width of 3000 under a minimum of 4500 gives 300 pixels.
    const QSize wanted(std::max(read("Width", g.width() * kTwipsPerPixel), minWidth) / kTwipsPerPixel,
                       std::max(read("Height", g.height() * kTwipsPerPixel), minHeight) / kTwipsPerPixel);
    // The frame is taken off the work area, since the size set below is that of the client area
    // alone.
    const QSize room = Screen::toPixels(Screen::workAreaTwips()).size().shrunkBy(WindowFrame::margins(window));
    if (minWidth <= room.width() * kTwipsPerPixel && minHeight <= room.height() * kTwipsPerPixel) {
        // The available room has the last word over a stored size that is larger, as after a
        // change to a smaller screen. The test above has made sure that this cannot go below the
        // minimum.
        window->resize(wanted.boundedTo(room));
        PlaceClientArea(window, at);
    }
    // A missing flag reads as 0 and leaves the window's state alone. Otherwise only the minimised
    // bit is cleared, and the other state bits stay.
    if (read("Maximised", 0) != 0)
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);

    m_Key = savedKey;
    m_Default = savedDefault;
}

namespace {

// A damaged file is told about once in a run, whichever way it is read.
bool firstTelling(const QString &path)
{
    return ToldOnce::first(QStringLiteral("damaged settings file"), path);
}

} // namespace

void cInifile::TellUnreadableFile(const QString &path, const QString &procedure)
{
    const QString why = privateprofile::UnreadableReason(path);
    // The reason is tested first: asking firstTelling about a readable file would use up its one
    // message, and later damage would go untold.
    if (why.isEmpty() || !firstTelling(path))
        return;
    basErrorHandler::LogError(kInvalidFileFormat,
                              QStringLiteral("The file \"%1\" cannot be read: %2. It is kept as it is, and "
                                             "nothing is written to it until it can be read.")
                                  .arg(QDir::toNativeSeparators(path), why),
                              procedure, 0);
}

// Seven lines give the first five, parted by semicolons, and "; and 2 more". Five or fewer are all
// named.
QString cInifile::FewNamed(const QStringList &lines)
{
    constexpr qsizetype kNamed = 5;
    QString what = lines.mid(0, kNamed).join(QStringLiteral("; "));
    if (lines.size() > kNamed)
        what += QStringLiteral("; and %1 more").arg(lines.size() - kNamed);
    return what;
}

bool cInifile::HoldsAnyLetter(const QString &path)
{
    // The encoding the engine reads and writes the file in.
    const ProfileCache::Content file = ProfileCache::read(path);
    return file.exists && file.readable && file.encoding != IniEncoding::Kind::CodePage;
}

// A name of 200 characters is shown whole; one of 201 is cut to its first 40 and an ellipsis.
QString cInifile::ShortName(const QString &name)
{
    constexpr qsizetype kShown = 200, kBeginning = 40;
    return name.size() <= kShown ? name : name.left(kBeginning) + QChar(0x2026);
}

// A key line is put together again as name=value; other kinds carry their text in name.
QString cInifile::QuotedLine(const privateprofile::SectionLine &line)
{
    QString text = line.kind == privateprofile::SectionLine::Kind::Key ? line.name + u'=' + line.value : line.name;
    // Taken before the cut, because both the choice of wording and the count in the message need
    // the full length.
    const qsizetype length = text.size();
    // A line past what a box shows on a screen is named by its place: a
    // box quoting a megabyte freezes the program while it is laid out.
    constexpr qsizetype kQuoted = 200, kBeginning = 40;
    // Cut before the loop, so that a huge line is not walked through to its end.
    if (length > kQuoted)
        text.truncate(kBeginning);
    // Both halves of a surrogate pair are replaced, so a pair split by the cut cannot leave half a
    // character in the message.
    for (QChar &c : text)
        if (c == u'\t')
            c = u' ';
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate())
            c = QChar::ReplacementCharacter;
    if (length <= kQuoted)
        return QStringLiteral("\"%1\"").arg(text);
    // A line whose number is not known is called "a line". The L in the markers groups digits by
    // the locale, so 5000 may show as 5,000.
    const QString place = line.number > 0 ? QStringLiteral("line %L1").arg(line.number) : QStringLiteral("a line");
    // The text from the file goes in last, so that a percent marker inside it is not taken for a
    // place to fill.
    return QStringLiteral("%1 (%L2 characters, beginning \"%3\u2026\")").arg(place).arg(length).arg(text);
}

void cInifile::TellUnreadableLines(const QString &path, const QStringList &lines, const QString &procedure)
{
    // Leaving here keeps the file's one message for a time when there is something to name.
    if (lines.isEmpty())
        return;
    TellDamagedFile(path,
                    QStringLiteral("holds lines the program cannot read: %1. They are kept in the file as they are.")
                        .arg(FewNamed(lines)),
                    procedure);
}

// A file that refuses writing gets that message alone. The single lines are looked for only when
// it can be written.
void cInifile::TellBytesNoText(const QString &path, const QString &procedure)
{
    QString text;
    const QString refusal = privateprofile::WriteRefusal(path);
    if (!refusal.isEmpty()) {
        text = QStringLiteral("cannot be changed: %1. It is read as it is, and nothing is written to it: a setting "
                              "changed is not kept in it.")
                   .arg(refusal);
    } else {
        QStringList lines;
        for (const privateprofile::SectionLine &line : privateprofile::LinesWithBytesNoText(path))
            lines << QuotedLine(line);
        if (lines.isEmpty())
            return;
        text = QStringLiteral("holds bytes that are no UTF-8 text: %1. Each is shown here as the sign \uFFFD; the "
                              "file is kept as it is, those bytes also in a line the program writes back.")
                   .arg(FewNamed(lines));
    }
    // Counted apart from the other damage, so a file may give this message and one about its
    // lines. It is asked only once there is a text to show.
    if (!ToldOnce::first(QStringLiteral("settings file bytes"), path))
        return;
    basErrorHandler::LogError(kInvalidFileFormat,
                              QStringLiteral("The file \"%1\" %2").arg(QDir::toNativeSeparators(path), text),
                              procedure, 0);
}

// Shares its count with TellUnreadableFile: whichever speaks first about a path silences the
// other, and so also TellUnreadableLines and TellStrayLines, which end here.
void cInifile::TellDamagedFile(const QString &path, const QString &text, const QString &procedure)
{
    if (!firstTelling(path))
        return;
    basErrorHandler::LogError(kInvalidFileFormat,
                              QStringLiteral("The file \"%1\" %2").arg(QDir::toNativeSeparators(path), text),
                              procedure, 0);
}

// Gathers the lines from two places, those before the first section and those inside the sections,
// into one message, after TellBytesNoText has had its own say.
void cInifile::TellStrayLines(const QString &path, const QString &procedure)
{
    TellBytesNoText(path, procedure);
    using privateprofile::SectionLine;
    QStringList lines;
    for (const SectionLine &line : privateprofile::GetPrivateProfileLinesBeforeSections(path))
        if (line.kind != SectionLine::Kind::Comment)
            lines << QuotedLine(line) + QStringLiteral(" before the first section");
    for (const auto &[section, sectionLines] : privateprofile::GetPrivateProfileAllSectionLines(path)) {
        for (const SectionLine &line : sectionLines) {
            // Inside a section keys can be read and comments need no telling, which leaves the
            // lines that are neither.
            if (line.kind != SectionLine::Kind::Other)
                continue;
            // A closing bracket alone marks a damaged heading: after "Colours]" inside [Prices],
            // the entries below are read as belonging to [Prices], which the message points out.
            QString what = line.name.endsWith(u']')
                ? QStringLiteral("a section name without its \"[\" (the lines under it count as [%1]'s)").arg(ShortName(section))
                : QStringLiteral("a line without \"=\"");
            // QuotedLine shows a tab as a blank, so the message has to say in words that one is
            // there.
            if (line.name.contains(u'\t'))
                what += QStringLiteral(", with a tab in it");
            lines << QuotedLine(line) + QStringLiteral(" in [%1], ").arg(ShortName(section)) + what;
        }
    }
    if (lines.isEmpty())
        return;
    TellDamagedFile(path,
                    QStringLiteral("holds lines the program cannot read: %1. They are kept in the file as they are, "
                                   "and the settings on them take their defaults until they are set again.")
                        .arg(FewNamed(lines)),
                    procedure);
}
