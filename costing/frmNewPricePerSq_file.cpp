// PPSNumbers.dat: the six grids of the worksheet, read at start-up and
// written by Save.
#include "costing/frmNewPricePerSq.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/files/EncodedFile.h"
#include "app/mBasVistaPaths.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "costing/GridDataSegment.h"
#include "estimate/GridClipFile.h"
#include "platform/controls/FlexGridModel.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "ui/basFadeMessagePic.h"

#include "platform/files/TextEncoding.h"
#include "platform/system/msgbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr qint64 kMaxFileBytes = 1024 * 1024;
const QString kFind = QStringLiteral("||DATASTART");

// The codec refuses a start tag within the first six characters and a
// negative length field; the worksheet reads the first as the characters
// before the tag and the second as 0. Padding the front and zeroing
// negative fields gives the codec a text it reads that way.
QString normalised(const QString &text)
{
    QString block = QStringLiteral("000000") + text;
    qsizetype from = 0;
    for (int found = 0; found < 6; ++found) {
        const qsizetype marker = block.indexOf(kFind, from, Qt::CaseInsensitive);
        if (marker < 0)
            break;
        double length = Val(block.mid(marker - 6, 6));
        if (length < 0) {
            block.replace(marker - 6, 6, QStringLiteral("000000"));
            length = 0;
        }
        const qsizetype start = marker + GridDataSegment::kMarkerLength;
        const qsizetype rest = std::max<qsizetype>(0, block.size() - start);
        from = start + std::min<qsizetype>(rest, qsizetype(std::min<double>(std::nearbyint(length), rest)));
    }
    return block;
}

// The file's text, read whole in the encoding its bytes tell: a byte that
// stands for no character, an odd last one too, shows as the sign.
QString decoded(const QByteArray &bytes)
{
    return EncodedFile::fromBytes(bytes).text;
}

// Whether the file's text, written in its encoding, gives its bytes again:
// not when some stand for no character (half a UTF-16 pair, an odd byte).
bool writtenBackWhole(const QByteArray &bytes, TextEncoding::Kind kind)
{
    if (kind == TextEncoding::Kind::CodePage)
        return true;
    const EncodedFile::Read text = EncodedFile::fromBytes(bytes);
    return text.clean && EncodedFile::bytesOf(text.text, kind) == bytes;
}

// The cells of text over those of base: the rows it lacks, and the cells
// at the end of its last row, where a text cut short ends; base gives them.
// A text that lacks none is kept as it is, its row ends too.
QString filledFrom(const QString &text, const QString &base)
{
    if (text.isEmpty())
        return base;
    QStringList rows = FlexGridModel::ClipRows(text);
    const QStringList baseRows = FlexGridModel::ClipRows(base);
    if (rows.size() > baseRows.size())
        return text;
    const qsizetype last = rows.size() - 1;
    const QStringList baseCells = baseRows[last].split(QLatin1Char('\t'));
    QStringList cells = rows[last].split(QLatin1Char('\t'));
    if (rows.size() == baseRows.size() && cells.size() >= baseCells.size())
        return text;
    for (qsizetype c = cells.size(); c < baseCells.size(); ++c)
        cells << baseCells[c];
    rows[last] = cells.join(QLatin1Char('\t'));
    rows << baseRows.mid(rows.size());
    return rows.join(QLatin1Char('\r'));
}

// A text of the file as a box quotes it: a long one by its beginning and
// length, since a box quoting a megabyte freezes the program while it is
// laid out.
QString quoted(const QString &text)
{
    constexpr qsizetype kQuoted = 200, kBeginning = 40;
    if (text.size() <= kQuoted)
        return u'"' + text + u'"';
    return QStringLiteral("\"%1\u2026\" (%L2 characters)").arg(text.left(kBeginning)).arg(text.size());
}

// The most damages of one kind a box names; the rest it counts.
constexpr qsizetype kNamed = 5;

bool plainNumber(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return plain.match(text).hasMatch();
}

// A cell the worksheet works out whatever the file holds there: the
// material grid's OSB, felt, tax and total rows, and the total-price grid's
// rows copied from the other grids and its totals.
bool workedOut(qsizetype part, qsizetype row, qsizetype col)
{
    if (part == 2)
        return col >= 2 && col <= 9 && (row == 3 || row == 4 || row == 6 || row == 8);
    if (part == 4)
        return (col >= 2 && col <= 9 && row >= 2 && row <= 8) || (col == 10 && (row == 8 || row == 10));
    return false;
}

// A cell that holds a figure: one that does as shipped, and those of the
// total-price grid's free column and squares.
bool holdsFigure(qsizetype part, qsizetype row, qsizetype col, const QString &shippedCell)
{
    return plainNumber(shippedCell) || (part == 4 && row >= 2 && row <= 9 && col >= 2);
}

// The cells that hold a figure and something else as read, each named by
// its row and column headings. They are shown and kept as the file holds
// them, and no total is worked out from them; those the worksheet works
// out are worked out anew.
QList<frmNewPricePerSq::NoNumber> damagedNumbers(const QStringList &texts, const QStringList &shipped)
{
    QList<frmNewPricePerSq::NoNumber> named;
    for (qsizetype g = 0; g < texts.size() && g < shipped.size(); ++g) {
        const QStringList rows = FlexGridModel::ClipRows(texts[g]);
        const QStringList shippedRows = FlexGridModel::ClipRows(shipped[g]);
        const QStringList headings = rows.value(1).split(QLatin1Char('\t'));
        // Row 0 is hidden: the felt rows chosen, where anything else means none.
        for (qsizetype r = 1; r < rows.size() && r < shippedRows.size(); ++r) {
            const QStringList cells = rows[r].split(QLatin1Char('\t'));
            const QStringList shippedCells = shippedRows[r].split(QLatin1Char('\t'));
            for (qsizetype c = 0; c < cells.size() && c < shippedCells.size(); ++c) {
                const QString cell = cells[c];
                if (frmNewPricePerSq::IsFigure(cell) || !holdsFigure(g, r, c, shippedCells[c]))
                    continue;
                const QString column = headings.value(c).trimmed();
                const QString where = r >= 2 ? QStringLiteral("the %1 row's %2 figure")
                                                   .arg(quoted(cells.value(1).trimmed()), quoted(column))
                                             : QStringLiteral("the figure under %1").arg(quoted(column));
                named.append({int(g), int(r), int(c),
                              QStringLiteral("%1 reads %2, which is no number%3")
                                  .arg(where, quoted(cell),
                                       workedOut(g, r, c) ? QStringLiteral(" and which the worksheet works out anew")
                                                          : QString()),
                              cell});
            }
        }
    }
    return named;
}

// The block with each marker that lost a "|" or its colon made whole again,
// and the 1-based parts whose markers were mended.
struct Mended {
    QString block;
    QList<int> parts;
};

Mended mendedMarkers(const QString &block)
{
    static const QRegularExpression marker(QStringLiteral("[|]{0,2}DATASTART:?|:?DATAEND[|]{0,2}"),
                                           QRegularExpression::CaseInsensitiveOption);
    Mended out;
    int part = 0;
    qsizetype done = 0;
    for (auto it = marker.globalMatch(block); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString found = m.captured();
        const bool start = found.contains(QLatin1String("DATASTART"), Qt::CaseInsensitive);
        if (start)
            ++part;
        const QString word = start ? found.mid(found.indexOf(QLatin1String("DATASTART"), 0, Qt::CaseInsensitive), 9)
                                   : found.mid(found.indexOf(QLatin1String("DATAEND"), 0, Qt::CaseInsensitive), 7);
        const QString whole = start ? QStringLiteral("||") + word + u':' : u':' + word + QStringLiteral("||");
        out.block += QStringView(block).mid(done, m.capturedStart() - done);
        out.block += whole;
        done = m.capturedEnd();
        // Parts come in order: one looked at once, not through them all.
        if (found != whole && (out.parts.isEmpty() || out.parts.last() != std::max(part, 1)))
            out.parts << std::max(part, 1);
    }
    out.block += QStringView(block).mid(done);
    return out;
}

qsizetype faultCount(const GridDataSegment::Reading &reading)
{
    return std::count_if(reading.faults.begin(), reading.faults.end(), [](const QString &f) { return !f.isEmpty(); });
}

// The rows of a text, ended by CR alone.
QString endedByCr(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
}

// "CR LF", "LF" or "CR LF and LF": the row ends of text that are not CR alone.
QString otherRowEnds(const QString &text)
{
    const qsizetype pairs = text.count(QStringLiteral("\r\n"));
    const bool lone = text.count(u'\n') > pairs;
    return pairs > 0 && lone ? QStringLiteral("CR LF and LF") : pairs > 0 ? QStringLiteral("CR LF") : QStringLiteral("LF");
}

struct Cell {
    FlexGrid *grid;
    int row;
    int col;
};

// The figures of the grids shown as not worked out, each made empty: a
// save writes them so, and puts them back after.
QList<Cell> blankNotWorkedOut(const QList<FlexGrid *> &grids)
{
    QList<Cell> blanked;
    for (FlexGrid *grid : grids)
        for (int r = 2; r < grid->Rows(); ++r)
            for (int c = 2; c < grid->Cols(); ++c)
                if (grid->TextMatrix(r, c) == frmNewPricePerSq::NotWorkedOut) {
                    grid->setTextMatrix(r, c, QString());
                    blanked.append({grid, r, c});
                }
    return blanked;
}

// Why the file would not open, for the user.
QString notOpened(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("it is a link to \"%1\", where there is no file")
            .arg(QDir::toNativeSeparators(info.symLinkTarget()));
    return QStringLiteral("it cannot be opened");
}

// The list with its rows of a cell fewer taken as the grid shows them, the
// missing cell empty. Cells past the grid's columns stay: another program
// may have put them there.
GridClipFile::List widthAsShown(GridClipFile::List list)
{
    for (qsizetype i = 0; i < list.asRead.size() && i < list.asShown.size(); ++i)
        if (list.shortRows.contains(int(i + 1)))
            list.asRead[i] = list.asShown[i];
    return list;
}

// Puts a grid text into the whole grid and leaves the current cell at the top.
void fillWhole(FlexGrid *grid, const QString &text)
{
    grid->setRow(0);
    grid->setCol(0);
    grid->setRowSel(grid->Rows() - 1);
    grid->setColSel(grid->Cols() - 1);
    grid->setClip(text);
    grid->setRow(0);
    grid->setCol(0);
}

} // namespace

QList<FlexGrid *> frmNewPricePerSq::fileGrids() const
{
    return {GridLabor, GridRoofRemoval, GridMaterial, gridProfit, GridTotalPrice, GridFelts};
}

QStringList frmNewPricePerSq::ReadSegments(const QByteArray &bytes)
{
    if (bytes.size() > kMaxFileBytes)
        throw AppError(7, QStringLiteral("The worksheet file is larger than 1 MiB"));
    return GridDataSegment::Split(normalised(decoded(bytes)), 6);
}

namespace {

// The worksheet file read: its six texts, with what the reading mended or
// filled in, named for the user; a save writes those only on the user's word.
struct Sheet {
    GridDataSegment::Reading reading;
    QStringList mended;
};

Sheet readSheet(const QString &text, const QStringList &shipped)
{
    Sheet out;
    QString block = text;
    out.reading = GridDataSegment::Read(normalised(block), 6);
    if (!out.reading.whole()) {
        const Mended mended = mendedMarkers(block);
        const GridDataSegment::Reading reading = GridDataSegment::Read(normalised(mended.block), 6);
        if (!mended.parts.isEmpty() && faultCount(reading) < faultCount(out.reading)) {
            block = mended.block;
            out.reading = reading;
            for (int part : mended.parts.mid(0, 6))
                out.mended << QStringLiteral("a marker of part %1 of 6 has lost a character").arg(part);
            if (mended.parts.size() > 6)
                out.mended << QStringLiteral("the markers of %L1 more parts have lost a character")
                                  .arg(mended.parts.size() - 6);
        }
    }
    // Rows ended otherwise than by CR alone, with lengths that count each row
    // end as one character: the rows are read as they stand, their ends kept.
    if (!out.reading.whole() && block.contains(u'\n')) {
        const GridDataSegment::Reading byCr = GridDataSegment::Read(normalised(endedByCr(block)), 6);
        bool counted = false;
        for (int i = 0; i < 6; ++i) {
            if (!out.reading.faults[i].isEmpty() && byCr.faults[i].isEmpty()
                && endedByCr(out.reading.texts[i]) == byCr.texts[i]) {
                out.reading.faults[i].clear();
                counted = true;
            }
        }
        if (counted)
            out.mended << QStringLiteral("its rows end in %1, which the lengths of its parts do not count")
                              .arg(otherRowEnds(block));
    }
    for (int i = 0; i < 6; ++i) {
        if (out.reading.faults[i].isEmpty()
            && GridDataSegment::RowCount(out.reading.texts[i]) < GridDataSegment::RowCount(shipped[i]))
            out.reading.faults[i] = QStringLiteral("has fewer rows than the worksheet needs");
        if (!out.reading.faults[i].isEmpty())
            out.reading.texts[i] = filledFrom(out.reading.texts[i], shipped[i]);
    }
    if (!out.reading.whole())
        out.mended << out.reading.faultList();
    return out;
}

// A row as the user knows it: by its caption, else by its place.
QString rowName(const QString &grid, int row, const QString &rowText)
{
    if (row == 0)
        return grid == QLatin1String("material") ? QStringLiteral("the material grid's hidden row of felt choices")
                                                 : QStringLiteral("the %1 grid's hidden top row").arg(grid);
    if (row == 1)
        return QStringLiteral("the %1 grid's row of headings").arg(grid);
    const QString caption = rowText.section(u'\t', 1, 1).trimmed();
    return caption.isEmpty() ? QStringLiteral("row %1 of the %2 grid").arg(row).arg(grid)
                             : QStringLiteral("the %1 row of the %2 grid").arg(quoted(caption), grid);
}

// Every row of a part holds a cell for each column of its grid. A row with a
// cell more or less has its figures in other columns than those the
// worksheet works out from: each is named, the first few by name.
QStringList rowsOfOtherWidth(const QStringList &texts, const QStringList &shipped)
{
    static const QStringList grids = {QStringLiteral("labour"), QStringLiteral("roof-removal"),
                                      QStringLiteral("material"), QStringLiteral("profit"),
                                      QStringLiteral("bid-price"), QStringLiteral("felt")};
    QStringList named;
    int more = 0;
    for (qsizetype g = 0; g < texts.size() && g < shipped.size() && g < grids.size(); ++g) {
        const qsizetype cells = FlexGridModel::ClipRows(shipped[g]).value(1).count(u'\t') + 1;
        const QStringList rows = FlexGridModel::ClipRows(texts[g]);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const qsizetype held = rows[r].count(u'\t') + 1;
            if (held == cells)
                continue;
            if (named.size() == kNamed) {
                ++more;
                continue;
            }
            const qsizetype off = held > cells ? held - cells : cells - held;
            // Named in one pass: a caption may hold a "%".
            named << QStringLiteral("%1 has %2 cells, %3 %4 than the grid's %5 columns%6")
                         .arg(rowName(grids[g], int(r), rows[r]), QString::number(held),
                              off == 1 ? QStringLiteral("one") : QString::number(off),
                              held > cells ? QStringLiteral("more") : QStringLiteral("fewer"), QString::number(cells),
                              held > cells ? QStringLiteral(", what lies past them kept at the row's end")
                                           : QString());
        }
    }
    if (more > 0)
        named << (more == 1 ? QStringLiteral("one more row has a cell more or less")
                            : QStringLiteral("%1 more rows have a cell more or less").arg(more));
    return named;
}

// Row 1 of the bid-price grid, whose roof types head three other grids, as
// the worksheet may copy it: not when it lost a cell or holds the sign.
bool headingsWhole(const QString &bidPrice, const QString &shippedBidPrice)
{
    const QString row = FlexGridModel::ClipRows(bidPrice).value(1);
    const qsizetype cells = FlexGridModel::ClipRows(shippedBidPrice).value(1).count(u'\t') + 1;
    return row.count(u'\t') + 1 >= cells && !row.contains(QChar::ReplacementCharacter);
}

// The headings the copy from the bid-price grid would change: each named.
QStringList headingsCopiedOver(const QStringList &texts)
{
    static const QStringList grids = {QStringLiteral("labour"), QString(), QStringLiteral("material"),
                                      QStringLiteral("profit")};
    QStringList named;
    const QStringList heads = FlexGridModel::ClipRows(texts.value(4)).value(1).split(QLatin1Char('\t'));
    for (int g : {0, 2, 3}) {
        const QStringList own = FlexGridModel::ClipRows(texts.value(g)).value(1).split(QLatin1Char('\t'));
        for (int c = 2; c <= 9; ++c) {
            const int at = g == 0 ? c + 1 : c;
            if (at < own.size() && own[at] != heads.value(c))
                named << QStringLiteral("the %1 grid's heading %2 shows as %3, as the bid-price grid "
                                        "heads that column")
                             .arg(grids[g], quoted(own[at]), quoted(heads.value(c)));
        }
    }
    return named;
}

} // namespace

void frmNewPricePerSq::takeLettersOf(TextEncoding::Kind kind)
{
    for (Control *c : std::initializer_list<Control *>{txtTotPrice, txtLabor, txtRemoval, txtProfit, txtFelt,
                                                        txtMaterialPrice, cboFelt})
        c->setCodePageOnly(kind == TextEncoding::Kind::CodePage);
}

// Each grid gets its text's rows; what lies past its columns is kept aside.
void frmNewPricePerSq::fillFromFile(const QStringList &texts)
{
    const QList<FlexGrid *> grids = fileGrids();
    QList<GridClipFile::List> lists;
    for (int i = 0; i < 6; ++i)
        lists.append(GridClipFile::List::of(texts[i], GridDataSegment::RowCount(texts[i]), grids[i]->Cols()));
    for (int i = 0; i < 6; ++i)
        grids[i]->setRows(GridDataSegment::RowCount(texts[i]));
    for (int i = 0; i < 6; ++i)
        fillWhole(grids[i], lists[i].shown);
    mFileRows = lists;
}

void frmNewPricePerSq::restoreDefaultsInMemory()
{
    fillFromFile(ReadSegments(basNewFileName::ResourceBytes(122)));
}

void frmNewPricePerSq::ProcessGrids()
{
    const QString procedure = QStringLiteral("Sub ProcessGrids");
    const QString kind = QStringLiteral("worksheet file");
    try {
        mDataFilePath = DataFile(QStringLiteral("PPSNumbers.dat"));
        // Something that is no file, a kernel's file stated as empty too, is
        // named by the open below.
        const RegularFile::Kind stands = RegularFile::kindOf(mDataFilePath);
        const bool emptied = stands == RegularFile::Kind::Regular && QFileInfo(mDataFilePath).size() == 0;
        if (emptied || stands == RegularFile::Kind::Missing)
            UnPackFileFromResource(QStringLiteral("PPSNumbers.dat"), 122);
        // An empty file holds nothing to keep: it gets the shipped prices, and says so.
        if (emptied)
            GridClipFile::tellDamaged(mDataFilePath, kind, QStringLiteral("it was empty"),
                                      QStringLiteral("The shipped prices are written to it and shown."), procedure);
        mFileNotRead.clear();
        mDamagedNumbers.clear();
        mDataMended.clear();
        mKeepFileHeadings = false;
        mDataEncoding = TextEncoding::Kind::CodePage;
        mDataClean = true;
        mDataSure = true;
        mDataSigns = 0;
        mDataVersion = {};
        QFile file(mDataFilePath);
        if (!RegularFile::openOrRaise(file, QIODevice::ReadOnly))
            throw AppError(75, notOpened(mDataFilePath));
        // The size first: a file past the limit is not read at all.
        if (file.size() > kMaxFileBytes)
            throw AppError(7, QStringLiteral("it is larger than 1 MiB"));
        // The bytes and their version from one descriptor.
        const EncodedFile::Versioned got = EncodedFile::readVersioned(file, kMaxFileBytes);
        file.close();
        if (got.cut)
            throw AppError(7, QStringLiteral("it is larger than 1 MiB"));
        const QByteArray &bytes = got.bytes;
        const QStringList shipped = ReadSegments(basNewFileName::ResourceBytes(122));
        const EncodedFile::Read read = EncodedFile::fromBytes(bytes);
        EncodedFile::remember(mDataFilePath, read, got.version);
        mDataVersion = got.version;
        const QString text = read.text;
        Sheet sheet = readSheet(text, shipped);
        sheet.mended << rowsOfOtherWidth(sheet.reading.texts, shipped);
        mDataEncoding = read.kind;
        mDataSure = read.sure;
        // The grids' cells, headings and felt descriptions take any letter
        // the file's encoding holds.
        takeLettersOf(mDataEncoding);
        mDamagedNumbers = damagedNumbers(sheet.reading.texts, shipped);
        mKeepFileHeadings = !headingsWhole(sheet.reading.texts[4], shipped[4]);
        if (mKeepFileHeadings)
            sheet.mended << QStringLiteral("the bid-price grid's row of headings has lost a cell or holds the sign "
                                       "\uFFFD, so the other grids keep their own headings");
        else
            sheet.mended << headingsCopiedOver(sheet.reading.texts);
        fillFromFile(sheet.reading.texts);
        mLoaded = true;
        mDataClean = writtenBackWhole(bytes, mDataEncoding);
        mDataSigns = mDataClean ? 0 : text.count(QChar::ReplacementCharacter);
        // A file that holds no text has nothing a save could lose.
        mDataMended = text.trimmed().isEmpty() ? QStringList() : sheet.mended;
        QStringList what, kept;
        if (!mDataSure) {
            what << EncodedFile::doubtOf(mDataEncoding);
            kept << QStringLiteral("It shows as its most likely reading.");
        }
        if (!mDataClean) {
            what << QStringLiteral("it holds bytes that are no %1 text").arg(TextEncoding::name(mDataEncoding));
            kept << QStringLiteral("Each shows as the sign \uFFFD.");
        }
        if (!sheet.mended.isEmpty()) {
            what << sheet.mended;
            if (!sheet.reading.whole())
                kept << QStringLiteral("What could be read is shown, anything missing as shipped; the file is left as "
                                       "it is.");
        }
        if (!mDamagedNumbers.isEmpty()) {
            bool shownAsHeld = false;
            for (qsizetype i = 0; i < mDamagedNumbers.size(); ++i) {
                const NoNumber &figure = mDamagedNumbers.at(i);
                if (i < kNamed)
                    what << figure.named;
                shownAsHeld = shownAsHeld || !workedOut(figure.part, figure.row, figure.col);
            }
            if (mDamagedNumbers.size() > kNamed)
                what << (mDamagedNumbers.size() == kNamed + 1
                             ? QStringLiteral("one more figure is no number")
                             : QStringLiteral("%L1 more figures are no number").arg(mDamagedNumbers.size() - kNamed));
            if (shownAsHeld)
                kept << QStringLiteral("Each is shown as the file holds it, and what is worked out from it shows "
                                       "\"%1\" (not worked out) until a number stands there; check those figures.")
                            .arg(NotWorkedOut);
        }
        const QString said = kept.join(u' ');
        if (!what.isEmpty())
            GridClipFile::tellDamaged(mDataFilePath, kind, what.join(QStringLiteral("; ")),
                                      said.isEmpty() ? QStringLiteral("Saving the worksheet asks first.")
                                                     : said.chopped(1) + QStringLiteral("; saving the worksheet asks first."),
                                      procedure);
    } catch (const AppError &e) {
        mFileNotRead = e.description();
        try {
            restoreDefaultsInMemory();
        } catch (const AppError &) {
            // The shipped content always reads; nothing more to fall back on.
        }
        GridClipFile::tellDamaged(mDataFilePath, kind, e.description(),
                                  RegularFile::writeRefusal(mDataFilePath).isEmpty()
                                      ? QStringLiteral("The worksheet shows the shipped prices; the file is left as it "
                                                       "is until you save the worksheet.")
                                      : QStringLiteral("The worksheet shows the shipped prices; nothing is written "
                                                       "to the file."),
                                  procedure);
    }
}

// A file the worksheet could not read is written over only on the user's word.
bool frmNewPricePerSq::shippedMayReplaceFile()
{
    const QString prompt = QStringLiteral("The worksheet file \"%1\" could not be read: %2. The worksheet shows the "
                                          "shipped prices with your changes; saving writes them over what the file "
                                          "holds, and that is lost.\r\n\r\nSave the worksheet anyway?")
                               .arg(QDir::toNativeSeparators(mDataFilePath), mFileNotRead);
    return MsgBox(prompt, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2,
                  App::Title())
           == MsgBoxResult::Yes;
}

// The worksheet is written only as large as its next read takes: past it
// the next start would refuse the file and show the shipped prices. The
// user is told by how much, and the changes stay to be shortened.
bool frmNewPricePerSq::fitsTheRead(qint64 size)
{
    if (size <= kMaxFileBytes)
        return true;
    const qint64 over = size - kMaxFileBytes;
    MsgBox(QStringLiteral("The worksheet file \"%1\" was not saved: saved, it would be %L2 bytes, %3 more than the "
                          "%L4 bytes (1 MiB) the worksheet is read from, and the next start would not read it.\r\n\r\n"
                          "Shorten a long cell, or clear the cells you do not need, and save again. The worksheet "
                          "keeps your changes.")
               .arg(QDir::toNativeSeparators(mDataFilePath))
               .arg(size)
               .arg(over == 1 ? QStringLiteral("1 byte") : QStringLiteral("%L1 bytes").arg(over))
               .arg(kMaxFileBytes),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, App::Title());
    return false;
}

// What the reading could not keep as the file holds it is written only on
// the user's word: the sign for bytes that stood for no character (those no
// grid shows, an odd byte after the last grid's text, left out), what was
// mended or filled in, the figures that are no number, each as it is
// written, and the figures not worked out from them, written empty.
bool frmNewPricePerSq::damageMayBeWritten(const QString &block, const QStringList &texts, int notWorkedOut)
{
    QStringList said;
    if (!mDataSure)
        said << EncodedFile::doubtBeforeWrite(mDataEncoding, QStringLiteral("the worksheet"));
    if (!mDataClean) {
        const qsizetype shown = std::min(block.count(QChar::ReplacementCharacter), mDataSigns);
        QString what = shown > 0 ? QStringLiteral("saving writes each the worksheet shows as the sign \uFFFD") : QString();
        if (mDataSigns > shown)
            what += (what.isEmpty() ? QStringLiteral("saving leaves out ") : QStringLiteral(", and leaves out "))
                    + (mDataSigns - shown == 1 ? QStringLiteral("the one no grid shows")
                                               : QStringLiteral("the %1 no grid shows").arg(mDataSigns - shown));
        if (what.isEmpty())
            what = QStringLiteral("saving writes each as the sign \uFFFD");
        said << QStringLiteral("It holds bytes that are no %1 text; %2.").arg(TextEncoding::name(mDataEncoding), what);
    }
    if (!mDataMended.isEmpty())
        said << QStringLiteral("As read, %1. Saving writes the worksheet as it shows it, each part with its own "
                               "length.")
                    .arg(mDataMended.join(QStringLiteral("; ")));
    if (!mDamagedNumbers.isEmpty()) {
        QStringList named, written;
        for (const NoNumber &figure : mDamagedNumbers.mid(0, kNamed)) {
            named << figure.named;
            const QString cell = FlexGridModel::ClipRows(texts.value(figure.part))
                                     .value(figure.row)
                                     .split(u'\t')
                                     .value(figure.col);
            written << (cell == figure.held ? QStringLiteral("%1 as the file holds it").arg(quoted(figure.held))
                        : cell.isEmpty()    ? QStringLiteral("%1 empty").arg(quoted(figure.held))
                                            : QStringLiteral("%1 as %2").arg(quoted(figure.held), quoted(cell)));
        }
        const qsizetype more = mDamagedNumbers.size() - named.size();
        if (more > 0) {
            named << (more == 1 ? QStringLiteral("and one more") : QStringLiteral("and %L1 more").arg(more));
            written << (more == 1 ? QStringLiteral("and the other as the worksheet shows it")
                                  : QStringLiteral("and the %L1 others as the worksheet shows them").arg(more));
        }
        said << QStringLiteral("It holds figures that are no number: %1. Saving writes %2.")
                    .arg(named.join(QStringLiteral("; ")), written.join(QStringLiteral(", ")));
    }
    if (notWorkedOut > 0)
        said << QStringLiteral("%1 worked out from a figure that is no number show \"%2\" and are written empty.")
                    .arg(notWorkedOut == 1 ? QStringLiteral("One figure") : QStringLiteral("%1 figures").arg(notWorkedOut),
                         NotWorkedOut);
    if (said.isEmpty())
        return true;
    const QString prompt = QStringLiteral("The worksheet file \"%1\" cannot be saved whole. %2\r\n\r\nSave the "
                                          "worksheet anyway?")
                               .arg(QDir::toNativeSeparators(mDataFilePath), said.join(u' '));
    return MsgBox(prompt, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2,
                  App::Title())
           == MsgBoxResult::Yes;
}

bool frmNewPricePerSq::SaveGridData()
{
    int line = 0;
    try {
        line = 10;
        QStringList texts, clips;
        const QList<Cell> notWorkedOut = blankNotWorkedOut({GridMaterial, GridTotalPrice});
        for (FlexGrid *grid : fileGrids()) {
            grid->setRow(0);
            grid->setCol(0);
            grid->setRowSel(grid->Rows() - 1);
            grid->setColSel(grid->Cols() - 1);
            clips.append(grid->Clip());
            const qsizetype i = texts.size();
            texts.append(i < mFileRows.size() ? mFileRows[i].merged(clips.last()) : clips.last());
        }
        for (const Cell &cell : notWorkedOut)
            cell.grid->setTextMatrix(cell.row, cell.col, NotWorkedOut);
        line = 20;
        const QString block = GridDataSegment::Join(texts);
        line = 30;
        if (mDataFilePath.isEmpty())
            mDataFilePath = DataFile(QStringLiteral("PPSNumbers.dat"));
        // What no save can write is named, with nothing offered that must fail.
        const QString refused = RegularFile::writeRefusal(mDataFilePath);
        if (!refused.isEmpty()) {
            MsgBox(refused + QStringLiteral("\r\n\r\nThe worksheet cannot be saved into it; it keeps your changes."),
                   MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, App::Title());
            return false;
        }
        QByteArray bytes = TextEncoding::mark(mDataEncoding) + TextEncoding::encode(block, mDataEncoding);
        if (!fitsTheRead(bytes.size()))
            return false;
        if (!mFileNotRead.isEmpty() ? !shippedMayReplaceFile()
                                    : !damageMayBeWritten(block, texts, int(notWorkedOut.size())))
            return false;
        // The question said the worksheet is written as it shows: a row of
        // the file with a cell fewer is, and the next read finds it whole.
        if (!mDataMended.isEmpty()) {
            for (int i = 0; i < 6 && i < mFileRows.size(); ++i)
                texts[i] = widthAsShown(mFileRows[i]).merged(clips[i]);
            bytes = TextEncoding::mark(mDataEncoding) + TextEncoding::encode(GridDataSegment::Join(texts), mDataEncoding);
            if (!fitsTheRead(bytes.size()))
                return false;
        }
        // Last, right before the write: a file another program changed
        // since it was read is asked about; Yes writes the worksheet in the
        // kind and row end the file has now. A file not read was asked
        // about above.
        QStringList writtenTexts = texts;
        const EncodedFile::Rewrite written = EncodedFile::rewrite(
            mDataFilePath, mFileNotRead.isEmpty() ? mDataVersion : EncodedFile::Version{}, mDataEncoding,
            GridDataSegment::Join(texts), QStringLiteral("the worksheet"),
            [&](const EncodedFile::Target &target) -> std::optional<QByteArray> {
                writtenTexts = texts;
                if (!target.changed)
                    return bytes;
                for (QString &text : writtenTexts)
                    text = target.ended(text);
                const QByteArray made =
                    TextEncoding::mark(target.kind) + TextEncoding::encode(GridDataSegment::Join(writtenTexts), target.kind);
                if (!fitsTheRead(made.size()))
                    return std::nullopt;
                return made;
            });
        if (!written.written)
            return false;
        if (written.target.changed) {
            mDataEncoding = written.target.kind;
            takeLettersOf(mDataEncoding);
        }
        mDataVersion = written.version;
        mFileNotRead.clear();
        mDataClean = true;
        mDataSure = true;
        mDamagedNumbers.clear();
        mDataMended.clear();
        const QList<FlexGrid *> grids = fileGrids();
        for (int i = 0; i < 6 && i < mFileRows.size(); ++i)
            mFileRows[i].saved(writtenTexts[i], clips[i], grids[i]->Rows(), grids[i]->Cols());
        line = 40;
        if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
            SaveDataFileToFlash(QStringLiteral("PPSNumbers.dat"));
        line = 50;
        for (FlexGrid *grid : fileGrids())
            grid->setRow(0);
        mTotalPriceDirty = mLaborRemovalDirty = mFeltMaterialDirty = mProfitDirty = false;
        keepCleanTabs();
        settleOptions();
        line = 60;
        ShowNoticePicture(this, picBtmMsg, QStringLiteral("Your changes have been saved "), true);
        return true;
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), objectName(), QStringLiteral("Sub SaveGridData"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub SaveGridData"), line);
        return false;
    }
}
