#include "editor/clsRTFtable.h"

#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"

namespace {
// The character put at the caret to mark the table's place, and its escape
// in the box's RTF: code 128 of the Western code page.
constexpr char16_t kMarker = 0x20AC;
const QLatin1String kMarkerEscape("\\'80");

// Where the n-th (from 0) escape of the marker stands in the RTF text, -1
// when there is none. Escaped backslashes are stepped over, so typed text
// such as "\'80" is never taken for the marker.
qsizetype nthMarkerEscape(const QString &rtf, qsizetype n)
{
    for (qsizetype i = 0; i + 1 < rtf.size(); ++i) {
        if (rtf[i] != QLatin1Char('\\'))
            continue;
        if (QStringView(rtf).mid(i, 4) == kMarkerEscape) {
            if (n-- == 0)
                return i;
            i += 3;
        } else {
            ++i;
        }
    }
    return -1;
}
} // namespace

clsRTFtable::clsRTFtable() = default;

clsRTFtable::~clsRTFtable()
{
    ReleaseCells();
    ReleaseColumns();
    ReleaseRows();
}

qsizetype clsRTFtable::cellIndex(qint16 row, qint16 column) const
{
    if (row < 1 || column < 1 || row > m_rows || column > m_columns || m_cells.isEmpty())
        Raise(ErrNo::SubscriptOutOfRange);
    const qsizetype at = qsizetype(row - 1) * m_columns + (column - 1);
    if (at >= m_cells.size())
        Raise(ErrNo::SubscriptOutOfRange);
    return at;
}

std::shared_ptr<clsCell> clsRTFtable::Cell(qint16 row, qint16 column) const
{
    return m_cells[cellIndex(row, column)];
}

void clsRTFtable::setCell(qint16 row, qint16 column, std::shared_ptr<clsCell> cell)
{
    m_cells[cellIndex(row, column)] = std::move(cell);
}

std::shared_ptr<clsRow> clsRTFtable::Row(qint16 index) const
{
    if (index < 1 || index > m_rowObjects.size())
        Raise(ErrNo::SubscriptOutOfRange);
    return m_rowObjects[index - 1];
}

void clsRTFtable::setRow(qint16 index, std::shared_ptr<clsRow> row)
{
    if (index < 1 || index > m_rowObjects.size())
        Raise(ErrNo::SubscriptOutOfRange);
    m_rowObjects[index - 1] = std::move(row);
}

std::shared_ptr<clsColumn> clsRTFtable::Column(qint16 index) const
{
    if (index < 1 || index > m_columnObjects.size())
        Raise(ErrNo::SubscriptOutOfRange);
    return m_columnObjects[index - 1];
}

void clsRTFtable::setColumn(qint16 index, std::shared_ptr<clsColumn> column)
{
    if (index < 1 || index > m_columnObjects.size())
        Raise(ErrNo::SubscriptOutOfRange);
    m_columnObjects[index - 1] = std::move(column);
}

void clsRTFtable::setRows(qint16 count)
{
    ReleaseRows();
    m_rows = count;
    for (qint16 i = 0; i < count; ++i)
        m_rowObjects.append(std::make_shared<clsRow>());
    BuildCells();
}

void clsRTFtable::setColumns(qint16 count)
{
    ReleaseColumns();
    m_columns = count;
    for (qint16 i = 0; i < count; ++i)
        m_columnObjects.append(std::make_shared<clsColumn>());
    BuildCells();
}

void clsRTFtable::ReleaseColumns()
{
    m_columnObjects.clear();
}

void clsRTFtable::ReleaseRows()
{
    m_rowObjects.clear();
}

void clsRTFtable::ReleaseCells()
{
    m_cells.clear();
}

void clsRTFtable::BuildCells()
{
    // Until both counts are set the old grid stays.
    if (m_rows == 0 || m_columns == 0)
        return;
    ReleaseCells();
    if (m_rows < 0 || m_columns < 0)
        return;
    const qsizetype count = qsizetype(m_rows) * m_columns;
    m_cells.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        m_cells.append(std::make_shared<clsCell>());
}

QString clsRTFtable::EscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += QLatin1Char('\\');
            out += qc;
        } else if (c == '\t') {
            out += QLatin1String("\\tab ");
        } else if (c < 0x20) {
            // Line ends and other control characters have no place in a cell.
            continue;
        } else if (c < 0x80) {
            out += qc;
        } else if (const int b = codepage::charToByte(c); b >= 0) {
            out += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(c)));
        }
    }
    return out;
}

QString clsRTFtable::TableRTF() const
{
    if (m_rows <= 0 || m_columns <= 0)
        return QString();
    QString rtf = QStringLiteral("\\par \\trowd");
    if (m_isCentered)
        rtf += QLatin1String("\\trqc");
    rtf += QStringLiteral("\\trgaph10\\trleft%1").arg(m_xLeft);
    qint64 edge = m_xLeft;
    for (const std::shared_ptr<clsColumn> &column : m_columnObjects) {
        edge += column ? column->xWidth() : 0;
        rtf += QStringLiteral("\\cellx%1").arg(edge);
    }
    rtf += QLatin1String("\\pard");
    for (qint16 r = 1; r <= m_rows; ++r) {
        rtf += QLatin1String("\\intbl");
        for (qint16 c = 1; c <= m_columns; ++c) {
            const std::shared_ptr<clsCell> &cell = m_cells.value(cellIndex(r, c));
            rtf += QLatin1Char(' ');
            if (cell)
                rtf += EscapeText(cell->Contents().toString());
            rtf += QLatin1String("\\cell");
        }
        rtf += QLatin1String("\\row\r\n");
    }
    rtf += QLatin1String("\\pard\r\n\\par\r\n");
    return rtf;
}

void clsRTFtable::InsertTable(RichTextBox &box)
{
    const QString fragment = TableRTF();
    if (fragment.isEmpty())
        return;
    box.setSelText(QString(QChar(kMarker)));
    // Only the marker just typed gives way to the table: the euro signs
    // already in the text stay. It is the one after as many euro signs as
    // the text holds before the caret.
    const int marker = box.SelStart() - 1;
    const QString text = box.Text();
    if (marker < 0 || marker >= text.size() || text[marker] != QChar(kMarker))
        return;
    const qsizetype before = QStringView(text).left(marker).count(QChar(kMarker));
    QString rtf = box.TextRTF();
    const qsizetype at = nthMarkerEscape(rtf, before);
    if (at < 0) {
        // Not found in the RTF: the marker goes again and nothing is inserted.
        box.setSelStart(marker);
        box.setSelLength(1);
        box.setSelText(QString());
        return;
    }
    rtf.replace(at, kMarkerEscape.size(), fragment);
    box.setTextRTF(rtf);
}
