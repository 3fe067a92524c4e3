/*
 * Reads and writes a contact in the older 547-byte record and turns it into a CustomerRecord.
 * decode brings its input to exactly one record and takes the fields in turn; converted copies
 * them by name, and CustomerRecord::encode can then write them at the wider widths.
 */
#include "addressbook/OldCustomerRecord.h"

#include "platform/files/recordfile.h"

QByteArray OldCustomerRecord::encode() const
{
    // The order of the calls is the layout, and must match decode field for field. The widths add
    // up to Size; Deleted, for one, lies at byte 190, after 10 + 25 + 20 + 45 + 20 + 3 + 12 + 20 +
    // 35.
    RecordWriter w;
    w.writeText(EntryDate, 10);
    w.writeText(LastName, 25);
    w.writeText(FirstName, 20);
    w.writeText(Street, 45);
    w.writeText(City, 20);
    w.writeText(State, 3);
    w.writeText(Zip, 12);
    w.writeText(Phone, 20);
    w.writeText(Email, 35);
    w.writeText(Deleted, 1);
    w.writeText(WorkPhone, 20);
    w.writeText(CellPhone, 20);
    w.writeText(Pager, 20);
    w.writeText(Fax, 20);
    w.writeText(Notes, 250);
    w.writeText(Company, 25);
    w.writeText(Category, 1);
    return w.bytes();
}

// Fields are kept as stored, zero bytes included, so that a conversion
// carries every byte of the old record over.
OldCustomerRecord OldCustomerRecord::decode(const QByteArray &bytes)
{
    QByteArray whole = bytes.left(Size);
    // A full record gains nothing here; one of 540 bytes gains 7 blanks.
    whole.append(QByteArray(Size - whole.size(), ' '));
    RecordReader in(whole);
    OldCustomerRecord r;
    r.EntryDate = in.readText(10);
    r.LastName = in.readText(25);
    r.FirstName = in.readText(20);
    r.Street = in.readText(45);
    r.City = in.readText(20);
    r.State = in.readText(3);
    r.Zip = in.readText(12);
    r.Phone = in.readText(20);
    r.Email = in.readText(35);
    r.Deleted = in.readText(1);
    r.WorkPhone = in.readText(20);
    r.CellPhone = in.readText(20);
    r.Pager = in.readText(20);
    r.Fax = in.readText(20);
    r.Notes = in.readText(250);
    r.Company = in.readText(25);
    r.Category = in.readText(1);
    return r;
}

CustomerRecord OldCustomerRecord::converted() const
{
    // blank() supplies the layout mark and reserved fields. Its "N" is replaced below, so a
    // deleted contact stays deleted.
    CustomerRecord r = CustomerRecord::blank();
    r.EntryDate = EntryDate;
    r.LastName = LastName;
    r.FirstName = FirstName;
    r.Street = Street;
    r.City = City;
    r.State = State;
    r.Zip = Zip;
    r.Phone = Phone;
    r.Email = Email;
    r.Deleted = Deleted;
    r.WorkPhone = WorkPhone;
    r.CellPhone = CellPhone;
    r.Pager = Pager;
    r.Fax = Fax;
    r.Notes = Notes;
    r.Company = Company;
    r.Category = Category;
    return r;
}
