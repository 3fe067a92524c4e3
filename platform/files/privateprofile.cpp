#include "platform/files/privateprofile.h"

#include "platform/runtime/codepage.h"
#include "platform/files/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace privateprofile {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One line of the file with its own line end, so that lines we do not
// change are written back exactly as they were read.
struct Line {
    QString text;
    QString end;
};

enum class Kind { Other, Header, Key, Comment };

struct Entry {
    Kind kind = Kind::Other;
    QString name;
    QString value;
};

struct Ini {
    bool exists = false;
    QList<Line> lines;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

Entry classify(const QString &text)
{
    Entry out;
    const QString t = trimBlanks(text);
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']', 1);
        out.kind = Kind::Header;
        out.name = trimBlanks(QStringView(t).mid(1, close < 0 ? -1 : close - 1));
    } else if (t.startsWith(u';')) {
        out.kind = Kind::Comment;
    } else if (const qsizetype eq = t.indexOf(u'='); eq >= 0) {
        out.kind = Kind::Key;
        out.name = trimBlanks(QStringView(t).left(eq));
        out.value = trimBlanks(QStringView(t).mid(eq + 1));
    }
    return out;
}

QList<Line> splitKeepingEnds(const QString &text)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype endLen = (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        lines.append({text.mid(start, i - start), text.mid(i, endLen)});
        i += endLen - 1;
        start = i + 1;
    }
    if (start < text.size())
        lines.append({text.mid(start), QString()});
    return lines;
}

// Arguments are C strings to the platform: they end at the first NUL. CR and
// LF would start a new line in the file, so they become blanks.
QString argument(const QString &s)
{
    QString out = s.left(s.indexOf(QChar(u'\0')));
    out.replace(u'\r', u' ').replace(u'\n', u' ');
    return out;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// nullopt when the file exists but cannot be read.
std::optional<Ini> load(const QString &path)
{
    Ini ini;
    QFile f(path);
    if (path.isEmpty() || !f.exists())
        return ini;
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    ini.exists = true;
    ini.lines = splitKeepingEnds(codepage::toUnicode(f.readAll()));
    return ini;
}

Ini loadForReading(const QString &path)
{
    return load(path).value_or(Ini());
}

bool save(const QString &path, const Ini &ini)
{
    if (ini.exists && !QFileInfo(path).isWritable())
        return false;
    QString text;
    for (const Line &l : ini.lines)
        text += l.text + l.end;
    return savefile::writeWhole(path, codepage::fromUnicode(text));
}

// Index of the first header named section, or -1.
qsizetype findSection(const Ini &ini, const QString &section)
{
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const Entry e = classify(ini.lines[i].text);
        if (e.kind == Kind::Header && sameName(e.name, section))
            return i;
    }
    return -1;
}

// Index of the line after the section's last line (the next header or the end).
qsizetype sectionEnd(const Ini &ini, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < ini.lines.size() && classify(ini.lines[i].text).kind != Kind::Header)
        ++i;
    return i;
}

QList<qsizetype> keyLines(const Ini &ini, qsizetype header)
{
    QList<qsizetype> out;
    const qsizetype end = sectionEnd(ini, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (classify(ini.lines[i].text).kind == Kind::Key)
            out.append(i);
    }
    return out;
}

qsizetype findKey(const Ini &ini, qsizetype header, const QString &key)
{
    for (qsizetype i : keyLines(ini, header)) {
        if (sameName(classify(ini.lines[i].text).name, key))
            return i;
    }
    return -1;
}

void insertLine(Ini &ini, qsizetype at, const QString &text)
{
    if (at > 0 && ini.lines[at - 1].end.isEmpty())
        ini.lines[at - 1].end = kCrLf;
    ini.lines.insert(at, {text, kCrLf});
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString cutValue(const QString &text, int bufferSize)
{
    return bufferSize <= 0 ? QString() : text.left(bufferSize - 1);
}

// A list and its closing NUL must fit; otherwise the platform keeps
// bufferSize - 2 characters.
QString cutList(const QString &list, int bufferSize)
{
    if (bufferSize <= 0)
        return QString();
    if (list.size() + 1 <= bufferSize)
        return list;
    return list.left(qMax(bufferSize - 2, 0));
}

QString sectionNames(const Ini &ini)
{
    QString list;
    for (const Line &l : ini.lines) {
        const Entry e = classify(l.text);
        if (e.kind == Kind::Header)
            list += e.name + QChar(u'\0');
    }
    return list;
}

QString keyList(const Ini &ini, const QString &section, bool withValues)
{
    const qsizetype header = findSection(ini, section);
    if (header < 0)
        return QString();
    QString list;
    for (qsizetype i : keyLines(ini, header)) {
        const Entry e = classify(ini.lines[i].text);
        list += withValues ? e.name + u'=' + e.value : e.name;
        list += QChar(u'\0');
    }
    return list;
}

bool removeKey(Ini &ini, qsizetype header, const QString &key)
{
    const qsizetype at = findKey(ini, header, key);
    if (at >= 0)
        ini.lines.removeAt(at);
    return at >= 0;
}

// The section runs from its header to its last key line; blank and comment
// lines after that stay, as they usually introduce what follows.
void removeSection(Ini &ini, qsizetype header)
{
    const QList<qsizetype> keys = keyLines(ini, header);
    const qsizetype last = keys.isEmpty() ? header : keys.back();
    ini.lines.remove(header, last - header + 1);
}

void setKey(Ini &ini, const QString &section, const QString &key, const QString &value)
{
    const qsizetype header = findSection(ini, section);
    if (header < 0) {
        insertLine(ini, ini.lines.size(), u'[' + section + u']');
        insertLine(ini, ini.lines.size(), key + u'=' + value);
        return;
    }
    const qsizetype at = findKey(ini, header, key);
    if (at >= 0) {
        ini.lines[at].text = classify(ini.lines[at].text).name + u'=' + value;
        return;
    }
    const QList<qsizetype> keys = keyLines(ini, header);
    insertLine(ini, (keys.isEmpty() ? header : keys.back()) + 1, key + u'=' + value);
}

} // namespace

QString GetPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultText, int bufferSize, const QString &path)
{
    const QString s = trimBlanks(argument(section));
    const QString k = trimBlanks(argument(key));
    const Ini ini = loadForReading(path);
    if (s.isEmpty())
        return cutList(sectionNames(ini), bufferSize);
    if (k.isEmpty())
        return cutList(keyList(ini, s, false), bufferSize);
    const qsizetype header = findSection(ini, s);
    const qsizetype at = header < 0 ? -1 : findKey(ini, header, k);
    if (at < 0)
        return cutValue(argument(defaultText), bufferSize);
    return cutValue(unquoted(classify(ini.lines[at].text).value), bufferSize);
}

QString GetPrivateProfileSection(const QString &section, int bufferSize, const QString &path)
{
    return cutList(keyList(loadForReading(path), trimBlanks(argument(section)), true), bufferSize);
}

QString GetPrivateProfileSectionNames(int bufferSize, const QString &path)
{
    return cutList(sectionNames(loadForReading(path)), bufferSize);
}

bool WritePrivateProfileString(const QString &section, const QString &key,
                               const std::optional<QString> &value, const QString &path)
{
    const QString s = trimBlanks(argument(section));
    const QString k = trimBlanks(argument(key));
    if (s.isEmpty() || path.isEmpty())
        return false; // also the flush: nothing is cached
    std::optional<Ini> ini = load(path);
    if (!ini)
        return false;
    const qsizetype header = findSection(*ini, s);
    if (k.isEmpty() || !value) {
        if (header < 0)
            return true; // nothing to remove
        if (k.isEmpty())
            removeSection(*ini, header);
        else if (!removeKey(*ini, header, k))
            return true;
        return save(path, *ini);
    }
    setKey(*ini, s, k, argument(*value));
    return save(path, *ini);
}

} // namespace privateprofile
