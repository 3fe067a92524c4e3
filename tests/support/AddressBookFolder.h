#pragma once

#include "addressbook/CustomerFile.h"
#include "addressbook/CustomerRecord.h"
#include "app/globals.h"
#include "support/TempFiles.h"

#include <QString>

// The address book's data in a test's own folder, opened by name as the
// estimate window opens it, with no estimate being saved.
inline void useAddressBookFolder(const QString &folder)
{
    gMyPath = folder;
    gDataRoot = folder;
    gSavingEstimate = false;
    gSaveByMode = 1;
    gAddressBookView = 1;
}

// The book holds one contact, Tom Brisco of 2 B St, listed by last name.
inline void bookHoldsBrisco()
{
    CustomerRecord r = CustomerRecord::blank();
    r.Category = QStringLiteral("L");
    r.LastName = QStringLiteral("Brisco");
    r.FirstName = QStringLiteral("Tom");
    r.Street = QStringLiteral("2 B St");
    putFile(CustomerFile::DefaultPath(), r.encode());
    gAddressBookView = 1;
}
