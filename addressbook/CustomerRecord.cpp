#include "addressbook/CustomerRecord.h"

#include "platform/files/recordfile.h"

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
    QByteArray whole = bytes.left(Size);
    whole.append(QByteArray(Size - whole.size(), ' '));
    RecordReader in(whole);
    CustomerRecord r;
    auto text = [&in](int width) { return cutAtZero(in.readText(width)); };
    r.LayoutMark = in.readText(3);
    r.EntryDate = text(10);
    r.LastName = text(25);
    r.FirstName = text(20);
    r.Street = text(45);
    r.City = text(25);
    r.State = text(3);
    r.Zip = text(12);
    r.Phone = text(35);
    r.Email = text(35);
    r.Deleted = in.readText(1);
    r.WorkPhone = text(35);
    r.CellPhone = text(35);
    r.Pager = text(35);
    r.Fax = text(35);
    r.Notes = text(250);
    r.Company = text(25);
    r.Category = text(1);
    r.Reserved1 = in.readText(12);
    r.Reserved2 = in.readText(35);
    r.Reserved3 = in.readText(35);
    r.Reserved4 = in.readText(35);
    // A short last record's missing numbers read as blanks; they are kept as such.
    r.ReservedNumber1 = in.readInt32();
    r.ReservedNumber2 = in.readInt16();
    r.ReservedNumber3 = in.readInt32();
    r.ReservedNumber4 = in.readInt16();
    r.Reserved5 = in.readText(110);
    return r;
}
