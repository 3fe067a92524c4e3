// The e-mail window's address list: the address book's contacts in one of
// four views, the find box and Copy into a destination box.
#include "mail/frmMain.h"

#include "addressbook/CustomerFile.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"

#include <QFileInfo>
#include <QStyledItemDelegate>

namespace {

// Entries longer than the list end in "..." within its width, instead of
// running under a horizontal scroll bar; their tip holds the whole text.
class ListWidthDelegate : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so Qt deletes the delegate with it and m_list needs
    // no release here.
    explicit ListWidthDelegate(QListWidget *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only the width is capped: an entry 400 wide in a viewport of 180 reports 180, and its
        // height stays as measured.
        size.setWidth(std::min(size.width(), m_list->viewport()->width()));
        return size;
    }

private:
    QListWidget *m_list;
};

// Goes over the whole list again, so it is called after rows were added; a row added later has no
// tip of its own until the next call.
void showWholeTextsAsTips(QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setToolTip(list->item(i)->text());
}

} // namespace

void frmMain::buildAddressList()
{
    PicSort = new Frame(PicTop, QStringLiteral("  Sort by:  "));
    PicSort->setObjectName(QStringLiteral("PicSort"));
    place(PicSort, 120, 60, 2760, 1500);
    // The order of this table is the view number: company 0, last name 1, suppliers 2, personal 3.
    // tickView repeats the same order and imgView is filled in it, so a change here has to be made
    // there too. The tops alone decide the order on the screen, where Last Name stands first.
    const struct {
        OptionButton **option;
        const char *name;
        const char *caption;
        int top;
    } views[] = {{&optCompany, "optCompany", "Company Name", 540},
                 {&optLastName, "optLastName", "Last Name ", 240},
                 {&optSupplier, "optSupplier", "Suppliers/Subcontractors", 840},
                 {&optPersonal, "optPersonal", "Personal", 1140}};
    for (int v = 0; v < 4; ++v) {
        auto *o = new OptionButton(PicSort, QLatin1String(views[v].caption));
        o->setObjectName(QLatin1String(views[v].name));
        place(o, 480, views[v].top, 2220, 285);
        *views[v].option = o;
        auto *pic = new PictureBox(PicSort);
        pic->setObjectName(QStringLiteral("imgView(%1)").arg(v));
        place(pic, 120, views[v].top, 300, 285);
        imgView.append(pic);
    }
    txtFind = new TextBox(PicTop);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    place(txtFind, 120, 1620, 2760, 315);
    lstEmployee = new ListBox(PicTop);
    lstEmployee->setObjectName(QStringLiteral("lstEmployee"));
    // Sorting moves rows about, so a row's index says nothing about its record; the record number
    // travels with the row as item data instead.
    lstEmployee->setSorted(true);
    lstEmployee->setToolTip(QStringLiteral("Double click to copy to destination"));
    place(lstEmployee, 120, 1980, 2760, 1380);
    lstEmployee->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstEmployee->setTextElideMode(Qt::ElideRight);
    // Adjust lays the rows out again when the list is resized, so their width is capped at the new
    // viewport and not at the old one.
    lstEmployee->setResizeMode(QListView::Adjust);
    lstEmployee->setItemDelegate(new ListWidthDelegate(lstEmployee));
    cmdEdit = new ClikpadButton(PicTop, QStringLiteral("Copy"));
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    cmdEdit->setTipTitle(QStringLiteral("Information"));
    cmdEdit->setTipStyle(1);
    cmdEdit->setToolTipText(QStringLiteral("Select a record and click to add to: To, Cc or Bcc"));
    place(cmdEdit, 2970, 1620, 1110, 345);
    Picture3 = new PictureBox(PicTop);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    place(Picture3, 2970, 2040, 1170, 1140);
    Label5 = new Label(Picture3, QStringLiteral("Add to:"));
    Label5->setObjectName(QStringLiteral("Label5"));
    place(Label5, 0, 0, 1170, 255);
    const struct {
        OptionButton **option;
        const char *name;
        const char *caption;
    } targets[] = {{&optToEmail, "optToEmail", "To Email"},
                   {&optToCCEmail, "optToCCEmail", "Cc Email"},
                   {&optToBccEmail, "optToBccEmail", "Bcc Email"}};
    // Each option as high as its round button and caption need.
    int top = 255;
    // The options start at 255, 540 and 825, and the last one ends at 1110, inside the 1140 of
    // Picture3.
    for (const auto &t : targets) {
        *t.option = new OptionButton(Picture3, QLatin1String(t.caption));
        (*t.option)->setObjectName(QLatin1String(t.name));
        place(*t.option, 0, top, 1170, 285);
        top += 285;
    }
    // To is the destination at the start; DisplayData also falls back to it when neither Cc nor
    // Bcc is chosen.
    optToEmail->setValue(true);
}

// Needs buildAddressList to have run, because it indexes the four imgView entries made there.
void frmMain::firstloadsub()
{
    // The address book's own layout check and conversion.
    if (QFileInfo::exists(CustomerFile::DefaultPath()))
        CustomerFile::ConvertUdtifNeeded();
    mTooltip = std::make_unique<CTooltip>();
    mTooltip->setStyle(1);
    mTooltip->setIcon(1);
    const int numbers[] = {160, 161, 158, 159};     // by view number
    for (int v = 0; v < 4; ++v)
        imgView[v]->setPicture(QPixmap(QStringLiteral(":/mail/%1.png").arg(numbers[v])));
}

// Chooses a view from code and gets its contacts listed; a number outside 0 to 3 becomes view 0.
void frmMain::tickView(int view)
{
    OptionButton *options[] = {optCompany, optLastName, optSupplier, optPersonal};
    if (view < 0 || view > 3)
        view = 0;
    // An option that is already chosen does not change when set again, so the handler is called
    // directly to load the list.
    if (options[view]->Value())
        optView_Click(view);
    else
        options[view]->setValue(true);     // its Click loads the list
}

// The view is stored before the load because LoadMyFile filters the records and builds the row
// texts by m_view.
void frmMain::optView_Click(int view)
{
    // The estimate's naming mode and the address book's view stay their own.
    m_view = view;
    lstEmployee->Clear();
    LoadMyFile();
}

void frmMain::LoadMyFile()
{
    gAddressBookAction = QStringLiteral("A");
    try {
        mRecords = CustomerFile().ReadAll(true);
    } catch (const AppError &) {
        mRecords.clear();     // an unreadable address book lists nothing
    }
    QList<std::pair<QString, int>> rows;
    rows.reserve(mRecords.size());
    for (int n = 0; n < mRecords.size(); ++n) {
        // Record numbers start at 1 and the index at 0, so the record at n = 4 is listed with the
        // number 5. ReadSelectedContact later hands that number to CustomerFile::Read.
        if (frmPhone::Listed(mRecords[n], m_view))
            rows.append({frmPhone::RowText(mRecords[n], m_view), n + 1});
    }
    lstEmployee->Clear();
    lstEmployee->AddItems(rows);
    showWholeTextsAsTips(lstEmployee);
}

void frmMain::AddtoList(qint32 recordNumber)
{
    // Works on the records of the last load: a number outside them adds nothing, and neither does
    // a record whose category differs from that of the current view.
    if (recordNumber < 1 || recordNumber > mRecords.size())
        return;
    const CustomerRecord &record = mRecords[recordNumber - 1];
    if (record.Category != frmPhone::CategoryOf(m_view))
        return;
    lstEmployee->AddItem(frmPhone::RowText(record, m_view));
    // NewIndex is asked right after the insertion, since the sorted list may have put the entry
    // anywhere.
    lstEmployee->setItemData(lstEmployee->NewIndex(), recordNumber);
    showWholeTextsAsTips(lstEmployee);
}

// Selects the first entry that begins with the typed text, ignoring case: "sm" finds "Smith" but
// not "Asmara". An empty box or no match sets -1, which clears the selection, so that a Copy then
// asks for a record.
void frmMain::txtFind_Change()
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

// Copies the selected contact's address to the chosen destination. The action "U" has to be set
// before sFormActivate, which reads a contact only for "D" or "U". True means that a row was
// selected, not that an address was copied.
bool frmMain::update()
{
    gAddressBookAction = QStringLiteral("U");
    if (lstEmployee->ListIndex() < 0) {
        MsgBox(QStringLiteral("Select record from the list"), MsgBoxStyle::vbInformation,
               QStringLiteral("No record selected"));
        return false;
    }
    sFormActivate();
    if (PicSMTP->isVisible())
        cmdSMTP_Click();
    return true;
}

void frmMain::sFormActivate()
{
    if (gAddressBookAction == QLatin1String("D") || gAddressBookAction == QLatin1String("U"))
        ReadSelectedContact();
}

void frmMain::ReadSelectedContact()
{
    const int row = lstEmployee->ListIndex();
    if (row < 0)
        return;
    try {
        // The record is read from the file again and not taken from mRecords, so the address is
        // the one stored now. A failed read throws before the assignment.
        mRecord = CustomerFile().Read(lstEmployee->ItemData(row));
    } catch (const AppError &) {
        return;     // the record buffer keeps what it held
    }
    DisplayData();
}

void frmMain::DisplayData()
{
    TextBox *target = optToCCEmail->Value() ? txtCc : optToBccEmail->Value() ? txtBcc : txtTo;
    // Trimming makes an address of blanks count as none, which leads to the notice below.
    const QString address = mRecord.Email.trimmed();
    // The addresses typed in the box are worth more than an empty copy.
    if (address.isEmpty()) {
        MsgBox(QStringLiteral("The contact \"") + lstEmployee->Text()
                   + QStringLiteral("\" has no e-mail address in the address book."),
               MsgBoxStyle::vbInformation, QStringLiteral("No e-mail address"));
        return;
    }
    // The address replaces the whole content of the box; it is not joined to what stood there.
    target->setText(address);
}
