#include "costing/PriceListSections.h"

#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "costing/cLeftGridClass.h"
#include "estimate/ListRowText.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/AppError.h"

#include <QSet>

namespace PriceListSections {

namespace {

// A key's row number, 0 when the key is outside the scheme ("Row" and digits,
// ending in a digit) or its number is out of reach.
int rowNumber(const QString &key)
{
    if (!key.left(3).toUpper().startsWith(QLatin1String("ROW")) || key.isEmpty() || !key.back().isDigit())
        return 0;
    const QString digits = ReturnNonAlpha(key);
    if (digits.size() > 9)
        return 0;
    return digits.toInt();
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
    PriceListGridState &st = view.state;
    if (!st.RetainGrid)
        BlankLeftGrid(view.grid);
    view.store.setSection(name);
    QList<std::pair<QString, QString>> keys;
    int count = 0;
    view.store.EnumerateCurrentSectionValues(keys, count);
    const bool capped = count > st.MAX_DATA_ROWS;
    const int offset = st.RetainGrid ? st.ExistingRows : 0;
    for (const auto &[key, value] : keys) {
        const int n = rowNumber(key);
        if (n > st.MAX_DATA_ROWS && capped)
            continue; // beyond what a list may hold: left in the file, not shown
        if (n < 1 || n > st.MAX_DATA_ROWS) {
            view.store.setKey(key);
            view.store.DeleteKey();
            continue;
        }
        const QStringList fields = ListRowText::split(value);
        for (int c = 0; c < 3; ++c)
            view.grid.setTextMatrix(n + offset, c + 1, c < fields.size() ? fields[c] : QString());
    }
    if (st.RetainGrid)
        st.ExistingRows += st.MAX_DATA_ROWS;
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

} // namespace PriceListSections
