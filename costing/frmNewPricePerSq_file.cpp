// PPSNumbers.dat: the six grids of the worksheet, read at start-up and
// written by Save.
#include "costing/frmNewPricePerSq.h"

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

// The file's text, read whole in the encoding its first bytes name: a byte
// that stands for no character, an odd last one too, shows as the sign.
TextEncoding::Decoded decodedWhole(const QByteArray &bytes)
{
    const TextEncoding::Kind kind = TextEncoding::detect(bytes);
    return TextEncoding::decodeWhole(bytes.mid(TextEncoding::mark(kind).size()), kind);
}

QString decoded(const QByteArray &bytes)
{
    return decodedWhole(bytes).text;
}

// Whether the file's text, written in its encoding, gives its bytes again:
// not when some stand for no character (half a UTF-16 pair, an odd byte).
bool writtenBackWhole(const QByteArray &bytes, TextEncoding::Kind kind)
{
    if (kind == TextEncoding::Kind::CodePage)
        return true;
    const TextEncoding::Decoded text = decodedWhole(bytes);
    return text.clean && TextEncoding::mark(kind) + TextEncoding::encode(text.text, kind) == bytes;
}

// The cells of text over those of base: what text lacks, rows or the cells
// at the end of a row, base gives.
QString filledFrom(const QString &text, const QString &base)
{
    QStringList rows = FlexGridModel::ClipRows(text);
    const QStringList baseRows = FlexGridModel::ClipRows(base);
    if (text.isEmpty())
        return base;
    for (qsizetype r = 0; r < baseRows.size(); ++r) {
        const QStringList baseCells = baseRows[r].split(QLatin1Char('\t'));
        QStringList cells = r < rows.size() ? rows[r].split(QLatin1Char('\t')) : QStringList();
        for (qsizetype c = cells.size(); c < baseCells.size(); ++c)
            cells << baseCells[c];
        if (r < rows.size())
            rows[r] = cells.join(QLatin1Char('\t'));
        else
            rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\r'));
}

bool plainNumber(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return plain.match(text).hasMatch();
}

// A figure as the worksheet writes it, dollar sign and thousands commas
// allowed.
bool readsAsFigure(const QString &text)
{
    return plainNumber(QString(text).remove(u'$').remove(u','));
}

// A cell that holds a figure as shipped holds one as read: where a stray
// character stands among its digits, the figure they make is put in its
// place, and the cell is named by its row and column headings.
QStringList repairNumbers(QStringList &texts, const QStringList &shipped)
{
    QStringList named;
    for (qsizetype g = 0; g < texts.size() && g < shipped.size(); ++g) {
        QStringList rows = FlexGridModel::ClipRows(texts[g]);
        const QStringList shippedRows = FlexGridModel::ClipRows(shipped[g]);
        const QStringList headings = rows.value(1).split(QLatin1Char('\t'));
        bool changed = false;
        for (qsizetype r = 0; r < rows.size() && r < shippedRows.size(); ++r) {
            QStringList cells = rows[r].split(QLatin1Char('\t'));
            const QStringList shippedCells = shippedRows[r].split(QLatin1Char('\t'));
            for (qsizetype c = 0; c < cells.size() && c < shippedCells.size(); ++c) {
                const QString cell = cells[c];
                if (cell.trimmed().isEmpty() || readsAsFigure(cell.trimmed()) || !plainNumber(shippedCells[c]))
                    continue;
                QString digits;
                for (QChar ch : cell)
                    if (ch.isDigit() || ch == u'.' || ch == u'-')
                        digits += ch;
                // Text with no figure in it is shown as the file holds it.
                if (!plainNumber(digits))
                    continue;
                const QString column = headings.value(c).trimmed();
                const QString where = r >= 2 ? QStringLiteral("the \"%1\" row's \"%2\" figure")
                                                   .arg(cells.value(1).trimmed(), column)
                                             : QStringLiteral("the figure in row %1 under \"%2\"").arg(r).arg(column);
                named << QStringLiteral("%1 reads \"%2\" (shown as %3)").arg(where, cell, digits);
                cells[c] = digits;
                changed = true;
            }
            rows[r] = cells.join(QLatin1Char('\t'));
        }
        if (changed)
            texts[g] = rows.join(QLatin1Char('\r'));
    }
    return named;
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

GridDataSegment::Reading frmNewPricePerSq::ReadFile(const QByteArray &bytes)
{
    if (bytes.size() > kMaxFileBytes)
        throw AppError(7, QStringLiteral("it is larger than 1 MiB"));
    GridDataSegment::Reading reading = GridDataSegment::Read(normalised(decoded(bytes)), 6);
    const QStringList shipped = ReadSegments(basNewFileName::ResourceBytes(122));
    for (int i = 0; i < 6; ++i) {
        if (reading.faults[i].isEmpty()
            && GridDataSegment::RowCount(reading.texts[i]) < GridDataSegment::RowCount(shipped[i]))
            reading.faults[i] = QStringLiteral("has fewer rows than the worksheet needs");
        if (!reading.faults[i].isEmpty())
            reading.texts[i] = filledFrom(reading.texts[i], shipped[i]);
    }
    return reading;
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
        mDataEncoding = TextEncoding::Kind::CodePage;
        mDataClean = true;
        mDataSigns = 0;
        QFile file(mDataFilePath);
        if (!RegularFile::openOrRaise(file, QIODevice::ReadOnly))
            throw AppError(75, QStringLiteral("it cannot be opened"));
        // The size first: a file past the limit is not read at all.
        if (file.size() > kMaxFileBytes)
            throw AppError(7, QStringLiteral("it is larger than 1 MiB"));
        const QByteArray bytes = file.read(kMaxFileBytes + 1);
        file.close();
        GridDataSegment::Reading reading = ReadFile(bytes);
        mDataEncoding = TextEncoding::detect(bytes);
        mDamagedNumbers = repairNumbers(reading.texts, ReadSegments(basNewFileName::ResourceBytes(122)));
        fillFromFile(reading.texts);
        mLoaded = true;
        mDataClean = writtenBackWhole(bytes, mDataEncoding);
        mDataSigns = mDataClean ? 0 : decoded(bytes).count(QChar::ReplacementCharacter);
        QStringList what, kept;
        if (!mDataClean) {
            what << QStringLiteral("it holds bytes that are no %1 text").arg(TextEncoding::name(mDataEncoding));
            kept << QStringLiteral("Each shows as the sign \uFFFD; saving the worksheet asks first.");
        }
        if (!reading.whole()) {
            what << reading.faultList();
            kept << QStringLiteral("What could be read is shown, anything missing as shipped; the file is left as it "
                                   "is until you save the worksheet.");
        }
        if (!mDamagedNumbers.isEmpty()) {
            what << mDamagedNumbers;
            kept << QStringLiteral("Check those figures; saving the worksheet asks first.");
        }
        if (!what.isEmpty())
            GridClipFile::tellDamaged(mDataFilePath, kind, what.join(QStringLiteral("; ")), kept.join(u' '),
                                      procedure);
    } catch (const AppError &e) {
        mFileNotRead = e.description();
        try {
            restoreDefaultsInMemory();
        } catch (const AppError &) {
            // The shipped content always reads; nothing more to fall back on.
        }
        GridClipFile::tellDamaged(mDataFilePath, kind, e.description(),
                                  QStringLiteral("The worksheet shows the shipped prices; the file is left as it is "
                                                 "until you save the worksheet."),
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

// Bytes that stood for no character are written as the sign they show as
// only on the user's word; those no grid shows (an odd byte after the last
// grid's text) are said to be left out, as they are.
bool frmNewPricePerSq::replacementSignsMayBeWritten(const QString &block)
{
    const qsizetype shown = std::min(block.count(QChar::ReplacementCharacter), mDataSigns);
    QString what = shown > 0 ? QStringLiteral("saving writes each the worksheet shows as the sign \uFFFD") : QString();
    if (mDataSigns > shown)
        what += (what.isEmpty() ? QStringLiteral("saving leaves out ") : QStringLiteral(", and leaves out "))
                + (mDataSigns - shown == 1 ? QStringLiteral("the one no grid shows")
                                           : QStringLiteral("the %1 no grid shows").arg(mDataSigns - shown));
    if (what.isEmpty())
        what = QStringLiteral("saving writes each as the sign \uFFFD");
    const QString prompt = QStringLiteral("The worksheet file \"%1\" cannot be saved whole. It holds bytes that are "
                                          "no %2 text; %3.\r\n\r\nSave the worksheet anyway?")
                               .arg(QDir::toNativeSeparators(mDataFilePath), TextEncoding::name(mDataEncoding), what);
    return MsgBox(prompt, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2,
                  App::Title())
           == MsgBoxResult::Yes;
}

// Figures read from damaged numbers are written over the file's only on the
// user's word.
bool frmNewPricePerSq::damagedNumbersMayBeWritten()
{
    const QString prompt = QStringLiteral("The worksheet file \"%1\" held damaged figures: %2. Saving writes the "
                                          "figures the worksheet shows in their place.\r\n\r\nSave the worksheet "
                                          "anyway?")
                               .arg(QDir::toNativeSeparators(mDataFilePath), mDamagedNumbers.join(QStringLiteral("; ")));
    return MsgBox(prompt, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2,
                  App::Title())
           == MsgBoxResult::Yes;
}

void frmNewPricePerSq::SaveGridData()
{
    int line = 0;
    try {
        line = 10;
        QStringList texts, clips;
        for (FlexGrid *grid : fileGrids()) {
            grid->setRow(0);
            grid->setCol(0);
            grid->setRowSel(grid->Rows() - 1);
            grid->setColSel(grid->Cols() - 1);
            clips.append(grid->Clip());
            const qsizetype i = texts.size();
            texts.append(i < mFileRows.size() ? mFileRows[i].merged(clips.last()) : clips.last());
        }
        line = 20;
        const QString block = GridDataSegment::Join(texts);
        line = 30;
        if (mDataFilePath.isEmpty())
            mDataFilePath = DataFile(QStringLiteral("PPSNumbers.dat"));
        const QByteArray bytes = TextEncoding::mark(mDataEncoding) + TextEncoding::encode(block, mDataEncoding);
        if (!fitsTheRead(bytes.size()))
            return;
        if (!mFileNotRead.isEmpty() ? !shippedMayReplaceFile() : !mDataClean && !replacementSignsMayBeWritten(block))
            return;
        if (mFileNotRead.isEmpty() && mDataClean && !mDamagedNumbers.isEmpty() && !damagedNumbersMayBeWritten())
            return;
        savefile::writeWholeOrRaise(mDataFilePath, bytes);
        mFileNotRead.clear();
        mDataClean = true;
        mDamagedNumbers.clear();
        const QList<FlexGrid *> grids = fileGrids();
        for (int i = 0; i < 6 && i < mFileRows.size(); ++i)
            mFileRows[i].saved(texts[i], clips[i], grids[i]->Rows(), grids[i]->Cols());
        line = 40;
        if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
            SaveDataFileToFlash(QStringLiteral("PPSNumbers.dat"));
        line = 50;
        for (FlexGrid *grid : fileGrids())
            grid->setRow(0);
        mTotalPriceDirty = mLaborRemovalDirty = mFeltMaterialDirty = mProfitDirty = false;
        keepCleanTabs();
        line = 60;
        ShowNoticePicture(this, picBtmMsg, QStringLiteral("Your changes have been saved "), true);
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), objectName(), QStringLiteral("Sub SaveGridData"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub SaveGridData"), line);
    }
}
