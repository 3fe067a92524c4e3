#pragma once

#include "addressbook/CustomerRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// A Save of a contact the address book read from Customer.dat, while
// another program (a second copy of the program on the same folder) may
// have saved or deleted the same record since: only what the window
// changed is written, and what the other program saved beside it stays.
namespace ContactMerge {

// The record's fields in the order of the window's contact boxes, with the
// names their labels give them.
struct Field {
    QString CustomerRecord::*member;
    const char *name;
};
const QList<Field> &fields();

struct Merged {
    CustomerRecord record;  // what the Save writes: the file's record with the window's changes
    QList<int> theirs;      // fields only the other program changed: the boxes take them
    QList<int> clashes;     // fields both changed, each its own way
};

// asRead: the record as the window read or last wrote it; now: the record
// as the file holds it; boxes: the boxes' texts now, in the order of
// fields(). A field shows trimmed: blanks around it are no change.
Merged merge(const CustomerRecord &asRead, const CustomerRecord &now, const QStringList &boxes);

// The questions before such a Save, naming the contact and the file; true
// on Yes. No by default: the file is left as it is.
bool mayWriteOverTheirs(const QString &path, const QString &contact, const CustomerRecord &now,
                        const QList<int> &clashes);
bool mayWriteDeletedAsNew(const QString &path, const QString &contact);

// The fields among compared (indices of fields()) that now holds otherwise
// than asRead, trimmed.
QList<int> changedFields(const CustomerRecord &asRead, const CustomerRecord &now, const QList<int> &compared);
// Before a Delete of a contact another program changed since it was read:
// the question names the contact, the file and what it holds now; No by
// default, true on Yes.
bool mayDeleteTheirs(const QString &path, const QString &contact, const CustomerRecord &now,
                     const QList<int> &changed);

} // namespace ContactMerge
