#pragma once

#include "estimate/JobFileBlocks.h"
#include "platform/richtext/RichTextLimits.h"
#include "platform/runtime/Currency.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <limits>
#include <optional>

namespace EncodedFile {
struct Version;
}

// The job file (".bid"): a fixed record followed by up to three UTF-16
// text blocks (documents, quick bid, costing), each present only when its
// length is not 0. The current layout starts with the mark "10"; the older
// one has no mark and no costing block, and is read but never written.
namespace basRtfRandom {

// A text field of a record: left alone (nullopt) it is written as zero
// bytes; set, it is padded with blanks or cut to its width. Read back it
// holds the bytes up to the first zero byte.
using RecordText = std::optional<QString>;

// The fields both layouts share, in file order (offset 2 of the current
// record, 0 of the older one). Arrays are indexed as the job-cost grid's
// rows: element 0 is unused.
struct SharedBidFields {
    RecordText LastName, FirstName, Address, City, State, Zip, Phone, WorkPhone, Notes,
        CellPhone, Pager, Email, BidDate, LotNumber, PlanNumber;
    Currency PricePerSquare;
    qint16 RidgePerSquare = 0;
    qint16 StarterPerSquare = 0;
    Currency TotalSquares, HipLength, ValleyLength, EaveLength, RakeLength, TopRidgeLength,
        RoofSquares, TotalPriceValue, ExtrasValue, GrandTotalValue;
    Currency PitchIndex;
    qint16 AddPitch = 0;
    RecordText Fax, CompanyName, JobAddress, JobCity;
    qint16 SaveByMode = 0;
    // The roof options the job was priced with (RoofOptions below), read
    // from the current layout only (offset 746). Earlier versions and the
    // older layout wrote 0, which reads as not recorded:
    //   bit 15     set when the job's options are recorded here
    //   bit 0      "Tear off?" ticked
    //   bits 1-3   "Roof Layers to remove": 0 none chosen, 1-4 its entries 0-3
    //   bit 4      "Sheathing?" ticked
    //   bits 5-14  0
    qint16 Reserved746 = 0;
    bool StarterOnRakes = false;
    bool RidgeOnRakes = false;
    std::array<RecordText, 16> JobCostMaterial;    // rows 1..15
    std::array<Currency, 16> JobCostUnits;         // rows 1..15
    std::array<Currency, 9> JobCostDivisor;        // rows 1..8
    std::array<RecordText, 16> JobCostDivisorText; // rows 9..15
    std::array<RecordText, 16> JobCostDescription; // rows 1..15
    Currency ProposalAmount;
    RecordText ProposalDate;
    Currency InvoiceAmount;
    RecordText InvoiceDate;
    Currency ChangeOrderAmount;
    RecordText ChangeOrderDate, LetterDate, CertificationDate;
    bool ProposalPrinted = false, InvoicePrinted = false, ChangeOrderPrinted = false,
         LetterPrinted = false, CertificationPrinted = false;
    bool ProposalSaved = false, InvoiceSaved = false, ChangeOrderSaved = false,
         LetterSaved = false, CertificationSaved = false;
    RecordText ProposalPrintedDate, InvoicePrintedDate, ChangeOrderPrintedDate,
        LetterPrintedDate, CertificationPrintedDate;
    RecordText HipString, TopString, RakeString, EaveString, ValleyString, Box1String,
        Box2String, ColTotalString;
};

// The current record, 3052 bytes.
struct BidRecord : SharedBidFields {
    static constexpr int Size = 3052;
    RecordText LayoutMark; // "10"
    // Reserved stretches: never filled, never read.
    std::array<char, 2> Reserved2450{};
    // The job's state: the older program kept no field for it and left
    // these bytes zero, which read as no state.
    RecordText JobState;
    std::array<char, 179> Reserved2455{};
    std::array<char, 54> Reserved2634{};
    std::array<char, 200> Reserved2688{};
    std::array<char, 6> Reserved2888{};
    Currency ValleyWasteSquares, HipWasteSquares, RakeWasteSquares, TotalWasteSquares;
    bool bAddForValleyWaste = false;
    Currency ValleyWaste;
    bool bAddForHipWaste = false;
    Currency HipWaste;
    bool bAddForRakeWaste = false;
    Currency RakeWaste;
    std::array<char, 2> Reserved2956{};
    std::array<char, 8> Reserved2958{};
    bool DetailPricingMode = false;
    bool AddSalesTax = false;
    Currency SalesTaxAmount;
    bool AddPayRollTax = false;
    Currency PayRollTaxAmount, ProfitRate, OverheadRate;
    bool RoundUpMaterials = false, RoundUpBidPrice = false, RoundUpSquares = false;
    RecordText TemplateName;
    qint32 DocumentsLength = 0;
    qint32 QuickBidLength = 0;
    qint32 CostingLength = 0;
};

// The older record, 2456 bytes.
struct OldBidRecord : SharedBidFields {
    static constexpr int Size = 2456;
    qint32 DocumentsLength = 0;
    qint32 QuickBidLength = 0;
};

// The most characters each text block is read and written with, whatever
// the file's size: a block that says it is longer is damage, found before
// anything is allocated. Each is what the window that fills it lets a user
// put in, so that a save never refuses work a window took and every job an
// earlier version wrote opens whole. The documents are the writer's rich
// text (RichTextLimits: their pictures as hex digits or as their bytes);
// the quick bid is the clip text of the quick grid's 16 rows of 4 cells,
// each cell no more than its editor holds, with a TAB or CR after it; the
// costing is the clip text of a costing window's grids: at most four of them
// (the detail window's), each framed as a segment with a length field of up
// to ten digits, none wider than five cells, none with more rows than the
// windows let a list grow to, each cell no more than its editor holds, with
// a TAB or CR after it. That many rows is as many as fit the record's 32-bit
// length with every cell full.
inline constexpr int kQuickBidRows = 16;
inline constexpr int kQuickBidCells = 4;
inline constexpr int kQuickBidCellChars = 32767;
inline constexpr qint64 kMaxDocumentsChars = RichTextLimits::kMaxRtfBytes;
inline constexpr qint64 kMaxQuickBidChars = qint64(kQuickBidRows) * kQuickBidCells * (kQuickBidCellChars + 1);
inline constexpr int kCostingGrids = 4;
inline constexpr int kCostingGridCols = 5;
inline constexpr int kCostingCellChars = 32767;
inline constexpr int kCostingSegmentOverhead = 32;
inline constexpr int kCostingGridRows = 3276;
inline constexpr qint64 kMaxCostingChars =
    qint64(kCostingGrids)
    * (kCostingSegmentOverhead + qint64(kCostingGridRows) * kCostingGridCols * (kCostingCellChars + 1));
// The costing block is written and read up to what the record's length
// states: the windows stay within it, and a costing an earlier version saved
// (those let lines be added without end) opens whole and saves again, as
// long as the file holds it.
inline constexpr qint64 kMaxCostingBlockChars = std::numeric_limits<qint32>::max();
static_assert(kMaxCostingChars <= kMaxCostingBlockChars);
static_assert(kMaxCostingChars + qint64(kCostingGrids) * kCostingGridCols * (kCostingCellChars + 1)
              > kMaxCostingBlockChars);

// The estimate's tear-off, layers (the list's entry, -1 for none) and
// sheathing, as the record's field at offset 746 keeps them.
struct RoofOptions {
    bool tearOff = false;
    int layers = -1;
    bool sheathing = false;
    bool operator==(const RoofOptions &) const = default;
};
qint16 EncodeRoofOptions(const RoofOptions &options);
// None for 0 (a job saved without them) and for any value this layout does
// not make: the job opens with the boxes as they are.
std::optional<RoofOptions> DecodeRoofOptions(qint16 field);

// A record whose text fields hold bytes no writer of its layout produces.
constexpr int InvalidFileFormat = 321;

// The record's bytes, exactly BidRecord::Size of them.
QByteArray EncodeBidRecord(const BidRecord &record);
// The record from its bytes; error 62 when fewer than its size, 321 when a
// text field holds control characters.
BidRecord DecodeBidRecord(const QByteArray &bytes);
OldBidRecord DecodeOldBidRecord(const QByteArray &bytes);

// The layout test on a file's first two bytes: their text, trimmed, has
// the leading number 10.
bool IsCurrentLayout(const QByteArray &firstBytes);
// The same on the file itself; a file that cannot be read is not current.
bool IsCurrentLayoutFile(const QString &fileName);

// Writes the whole file at once (beside the old one, then renamed over
// it): the record, then each non-empty text in the order documents, quick
// bid, costing, then `after`: the last bytes of the file it names, as they
// are (what a file held after its parts).
// The record's three lengths are set from the texts.
// Failures raise AppError (75 when the file cannot be written). Where
// written is given, it gets the version of the file as written: its stat
// once in place, the digest of the bytes written.
void WriteJobFileStrings(const QString &fileName, BidRecord &record, const QString &quickBidText,
                         const QString &documentsText, const QString &costingText, const JobFileTail &after = {},
                         EncodedFile::Version *written = nullptr);
// The same with the documents as rich text of single bytes (pictures as
// \bin bytes), each byte one character of the block: a job of photos is
// written without a text copy of them.
void WriteJobFileRichText(const QString &fileName, BidRecord &record, const QString &quickBidText,
                          const QByteArray &documentsRtf, const QString &costingText, const JobFileTail &after = {},
                          EncodedFile::Version *written = nullptr);

// Reads a current-layout file. A text whose length is 0 keeps what the
// caller passed. A file shorter than its record raises 62, shorter than its
// blocks by more than one character 62, a negative length 59, a missing
// file 53; nothing is changed then. What else does not fit (JobFileBlocks)
// is read as well as it can be and added to damage.
// Where documentsRtf is given, documents of rich text come there as its
// bytes and documentsText stays empty (JobFileBlocks::read).
// Where leftovers is given, bytes after a job read with no damage come
// there (an older writer's, no part of the job) rather than in damage.
// Where version is given, it gets the version of the bytes read: the
// stat of the open file before the first of them, and their digest, taken
// as they are read (what the reading passed over is read for it at the end).
void ReadJobFileStrings(const QString &fileName, BidRecord &record, QString &quickBidText,
                        QString &documentsText, QString &costingText, QList<JobReadDamage> *damage = nullptr,
                        QByteArray *documentsRtf = nullptr, JobFileTail *leftovers = nullptr,
                        EncodedFile::Version *version = nullptr);

// Reads an older-layout file. An absent block gives an empty text; a
// negative length ends the block reading there (the later blocks stay
// empty); a short file and damage as for the current layout.
void ReadOldJobFileStrings(const QString &fileName, OldBidRecord &record, QString &quickBidText,
                           QString &documentsText, QList<JobReadDamage> *damage = nullptr,
                           QByteArray *documentsRtf = nullptr, JobFileTail *leftovers = nullptr,
                           EncodedFile::Version *version = nullptr);

} // namespace basRtfRandom

using basRtfRandom::BidRecord;
using basRtfRandom::OldBidRecord;
using basRtfRandom::ReadJobFileStrings;
using basRtfRandom::ReadOldJobFileStrings;
using basRtfRandom::WriteJobFileStrings;
