#include "costing/PriceListSections.h"

#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "costing/cLeftGridClass.h"
#include "estimate/ListRowText.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGridModel.h"
#include "estimate/RowsChangedElsewhere.h"
#include "platform/files/FileLock.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/RegularFile.h"
#include "platform/files/privateprofile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "platform/runtime/ToldOnce.h"
#include "ui/frmMessTemplate.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include <QDir>
#include <QHash>

namespace PriceListSections {

namespace {

constexpr int kHelpPriceList = 122;
constexpr int kInvalidFileFormat = 321;

// A key's row number, 0 when the key is outside the scheme ("Row" and digits,
// ending in a digit, with a number above 0). Numbers too long to count sort
// after every other.
qint64 rowNumber(const QString &key)
{
    if (!key.left(3).toUpper().startsWith(QLatin1String("ROW")) || key.isEmpty() || !key.back().isDigit())
        return 0;
    const QString digits = ReturnNonAlpha(key);
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == u'0')
        ++lead;
    if (digits.size() - lead > 18)
        return std::numeric_limits<qint64>::max();
    return digits.mid(lead).toLongLong();
}

const QString kSeparator = QStringLiteral("~%");

// A row's three fields as the grid shows them. Another editor's TABs in
// place of "~%" part the fields too; a TAB left in a field shows as a
// blank, as a cell cannot hold one.
QStringList shownFields(const QString &value)
{
    QStringList fields = !value.contains(kSeparator) && value.contains(u'\t') ? value.split(u'\t')
                                                                             : ListRowText::split(value);
    QStringList out;
    for (int c = 0; c < 3; ++c)
        out << (c < fields.size() ? fields[c].replace(u'\t', u' ') : QString());
    return out;
}

// What keeps a row's value from being material, price and description
// joined by "~%"; empty for a row in that form, and for a row without a
// material, which a save drops as it drops every such line.
QString oddRow(const QString &value)
{
    if (shownFields(value).constFirst().isEmpty())
        return QString();
    if (value.contains(u'\t'))
        return QStringLiteral("TABs where \"~%\" belongs");
    const qsizetype fields = ListRowText::split(value).size();
    if (fields < 3)
        return QStringLiteral("%1 of its 3 fields").arg(fields);
    if (fields > 3)
        return QStringLiteral("%1 fields, of which the first 3 show").arg(fields);
    return QString();
}

void putFields(FlexGridModel &grid, int row, const QString &value)
{
    const QStringList fields = shownFields(value);
    for (int c = 0; c < 3; ++c)
        grid.setTextMatrix(row, c + 1, fields[c]);
}

// Places one list's row keys, MAX_DATA_ROWS of them at most, below
// ExistingRows, in the order of their numbers (file order among equal
// numbers), each on the next line.
void placeSection(View &view, const cLeftGridClass::KeyValues &keys)
{
    PriceListGridState &st = view.state;
    struct Row {
        qint64 number;
        const QString *value;
    };
    std::vector<Row> rows;
    for (const auto &[key, value] : keys)
        rows.push_back({rowNumber(key), &value});
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.number < b.number; });
    const int offset = st.RetainGrid ? st.ExistingRows : 0;
    const qsizetype shown = std::min<qsizetype>(qsizetype(rows.size()), st.MAX_DATA_ROWS);
    for (qsizetype i = 0; i < shown; ++i)
        putFields(view.grid, offset + int(i) + 1, *rows[i].value);
    if (!st.RetainGrid && view.outOfView) {
        for (qsizetype i = shown; i < qsizetype(rows.size()); ++i)
            view.outOfView->keep(st.MAX_DATA_ROWS + int(i - shown) + 1, ListRowText::split(*rows[i].value));
    }
    if (st.RetainGrid)
        st.ExistingRows += st.MAX_DATA_ROWS;
}

using privateprofile::SectionLine;

// A line that reads as the header of the next list with its "[" lost: the
// list ends above it, and what follows is no part of it.
bool brokenHeader(const SectionLine &line)
{
    return line.kind == SectionLine::Kind::Other && line.name.endsWith(u']');
}

// A row key as a message names it: a name past what a box shows goes by
// its line.
QString rowName(const SectionLine &line)
{
    return line.name.size() > 40 ? QStringLiteral("the row of line %L1").arg(line.number) : line.name;
}

// What a list shows of its section: its row keys, up to a broken header.
// Every other line but a comment is named in unread, as the file has it,
// and a row not in the list's form in odd.
cLeftGridClass::KeyValues listRows(const QString &list, const QList<SectionLine> &lines, QStringList &unread,
                                   QStringList &odd)
{
    cLeftGridClass::KeyValues rows;
    for (const SectionLine &line : lines) {
        if (brokenHeader(line)) {
            unread << QStringLiteral("%1 in \"%2\", a list name without its \"[\" (the lines after it are "
                                     "not read as part of \"%2\")")
                          .arg(cInifile::QuotedLine(line), list);
            break;
        }
        if (line.kind == SectionLine::Kind::Key && rowNumber(line.name) >= 1) {
            rows.append({line.name, line.value});
            if (const QString why = oddRow(line.value); !why.isEmpty())
                odd << QStringLiteral("%1 of \"%2\" (%3)").arg(rowName(line), list, why);
        } else if (line.kind == SectionLine::Kind::Key || line.kind == SectionLine::Kind::Other) {
            unread << QStringLiteral("%1 in \"%2\"").arg(cInifile::QuotedLine(line), list);
        }
    }
    return rows;
}

// A list's rows in the order a read places them, as the grid shows them:
// those with a material, which a save keeps.
QList<QStringList> shownRows(const cLeftGridClass::KeyValues &keys)
{
    struct Row {
        qint64 number;
        QStringList fields;
    };
    std::vector<Row> rows;
    for (const auto &[key, value] : keys)
        if (QStringList fields = shownFields(value); !fields.constFirst().isEmpty())
            rows.push_back({rowNumber(key), fields});
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.number < b.number; });
    QList<QStringList> out;
    for (const Row &row : rows)
        out.append(row.fields);
    return out;
}

// The rows of the list name as the file holds them now.
QList<QStringList> rowsInFile(const QString &name, const QString &path)
{
    QStringList unread, odd;
    return shownRows(listRows(name, privateprofile::GetPrivateProfileSectionLines(name, path), unread, odd));
}

// What the file's reads found, each told once in a run: lines that no list
// reads, rows not in the list's form, and a file without a row to show.
void tellDamage(const QString &path, QStringList unread, QStringList odd, QString empty, const QString &procedure)
{
    const auto firstTold = [&](const QString &item) {
        return ToldOnce::first(QStringLiteral("price list line"), path, item.toUtf8());
    };
    unread.removeIf([&](const QString &item) { return !firstTold(item); });
    odd.removeIf([&](const QString &item) { return !firstTold(item); });
    if (!empty.isEmpty() && !firstTold(empty))
        empty.clear();
    if (unread.isEmpty() && odd.isEmpty() && empty.isEmpty())
        return;
    QStringList parts;
    if (!unread.isEmpty())
        parts << QStringLiteral("holds lines the program cannot read: %1. They are kept in the file as they are.")
                     .arg(cInifile::FewNamed(unread));
    if (!odd.isEmpty())
        parts << QStringLiteral("holds rows that are not a material, a price and a description joined by \"~%\": "
                                "%1. Their fields show in that order, and each such row is kept in the file as it is "
                                "until you change it.")
                     .arg(cInifile::FewNamed(odd));
    if (!empty.isEmpty())
        parts << empty;
    basErrorHandler::LogError(kInvalidFileFormat,
                              QStringLiteral("The file \"%1\" ").arg(QDir::toNativeSeparators(path))
                                  + parts.join(QStringLiteral(" It also ")),
                              procedure, 0);
}

void tellUnread(const View &view, const QStringList &unread, const QStringList &odd)
{
    tellDamage(view.store.Path(), unread, odd, QString(), QStringLiteral("Sub ReadPriceListSection"));
}

// The lines a list's section gives the grid, as one list read counts them:
// every key, read or not.
qsizetype keyCount(const QList<SectionLine> &lines)
{
    return std::count_if(lines.begin(), lines.end(),
                         [](const SectionLine &l) { return l.kind == SectionLine::Kind::Key; });
}

// The row keys of a list's section in file order, up to a broken header:
// the lines a save of the list replaces.
QList<SectionLine> rowSlots(const QList<SectionLine> &held)
{
    QList<SectionLine> rowKeys;
    for (const SectionLine &line : held) {
        if (brokenHeader(line))
            break;
        if (line.kind == SectionLine::Kind::Key && rowNumber(line.name) >= 1)
            rowKeys.append(line);
    }
    return rowKeys;
}

// Whether the row keys' numbers rise in file order, as a read places them:
// then each keeps its name, as the file spells it, gaps and all.
bool numbersRise(const QList<SectionLine> &rowKeys)
{
    constexpr qint64 kLargest = 1000000000; // room for the rows after it
    qint64 last = 0;
    for (const SectionLine &line : rowKeys) {
        const qint64 n = rowNumber(line.name);
        if (n <= last || n > kLargest)
            return false;
        last = n;
    }
    return true;
}

// The names of a list's rows for a save of count lines. Where the row keys'
// numbers rise, each row key keeps its name and lines past them are numbered
// on from the last. Otherwise Row1 to RowK in order, where a line the list
// cannot read (a key of another name, a line that lost its "=") keeps its
// number. Either way a save of the list as it was read leaves the file as
// it is.
QStringList rowNames(const QList<SectionLine> &held, qsizetype count)
{
    const QList<SectionLine> rowKeys = rowSlots(held);
    QStringList names;
    if (numbersRise(rowKeys)) {
        const qint64 last = rowKeys.isEmpty() ? 0 : rowNumber(rowKeys.constLast().name);
        for (qsizetype k = 0; k < count; ++k)
            names << (k < rowKeys.size() ? rowKeys[k].name
                                       : QStringLiteral("Row") + QString::number(last + k - rowKeys.size() + 1));
        return names;
    }
    std::vector<int> keptBefore; // for each row key of the section
    int kept = 0;
    for (const SectionLine &line : held) {
        if (brokenHeader(line))
            break;
        if (line.kind == SectionLine::Kind::Comment)
            continue;
        if (line.kind == SectionLine::Kind::Key && rowNumber(line.name) >= 1)
            keptBefore.push_back(kept);
        else
            ++kept;
    }
    for (qsizetype k = 0; k < count; ++k) {
        const int skip = keptBefore.empty() ? 0
            : k < qsizetype(keptBefore.size()) ? keptBefore[size_t(k)] : keptBefore.back();
        names << QStringLiteral("Row") + QString::number(k + 1 + skip);
    }
    return names;
}

// The values of a save's rows. A row that shows as one of the section's
// rows shows (its own key's first) is written as the file holds that row,
// so that a save changes only the rows the user changed; a row left under
// its own key keeps its line as it stands, NULs and all.
QStringList rowTexts(const QList<SectionLine> &held, const QStringList &keyNames, const QList<QStringList> &rows)
{
    const QList<SectionLine> rowKeys = rowSlots(held);
    QList<bool> used(rowKeys.size(), false);
    QHash<QString, qsizetype> byKey;             // the first row of each key
    QHash<QStringList, QList<qsizetype>> byShown; // rows in file order
    for (qsizetype i = 0; i < rowKeys.size(); ++i) {
        if (!byKey.contains(rowKeys[i].name.toCaseFolded()))
            byKey.insert(rowKeys[i].name.toCaseFolded(), i);
        byShown[shownFields(rowKeys[i].value)].append(i);
    }
    QStringList texts;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        qsizetype at = -1;
        const auto own = byKey.constFind(keyNames[k].toCaseFolded());
        if (own != byKey.constEnd() && !used[*own] && shownFields(rowKeys[*own].value) == rows[k])
            at = *own;
        if (at < 0)
            for (qsizetype i : byShown.value(rows[k]))
                if (!used[i]) {
                    at = i;
                    break;
                }
        QString text = at >= 0 ? rowKeys[at].value : ListRowText::join(rows[k]);
        if (at >= 0)
            used[at] = true;
        const bool inPlace = at == k && privateprofile::SameName(rowKeys[at].name, keyNames[k]);
        if (!inPlace)
            text.remove(QChar(u'\0'));
        texts.append(text);
    }
    return texts;
}

} // namespace

bool IsAllMaterials(const QString &name)
{
    return name.trimmed().compare(kAllMaterials, Qt::CaseInsensitive) == 0;
}

QString ReturnNonAlpha(const QString &s)
{
    QString digits;
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

void BlankLeftGrid(FlexGridModel &grid)
{
    for (int r = 1; r < grid.Rows(); ++r)
        for (int c = 1; c <= 3 && c < grid.Cols(); ++c)
            grid.setTextMatrix(r, c, QString());
}

QList<QStringList> GridLines(const FlexGridModel &grid)
{
    QList<QStringList> lines;
    for (int r = 1; r < grid.Rows(); ++r)
        lines.append({grid.TextMatrix(r, 1), grid.TextMatrix(r, 2), grid.TextMatrix(r, 3)});
    return lines;
}

void ReadPriceListSection(View &view, const QString &name)
{
    if (!view.state.RetainGrid) {
        BlankLeftGrid(view.grid);
        if (view.outOfView)
            view.outOfView->clear();
    }
    view.store.setSection(name);
    // One look at the file: the rows shown and the version kept are of the
    // same bytes.
    ProfileTransaction read(view.store.Path());
    cLeftGridClass::KeyValues keys;
    int count = 0;
    view.store.EnumerateCurrentSectionValues(keys, count); // sizes the grid
    QStringList unread, odd;
    const cLeftGridClass::KeyValues rows =
        listRows(name, privateprofile::GetPrivateProfileSectionLines(name, view.store.Path()), unread, odd);
    placeSection(view, rows);
    if (view.asRead && !view.state.RetainGrid)
        *view.asRead = {true, name, RowsChangedElsewhere::versionRead(view.store.Path()), shownRows(rows)};
    read.commit();
    view.grid.setRow(0);
    view.grid.setCol(0);
    tellUnread(view, unread, odd);
}

void ReadPriceListSections(View &view, const QStringList &names)
{
    PriceListGridState &st = view.state;
    const auto all = privateprofile::GetPrivateProfileAllSectionLines(view.store.Path());
    QHash<QString, qsizetype> at;
    for (qsizetype i = 0; i < all.size(); ++i)
        at.insert(all[i].first.toCaseFolded(), i);
    std::vector<cLeftGridClass::KeyValues> lists;
    std::vector<int> sizes;
    QStringList unread, odd;
    qint64 total = st.ExistingRows;
    for (const QString &name : names) {
        const auto it = at.constFind(name.trimmed().toCaseFolded());
        if (it == at.constEnd()) {
            lists.emplace_back();
            sizes.push_back(0);
            continue;
        }
        lists.push_back(listRows(name, all[*it].second, unread, odd));
        sizes.push_back(int(std::min<qsizetype>(keyCount(all[*it].second), cLeftGridClass::kMaxLines)));
        total += sizes.back();
    }
    // The grid grows once, to what every list's enumeration would give it.
    if (total > st.ExistingRows && total < std::numeric_limits<int>::max())
        view.grid.setRows(int(total) + 1);
    for (qsizetype k = 0; k < names.size(); ++k) {
        view.store.setSection(names[k]);
        st.MAX_DATA_ROWS = sizes[size_t(k)];
        placeSection(view, lists[size_t(k)]);
    }
    view.grid.setRow(0);
    view.grid.setCol(0);
    tellUnread(view, unread, odd);
}

namespace {

// The rows written as the list's, renamed first where asked: one write of
// the file, under the caller's lock.
bool writeRows(View &view, const QString &name, const QString &path, const QList<QStringList> &rows,
               const Renamed &renamed)
{
    cLeftGridClass &store = view.store;
    if (!renamed.from.isEmpty()) {
        if (renamed.overAnother) {
            store.setSection(renamed.from);
            store.DeleteSection();
            if (!store.success())
                return false;
        } else if (!privateprofile::RenamePrivateProfileSection(renamed.from, name, path)) {
            // a list that was never saved has no section to rename
            store.setSection(renamed.from);
            if (!store.IniSection().isEmpty())
                return false;
        }
        store.setSection(name);
    }
    // The list's row keys give way to its lines in order; every other line
    // of the section stays where it stands.
    const QList<SectionLine> held = privateprofile::GetPrivateProfileSectionLines(name, path);
    const QStringList keyNames = rowNames(held, rows.size());
    const QStringList texts = rowTexts(held, keyNames, rows);
    QList<std::pair<QString, QString>> keys;
    for (qsizetype k = 0; k < texts.size(); ++k)
        keys.append({keyNames[k], texts[k]});
    return privateprofile::ReplacePrivateProfileKeysInPlace(
        name, keys, [](const QString &key) { return rowNumber(key) >= 1; }, brokenHeader, path);
}

} // namespace

Written WritePriceListSection(View &view, const QString &name, const QList<QStringList> &lines,
                              const Renamed &renamed)
{
    if (IsAllMaterials(name))
        return Written::Failed;
    cLeftGridClass &store = view.store;
    const QString path = store.Path();
    store.setSection(name);
    view.state.MAX_DATA_ROWS = view.grid.Rows();
    QList<QStringList> mine;
    for (const QStringList &line : lines)
        if (!line.value(0).isEmpty())
            mine.append({line.value(0), line.value(1), line.value(2)});
    // Rows saved over the list they were read from keep what another
    // writer saved in it since; a list saved under a new name is the
    // window's alone.
    const QString source = renamed.from.isEmpty() ? name : renamed.from;
    const ListRead *read = view.asRead && view.asRead->known
            && privateprofile::SameName(view.asRead->section.trimmed(), source.trimmed())
        ? view.asRead : nullptr;
    // The compare with the file and the write are one step under the
    // file's lock: another copy's save lands before it, and is merged, or
    // after it. The lock is let go while the user is asked, and the step
    // starts again.
    RowsChangedElsewhere::SaveOverAnswer answer;
    for (;;) {
        std::optional<savefile::FileLock> turn;
        try {
            turn.emplace(path);
        } catch (const savefile::LockCancelled &) {
            return Written::Declined;
        }
        QList<QStringList> rows = mine;
        if (read) {
            ProfileTransaction now(path);
            const EncodedFile::Version version = RowsChangedElsewhere::versionRead(path);
            const Merged merged = MergeRows(read->rows, mine, rowsInFile(source, path));
            now.commit(); // nothing changed: nothing written
            rows = merged.rows;
            if (answer.needed(path, merged.clashes)) {
                turn.reset();
                if (!answer.ask(path, version,
                                QStringLiteral("the price list \"%1\"").arg(cInifile::ShortName(source.trimmed())),
                                merged.clashes))
                    return Written::Declined;
                continue;
            }
        }
        if (!writeRows(view, name, path, rows, renamed))
            return Written::Failed;
        // What the window shows is saved: the next save compares with it.
        if (view.asRead && !view.state.RetainGrid) {
            ProfileTransaction written(path);
            *view.asRead = {true, name, RowsChangedElsewhere::versionRead(path), mine};
        }
        break;
    }
    view.changed = false;
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn()) {
        try {
            SaveDataFileToFlash(QStringLiteral("PriceList.ini"));
        } catch (const AppError &) {
            // the copy on the drive is a convenience; the list is saved
        }
    }
    if (view.notice)
        view.notice(QStringLiteral("Price List Updated "));
    return Written::Saved;
}

void TellListNames(const QString &path, const QStringList &names)
{
    if (RegularFile::kindOf(path) != RegularFile::Kind::Regular || !privateprofile::UnreadableReason(path).isEmpty())
        return; // a missing file is made by the next save; an unreadable one is told where it is read
    const QString procedure = QStringLiteral("Sub LoadPriceListNames");
    cInifile::TellBytesNoText(path, procedure);
    QStringList unread;
    const QList<SectionLine> stray = privateprofile::GetPrivateProfileLinesBeforeSections(path);
    for (qsizetype i = 0; i < stray.size(); ++i) {
        const SectionLine &line = stray[i];
        if (line.kind == SectionLine::Kind::Comment)
            continue;
        if (brokenHeader(line)) {
            unread << QStringLiteral("%1 before the first list, a list name without its \"[\" (it and the %2 "
                                     "lines after it are not read)")
                          .arg(cInifile::QuotedLine(line))
                          .arg(stray.size() - i - 1);
            break;
        }
        unread << QStringLiteral("%1 before the first list").arg(cInifile::QuotedLine(line));
    }
    QString empty;
    if (unread.isEmpty()) {
        const auto all = privateprofile::GetPrivateProfileAllSectionLines(path);
        const bool anyRow = std::any_of(all.begin(), all.end(), [](const auto &section) {
            return std::any_of(section.second.begin(), section.second.end(), [](const SectionLine &l) {
                return l.kind == SectionLine::Kind::Key && rowNumber(l.name) >= 1;
            });
        });
        if (names.isEmpty())
            empty = QStringLiteral("holds no price list. It is kept as it is, and a list you save under a name "
                                   "is written to it.");
        else if (!anyRow)
            empty = QStringLiteral("holds no row in any of its lists (%1). It is kept as it is, and the rows you "
                                   "save are written to it.")
                        .arg(QStringLiteral("\"") + names.join(QStringLiteral("\", \"")) + QStringLiteral("\""));
    }
    tellDamage(path, unread, {}, empty, procedure);
}

bool DeletePriceListSection(View &view, const QString &name)
{
    if (IsAllMaterials(name))
        return false;
    view.store.setSection(name);
    view.store.DeleteSection();
    return view.store.success();
}

QList<QStringList> TakenLines::lines(const FlexGridModel &grid) const
{
    const QList<QStringList> shown = GridLines(grid);
    QList<QStringList> lines;
    int next = 0;
    auto taken = m_lines.begin();
    const int total = int(shown.size() + m_lines.size());
    for (int place = 1; place <= total; ++place) {
        if (taken != m_lines.end() && taken->place == place)
            lines.append((taken++)->fields);
        else if (next < shown.size())
            lines.append(shown[next++]);
    }
    for (; taken != m_lines.end(); ++taken)
        lines.append(taken->fields);
    return lines;
}

int TakenLines::placeOfViewRow(int row) const
{
    int place = row;
    for (const Line &t : m_lines)
        if (t.place <= place)
            ++place;
    return place;
}

void TakenLines::take(const FlexGridModel &grid, int row)
{
    const int place = placeOfViewRow(row);
    Line line{place, {grid.TextMatrix(row, 1), grid.TextMatrix(row, 2), grid.TextMatrix(row, 3)}};
    auto at = std::find_if(m_lines.begin(), m_lines.end(), [&](const Line &t) { return t.place > place; });
    m_lines.insert(at, line);
}

void TakenLines::viewRowRemoved(int row)
{
    const int place = placeOfViewRow(row);
    for (Line &t : m_lines)
        if (t.place > place)
            --t.place;
}

bool TemplateKeyPress(const ComboBox &box, int &KeyAscii)
{
    if (box.Text() != kAllMaterials)
        return true;
    KeyAscii = 0;
    MsgBox(QStringLiteral("(All Materials) cannot be changed"), MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbInformation,
           QStringLiteral("Section cannot be changed"));
    return false;
}

bool NotWritten(Written written, const QString &path)
{
    if (written == Written::Failed)
        ReportListNotSaved(path);
    return written != Written::Saved;
}

void ReportListNotSaved(const QString &path)
{
    savefile::Failure failure = privateprofile::LastWriteFailure();
    if (failure.reason.isEmpty())
        failure.reason = privateprofile::UnreadableReason(path);
    if (failure.reason.isEmpty())
        failure.reason = QStringLiteral("it cannot be changed");
    MsgBox(savefile::failureText(path, failure) + QStringLiteral(".\r\n\r\nYour price list was not saved."),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Price List not saved"));
}

bool RefusedListName(const QString &name)
{
    if (!name.contains(u'[') && !name.contains(u']') && !name.startsWith(u';') && !IsAllMaterials(name))
        return false;
    MsgBox(QStringLiteral("A price list name cannot hold \"[\" or \"]\", begin with \";\" or be \"All Materials\".\r\n")
               + QStringLiteral("Type another name."),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Price list name"));
    return true;
}

bool ConfirmReplace(const ComboBox &box, int skip, const QString &name, int &existing)
{
    existing = -1;
    for (int k = 0; k < box.ListCount(); ++k)
        if (k != skip && box.List(k).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            existing = k;
    if (existing < 0)
        return true;
    return MsgBox(QStringLiteral("A price list named ") + name + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                  MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2)
        == MsgBoxResult::Yes;
}

void SaveUnderNewName(ListNames &names, const QString &oldName, const QString &newName, bool rename)
{
    ComboBox &box = names.box;
    int &current = names.current;
    int existing = -1;
    if (!ConfirmReplace(box, current, newName, existing))
        return;
    // The list shown gives its rows and its name in the one save, after
    // the last question.
    const Renamed renamed = rename ? Renamed{oldName, existing >= 0} : Renamed{};
    if (NotWritten(names.save(newName, renamed), names.store.Path()))
        return;
    names.namesChanged = false;
    int select = existing;
    if (rename) {
        if (existing >= 0) {
            box.RemoveItem(current);
            if (existing > current)
                --select;
            box.setList(select, newName);
        } else {
            box.setList(current, newName);
            select = current;
        }
    } else if (existing >= 0) {
        box.setList(existing, newName);
    } else {
        box.AddItem(newName);
        select = box.ListCount() - 1;
    }
    box.setListIndex(select);
}

void RemoveList(ListNames &names, const QString &oldName)
{
    const MsgBoxResult a = MsgBox(QStringLiteral("Confirm Section Removal"),
                                  MsgBoxStyle::vbYesNo | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbMsgBoxHelpButton,
                                  QString(), gHelpFile, kHelpPriceList);
    if (a != MsgBoxResult::Yes)
        return;
    if (!names.remove(oldName)) {
        ReportListNotSaved(names.store.Path());
        return;
    }
    ComboBox &box = names.box;
    int &current = names.current;
    box.RemoveItem(current);
    if (box.ListCount() == 0)
        names.emptied();
    else
        box.setListIndex(std::min(current, box.ListCount() - 1));
}

void AskRenameOrNew(ListNames &names, const QString &oldName, const QString &newName)
{
    frmMessTemplate::mCalledFrom = QStringLiteral("Not Templates");
    frmMessTemplate::gOldName = oldName;
    frmMessTemplate::gNewName = newName;
    frmMessTemplate::ShowModal();
    // Closed by its frame: Cancel.
    const QString answer = frmMessTemplate::Response().value_or(QStringLiteral("Cancel"));
    if (answer == QLatin1String("Yes"))
        SaveUnderNewName(names, oldName, newName, true);
    else if (answer == QLatin1String("No"))
        SaveUnderNewName(names, oldName, newName, false);
}

QString ShownName(const ListNames &names)
{
    return names.current >= 0 && names.current < names.box.ListCount() ? names.box.List(names.current).trimmed() : QString();
}

void SaveLeftGrid(ListNames &names)
{
    // What no save can write is named, with nothing offered that must fail.
    const QString refused = RegularFile::writeRefusal(names.store.Path());
    if (!refused.isEmpty()) {
        MsgBox(refused + QStringLiteral("\r\n\r\nYour price list was not saved."),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Price List not saved"));
        return;
    }
    if (!privateprofile::MayWrite(names.store.Path(), QStringLiteral("your price list")))
        return;
    const QString oldName = ShownName(names);
    const QString newName = names.box.Text().trimmed();
    if (newName.isEmpty()) {
        if (!oldName.isEmpty())
            RemoveList(names, oldName);
        else
            MsgBox(QStringLiteral("There is no price list to save this one into.\r\nType a name for it in the "
                                  "box left of Save, above Material Price List, then save it."),
                   MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Price list name"));
        return;
    }
    if (RefusedListName(newName))
        return;
    if (newName == oldName) {
        NotWritten(names.save(newName, {}), names.store.Path());
        return;
    }
    if (names.box.ListCount() == 0 || oldName.isEmpty()) {
        if (names.firstList)
            names.firstList(newName);
        else
            SaveUnderNewName(names, oldName, newName, false);
        return;
    }
    AskRenameOrNew(names, oldName, newName);
}

} // namespace PriceListSections
