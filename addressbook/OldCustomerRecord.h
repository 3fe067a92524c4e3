#pragma once

#include "addressbook/CustomerRecord.h"

#include <QByteArray>
#include <QString>

// A contact of the older 547-byte layout of Customer.dat, which has no
// layout mark and narrower city and phone fields.
struct OldCustomerRecord {
    static constexpr int Size = 547;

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

    QByteArray encode() const;
    static OldCustomerRecord decode(const QByteArray &bytes);

    // The same contact in the current layout, each field as stored (the
    // wider fields padded with blanks when written).
    CustomerRecord converted() const;
};
