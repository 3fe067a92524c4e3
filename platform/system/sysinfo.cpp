/*
 * Gathers facts about the machine from os-release, /proc/cpuinfo, the environment, the user
 * database and Qt, and keeps them for the rest of the run. value() finds the group of the asked
 * field with groupOf() and has one shared Machine fill just that group through readGroup();
 * current() fills the groups one after another and copies the whole set. Both look at g_fake
 * first, so while a FakeSysInfo lives neither reads the machine.
 */
#include "platform/system/sysinfo.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace SysInfo {

namespace {
FakeSysInfo *g_fake = nullptr;

// At most the first megabyte, read in small pieces: the files are a few
// hundred bytes, and one buffer of the whole bound costs the start a
// mapping of its own and its page faults.
QByteArray readFile(const QString &path)
{
    constexpr qint64 limit = 1 << 20;
    constexpr qint64 piece = 16 * 1024;
    QFile f(path);
    QByteArray text;
    if (!RegularFile::openSystemFile(f))
        return text;
    while (text.size() < limit) {
        // The min() holds the total to the limit. The loop goes by what read() yields because
        // files under /proc report a size of zero; an empty piece means the end or an error, and
        // what came before it is kept.
        const QByteArray more = f.read(std::min(piece, limit - text.size()));
        if (more.isEmpty())
            break;
        text += more;
    }
    return text;
}

// The length test keeps a lone quote from closing itself. Backslash escapes are undone only inside
// double quotes, so "a\"b" becomes a"b while 'a\b' keeps its backslash.
QString unquote(QString v)
{
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front()) {
        const bool doubleQuoted = v.front() == QLatin1Char('"');
        v = v.mid(1, v.size() - 2);
        if (doubleQuoted) {
            QString out;
            for (qsizetype i = 0; i < v.size(); ++i) {
                if (v[i] == QLatin1Char('\\') && i + 1 < v.size())
                    ++i;
                out += v[i];
            }
            v = out;
        }
    }
    return v;
}

QString userName()
{
    // geteuid() picks the same user that the administrator value is judged by. The passwd entry
    // lies in storage that later calls may overwrite, so the name is copied out at once.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char *var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

QString processor()
{
    const QString id = qEnvironmentVariable("PROCESSOR_IDENTIFIER");
    return id.isEmpty() ? cpuModelName(readFile(QStringLiteral("/proc/cpuinfo"))) : id;
}

QString processorCount()
{
    const QString n = qEnvironmentVariable("NUMBER_OF_PROCESSORS");
    return n.isEmpty() ? QString::number(QThread::idealThreadCount()) : n;
}
} // namespace

QMap<QString, QString> parseOsRelease(const QByteArray &text)
{
    QMap<QString, QString> out;
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first "=" divides the line, so a value may hold more of them; eq <= 0 drops lines
        // without one or without a key. A key given twice keeps its last value.
        if (line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        out.insert(line.left(eq).trimmed(), unquote(line.mid(eq + 1).trimmed()));
    }
    return out;
}

QString cpuModelName(const QByteArray &cpuinfo)
{
    for (const QByteArray &raw : cpuinfo.split('\n')) {
        const qsizetype colon = raw.indexOf(':');
        if (colon > 0 && raw.left(colon).trimmed() == "model name")
            return QString::fromUtf8(raw.mid(colon + 1)).trimmed();
    }
    return QString();
}

namespace {

// Values read from the machine together, each group on its first use.
enum class Group { Os, Kernel, Processor, ProcessorCount, Host, User, Administrator, Architecture, Count };

// The groups write separate fields, so two threads may fill different groups at the same time.
void readGroup(Group group, SystemValues &v)
{
    switch (group) {
    case Group::Os: {
        QByteArray text = readFile(QStringLiteral("/etc/os-release"));
        if (text.isEmpty())
            text = readFile(QStringLiteral("/usr/lib/os-release"));
        const QMap<QString, QString> os = parseOsRelease(text);
        v.osName = os.value(QStringLiteral("NAME"));
        v.osVersion = os.value(QStringLiteral("VERSION_ID"));
        v.osPrettyName = os.value(QStringLiteral("PRETTY_NAME"));
        v.osVariant = os.value(QStringLiteral("VARIANT"));
        v.osCodename = os.value(QStringLiteral("VERSION_CODENAME"));
        break;
    }
    case Group::Kernel: v.kernelRelease = QSysInfo::kernelVersion(); break;
    case Group::Processor: v.processor = processor(); break;
    case Group::ProcessorCount: v.processorCount = processorCount(); break;
    case Group::Host: v.hostName = QSysInfo::machineHostName(); break;
    case Group::User: v.userName = userName(); break;
    case Group::Administrator: v.administrator = geteuid() == 0; break;
    case Group::Architecture:
        v.is64Bit = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
        break;
    case Group::Count: break;
    }
}

Group groupOf(QString SystemValues::*field)
{
    if (field == &SystemValues::kernelRelease)
        return Group::Kernel;
    if (field == &SystemValues::processor)
        return Group::Processor;
    if (field == &SystemValues::processorCount)
        return Group::ProcessorCount;
    if (field == &SystemValues::hostName)
        return Group::Host;
    if (field == &SystemValues::userName)
        return Group::User;
    // Text fields not tested above count as os-release names, so a new field filled by another
    // group needs its own test here, or value() would return it unread.
    return Group::Os;
}

Group groupOf(bool SystemValues::*field)
{
    return field == &SystemValues::administrator ? Group::Administrator : Group::Architecture;
}

// Read once a run: the start alone asks eight times, and the files behind
// the values do not change as it runs. Any thread may ask (an error report).
struct Machine {
    SystemValues values;
    std::once_flag read[size_t(Group::Count)];

    const SystemValues &with(Group group)
    {
        // Threads asking for the same group wait until the first has filled it, and may then read
        // its fields without a lock.
        std::call_once(read[size_t(group)], [&] { readGroup(group, values); });
        return values;
    }
};

Machine &machine()
{
    static Machine m;
    return m;
}

} // namespace

SystemValues current()
{
    if (g_fake)
        return g_fake->values;
    for (size_t g = 0; g < size_t(Group::Count); ++g)
        machine().with(Group(g));
    return machine().values;
}

QString value(QString SystemValues::*field)
{
    return g_fake ? g_fake->values.*field : machine().with(groupOf(field)).*field;
}

bool value(bool SystemValues::*field)
{
    return g_fake ? g_fake->values.*field : machine().with(groupOf(field)).*field;
}

// Fakes nest: each remembers the one before it and puts it back when destroyed, so they must end
// in the reverse order of their creation.
FakeSysInfo::FakeSysInfo(SystemValues values) : values(std::move(values)), m_previous(g_fake)
{
    g_fake = this;
}

FakeSysInfo::~FakeSysInfo()
{
    g_fake = m_previous;
}

} // namespace SysInfo
