#include "costing/PriceListSections.h"

#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "costing/cLeftGridClass.h"
#include "estimate/ListRowText.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/frmMessTemplate.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <QHash>

namespace PriceListSections {

namespace {

constexpr int kHelpPriceList = 122;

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

void putFields(FlexGridModel &grid, int row, const QString &value)
{
    const QStringList fields = ListRowText::split(value);
    for (int c = 0; c < 3; ++c)
        grid.setTextMatrix(row, c + 1, c < fields.size() ? fields[c] : QString());
}

// Places one section's keys, MAX_DATA_ROWS of them at most, below
// ExistingRows: its "Row" keys in the order of their numbers (file order
// among equal numbers), each on the next line. Returns the keys outside the
// scheme.
QStringList placeSection(View &view, const cLeftGridClass::KeyValues &keys)
{
    PriceListGridState &st = view.state;
    struct Row {
        qint64 number;
        const QString *value;
    };
    std::vector<Row> rows;
    QStringList outside;
    for (const auto &[key, value] : keys) {
        const qint64 n = rowNumber(key);
        if (n < 1)
            outside.append(key);
        else
            rows.push_back({n, &value});
    }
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
    return outside;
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
    cLeftGridClass::KeyValues keys;
    int count = 0;
    view.store.EnumerateCurrentSectionValues(keys, count);
    const QStringList outside = placeSection(view, keys);
    if (!outside.isEmpty())
        view.store.DeleteKeys({{name, outside}});
    view.grid.setRow(0);
    view.grid.setCol(0);
}

void ReadPriceListSections(View &view, const QStringList &names)
{
    PriceListGridState &st = view.state;
    const QList<std::pair<QString, cLeftGridClass::KeyValues>> all = view.store.AllSectionValues();
    QHash<QString, qsizetype> at;
    for (qsizetype i = 0; i < all.size(); ++i)
        at.insert(all[i].first.toCaseFolded(), i);
    std::vector<const cLeftGridClass::KeyValues *> lists;
    static const cLeftGridClass::KeyValues none;
    qint64 total = st.ExistingRows;
    for (const QString &name : names) {
        const auto it = at.constFind(name.trimmed().toCaseFolded());
        lists.push_back(it == at.constEnd() ? &none : &all[*it].second);
        total += std::min<qsizetype>(lists.back()->size(), cLeftGridClass::kMaxLines);
    }
    // The grid grows once, to what every list's enumeration would give it.
    if (total > st.ExistingRows && total < std::numeric_limits<int>::max())
        view.grid.setRows(int(total) + 1);
    QList<std::pair<QString, QStringList>> removals;
    for (qsizetype k = 0; k < names.size(); ++k) {
        view.store.setSection(names[k]);
        st.MAX_DATA_ROWS = int(std::min<qsizetype>(lists[k]->size(), cLeftGridClass::kMaxLines));
        const QStringList outside = placeSection(view, *lists[k]);
        if (!outside.isEmpty())
            removals.append({names[k], outside});
    }
    if (!removals.isEmpty())
        view.store.DeleteKeys(removals);
    view.grid.setRow(0);
    view.grid.setCol(0);
}

bool WritePriceListSection(View &view, const QString &name, const QList<QStringList> &lines)
{
    if (IsAllMaterials(name))
        return false;
    cLeftGridClass &store = view.store;
    store.setSection(name);
    view.state.MAX_DATA_ROWS = view.grid.Rows();
    // One write of the file: Row1 to RowK in order, and nothing else in the section.
    QList<std::pair<QString, QString>> keys;
    for (const QStringList &line : lines) {
        if (line.value(0).isEmpty())
            continue;
        QString text = ListRowText::join({line.value(0), line.value(1), line.value(2)});
        text.remove(QChar(u'\0'));
        keys.append({QStringLiteral("Row") + QString::number(keys.size() + 1), text});
    }
    const bool ok = privateprofile::ReplacePrivateProfileSectionKeys(name, keys, store.Path());
    if (!ok)
        return false;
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
    return true;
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

void ReportListNotSaved()
{
    MsgBox(QStringLiteral("Your price list could not be saved to PriceList.ini.\r\n")
               + QStringLiteral("Check that the file can be written and try again."),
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
    if (rename) {
        if (existing >= 0) {
            if (!names.remove(oldName)) {
                ReportListNotSaved();
                return;
            }
        } else if (!privateprofile::RenamePrivateProfileSection(oldName, newName, names.store.Path())) {
            // a list that was never saved has no section to rename
            names.store.setSection(oldName);
            if (!names.store.IniSection().isEmpty()) {
                ReportListNotSaved();
                return;
            }
        }
    }
    if (!names.save(newName)) {
        ReportListNotSaved();
        return;
    }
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
        ReportListNotSaved();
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
    const QString oldName = ShownName(names);
    const QString newName = names.box.Text().trimmed();
    if (newName.isEmpty()) {
        if (!oldName.isEmpty())
            RemoveList(names, oldName);
        return;
    }
    if (RefusedListName(newName))
        return;
    if (newName == oldName) {
        if (!names.save(newName))
            ReportListNotSaved();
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
