#pragma once

#include <QByteArray>
#include <QString>

// One contact of Customer.dat: a fixed record of 869 bytes. Texts are
// Windows-1252, left-aligned, padded with blanks and cut at their width.
struct CustomerRecord {
    static constexpr int Size = 869;
    static constexpr const char *CurrentMark = "x10";

    QString LayoutMark;
    QString EntryDate;
    QString LastName;
    QString FirstName;
    QString Street;
    QString City;
    QString State;
    QString Zip;
    QString Phone;
    QString Email;
    QString Deleted;
    QString WorkPhone;
    QString CellPhone;
    QString Pager;
    QString Fax;
    QString Notes;
    QString Company;
    QString Category;
    QString Reserved1;
    QString Reserved2;
    QString Reserved3;
    QString Reserved4;
    qint32 ReservedNumber1 = 0;
    qint16 ReservedNumber2 = 0;
    qint32 ReservedNumber3 = 0;
    qint16 ReservedNumber4 = 0;
    QString Reserved5;

    // A record as a new contact starts: blank texts, zero numbers, the
    // current layout mark and "N" (live).
    static CustomerRecord blank();

    QByteArray encode() const;
    // bytes may be short (the last record of a cut file): the missing bytes
    // read as blanks. A contact's text ends at its first zero byte; the
    // mark, the deleted mark and the reserved fields are kept as stored so
    // that a rewrite gives them back unchanged.
    static CustomerRecord decode(const QByteArray &bytes);
    static CustomerRecord decode(const char *data, qsizetype available);
    // Only what a list needs: names, street, company, category and the
    // deleted mark; every other field stays empty.
    static CustomerRecord decodeNames(const char *data, qsizetype available);
    // Into a blank record: the category and the deleted mark, and what a
    // list needs only when the category is the one given.
    static void decodeForList(CustomerRecord &into, const QString &category, const char *data,
                              qsizetype available);

    // Where the names a lookup compares lie in a stored record.
    static constexpr int LastNameAt = 13;
    static constexpr int FirstNameAt = 38;
    static constexpr int StreetAt = 58;
    static constexpr int CompanyAt = 604;
    // Whether the text field at offset, width wide, of a stored record can
    // hold text, both trimmed and letter case ignored: false only where its
    // bytes alone show that it cannot, so that a lookup passes most records
    // over without decoding them.
    static bool mayHold(const char *data, qsizetype available, int offset, int width, QStringView text);

    bool isDeleted() const { return Deleted == QLatin1String("Y"); }
};
