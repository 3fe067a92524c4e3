#include "estimate/basRtfRandom.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/folders.h"
#include "platform/files/recordfile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/vbnum.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace basRtfRandom {

// One byte of rich text is one character of the block.
static_assert(kMaxDocumentsChars >= RichTextLimits::kMaxRtfBytes);

namespace {

// One walk over the fields serves both directions: Out writes them from a
// const record, In reads them into one.
struct Out {
    RecordWriter w;
    void text(const RecordText &t, int width)
    {
        if (t)
            w.writeText(*t, width);
        else
            w.writeZeros(width);
    }
    void optionalText(const RecordText &t, int width) { text(t, width); }
    void currency(const Currency &c) { w.writeCurrency(c); }
    void integer(const qint16 &v) { w.writeInt16(v); }
    void boolean(const bool &b) { w.writeBoolean(b); }
    void longInt(const qint32 &v) { w.writeInt32(v); }
    template <std::size_t N> void reserved(const std::array<char, N> &a)
    {
        w.writeBytes(QByteArray(a.data(), qsizetype(N)));
    }
};

// No writer of either layout puts control characters into a text field
// (its padding is blanks or zero bytes; typed notes may hold tabs and line
// ends): a field with any other is no job file's.
bool writerText(const QByteArray &field)
{
    for (const char c : field) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != 0 && u != '\t' && u != '\r' && u != '\n') || u == 0x7F)
            return false;
    }
    return true;
}

struct In {
    RecordReader r;
    bool foreignText = false;
    qint64 foreignAt = -1; // the first such field's offset
    int foreignWidth = 0;
    void text(RecordText &t, int width)
    {
        const qint64 at = r.pos();
        QByteArray b = r.readBytes(width);
        if (!writerText(b) && !std::exchange(foreignText, true)) {
            foreignAt = at;
            foreignWidth = width;
        }
        const qsizetype zero = b.indexOf('\0');
        if (zero >= 0)
            b.truncate(zero);
        t = codepage::toUnicode(b);
    }
    // A field in bytes that older files leave zero: zero reads as never
    // filled, so the record writes back as it was read.
    void optionalText(RecordText &t, int width)
    {
        text(t, width);
        if (t->isEmpty())
            t.reset();
    }
    void currency(Currency &c) { c = r.readCurrency(); }
    void integer(qint16 &v) { v = r.readInt16(); }
    // True is -1; the readers take no other value for it.
    void boolean(bool &b) { b = r.readInt16() == -1; }
    void longInt(qint32 &v) { v = r.readInt32(); }
    template <std::size_t N> void reserved(std::array<char, N> &a)
    {
        const QByteArray b = r.readBytes(qint64(N));
        std::memcpy(a.data(), b.constData(), N);
    }
};

template <class V, class R> void sharedFields(V &v, R &rec)
{
    v.text(rec.LastName, 25);
    v.text(rec.FirstName, 20);
    v.text(rec.Address, 45);
    v.text(rec.City, 20);
    v.text(rec.State, 3);
    v.text(rec.Zip, 12);
    v.text(rec.Phone, 20);
    v.text(rec.WorkPhone, 20);
    v.text(rec.Notes, 250);
    v.text(rec.CellPhone, 20);
    v.text(rec.Pager, 20);
    v.text(rec.Email, 35);
    v.text(rec.BidDate, 15);
    v.text(rec.LotNumber, 5);
    v.text(rec.PlanNumber, 10);
    v.currency(rec.PricePerSquare);
    v.integer(rec.RidgePerSquare);
    v.integer(rec.StarterPerSquare);
    v.currency(rec.TotalSquares);
    v.currency(rec.HipLength);
    v.currency(rec.ValleyLength);
    v.currency(rec.EaveLength);
    v.currency(rec.RakeLength);
    v.currency(rec.TopRidgeLength);
    v.currency(rec.RoofSquares);
    v.currency(rec.TotalPriceValue);
    v.currency(rec.ExtrasValue);
    v.currency(rec.GrandTotalValue);
    v.currency(rec.PitchIndex);
    v.integer(rec.AddPitch);
    v.text(rec.Fax, 20);
    v.text(rec.CompanyName, 25);
    v.text(rec.JobAddress, 50);
    v.text(rec.JobCity, 25);
    v.integer(rec.SaveByMode);
    v.integer(rec.Reserved746);
    v.boolean(rec.StarterOnRakes);
    v.boolean(rec.RidgeOnRakes);
    for (int r = 1; r <= 15; ++r)
        v.text(rec.JobCostMaterial[r], 20);
    for (int r = 1; r <= 15; ++r)
        v.currency(rec.JobCostUnits[r]);
    for (int r = 1; r <= 8; ++r)
        v.currency(rec.JobCostDivisor[r]);
    for (int r = 9; r <= 15; ++r)
        v.text(rec.JobCostDivisorText[r], 20);
    for (int r = 1; r <= 15; ++r)
        v.text(rec.JobCostDescription[r], 20);
    v.currency(rec.ProposalAmount);
    v.text(rec.ProposalDate, 15);
    v.currency(rec.InvoiceAmount);
    v.text(rec.InvoiceDate, 15);
    v.currency(rec.ChangeOrderAmount);
    v.text(rec.ChangeOrderDate, 15);
    v.text(rec.LetterDate, 15);
    v.text(rec.CertificationDate, 15);
    v.boolean(rec.ProposalPrinted);
    v.boolean(rec.InvoicePrinted);
    v.boolean(rec.ChangeOrderPrinted);
    v.boolean(rec.LetterPrinted);
    v.boolean(rec.CertificationPrinted);
    v.boolean(rec.ProposalSaved);
    v.boolean(rec.InvoiceSaved);
    v.boolean(rec.ChangeOrderSaved);
    v.boolean(rec.LetterSaved);
    v.boolean(rec.CertificationSaved);
    v.text(rec.ProposalPrintedDate, 11);
    v.text(rec.InvoicePrintedDate, 11);
    v.text(rec.ChangeOrderPrintedDate, 11);
    v.text(rec.LetterPrintedDate, 11);
    v.text(rec.CertificationPrintedDate, 11);
    v.text(rec.HipString, 75);
    v.text(rec.TopString, 75);
    v.text(rec.RakeString, 75);
    v.text(rec.EaveString, 75);
    v.text(rec.ValleyString, 75);
    v.text(rec.Box1String, 75);
    v.text(rec.Box2String, 75);
    v.text(rec.ColTotalString, 75);
}

template <class V, class R> void bidRecordFields(V &v, R &rec)
{
    v.text(rec.LayoutMark, 2);
    sharedFields(v, rec);
    v.reserved(rec.Reserved2450);
    v.optionalText(rec.JobState, 3);
    v.reserved(rec.Reserved2455);
    v.reserved(rec.Reserved2634);
    v.reserved(rec.Reserved2688);
    v.reserved(rec.Reserved2888);
    v.currency(rec.ValleyWasteSquares);
    v.currency(rec.HipWasteSquares);
    v.currency(rec.RakeWasteSquares);
    v.currency(rec.TotalWasteSquares);
    v.boolean(rec.bAddForValleyWaste);
    v.currency(rec.ValleyWaste);
    v.boolean(rec.bAddForHipWaste);
    v.currency(rec.HipWaste);
    v.boolean(rec.bAddForRakeWaste);
    v.currency(rec.RakeWaste);
    v.reserved(rec.Reserved2956);
    v.reserved(rec.Reserved2958);
    v.boolean(rec.DetailPricingMode);
    v.boolean(rec.AddSalesTax);
    v.currency(rec.SalesTaxAmount);
    v.boolean(rec.AddPayRollTax);
    v.currency(rec.PayRollTaxAmount);
    v.currency(rec.ProfitRate);
    v.currency(rec.OverheadRate);
    v.boolean(rec.RoundUpMaterials);
    v.boolean(rec.RoundUpBidPrice);
    v.boolean(rec.RoundUpSquares);
    v.text(rec.TemplateName, 30);
    v.longInt(rec.DocumentsLength);
    v.longInt(rec.QuickBidLength);
    v.longInt(rec.CostingLength);
}

template <class V, class R> void oldBidRecordFields(V &v, R &rec)
{
    sharedFields(v, rec);
    v.longInt(rec.DocumentsLength);
    v.longInt(rec.QuickBidLength);
}

// A block's bytes: UTF-16 little-endian, no mark, prefix or terminator.
void appendUtf16(QByteArray &out, QStringView text)
{
    if (text.isEmpty())
        return; // an empty view may hold no pointer at all
    const qsizetype at = out.size();
    out.resize(at + text.size() * 2);
    char *dst = out.data() + at;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(dst, text.utf16(), size_t(text.size()) * 2);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian(quint16(text[i].unicode()), dst + 2 * i);
    }
}

JobFileBlocks::Block documentsBlock(qint32 stated, int lengthAt)
{
    return {stated, kMaxDocumentsChars, JobFileBlocks::Kind::Documents, QStringLiteral("documents"), lengthAt};
}

JobFileBlocks::Block quickBidBlock(qint32 stated, int lengthAt)
{
    return {stated, kMaxQuickBidChars, JobFileBlocks::Kind::List, QStringLiteral("quick-bid list"), lengthAt};
}

JobFileBlocks::Block costingBlock(qint32 stated, int lengthAt)
{
    return {stated, kMaxCostingBlockChars, JobFileBlocks::Kind::Costing, QStringLiteral("costing"), lengthAt};
}

// How far a run of zero bytes is followed to name where it ends: a file
// blanked by the gigabyte is named without reading it all.
constexpr qint64 kMostZerosTold = 1024 * 1024;

// The most of a job file its reader passed over that is read only for the
// file's digest: past it (a job grown by a bad copy) the stat alone
// stands for the file's version.
constexpr qint64 kMostReadForDigest = 64 * 1024 * 1024;

// A job file whose bytes are digested as its reader takes them, each byte
// once and in order, so that the open reads the file once; what the reader
// passed over is read for the digest at the end.
class DigestedFile : public QFile {
public:
    using QFile::QFile;

    // The version of the bytes read: the stat of the descriptor before the
    // first of them, the digest of them all.
    EncodedFile::Version version()
    {
        EncodedFile::Version v = m_stamp;
        if (!v.exists)
            return v;
        QByteArray piece(1024 * 1024, Qt::Uninitialized);
        const qint64 end = m_digested + kMostReadForDigest;
        for (;;) {
            const ssize_t n = ::pread(handle(), piece.data(), size_t(piece.size()), off_t(m_digested));
            if (n < 0)
                return v;
            if (n == 0)
                break;
            if (m_digested + n > end)
                return v;
            m_hash.addData(QByteArrayView(piece.constData(), n));
            m_digested += n;
        }
        v.size = m_digested;
        v.digest = m_hash.result();
        return v;
    }

    void stamp() { m_stamp = EncodedFile::stampOf(*this); }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        // Where the descriptor stands, whatever the device buffers.
        const qint64 at = qint64(::lseek(handle(), 0, SEEK_CUR));
        const qint64 n = QFile::readData(data, maxlen);
        if (n > 0 && at >= 0 && at <= m_digested && at + n > m_digested) {
            m_hash.addData(QByteArrayView(data + (m_digested - at), at + n - m_digested));
            m_digested = at + n;
        }
        return n;
    }

private:
    EncodedFile::Version m_stamp;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_digested = 0; // the bytes from the start the digest holds
};

// A job file open for reading, its lengths checked against its size.
class JobFileReader {
public:
    explicit JobFileReader(const QString &fileName) : m_file(fileName)
    {
        if (!m_file.exists())
            Raise(Folders::unreachable(fileName) ? ErrNo::PermissionDenied : ErrNo::FileNotFound);
        if (!RegularFile::openOrRaise(m_file, QIODevice::ReadOnly))
            Raise(ErrNo::PermissionDenied);
        m_file.stamp();
        m_size = m_file.size();
    }

    EncodedFile::Version version() { return m_file.version(); }

    // The record alone is read, whatever the file's size. No writer leaves
    // it all zero bytes (the current layout starts with its mark, an older
    // one's texts with blanks): such a file was blanked, not saved.
    QByteArray record(int size)
    {
        if (m_size < size)
            Raise(ErrNo::InputPastEnd, QStringLiteral("the file ends at byte %L1, inside its record of %L2 bytes.")
                                           .arg(m_size)
                                           .arg(size));
        QByteArray bytes = readExactly(size);
        if (bytes.count('\0') == bytes.size())
        {
            const qint64 zeros = zerosFrom(size);
            Raise(RecordReader::BadRecordLength,
                  QStringLiteral("its record holds zero bytes only, where a job's record starts \"10\": the zeros run "
                                 "from byte 1 %1 %L2, and reading stopped at byte 1.")
                      .arg(zeros > kMostZerosTold ? QStringLiteral("past byte") : QStringLiteral("to byte"))
                      .arg(std::min(zeros, kMostZerosTold)));
        }
        return bytes;
    }

    // A record that lost or gained bytes moves the documents that follow
    // it: when they start near the record's end but not at it, the record
    // is refused, naming by how much it is off; unless the record's own
    // lengths nearly account for the file, when what is off lies in the
    // blocks, which name it. A record of the other layout's size is
    // refused whatever its lengths. `lengths` are the offsets of the
    // record's block lengths.
    void recordInPlace(int size, std::initializer_list<int> lengths, const QByteArray &record)
    {
        static const QByteArray start("{\0\\\0r\0t\0f\0", 10);
        constexpr qint64 kNear = 4096;
        const qint64 from = std::max<qint64>(0, qint64(OldBidRecord::Size) - kNear);
        if (!m_file.seek(from))
            return;
        const QByteArray head = m_file.read(BidRecord::Size + kNear - from);
        if (head.mid(size - from, start.size()) == start)
            return;
        const qsizetype found = head.indexOf(start);
        if (found < 0)
            return;
        const qint64 at = from + found;
        // Measured against the layout it is nearest to: a current record
        // that lost its first byte no longer reads as current.
        const int nearest = std::abs(at - BidRecord::Size) <= std::abs(at - OldBidRecord::Size) ? BidRecord::Size
                                                                                              : OldBidRecord::Size;
        if (nearest == size) {
            qint64 stated = 0;
            for (const int offset : lengths) {
                const qint32 n = qFromLittleEndian<qint32>(record.constData() + offset);
                stated += n > 0 ? 2 * qint64(n) : 0;
            }
            if (stated > 0 && std::abs(size + stated - m_size) <= kNear)
                return;
        }
        if (at == nearest)
            Raise(InvalidFileFormat, QStringLiteral("its record starts \"%1\" where a job's record starts \"10\" "
                                                    "(bytes 1 and 2).")
                                         .arg(QString::fromLatin1(record.left(2)).replace(QRegularExpression(QStringLiteral("[^ -~]")),
                                                                        QStringLiteral("?"))));
        const qint64 off = at - nearest;
        Raise(InvalidFileFormat, QStringLiteral("its record is %L1 byte%2 %3 than a job's record of %L4 bytes: the "
                                                "documents after it start at byte %L5, where they start at byte %L6 "
                                                "in a job.")
                                     .arg(std::abs(off))
                                     .arg(std::abs(off) == 1 ? QString() : QStringLiteral("s"))
                                     .arg(off < 0 ? QStringLiteral("shorter") : QStringLiteral("longer"))
                                     .arg(nearest)
                                     .arg(at + 1)
                                     .arg(nearest + 1));
    }

    // The blocks after the record, their lengths first checked against
    // their limits, so that nothing is allocated for a length the file
    // cannot have.
    QList<QString> blocks(qint64 start, const QList<JobFileBlocks::Block> &blocks, QList<JobReadDamage> *damage,
                          QByteArray *documentsRtf, QList<qint64> *lengths = nullptr,
                          JobFileTail *leftovers = nullptr)
    {
        for (const JobFileBlocks::Block &b : blocks)
            if (b.stated < 0 || b.stated > b.most)
                Raise(RecordReader::BadRecordLength,
                      QStringLiteral("its record gives the %1 a length of %L2 characters (bytes %L3 to %L4) where at "
                                     "most %L5 fit, and reading stopped there.")
                          .arg(b.name)
                          .arg(b.stated)
                          .arg(b.lengthAt + 1)
                          .arg(b.lengthAt + 4)
                          .arg(b.most));
        QList<JobReadDamage> found;
        QList<QString> texts = JobFileBlocks::read(m_file, start, blocks, found, documentsRtf, lengths, leftovers);
        if (damage)
            *damage = std::move(found);
        return texts;
    }

private:
    // Where a run of zero bytes that reaches `from` ends, read a piece at a
    // time from there.
    qint64 zerosFrom(qint64 from)
    {
        constexpr qint64 kPiece = 64 * 1024;
        qint64 at = from;
        while (at <= kMostZerosTold && m_file.seek(at)) {
            const QByteArray piece = m_file.read(kPiece);
            const auto firstOther = std::find_if(piece.cbegin(), piece.cend(), [](char c) { return c != '\0'; });
            at += firstOther - piece.cbegin();
            if (firstOther != piece.cend() || piece.size() < kPiece)
                break;
        }
        m_file.seek(from);
        return at;
    }

    QByteArray readExactly(qint64 count)
    {
        QByteArray b = m_file.read(count);
        if (b.size() != count)
            Raise(ErrNo::DeviceIO);
        return b;
    }

    DigestedFile m_file;
    qint64 m_size = 0;
};

} // namespace

namespace {
constexpr quint16 kRecorded = 0x8000;
constexpr quint16 kTearOff = 0x0001;
constexpr int kLayersShift = 1;
constexpr quint16 kLayers = 0x000E;
constexpr quint16 kSheathing = 0x0010;
constexpr int kLayerEntries = 4;
} // namespace

qint16 EncodeRoofOptions(const RoofOptions &options)
{
    quint16 bits = kRecorded;
    if (options.tearOff)
        bits |= kTearOff;
    if (options.layers >= 0 && options.layers < kLayerEntries)
        bits |= quint16((options.layers + 1) << kLayersShift);
    if (options.sheathing)
        bits |= kSheathing;
    return qint16(bits);
}

std::optional<RoofOptions> DecodeRoofOptions(qint16 field)
{
    const auto bits = quint16(field);
    if (!(bits & kRecorded) || (bits & ~(kRecorded | kTearOff | kLayers | kSheathing)))
        return std::nullopt;
    const int layers = (bits & kLayers) >> kLayersShift;
    if (layers > kLayerEntries)
        return std::nullopt;
    return RoofOptions{(bits & kTearOff) != 0, layers - 1, (bits & kSheathing) != 0};
}

QByteArray EncodeBidRecord(const BidRecord &record)
{
    Out out;
    bidRecordFields(out, record);
    Q_ASSERT(out.w.size() == BidRecord::Size);
    return out.w.bytes();
}

namespace {
[[noreturn]] void raiseForeign(const In &in)
{
    Raise(InvalidFileFormat, QStringLiteral("its record holds characters no job holds in its text field of %L1 bytes "
                                            "at bytes %L2 to %L3.")
                                 .arg(in.foreignWidth)
                                 .arg(in.foreignAt + 1)
                                 .arg(in.foreignAt + in.foreignWidth));
}
} // namespace

BidRecord DecodeBidRecord(const QByteArray &bytes)
{
    if (bytes.size() < BidRecord::Size)
        Raise(ErrNo::InputPastEnd);
    In in{RecordReader(bytes.left(BidRecord::Size))};
    BidRecord record;
    bidRecordFields(in, record);
    if (in.foreignText)
        raiseForeign(in);
    return record;
}

OldBidRecord DecodeOldBidRecord(const QByteArray &bytes)
{
    if (bytes.size() < OldBidRecord::Size)
        Raise(ErrNo::InputPastEnd);
    In in{RecordReader(bytes.left(OldBidRecord::Size))};
    OldBidRecord record;
    oldBidRecordFields(in, record);
    if (in.foreignText)
        raiseForeign(in);
    return record;
}

bool IsCurrentLayout(const QByteArray &firstBytes)
{
    return Val(codepage::toUnicode(firstBytes.left(2)).trimmed()) == 10;
}

bool IsCurrentLayoutFile(const QString &fileName)
{
    QFile f(fileName);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        return false;
    return IsCurrentLayout(f.read(2));
}

namespace {

// A block's bytes from rich text of single bytes (a picture's bytes after
// \bin among them): each byte a unit, as QString::fromLatin1 would make it.
void appendUtf16(QByteArray &out, QByteArrayView latin1)
{
    const qsizetype at = out.size();
    out.resize(at + latin1.size() * 2);
    const auto *__restrict src = reinterpret_cast<const uchar *>(latin1.data());
    char *__restrict dst = out.data() + at;
    // unit by unit, little-endian, in a loop the compiler widens many at a time
    for (qsizetype i = 0; i < latin1.size(); ++i) {
        const quint16 unit = qToLittleEndian(quint16(src[i]));
        std::memcpy(dst + 2 * i, &unit, 2);
    }
}

// The characters a piece of the file is made of: a large job is written
// a piece at a time, never held whole as UTF-16 beside its documents.
constexpr qsizetype kPieceChars = 1 << 20;

QByteArrayView blockView(const QByteArray &bytes)
{
    return bytes;
}

QStringView blockView(const QString &text)
{
    return text;
}

template <class Documents>
void writeJobFile(const QString &fileName, BidRecord &record, const QString &quickBidText,
                  const Documents &documentsText, const QString &costingText, const JobFileTail &after,
                  EncodedFile::Version *written)
{
    // A job is written only as it opens again: the old file keeps the job.
    // The windows refuse more than these as it is added; this is the last
    // guard, never reached by what they took.
    struct Block {
        qsizetype size;
        qint64 most;
        const char *name;
    };
    const Block blocks[] = {{documentsText.size(), kMaxDocumentsChars, "documents"},
                            {quickBidText.size(), kMaxQuickBidChars, "quick-bid list"},
                            {costingText.size(), kMaxCostingBlockChars, "costing"}};
    for (const Block &b : blocks)
        if (b.size > b.most)
            Raise(ErrNo::OutOfMemory, QStringLiteral("%1 would be too large to open again: the %2 part holds "
                                                     "%3 characters where at most %4 fit (%5 too many). Remove some "
                                                     "of the %2, then save again.")
                                          .arg(fileName, QString::fromLatin1(b.name))
                                          .arg(b.size)
                                          .arg(b.most)
                                          .arg(b.size - b.most));
    record.DocumentsLength = qint32(documentsText.size());
    record.QuickBidLength = qint32(quickBidText.size());
    record.CostingLength = qint32(costingText.size());
    QByteArray head = EncodeBidRecord(record);
    const auto documents = blockView(documentsText);
    const QStringView quick(quickBidText), costing(costingText);
    // What the file held after its parts, read as it is written.
    QFile tail(after.file);
    if (after.bytes > 0
        && (!RegularFile::open(tail, QIODevice::ReadOnly) || tail.size() < after.bytes
            || !tail.seek(tail.size() - after.bytes)))
        Raise(ErrNo::PathFileAccess, QStringLiteral("the %L1 bytes after the job's parts in %2 cannot be read again.")
                                         .arg(after.bytes)
                                         .arg(after.file));
    qint64 tailLeft = after.bytes;
    int part = 0;     // the record, the documents, the quick-bid list, the costing, what follows
    qsizetype at = 0; // characters of the part written
    QCryptographicHash digest(QCryptographicHash::Sha256);
    qint64 bytesWritten = 0;
    savefile::writePiecesOrRaise(fileName, [&](QByteArray &piece) {
        piece.clear();
        const auto take = [&](auto text) {
            const qsizetype n = std::min(kPieceChars, text.size() - at);
            appendUtf16(piece, text.sliced(at, n));
            at += n;
            return text.size();
        };
        while (part <= 4 && piece.isEmpty()) {
            qsizetype size = 0;
            if (part == 0)
                piece = std::exchange(head, {});
            else if (part == 4 && tailLeft > 0) {
                piece = tail.read(std::min<qint64>(tailLeft, 2 * kPieceChars));
                if (piece.isEmpty())
                    Raise(ErrNo::DeviceIO);
                tailLeft -= piece.size();
                size = tailLeft > 0 ? 1 : 0;
            } else if (part < 4)
                size = part == 1 ? take(documents) : take(part == 2 ? quick : costing);
            if (at >= size) {
                ++part;
                at = 0;
            }
        }
        digest.addData(piece);
        bytesWritten += piece.size();
        return !piece.isEmpty();
    });
    if (written) {
        // Of the bytes written: the file as it stands is told by its stat
        // while that stays, by these bytes once it moves.
        *written = EncodedFile::stampOf(fileName);
        written->size = bytesWritten;
        written->digest = digest.result();
    }
}

} // namespace

void WriteJobFileStrings(const QString &fileName, BidRecord &record, const QString &quickBidText,
                         const QString &documentsText, const QString &costingText, const JobFileTail &after,
                         EncodedFile::Version *written)
{
    writeJobFile(fileName, record, quickBidText, documentsText, costingText, after, written);
}

void WriteJobFileRichText(const QString &fileName, BidRecord &record, const QString &quickBidText,
                          const QByteArray &documentsRtf, const QString &costingText, const JobFileTail &after,
                          EncodedFile::Version *written)
{
    writeJobFile(fileName, record, quickBidText, documentsRtf, costingText, after, written);
}

namespace {

// A disk reads and writes in sectors of 512 bytes; one it could not read
// comes back as zeros. The one that holds the record's end holds its
// lengths too.
constexpr int kSector = 512;
constexpr int kLastSectorAt = BidRecord::Size / kSector * kSector;

// The record's end read as zeros while the file holds parts after it: a
// sector lost over the record's end, whose fields are named. The parts
// were found by their forms (JobFileBlocks); the pricing by detail is told
// by the costing, whose four grids only the detail costing writes.
void lostSector(const QByteArray &record, BidRecord &rec, const QList<qint64> &lengths, const QString &costing,
                QList<JobReadDamage> &damage)
{
    const QByteArray tail = record.mid(kLastSectorAt, BidRecord::Size - kLastSectorAt);
    if (tail.count('\0') != tail.size() || std::all_of(lengths.begin(), lengths.end(), [](qint64 n) { return n == 0; }))
        return;
    damage.prepend(JobReadDamage{
        QStringLiteral("The record's last %L1 bytes (bytes %L2 to %L3) read as zeros, as a disk leaves a sector it "
                       "could not read: the job's waste, its pricing mode, sales and payroll tax, profit and overhead "
                       "rates, rounding, template and the lengths of its parts were there.")
            .arg(tail.size())
            .arg(kLastSectorAt + 1)
            .arg(BidRecord::Size),
        QStringLiteral("Saving writes the job's waste, taxes, rates, rounding and template as the estimate shows them "
                       "now, and each part with the length it was read with.")});
    if (costing.count(QLatin1String("||DATASTART:"), Qt::CaseInsensitive) == 4) {
        rec.DetailPricingMode = true;
        damage.insert(1, JobReadDamage{QStringLiteral("The job is read as priced in detail: its costing holds the "
                                                      "four grids of a detail costing."),
                                       QStringLiteral("Saving writes it priced in detail.")});
    }
}

} // namespace

void ReadJobFileStrings(const QString &fileName, BidRecord &record, QString &quickBidText,
                        QString &documentsText, QString &costingText, QList<JobReadDamage> *damage,
                        QByteArray *documentsRtf, JobFileTail *leftovers, EncodedFile::Version *version)
{
    if (leftovers)
        *leftovers = {};
    if (documentsRtf)
        documentsRtf->clear();
    JobFileReader file(fileName);
    const QByteArray bytes = file.record(BidRecord::Size);
    file.recordInPlace(BidRecord::Size, {3040, 3044, 3048}, bytes);
    BidRecord rec = DecodeBidRecord(bytes);
    QString documents = documentsText, quick = quickBidText, costing = costingText;
    QList<JobReadDamage> found;
    QList<qint64> lengths; // as read: a length the record lost is found by its part
    QList<QString> texts = file.blocks(BidRecord::Size, {documentsBlock(rec.DocumentsLength, 3040),
                                                          quickBidBlock(rec.QuickBidLength, 3044),
                                                          costingBlock(rec.CostingLength, 3048)},
                                       &found, documentsRtf, &lengths, leftovers);
    if (lengths[0] != 0)
        documents = std::move(texts[0]);
    if (lengths[1] != 0)
        quick = std::move(texts[1]);
    if (lengths[2] != 0)
        costing = std::move(texts[2]);
    lostSector(bytes, rec, lengths, costing, found);
    if (version)
        *version = file.version();
    // A record read with damage makes them named as any damage's.
    if (leftovers && leftovers->bytes > 0 && !found.isEmpty())
        found << JobFileBlocks::leftOverDamage(std::exchange(*leftovers, {}));
    if (damage)
        *damage = std::move(found);
    record = std::move(rec);
    documentsText = std::move(documents);
    quickBidText = std::move(quick);
    costingText = std::move(costing);
}

void ReadOldJobFileStrings(const QString &fileName, OldBidRecord &record, QString &quickBidText,
                           QString &documentsText, QList<JobReadDamage> *damage, QByteArray *documentsRtf,
                           JobFileTail *leftovers, EncodedFile::Version *version)
{
    if (leftovers)
        *leftovers = {};
    if (documentsRtf)
        documentsRtf->clear();
    JobFileReader file(fileName);
    const QByteArray bytes = file.record(OldBidRecord::Size);
    file.recordInPlace(OldBidRecord::Size, {2448, 2452}, bytes);
    OldBidRecord rec = DecodeOldBidRecord(bytes);
    // A negative length ends the block reading: that block and the next
    // stay empty, and the record still loads.
    QList<JobFileBlocks::Block> blocks;
    if (rec.DocumentsLength >= 0) {
        blocks << documentsBlock(rec.DocumentsLength, 2448);
        if (rec.QuickBidLength >= 0)
            blocks << quickBidBlock(rec.QuickBidLength, 2452);
    }
    QList<QString> texts = file.blocks(OldBidRecord::Size, blocks, damage, documentsRtf, nullptr, leftovers);
    QString documents = texts.value(0), quick = texts.value(1);
    if (version)
        *version = file.version();
    record = std::move(rec);
    documentsText = std::move(documents);
    quickBidText = std::move(quick);
}

} // namespace basRtfRandom
