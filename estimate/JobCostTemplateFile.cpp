#include "estimate/JobCostTemplateFile.h"

#include "app/cInifile.h"
#include "estimate/ListRowText.h"
#include "estimate/RowsChangedElsewhere.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/vbnum.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// Template rows are read whole; the store's own reads stop at 254 characters.
constexpr int kRowBuffer = 65536;

const QStringList kOptionKeys{QStringLiteral("RPerSq"), QStringLiteral("StPerSq"),
                              QStringLiteral("ROnRake"), QStringLiteral("SOnRake")};

bool writeKey(cInifile &ini, const QString &key, const QString &defaultText, const QString &value)
{
    ini.setKey(key);
    ini.setDefault(defaultText);
    ini.setValue(value);
    return ini.success();
}

// 1 to 8 for a row key, 0 for another four-character key.
int rowNumber(const QString &key)
{
    if (key.left(3).compare(QStringLiteral("ROW"), Qt::CaseInsensitive) != 0)
        return 0;
    const QChar digit = key.at(3);
    return digit >= u'1' && digit <= u'8' ? digit.digitValue() : 0;
}

// The keys the section holds, by their folded names, as a read finds
// them; empty when the section is missing or holds none.
QHash<QString, QString> heldRows(const QString &path, const QString &section)
{
    QHash<QString, QString> held;
    const auto keys = privateprofile::GetPrivateProfileKeyValues(section, path);
    for (const auto &[key, value] : keys)
        held.insert(key.toCaseFolded(), value);
    return held;
}

// What a row key is to hold after a save, or nothing when the file holds
// the row as it is: a field shown as the file has it keeps the file's own
// text (a name longer than the grid shows stays whole), a row that cannot
// be read stays until the grid's row gets text, and a missing row is not
// added empty.
std::optional<QString> changedRow(const QHash<QString, QString> &held, const QString &key,
                                  const QStringList &fields, const JobCostTemplateFile::Shown &shown)
{
    const bool empty = std::all_of(fields.begin(), fields.end(), [](const QString &f) { return f.isEmpty(); });
    const auto it = held.constFind(key.toCaseFolded());
    if (it == held.constEnd())
        return empty ? std::nullopt : std::optional<QString>(ListRowText::join(fields));
    QStringList stored = ListRowText::split(*it);
    if (stored.size() < 3)
        return empty ? std::nullopt : std::optional<QString>(ListRowText::join(fields));
    const QStringList seen = shown(stored);
    const QStringList before = stored;
    for (int i = 0; i < 3; ++i)
        if (fields.value(i) != seen.value(i))
            stored[i] = fields.value(i);
    if (stored == before)
        return std::nullopt;
    return ListRowText::join(stored);
}

// An option's value as the window means it against the one read: the
// same number or state reads the same.
bool sameOption(int index, const QString &mine, const std::optional<QString> &read)
{
    if (!read)
        return false;
    if (index < 2)
        return JobCostTemplateFile::perSquareText(*read) == mine;
    const std::optional<int> state = JobCostTemplateFile::readCheckState(*read);
    return state && QString::number(*state) == mine;
}

std::optional<QString> valueOf(const QHash<QString, QString> &held, const QString &key)
{
    const auto it = held.constFind(key.toCaseFolded());
    return it == held.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

// A renamed roof type's keys: every key the old name holds now, in its
// order, with this window's changes put in, then this window's new keys.
QList<std::pair<QString, QString>> withKeysKept(const QString &path, const QString &from,
                                                const QList<std::pair<QString, QString>> &changed)
{
    QHash<QString, QString> mine;
    for (const auto &[key, value] : changed)
        mine.insert(key.toCaseFolded(), value);
    QList<std::pair<QString, QString>> out;
    QSet<QString> written;
    for (const auto &[key, value] : privateprofile::GetPrivateProfileKeyValues(from, path)) {
        const QString folded = key.toCaseFolded();
        if (written.contains(folded))
            continue;
        written.insert(folded);
        out.append({key, mine.value(folded, value)});
    }
    for (const auto &[key, value] : changed)
        if (!written.contains(key.toCaseFolded()))
            out.append({key, value});
    return out;
}

} // namespace

namespace JobCostTemplateFile {

Plan plan(const QString &path, const QString &section, const QList<QStringList> &rows, const Options &options,
          const Shown &shown, const Read *asRead)
{
    Plan out;
    // Saved under a new name: the roof type as the file holds it now under
    // the name it was read by gives the other writer's changes.
    const bool renamed = asRead && asRead->section != section;
    const QHash<QString, QString> now = heldRows(path, asRead ? asRead->section : section);
    // Deleted there since the read: nothing of theirs to keep, the grid is written whole.
    if (asRead && now.isEmpty() && !asRead->held.isEmpty())
        return plan(path, section, rows, options, shown, nullptr);
    const QHash<QString, QString> &base = asRead ? asRead->held : now;
    out.shown = base;
    // What this window writes into a key against the read; another
    // writer's change of the same key since is kept where this window's
    // is the same, and otherwise named.
    const auto put = [&](const QString &key, const QString &mine, int option) {
        out.shown.insert(key.toCaseFolded(), mine);
        const std::optional<QString> read = valueOf(base, key);
        const std::optional<QString> there = valueOf(now, key);
        const bool same = option >= 0 ? sameOption(option, mine, there) : there == mine;
        if (same)
            return;
        QString value = mine;
        if (there != read) {
            const QStringList was = ListRowText::split(read.value_or(QString()));
            const QStringList theirs = ListRowText::split(there.value_or(QString()));
            if (option >= 0) {
                out.clashes << key;
            } else {
                const QString material = ListRowText::split(mine).value(0);
                out.clashes << QStringLiteral("the row \"%1\"").arg(cInifile::ShortName(material.isEmpty() ? was.value(0) : material));
                if (read && there && was.size() >= 3 && theirs.size() >= 3) {
                    bool clash = false;
                    value = ListRowText::join(RowsChangedElsewhere::merged(was, ListRowText::split(mine), theirs, clash));
                }
            }
        }
        out.keys.append({key, value});
    };
    for (int n = 1; n <= 8; ++n) {
        const QString key = QStringLiteral("Row") + QString::number(n);
        const QStringList fields = rows.value(n - 1);
        const std::optional<QString> value =
            base.isEmpty() ? ListRowText::join(fields) : changedRow(base, key, fields, shown);
        if (value)
            put(key, *value, -1);
    }
    const QString mine[] = {perSquareText(options.ridgePerSq), perSquareText(options.starterPerSq),
                            QString::number(options.ridgeOnRakes), QString::number(options.starterOnRakes)};
    for (int k = 0; k < 4; ++k)
        if (!sameOption(k, mine[k], valueOf(base, kOptionKeys[k])))
            put(kOptionKeys[k], mine[k], k);
    if (renamed)
        out.keys = withKeysKept(path, asRead->section, out.keys);
    return out;
}

bool write(cInifile &ini, const QString &section, const Plan &plan)
{
    ini.setSection(section);
    for (const auto &[key, value] : plan.keys)
        if (!writeKey(ini, key, value, value))
            return false;
    return true;
}

bool save(cInifile &ini, const QString &section, const QList<QStringList> &rows,
          const Options &options, const Shown &shown, const Read *asRead)
{
    return write(ini, section, plan(ini.Path(), section, rows, options, shown, asRead));
}

bool changedSince(const QString &path, const Read &asRead)
{
    const QHash<QString, QString> now = heldRows(path, asRead.section);
    return !now.isEmpty() && now != asRead.held;
}

QStringList load(cInifile &ini, const QString &section, const RowSink &row, const OptionSink &option,
                 Read *asRead)
{
    // One look at the file: what the window shows and the version kept
    // are of the same bytes.
    ProfileTransaction read(ini.Path());
    if (asRead)
        *asRead = {true, section, RowsChangedElsewhere::versionRead(ini.Path()), heldRows(ini.Path(), section)};
    ini.setSection(section);
    QStringList unread;
    QStringList keys;
    int count = 0;
    ini.EnumerateCurrentSection(keys, count);
    for (const QString &key : keys) {
        if (key.size() == 4) {
            const int n = rowNumber(key);
            if (n == 0) {
                unread.append(key);
                continue;
            }
            const QStringList fields = ListRowText::split(privateprofile::GetPrivateProfileString(
                section, key, QString(), kRowBuffer, ini.Path()));
            if (fields.size() < 3)
                unread.append(key);
            else
                row(n, fields);
        } else if (isOptionKey(key)) {
            ini.setKey(key);
            ini.setDefault(QString());
            const QString value = ini.value();
            if (isCheckKey(key) && !readCheckState(value))
                unread.append(key);
            option(key, value);
        }
    }
    return unread;
}

QString cutWhole(const QString &text, int length)
{
    if (length < 0 || text.size() <= length)
        return text;
    const QByteArray bytes = codepage::fromUnicode(text);
    const auto at = [&](qsizetype i) { return uchar(bytes[i]); };
    const auto continues = [&](qsizetype i) { return (at(i) & 0xC0) == 0x80; };
    if (bytes.size() != text.size() || !continues(length))
        return text.left(length);
    // The cut falls inside a letter that an editor stored in UTF-8: the
    // letter goes whole.
    for (qsizetype lead = length - 1; lead >= 0 && lead >= length - 3; --lead) {
        if (continues(lead))
            continue;
        const int size = at(lead) >= 0xF0 ? 4 : at(lead) >= 0xE0 ? 3 : at(lead) >= 0xC0 ? 2 : 1;
        return text.left(lead + size > length ? lead : length);
    }
    return text.left(length);
}

QString perSquareText(const QString &boxText)
{
    return CStr(Val(boxText));
}

int checkState(const QString &value)
{
    const int state = CInt(value);
    if (state < 0 || state > 2)
        Raise(ErrNo::InvalidPropertyValue);
    return state;
}

QStringList strayLines(const QString &path)
{
    using privateprofile::SectionLine;
    QStringList out;
    for (const SectionLine &line : privateprofile::GetPrivateProfileLinesBeforeSections(path))
        if (line.kind != SectionLine::Kind::Comment)
            out << cInifile::QuotedLine(line) + QStringLiteral(" before the first roof type");
    for (const auto &[section, lines] : privateprofile::GetPrivateProfileAllSectionLines(path))
        for (const SectionLine &line : lines)
            if (line.kind == SectionLine::Kind::Other)
                out << cInifile::QuotedLine(line) + QStringLiteral(" in the roof type \"%1\"").arg(cInifile::ShortName(section));
    return out;
}

QStringList emptyRoofTypes(const QString &path)
{
    using privateprofile::SectionLine;
    QStringList out;
    for (const auto &[section, lines] : privateprofile::GetPrivateProfileAllSectionLines(path))
        if (std::all_of(lines.begin(), lines.end(),
                        [](const SectionLine &l) { return l.kind == SectionLine::Kind::Comment; }))
            out << section;
    return out;
}

QString cutRoofType(const QString &path, int &held)
{
    using privateprofile::SectionLine;
    held = 0;
    const auto all = privateprofile::GetPrivateProfileAllSectionLines(path);
    if (all.isEmpty())
        return QString();
    const auto &[section, lines] = all.constLast();
    QSet<QString> keys;
    for (const SectionLine &line : lines)
        if (line.kind == SectionLine::Kind::Key
            && ((line.name.size() == 4 && rowNumber(line.name) > 0) || isOptionKey(line.name)))
            keys.insert(line.name.toCaseFolded());
    const bool anyLine = std::any_of(lines.begin(), lines.end(),
                                     [](const SectionLine &l) { return l.kind != SectionLine::Kind::Comment; });
    const bool whole = std::all_of(kOptionKeys.begin(), kOptionKeys.end(),
                                   [&](const QString &key) { return keys.contains(key.toCaseFolded()); });
    if (!anyLine || whole)
        return QString();
    held = int(keys.size());
    return section;
}

std::optional<int> readCheckState(const QString &value)
{
    try {
        return checkState(value);
    } catch (const AppError &) {
        return std::nullopt;
    }
}

bool isCheckKey(const QString &key)
{
    return privateprofile::SameName(key, kOptionKeys[2]) || privateprofile::SameName(key, kOptionKeys[3]);
}

bool isOptionKey(const QString &key)
{
    return std::any_of(kOptionKeys.begin(), kOptionKeys.end(),
                       [&](const QString &option) { return privateprofile::SameName(key, option); });
}

} // namespace JobCostTemplateFile
