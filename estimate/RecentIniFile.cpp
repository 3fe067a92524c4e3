#include "estimate/RecentIniFile.h"

#include "app/cInifile.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/codepage.h"

#include <QSet>
#include <QUrl>


namespace RecentIniFile {

namespace {

const QString kSection = QStringLiteral("Recent");
const QString kAddress = QStringLiteral("file:");

// n for a key File<n> in any letter case, 0 for any other.
int entryNumber(const QString &key)
{
    if (!key.startsWith(QLatin1String("File"), Qt::CaseInsensitive) || key.size() == 4 || key.size() > 8)
        return 0;
    int n = 0;
    for (QChar c : key.mid(4)) {
        if (!c.isDigit() || c.unicode() > u'9')
            return 0;
        n = n * 10 + c.digitValue();
    }
    return key[4] == u'0' ? 0 : n;
}

// nulKept: written whole, a NUL stands in the file as the file held it
// (only the file can have given one: no file name holds it); a key written
// alone ends at one.
bool holdsOnOneLine(const QString &path, bool unicodeFile, bool nulKept)
{
    return !path.contains(u'\r') && !path.contains(u'\n') && (nulKept || !path.contains(QChar(u'\0')))
        && (unicodeFile || codepage::isRepresentable(path));
}

// Every path the list stores begins with "/", so an address is never taken
// for one written as it is.
QString formOf(const QString &path, bool unicodeFile, bool nulKept)
{
    if (holdsOnOneLine(path, unicodeFile, nulKept) && !path.startsWith(kAddress, Qt::CaseInsensitive))
        return path;
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
}

} // namespace

QString storedForm(const QString &path, bool unicodeFile)
{
    return formOf(path, unicodeFile, false);
}

QString pathOf(const QString &value)
{
    if (!value.startsWith(kAddress, Qt::CaseInsensitive))
        return value;
    const QUrl url = QUrl::fromEncoded(value.toLatin1(), QUrl::StrictMode);
    return url.isValid() && url.isLocalFile() ? url.toLocalFile() : value;
}

QString whyNoFileName(const QString &path)
{
    if (path.contains(QChar(u'\0')))
        return QStringLiteral("a NUL, which no file name holds");
    // A byte the reading had no character for; a name on disk that holds the
    // sign itself is found before this is asked.
    if (path.contains(QChar(QChar::ReplacementCharacter)))
        return QStringLiteral("a byte that is no character of the file's encoding (shown as \uFFFD)");
    return QString();
}

QString shown(const QString &path)
{
    return QString(path).replace(QChar(u'\0'), QChar(0x2400));
}

QByteArray wholeText(const QStringList &entries)
{
    QString text = u'[' + kSection + QStringLiteral("]\r\n");
    for (int i = 0; i < entries.size(); ++i)
        text += QStringLiteral("File%1=").arg(i + 1) + formOf(entries[i], false, true) + QStringLiteral("\r\n");
    return codepage::fromUnicode(text);
}

QStringList strayLines(const QString &path, int entries)
{
    using privateprofile::SectionLine;
    QStringList out;
    for (const SectionLine &line : privateprofile::GetPrivateProfileLinesBeforeSections(path))
        if (line.kind != SectionLine::Kind::Comment)
            out << cInifile::QuotedLine(line) + QStringLiteral(" before the [Recent] section");
    for (const auto &[section, lines] : privateprofile::GetPrivateProfileAllSectionLines(path)) {
        if (section.compare(kSection, Qt::CaseInsensitive) != 0) {
            out << QStringLiteral("the section [%1], which the list does not read").arg(cInifile::ShortName(section));
            continue;
        }
        QSet<int> seen;
        for (const SectionLine &line : lines) {
            if (line.kind == SectionLine::Kind::Comment)
                continue;
            const int n = line.kind == SectionLine::Kind::Key ? entryNumber(line.name) : 0;
            if (n >= 1 && n <= entries && !seen.contains(n)) {
                seen.insert(n);
                continue;
            }
            QString what = cInifile::QuotedLine(line);
            if (n > entries)
                what += QStringLiteral(", past the %1 files the list holds").arg(entries);
            else if (n >= 1)
                what += QStringLiteral(", a second File%1").arg(n);
            out << what;
        }
    }
    const QString names = privateprofile::GetPrivateProfileSectionNames(64 * 1024, path);
    int recent = 0;
    for (const QString &name : names.split(QChar(u'\0'), Qt::SkipEmptyParts))
        if (name.compare(kSection, Qt::CaseInsensitive) == 0 && ++recent == 2)
            out << QStringLiteral("a second [Recent] section, which no read reaches");
    return out;
}

} // namespace RecentIniFile
