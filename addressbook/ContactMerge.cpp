/*
 * Compares three states of a contact, the record as first read, the record in the file now and the
 * texts in the window, and words the Yes/No questions that precede a save or delete. Fields travel
 * as indices into one shared list, so what merge and changedFields return can be handed to the
 * question functions, which turn the indices back into names and values. Nothing here writes the
 * file: the caller acts on the merged record and the answer.
 */
#include "addressbook/ContactMerge.h"

#include "platform/system/msgbox.h"

#include <QDir>
#include <QFileInfo>

namespace ContactMerge {

const QList<Field> &fields()
{
    using R = CustomerRecord;
    static const QList<Field> list{
        {&R::EntryDate, "Entry Date"}, {&R::Company, "Company"},       {&R::LastName, "Last Name"},
        {&R::FirstName, "First Name"}, {&R::Street, "Street"},         {&R::City, "City"},
        {&R::State, "State"},          {&R::Zip, "Zip"},               {&R::Phone, "Phone"},
        {&R::WorkPhone, "Work Phone"}, {&R::CellPhone, "Cell Phone"}, {&R::Pager, "Pager"},
        {&R::Fax, "Fax"},              {&R::Email, "Email"},           {&R::Notes, "Notes"}};
    return list;
}

// With City read as "Reno": file "Elko", box "Reno" puts it in theirs and keeps "Elko"; file
// "Elko", box "Sparks" is a clash and the record takes "Sparks"; "Elko" in both is neither.
Merged merge(const CustomerRecord &asRead, const CustomerRecord &now, const QStringList &boxes)
{
    // Starting from now, not asRead, keeps what was saved in fields the window left alone.
    Merged out;
    out.record = now;
    for (int i = 0; i < fields().size(); ++i) {
        const auto member = fields()[i].member;
        const QString before = (asRead.*member).trimmed();
        // A list shorter than fields() yields empty texts here, so the missing boxes would count
        // as cleared.
        const bool here = boxes.value(i).trimmed() != before;
        const bool there = (now.*member).trimmed() != before;
        if (here)
            out.record.*member = boxes.value(i);
        if (there && !here)
            out.theirs << i;
        else if (there && (now.*member).trimmed() != boxes.value(i).trimmed())
            out.clashes << i;
    }
    return out;
}

namespace {

QString fileShown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

constexpr int kAsk = MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2;

// "Notes", "City and Notes", "Phone, City and Notes".
QString joined(const QStringList &parts)
{
    // Also keeps last() below from being called on an empty list.
    if (parts.size() < 2)
        return parts.join(QString());
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
}

} // namespace

// Looks only at the two records, not the boxes; each index must lie within fields(), as [] does
// not check it.
QList<int> changedFields(const CustomerRecord &asRead, const CustomerRecord &now, const QList<int> &compared)
{
    QList<int> out;
    for (const int i : compared) {
        const auto member = fields()[i].member;
        if ((asRead.*member).trimmed() != (now.*member).trimmed())
            out << i;
    }
    return out;
}

namespace {

// "City \"Reno\" and Notes \"\"": what the file holds now in those fields.
QString heldIn(const CustomerRecord &now, const QList<int> &which)
{
    QStringList held;
    for (const int i : which)
        held << QStringLiteral("%1 \"%2\"").arg(QLatin1String(fields()[i].name), (now.*fields()[i].member).trimmed());
    return joined(held);
}

} // namespace

bool mayDeleteTheirs(const QString &path, const QString &contact, const CustomerRecord &now, const QList<int> &changed)
{
    // One arg call fills all the places in a single pass, so a "%1" typed into a contact's field
    // stays as typed.
    const QString said =
        QStringLiteral("The contact \"%1\" has changed in the file \"%2\" since it was read (another program may "
                       "have saved it): there it now holds %3. Deleting it deletes that change too.\r\n\r\nDelete "
                       "the contact anyway? No leaves the file as it is.")
            .arg(contact, fileShown(path), heldIn(now, changed));
    // Any answer but Yes counts as a refusal.
    return MsgBox(said, kAsk) == MsgBoxResult::Yes;
}

bool mayWriteOverTheirs(const QString &path, const QString &contact, const CustomerRecord &now,
                        const QList<int> &clashes)
{
    QStringList names;
    for (const int i : clashes)
        names << QLatin1String(fields()[i].name);
    // Clashes in City and Notes read "the City and Notes shown here over them"; a single one ends
    // in "it".
    const QString said =
        QStringLiteral("The contact \"%1\" has changed in the file \"%2\" since it was read (another program may "
                       "have saved it): there it now holds %3. Saving writes the %4 shown here over %5; whatever "
                       "else was saved there is kept.\r\n\r\nSave the contact anyway? No leaves the file as it is.")
            .arg(contact, fileShown(path), heldIn(now, clashes), joined(names),
                 clashes.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    return MsgBox(said, kAsk) == MsgBoxResult::Yes;
}

bool mayWriteDeletedAsNew(const QString &path, const QString &contact)
{
    const QString said =
        QStringLiteral("The contact \"%1\" has been deleted from the file \"%2\" since it was read (another program "
                       "may have deleted it). Saving writes the contact as shown as a new contact; the deleted one "
                       "stays deleted.\r\n\r\nSave the contact anyway? No leaves the file as it is.")
            .arg(contact, fileShown(path));
    return MsgBox(said, kAsk) == MsgBoxResult::Yes;
}

} // namespace ContactMerge
