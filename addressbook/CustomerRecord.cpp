#include "addressbook/CustomerRecord.h"

#include "platform/files/recordfile.h"
#include "platform/runtime/codepage.h"

namespace {

// A contact's text as typed: up to its first zero byte.
QString cutAtZero(const QString &text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

} // namespace

CustomerRecord CustomerRecord::blank()
{
    CustomerRecord r;
    r.LayoutMark = QString::fromLatin1(CurrentMark);
    r.Deleted = QStringLiteral("N");
    return r;
}

QByteArray CustomerRecord::encode() const
{
    RecordWriter w;
    w.writeText(LayoutMark, 3);
    w.writeText(EntryDate, 10);
    w.writeText(LastName, 25);
    w.writeText(FirstName, 20);
    w.writeText(Street, 45);
    w.writeText(City, 25);
    w.writeText(State, 3);
    w.writeText(Zip, 12);
    w.writeText(Phone, 35);
    w.writeText(Email, 35);
    w.writeText(Deleted, 1);
    w.writeText(WorkPhone, 35);
    w.writeText(CellPhone, 35);
    w.writeText(Pager, 35);
    w.writeText(Fax, 35);
    w.writeText(Notes, 250);
    w.writeText(Company, 25);
    w.writeText(Category, 1);
    w.writeText(Reserved1, 12);
    w.writeText(Reserved2, 35);
    w.writeText(Reserved3, 35);
    w.writeText(Reserved4, 35);
    w.writeInt32(ReservedNumber1);
    w.writeInt16(ReservedNumber2);
    w.writeInt32(ReservedNumber3);
    w.writeInt16(ReservedNumber4);
    w.writeText(Reserved5, 110);
    return w.bytes();
}

CustomerRecord CustomerRecord::decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

namespace {

// A field at offset of a record of which available bytes exist; the missing
// bytes read as blanks.
QString field(const char *data, qsizetype available, int offset, int width)
{
    const qsizetype present = qBound(qsizetype(0), available - offset, qsizetype(width));
    QString text = codepage::toUnicode(QByteArray::fromRawData(data + offset, present));
    if (present < width)
        text += QString(width - present, QLatin1Char(' '));
    return text;
}

} // namespace

namespace {

void decodeListNames(CustomerRecord &r, const char *data, qsizetype available)
{
    r.LastName = cutAtZero(field(data, available, 13, 25));
    r.FirstName = cutAtZero(field(data, available, 38, 20));
    r.Street = cutAtZero(field(data, available, 58, 45));
    r.Company = cutAtZero(field(data, available, 604, 25));
}

} // namespace

CustomerRecord CustomerRecord::decodeNames(const char *data, qsizetype available)
{
    CustomerRecord r;
    decodeListNames(r, data, available);
    r.Deleted = field(data, available, 213, 1);
    r.Category = cutAtZero(field(data, available, 629, 1));
    return r;
}

void CustomerRecord::decodeForList(CustomerRecord &into, const QString &category, const char *data,
                                   qsizetype available)
{
    into.Deleted = field(data, available, 213, 1);
    into.Category = cutAtZero(field(data, available, 629, 1));
    if (into.Category == category)
        decodeListNames(into, data, available);
}

namespace {

// The bytes whose characters trimming removes.
bool trimmedAway(unsigned char b)
{
    return b == ' ' || (b >= 9 && b <= 13) || b == 0xA0;
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace

// The field ends at its first zero byte as decoded text does; each byte is
// one character, so the trimmed lengths must agree, and two ASCII
// characters match only as ASCII letters do. Other pairs are left to the
// decoded comparison.
bool CustomerRecord::mayHold(const char *data, qsizetype available, int offset, int width, QStringView text)
{
    const char *field = data + offset;
    qsizetype end = qBound(qsizetype(0), available - offset, qsizetype(width));
    for (qsizetype i = 0; i < end; ++i) {
        if (field[i] == 0) {
            end = i;
            break;
        }
    }
    qsizetype begin = 0;
    while (begin < end && trimmedAway(uchar(field[begin])))
        ++begin;
    while (end > begin && trimmedAway(uchar(field[end - 1])))
        --end;
    const QStringView wanted = text.trimmed();
    if (end - begin != wanted.size())
        return false;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const char16_t stored = uchar(field[begin + i]);
        const char16_t typed = wanted[i].unicode();
        if (stored < 0x80 && typed < 0x80 && asciiLower(stored) != asciiLower(typed))
            return false;
    }
    return true;
}

CustomerRecord CustomerRecord::decode(const char *data, qsizetype available)
{
    // Fields are read straight from the bytes; only a short record is copied
    // and completed with blanks first.
    QByteArray padded;
    if (available < Size) {
        padded = QByteArray(data, qMax<qsizetype>(available, 0));
        padded.append(QByteArray(Size - padded.size(), ' '));
        data = padded.constData();
    }
    qsizetype at = 0;
    auto raw = [&](int width) {
        const QString text = codepage::toUnicode(QByteArray::fromRawData(data + at, width));
        at += width;
        return text;
    };
    auto text = [&](int width) { return cutAtZero(raw(width)); };
    auto number = [&](int width) {
        qint32 value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | quint8(data[at + i]);
        at += width;
        return width == 2 ? qint32(qint16(value)) : value;
    };
    CustomerRecord r;
    r.LayoutMark = raw(3);
    r.EntryDate = text(10);
    r.LastName = text(25);
    r.FirstName = text(20);
    r.Street = text(45);
    r.City = text(25);
    r.State = text(3);
    r.Zip = text(12);
    r.Phone = text(35);
    r.Email = text(35);
    r.Deleted = raw(1);
    r.WorkPhone = text(35);
    r.CellPhone = text(35);
    r.Pager = text(35);
    r.Fax = text(35);
    r.Notes = text(250);
    r.Company = text(25);
    r.Category = text(1);
    r.Reserved1 = raw(12);
    r.Reserved2 = raw(35);
    r.Reserved3 = raw(35);
    r.Reserved4 = raw(35);
    // A short last record's missing numbers read as blanks; they are kept as such.
    r.ReservedNumber1 = number(4);
    r.ReservedNumber2 = qint16(number(2));
    r.ReservedNumber3 = number(4);
    r.ReservedNumber4 = qint16(number(2));
    r.Reserved5 = raw(110);
    return r;
}
