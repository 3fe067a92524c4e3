// The address book's list, its views and search, and the commands that
// read and write contacts.
#include "addressbook/frmPhone.h"

#include "platform/files/FileLock.h"

#include "addressbook/ContactMerge.h"
#include "addressbook/CustomerFile.h"
#include "app/globals.h"
#include "platform/files/FileLock.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/listcollation.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/system/msgbox.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace {

// A typed text is compared as it would be stored: cut at the field's width.
bool sameField(const QString &field, const QString &typed, int width)
{
    return field.trimmed().compare(typed.left(width).trimmed(), Qt::CaseInsensitive) == 0;
}

// Views 0 and 2 are listed by company, 1 and 3 by last name.
bool byCompany(int view)
{
    return view == 0 || view == 2;
}

} // namespace

QString frmPhone::CategoryOf(int view)
{
    static const QString letters[] = {QStringLiteral("C"), QStringLiteral("L"), QStringLiteral("S"),
                                      QStringLiteral("P")};
    return view >= 0 && view <= 3 ? letters[view] : QString();
}

bool frmPhone::Listed(const CustomerRecord &record, int view)
{
    const QString category = CategoryOf(view);
    if (record.isDeleted() || category.isEmpty() || record.Category != category)
        return false;
    return !(byCompany(view) ? record.Company : record.LastName).trimmed().isEmpty();
}

// Built in one string: the list fills thousands of rows at a time.
QString frmPhone::RowText(const CustomerRecord &record, int view)
{
    QString row;
    if (byCompany(view)) {
        const QStringView company = QStringView(record.Company).trimmed();
        const QStringView street = QStringView(record.Street).trimmed();
        row.reserve(company.size() + 2 + street.size());
        row.append(company).append(QLatin1String(", ")).append(street);
        return row;
    }
    const QStringView last = QStringView(record.LastName).trimmed();
    const QStringView first = QStringView(record.FirstName).trimmed();
    row.reserve(last.size() + 1 + first.size() + 2 + record.Street.size());
    row.append(last).append(QLatin1Char(' ')).append(first).append(QLatin1String(", ")).append(record.Street);
    return std::move(row).trimmed();
}

void frmPhone::optView_Click(int view)
{
    if (!mayReplaceContact()) {
        // The view clicked is given back: list and boxes stay as they are.
        OptionButton *options[] = {optCompany, optLastName, optSupplier, optPersonal};
        if (this->view() >= 0 && this->view() <= 3) {
            mLoading = true;
            options[this->view()]->setValue(true);
            mLoading = false;
        }
        return;
    }
    cmdInsert->setEnabled(view == 0 || view == 1);
    // The estimate's save-by mode is its own: the views change only the list.
    // The book opens in the view it last showed.
    mView = view;
    gAddressBookView = qint16(view);
    lstEmployee->Clear();
    if (gSavingEstimate)
        deferList();
    else
        LoadMyFile();
    ClearTextBoxes();
}

// A save files one customer: the list of the whole book is not read for it.
void frmPhone::deferList()
{
    gAddressBookAction = QStringLiteral("A");
    mListLoaded = false;
    mRecords.clear();
    mLookedUpNumber = 0;
    mLookedUpKey.clear();
    try {
        CustomerFile().EnsureExists();
    } catch (const AppError &e) {
        reportError(QStringLiteral("Sub LoadMyFile"), 0, e.number(), e.description());
    }
}

CustomerRecord *frmPhone::known(qint32 recordNumber)
{
    if (mListLoaded)
        return recordNumber >= 1 && recordNumber <= mRecords.size() ? &mRecords[recordNumber - 1] : nullptr;
    return recordNumber >= 1 && recordNumber == mLookedUpNumber ? &mLookedUp : nullptr;
}

// A name a save's lookup compares: the record's field, where it lies in a
// stored record, its width, and the box that gives the text.
struct frmPhone::KeyField {
    QString CustomerRecord::*field;
    int offset;
    int width;
    TextBox *box;

    bool matches(const CustomerRecord &record) const { return sameField(record.*field, box->Text(), width); }
    bool mayMatch(const char *data, qsizetype available) const
    {
        return CustomerRecord::mayHold(data, available, offset, width, QStringView(box->Text()).left(width));
    }
};

// Lists the contact that the whole list would show last among those that
// match: the greatest row text in the list's order, the later record of
// equal ones. The same key is not looked up twice.
void frmPhone::lookUpLastMatch(const QList<KeyField> &key)
{
    QStringList texts{QString::number(view())};
    for (const KeyField &k : key)
        texts << k.box->Text();
    if (texts == mLookedUpKey)
        return;
    lstEmployee->Clear();
    mLookedUpNumber = 0;
    const int v = view();
    QString lastRow;
    CustomerFile().ForEachLive(
        CategoryOf(v),
        [&](const char *data, qsizetype available) {
            return std::all_of(key.begin(), key.end(), [&](const KeyField &k) { return k.mayMatch(data, available); });
        },
        [&](int n, const CustomerRecord &record) {
            if (!Listed(record, v)
                || !std::all_of(key.begin(), key.end(), [&](const KeyField &k) { return k.matches(record); }))
                return;
            QString row = RowText(record, v);
            if (mLookedUpNumber == 0 || listcollation::compare(row, lastRow) >= 0) {
                lastRow = std::move(row);
                mLookedUpNumber = n;
                mLookedUp = record;
            }
        });
    mLookedUpKey = texts;
    AddtoList(mLookedUpNumber);
}

void frmPhone::LoadMyFile()
{
    gAddressBookAction = QStringLiteral("A");
    mListLoaded = true;
    mLookedUpNumber = 0;
    mLookedUpKey.clear();
    try {
        CustomerFile file;
        file.EnsureExists();
        mRecords = file.ReadNames(CategoryOf(view()));
    } catch (const AppError &e) {
        mRecords.clear();
        reportError(QStringLiteral("Sub LoadMyFile"), 0, e.number(), e.description());
    }
    QList<std::pair<QString, int>> rows;
    rows.reserve(mRecords.size());
    for (int n = 0; n < mRecords.size(); ++n)
        if (Listed(mRecords[n], view()))
            rows.append({RowText(mRecords[n], view()), n + 1});
    lstEmployee->Clear();
    lstEmployee->AddItems(rows);
}

void frmPhone::AddtoList(qint32 recordNumber)
{
    const CustomerRecord *found = known(recordNumber);
    if (!found)
        return;
    const CustomerRecord &record = *found;
    if (CategoryOf(view()).isEmpty() || record.Category != CategoryOf(view()))
        return;
    lstEmployee->AddItem(RowText(record, view()));
    lstEmployee->setItemData(lstEmployee->NewIndex(), recordNumber);
}

void frmPhone::txtFind_Change()
{
    const QString typed = txtFind->Text();
    int found = -1;
    if (!typed.isEmpty()) {
        for (int i = 0; i < lstEmployee->ListCount(); ++i) {
            if (lstEmployee->List(i).startsWith(typed, Qt::CaseInsensitive)) {
                found = i;
                break;
            }
        }
    }
    lstEmployee->setListIndex(found);
}

void frmPhone::ClearTextBoxes()
{
    for (TextBox *box : contactBoxes())
        box->setText(QString());
    mShownRecord = 0;
    markContactStored();
}

void frmPhone::sFormActivate()
{
    if (gAddressBookAction == QLatin1String("U")) {
        ReadSelectedRecord();
        return;
    }
    ClearTextBoxes();
    txtFind->setText(QString());
    TextBox *first = byCompany(view()) ? txtCompany : txtLastName;
    if (first->isVisible())
        first->setFocus();
}

void frmPhone::cmdNew_click()
{
    if (!mayReplaceContact())
        return;
    gAddressBookAction = QStringLiteral("A");
    sFormActivate();
    txtDate->setText(Format(Clock::today(), QStringLiteral("Short Date")));
}

void frmPhone::txtDate_DblClick()
{
    txtDate->setText(Format(Clock::today(), QStringLiteral("Short Date")));
}

bool frmPhone::update()
{
    if (lstEmployee->ListIndex() < 0) {
        gAddressBookAction = QStringLiteral("U");
        MsgBox(QStringLiteral("Select record from the list"), MsgBoxStyle::vbInformation,
               QStringLiteral("No record selected"));
        return false;
    }
    if (!mayReplaceContact())
        return false;
    gAddressBookAction = QStringLiteral("U");
    sFormActivate();
    cmdMap->setToolTipText(QStringLiteral("Get a map to:\r\n") + txtStreet->Text() + QStringLiteral(",")
                           + txtCity->Text());
    return true;
}

void frmPhone::ReadSelectedRecord()
{
    const int row = lstEmployee->ListIndex();
    if (row < 0)
        return;
    try {
        const int n = lstEmployee->ItemData(row);
        mRecord = CustomerFile().Read(n);
        mRecordNumber = n;
        if (CustomerRecord *kept = known(n))
            *kept = mRecord;
        DisplayData();
        mShownRecord = n;
        mShownAsRead = mRecord;
    } catch (const AppError &e) {
        reportError(QStringLiteral("Sub ReadSelectedRecord"), 0, e.number(), e.description());
    }
}

void frmPhone::DisplayData()
{
    const QString fields[] = {mRecord.EntryDate, mRecord.Company,   mRecord.LastName, mRecord.FirstName,
                              mRecord.Street,    mRecord.City,      mRecord.State,    mRecord.Zip,
                              mRecord.Phone,     mRecord.WorkPhone, mRecord.CellPhone, mRecord.Pager,
                              mRecord.Fax,       mRecord.Email,     mRecord.Notes};
    const QList<TextBox *> boxes = contactBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(fields[i].trimmed());
    markContactStored();
}

void frmPhone::SaveData()
{
    QString *fields[] = {&mRecord.EntryDate, &mRecord.Company,   &mRecord.LastName, &mRecord.FirstName,
                         &mRecord.Street,    &mRecord.City,      &mRecord.State,    &mRecord.Zip,
                         &mRecord.Phone,     &mRecord.WorkPhone, &mRecord.CellPhone, &mRecord.Pager,
                         &mRecord.Fax,       &mRecord.Email,     &mRecord.Notes};
    const QList<TextBox *> boxes = contactBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        *fields[i] = boxes[i]->Text();
    mRecord.Category = CategoryOf(view());
}

// Raises AppError when the file cannot be written; the caller reports it.
void frmPhone::WriteRecord()
{
    CustomerFile file;
    if (gAddressBookAction == QLatin1String("A")) {
        mRecordNumber = file.Add(mRecord);
        mLookedUpKey.clear();
        if (!mListLoaded) {
            mLookedUpNumber = mRecordNumber;
            mLookedUp = mRecord;
        } else if (mRecords.size() == mRecordNumber - 1) {
            mRecords.append(mRecord);
        } else {
            mRecords = file.ReadNames(CategoryOf(view()));
        }
        return;
    }
    file.Write(mRecordNumber, mRecord);
    if (CustomerRecord *kept = known(mRecordNumber))
        *kept = mRecord;
}

void frmPhone::addContact()
{
    gAddressBookAction = QStringLiteral("A");
    mRecord = CustomerRecord::blank();
    SaveData();
    WriteRecord();
    mShownRecord = mRecordNumber;
    mShownAsRead = mRecord;
    markContactStored();
    const int before = lstEmployee->ListCount();
    AddtoList(mRecordNumber);
    if (lstEmployee->ListCount() > before)
        lstEmployee->setListIndex(lstEmployee->NewIndex());
}

// The record the boxes were read from takes only the fields they changed,
// and keeps what another program saved in it meanwhile; a record the boxes
// merely match a contact typed anew takes every box. Each is checked against
// the file at the write: a record another program wrote in between is read
// again. A record deleted meanwhile is never written into: the contact goes
// in as a new one.
bool frmPhone::updateContact(qint32 n)
{
    const CustomerFile file;
    const bool shown = n == mShownRecord;
    const QString contact = RowText(mShownAsRead, view());
    constexpr int kTries = 5;
    // Fields the user said Yes to writing over, with what the file held:
    // read again after a change meanwhile, only another change there asks.
    QHash<int, QString> agreed;
    for (int tries = 1;; ++tries) {
        const QByteArray stored = file.RecordBytes(n);
        const CustomerRecord now = CustomerRecord::decode(stored);
        if (now.isDeleted()) {
            if (shown && !ContactMerge::mayWriteDeletedAsNew(file.path(), contact))
                return false;
            if (CustomerRecord *kept = known(n))
                *kept = now;
            if (const int own = rowOfRecord(n); own >= 0)
                lstEmployee->RemoveItem(own);
            addContact();
            return true;
        }
        ContactMerge::Merged merged;
        if (shown) {
            merged = ContactMerge::merge(mShownAsRead, now, contactTexts());
            const auto theirsOf = [&](int i) { return (now.*ContactMerge::fields()[i].member).trimmed(); };
            const bool ask = std::any_of(merged.clashes.cbegin(), merged.clashes.cend(), [&](int i) {
                return !agreed.contains(i) || agreed.value(i) != theirsOf(i);
            });
            if (ask && !ContactMerge::mayWriteOverTheirs(file.path(), contact, now, merged.clashes))
                return false;
            for (const int i : merged.clashes)
                agreed.insert(i, theirsOf(i));
        } else {
            mRecord = now;
            SaveData();
            merged.record = mRecord;
        }
        CustomerFile::WriteResult result;
        try {
            result = file.WriteOver(n, stored, merged.record);
        } catch (const savefile::LockCancelled &) {
            return false; // as on No: the boxes keep what was typed
        }
        if (result != CustomerFile::WriteResult::Changed) {
            mRecord = merged.record;
            if (CustomerRecord *kept = known(n))
                *kept = mRecord;
            const QList<TextBox *> boxes = contactBoxes();
            for (const int i : merged.theirs)
                boxes[i]->setText((mRecord.*ContactMerge::fields()[i].member).trimmed());
            mShownRecord = n;
            mShownAsRead = mRecord;
            markContactStored();
            return true;
        }
        if (tries == kTries)
            Raise(ErrNo::PathFileAccess, QStringLiteral("Record %1 of %2 kept changing while it was saved.")
                                             .arg(n)
                                             .arg(QDir::toNativeSeparators(file.path())));
    }
}

// A contact another program changed since the window read it is deleted
// only on the user's word; the record is marked at the write only while it
// holds what was asked about.
bool frmPhone::deleteContact(qint32 n)
{
    const CustomerFile file;
    const bool shown = n == mShownRecord;
    const CustomerRecord *listed = known(n);
    // The shown contact was read whole; a row of the list, by its names.
    const QList<int> compared = shown ? QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}
                                      : QList<int>{1, 2, 3, 4};
    const CustomerRecord asRead = shown ? mShownAsRead : listed ? *listed : CustomerRecord();
    constexpr int kTries = 5;
    QByteArray agreed; // the record's bytes a Yes was for
    for (int tries = 1;; ++tries) {
        const QByteArray stored = file.RecordBytes(n);
        const CustomerRecord now = CustomerRecord::decode(stored);
        const QList<int> changed = (shown || listed) && !now.isDeleted()
                                       ? ContactMerge::changedFields(asRead, now, compared) : QList<int>{};
        if (!changed.isEmpty() && stored != agreed) {
            if (!ContactMerge::mayDeleteTheirs(file.path(), RowText(asRead, view()), now, changed)) {
                showTheirs(n, now);
                return false;
            }
            agreed = stored;
        }
        CustomerFile::WriteResult result;
        try {
            result = file.MarkDeletedOver(n, stored);
        } catch (const savefile::LockCancelled &) {
            return false;
        }
        if (result != CustomerFile::WriteResult::Changed) {
            mRecord = now;
            mRecord.Deleted = QStringLiteral("Y");
            if (CustomerRecord *kept = known(n))
                *kept = mRecord;
            return true;
        }
        if (tries == kTries)
            Raise(ErrNo::PathFileAccess, QStringLiteral("Record %1 of %2 kept changing while it was deleted.")
                                             .arg(n)
                                             .arg(QDir::toNativeSeparators(file.path())));
    }
}

// A No to deleting another program's change: the window shows the record as
// the file holds it, and boxes still showing what was read take its fields.
void frmPhone::showTheirs(qint32 n, const CustomerRecord &now)
{
    if (n == mShownRecord) {
        const ContactMerge::Merged merged = ContactMerge::merge(mShownAsRead, now, contactTexts());
        const bool untouched = contactTexts() == mStoredContact;
        const QList<TextBox *> boxes = contactBoxes();
        for (const int i : merged.theirs)
            boxes[i]->setText((now.*ContactMerge::fields()[i].member).trimmed());
        mShownAsRead = now;
        if (untouched)
            markContactStored();
    }
    if (CustomerRecord *kept = known(n))
        *kept = now;
    const int own = rowOfRecord(n);
    if (own < 0)
        return;
    const int chosen = lstEmployee->ListIndex();
    lstEmployee->RemoveItem(own);
    AddtoList(n);
    if (chosen == own)
        lstEmployee->setListIndex(rowOfRecord(n));
}

bool frmPhone::ActionToPerform()
{
    int line = 0;
    try {
        const QString action = gAddressBookAction;
        if (action == QLatin1String("A")) {
            line = 10;
            addContact();
            return true;
        }
        if (action != QLatin1String("U") && action != QLatin1String("D"))
            return true;
        const int row = lstEmployee->ListIndex();
        // An update files the shown contact in its own record, whatever row
        // is chosen; a delete takes the chosen row's.
        const qint32 n = action == QLatin1String("U") && mShownRecord > 0 ? mShownRecord
                         : row >= 0                                      ? lstEmployee->ItemData(row)
                                                                         : 0;
        if (n <= 0)
            return true;
        line = 30;
        mRecordNumber = n;
        if (action == QLatin1String("U")) {
            line = 40;
            if (!updateContact(n))
                return false;
            if (mRecordNumber != n)
                return true;
            if (const int own = rowOfRecord(mRecordNumber); own >= 0)
                lstEmployee->RemoveItem(own);
            AddtoList(mRecordNumber);
            lstEmployee->setListIndex(-1);
        } else {
            line = 50;
            if (!deleteContact(n))
                return false;
            lstEmployee->RemoveItem(row);
            lstEmployee->setListIndex(-1);
        }
        return true;
    } catch (const AppError &e) {
        reportError(QStringLiteral("Sub ActionToPerform"), line, e.number(), e.description());
        return false;
    }
}

// The contact in the boxes is filed in its own record: the one they were
// read from or last written to. A new contact is looked up by its stored
// name fields (views 0 and 1), so that one typed again updates its record;
// found nowhere, it is added. A row merely chosen, or one whose text only
// begins alike, is never written over.
void frmPhone::SelectAddressBookEntry()
{
    if (mShownRecord > 0) {
        lstEmployee->setListIndex(rowOfRecord(mShownRecord));
        gAddressBookAction = QStringLiteral("U");
        return;
    }
    QList<KeyField> key;
    if (view() == 0 && !txtCompany->Text().trimmed().isEmpty()) {
        key = {{&CustomerRecord::Company, CustomerRecord::CompanyAt, 25, txtCompany}};
    } else if (view() == 1) {
        key = {{&CustomerRecord::LastName, CustomerRecord::LastNameAt, 25, txtLastName},
               {&CustomerRecord::FirstName, CustomerRecord::FirstNameAt, 20, txtFirstName},
               {&CustomerRecord::Street, CustomerRecord::StreetAt, 45, txtStreet}};
    }
    auto rowMatches = [&](int row) {
        const CustomerRecord *record = known(lstEmployee->ItemData(row));
        return record && std::all_of(key.begin(), key.end(), [&](const KeyField &k) { return k.matches(*record); });
    };
    int found = -1;
    if (key.isEmpty()) {
        // Views 2 and 3 look for nothing.
    } else if (lstEmployee->ListIndex() >= 0 && rowMatches(lstEmployee->ListIndex())) {
        found = lstEmployee->ListIndex();
    } else {
        if (!mListLoaded)
            lookUpLastMatch(key);
        for (int row = lstEmployee->ListCount() - 1; row >= 0 && found < 0; --row)
            if (rowMatches(row))
                found = row;
    }
    lstEmployee->setListIndex(found);
    gAddressBookAction = found < 0 ? QStringLiteral("A") : QStringLiteral("U");
}

int frmPhone::rowOfRecord(qint32 recordNumber) const
{
    for (int row = 0; recordNumber > 0 && row < lstEmployee->ListCount(); ++row)
        if (lstEmployee->ItemData(row) == recordNumber)
            return row;
    return -1;
}

// A typed contact is asked about first; Yes saves it, and the row the user
// chose stays chosen though the save moves the rows.
bool frmPhone::mayReplaceContact()
{
    if (gSavingEstimate || !contactEdited())
        return true;
    const int row = lstEmployee->ListIndex();
    const qint32 chosen = row >= 0 ? lstEmployee->ItemData(row) : 0;
    if (!askToSaveContact())
        return false;
    lstEmployee->setListIndex(rowOfRecord(chosen));
    return true;
}

void frmPhone::cmdSave_Click()
{
    if (txtLastName->Text().trimmed().isEmpty() && txtCompany->Text().trimmed().isEmpty())
        return;
    SelectAddressBookEntry();
    ActionToPerform();
}

void frmPhone::cmdDelete_Click()
{
    if (lstEmployee->ListIndex() < 0) {
        MsgBox(QStringLiteral("Select record to delete"), MsgBoxStyle::vbInformation, QStringLiteral("Delete"));
    } else {
        // The shown contact's own edits go with it; another's are asked about.
        if (lstEmployee->ItemData(lstEmployee->ListIndex()) != mShownRecord && !mayReplaceContact())
            return;
        gAddressBookAction = QStringLiteral("D");
        // A contact the file still holds stays in the boxes.
        if (ActionToPerform())
            ClearTextBoxes();
    }
    gAddressBookAction = QStringLiteral("A");
}

void frmPhone::clickCommandButtons(const QString &ButtonToClick)
{
    try {
        if (ButtonToClick == QLatin1String("Save"))
            cmdSave_Click();
        else if (ButtonToClick == QLatin1String("New"))
            cmdNew_click();
        else if (ButtonToClick == QLatin1String("Update"))
            update();
    } catch (const AppError &e) {
        reportError(QStringLiteral("Sub clickCommandButtons(ButtonToClick As String"), 0, e.number(),
                    e.description());
    }
}

void frmPhone::lstEmployee_DblClick()
{
    if (!update())
        return;
    if (view() == 0 || view() == 1)
        insertIntoEstimate();
}

void frmPhone::cmdInsert_Click()
{
    if (lstEmployee->ListIndex() < 0) {
        MsgBox(QStringLiteral("You must select a record"), MsgBoxStyle::vbInformation,
               QStringLiteral("No record selected"));
        return;
    }
    if (update())
        insertIntoEstimate();
}
