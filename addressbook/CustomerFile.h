#pragma once

#include "addressbook/CustomerRecord.h"

#include <QList>
#include <QString>

#include <functional>

// Customer.dat: the contacts of the address book, one fixed record each,
// record n (from 1) at byte (n - 1) * 869. Records are never removed: a
// deleted contact keeps its record with the mark "Y". Every operation opens,
// reads or rewrites, and closes the file; a rewrite goes through a temporary
// file, so a failed write leaves the previous file whole, and the layout
// check and conversion take the same turns as the writes.
class CustomerFile {
public:
    explicit CustomerFile(QString path = DefaultPath());

    // Customer.dat in the data folder.
    static QString DefaultPath();
    QString path() const { return m_path; }

    // The length divided by 869, rounded to the nearest whole number.
    static int RecordCountFor(qint64 length);

    // The most a file may hold: 200,000 contacts (173,800,000 bytes), many
    // times a real book and twice the largest the program is timed with. A
    // longer file is refused by its length alone, before any record is read.
    static constexpr int MaxRecords = 200'000;
    static constexpr qint64 MaxBytes = qint64(MaxRecords) * CustomerRecord::Size;
    // What the user is told of a file of that length; empty when it is not too large.
    static QString TooLarge(const QString &path, qint64 length);
    int RecordCount() const;

    // What is wrong with the file as it stands: whole records that do not
    // begin with the layout mark (damaged; never listed, never written), and
    // a last record cut short. Both are kept as they are.
    struct Flaws {
        QList<int> unmarked;
        int cutRecord = 0;     // its number; 0: the file ends with a whole record
        qint64 cutBytes = 0;   // how many of its bytes are there
        bool any() const { return cutRecord != 0 || !unmarked.isEmpty(); }
    };
    Flaws Inspect() const;
    // What the user is told of them: the file, what is wrong, what is kept.
    QString FlawNotice(const Flaws &flaws) const;
    // Tells the user of the file's flaws once a run for each state of the
    // file; a file it cannot read is left to the reading that follows.
    void TellFlaws() const;
    // Whether a stored record begins with the layout mark.
    static bool Marked(const char *data, qsizetype available);

    // Every record in file order (record n is element n - 1); a missing file
    // has none. A short last record reads with its missing bytes blank.
    // With namesOnly, each record holds only what a list needs
    // (CustomerRecord::decodeNames).
    QList<CustomerRecord> ReadAll(bool namesOnly = false) const;
    // Every record in file order for the list of one category: records of
    // that category hold what the list needs (CustomerRecord::decodeNames),
    // the others only their category and deleted mark; a damaged record
    // (Marked false) holds nothing, so that no list shows it.
    QList<CustomerRecord> ReadNames(const QString &category) const;
    // visit(record number, record) for each live, undamaged record of the
    // category (one letter) that mayMatch lets through (given the stored
    // bytes and how many of them the record has), in file order, each
    // holding what a list needs (CustomerRecord::decodeNames); no list of
    // them is kept.
    void ForEachLive(const QString &category, const std::function<bool(const char *, qsizetype)> &mayMatch,
                     const std::function<void(int, const CustomerRecord &)> &visit) const;
    // Error 63 when the record number is outside the file.
    CustomerRecord Read(int recordNumber) const;
    // The stored bytes of a record, as Read decodes them (fewer for a
    // last record cut short); error 63 as Read.
    QByteArray RecordBytes(int recordNumber) const;

    // The writes below take turns with those of another running program
    // (savefile::FileLock), each from its reading of the file to its rename.

    // Creates an empty file when there is none.
    void EnsureExists() const;
    // Writes the record after the last one as the file stands, and returns
    // its number. A last record cut short is kept: it is completed with
    // blanks and the new one goes after it.
    int Add(const CustomerRecord &record) const;
    // Rewrites record recordNumber in place; false when the file holds
    // these very bytes there already, and nothing was written.
    bool Write(int recordNumber, const CustomerRecord &record) const;
    // As Write, only while the record still holds asRead, the bytes the
    // caller read before it made record: Changed (nothing written) when
    // another program wrote it since.
    enum class WriteResult { Written, Same, Changed };
    WriteResult WriteOver(int recordNumber, const QByteArray &asRead, const CustomerRecord &record) const;
    // Sets the deleted mark of record recordNumber; nothing else changes.
    void MarkDeleted(int recordNumber) const;
    // As MarkDeleted, only while the record still holds asRead: Changed
    // (nothing written) when another program wrote it since.
    WriteResult MarkDeletedOver(int recordNumber, const QByteArray &asRead) const;

    // The layout check: a missing or empty file and a file whose first
    // record is marked "x10" are current, and so is one whose first mark is
    // damaged where a later record carries it. A file of whole 547-byte
    // records is converted, the original kept as Customer.dat.bak (.bak2, ...
    // when one exists). Any other file, or a conversion that fails, is left as it
    // is and the user is told; the answer is then false.
    static bool ConvertUdtifNeeded(const QString &path = DefaultPath());
    // Writes newFile whole from source's older records and reads it back;
    // raises AppError (newFile removed) when either step fails.
    static void ConvertOldUDTToNewUDTDataFile(const QString &source, const QString &newFile);

private:
    QString m_path;

    QByteArray readBytes() const;
    QByteArray storedBytes(qint64 at, qint64 count) const;
    void copyToFlash() const;
    // The file with bytes laid over it from byte at on (blanks up to at
    // where it is shorter), written whole through a new copy.
    void overwrite(qint64 at, const QByteArray &bytes) const;
    void checkNumber(int recordNumber, int count) const;
    // bytes laid over record recordNumber from offset on, only while the
    // record still holds asRead.
    WriteResult writeIntoAsRead(int recordNumber, const QByteArray &asRead, qint64 offset,
                                const QByteArray &bytes) const;
};
