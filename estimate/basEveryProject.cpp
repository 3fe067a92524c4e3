#include "estimate/basEveryProject.h"

#include "addressbook/frmPhone.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <cmath>

namespace basEveryProject {

qint32 RoundUpWhole(const double &value)
{
    return CLng(-std::floor(-value));
}

namespace {

frmPhone *addressBook()
{
    return qobject_cast<frmPhone *>(Forms::find(QStringLiteral("frmPhone")));
}

// The address book's own lookup picks the one contact whose stored fields
// equal the estimate's, so a save never rewrites a contact whose list row
// merely contains or begins with the key. Found: it is read and rewritten
// with the estimate's boxes (its date and notes kept); not found: added.
void fileCustomer(frmPhone *book)
{
    ClearfrmPhone();
    FillfrmPhone();
    book->lstEmployee->setListIndex(-1);
    book->SelectAddressBookEntry();
    if (book->lstEmployee->ListIndex() >= 0) {
        gAddressBookAction = QStringLiteral("U");
        book->clickCommandButtons(QStringLiteral("Update"));
        ClearfrmPhone();
        FillfrmPhone();
    }
    book->clickCommandButtons(QStringLiteral("Save"));
}

void runLink(const QString &heading, const QString &procedure)
{
    int line = 0;
    try {
        line = 10;
        frmPhone *book = addressBook();
        // An address book that could not use its file was closed: nothing is filed.
        if (!book || !book->Usable()) {
            if (book)
                Forms::unload(book);
            return;
        }
        line = 20;
        fileCustomer(book);
        line = 30;
        Forms::unload(book);
    } catch (const AppError &e) {
        ReportError(heading, QStringLiteral("basEveryProject"), procedure, line, e.number(), e.description());
        MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" basEveryProject ")
                   + e.description() + procedure + QStringLiteral(", Line: ") + QString::number(line),
               MsgBoxStyle::vbOKOnly);
    }
}

} // namespace

void saveCustomerInfo(const QString &lastname, const QString &firstname, const QString &street)
{
    // The boxes carry the customer; the lookup compares them field by field.
    Q_UNUSED(lastname) Q_UNUSED(firstname) Q_UNUSED(street)
    runLink(gSystemInfoText, QStringLiteral("saveCustomerInfo(lastname As String"));
}

void CustomerInfoByCompany(const QString &Company, const QString &JobAddress)
{
    Q_UNUSED(Company) Q_UNUSED(JobAddress)
    runLink(QStringLiteral("Error"), QStringLiteral("Sub CustomerInfoByCompany(Company As String"));
}

void ClearfrmPhone()
{
    try {
        frmPhone *book = addressBook();
        if (!book)
            return;
        for (TextBox *box : {book->txtFirstName, book->txtLastName, book->txtStreet, book->txtCity, book->txtState,
                             book->txtZip, book->txtPhone, book->txtWPhone, book->txtCell, book->txtPager,
                             book->txtFax, book->txtEmail, book->txtCompany})
            box->setText(QString());
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("basEveryProject"), QStringLiteral("Sub ClearfrmPhone()"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub ClearfrmPhone()"), 0);
    }
}

void FillfrmPhone()
{
    frmPhone *book = addressBook();
    TEGDESK *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    if (!book || !desk)
        return;
    const std::pair<TextBox *, TextBox *> copies[] = {
        {book->txtFirstName, desk->txtFname}, {book->txtLastName, desk->txtLname}, {book->txtStreet, desk->txtAddress},
        {book->txtCity, desk->txtCity},       {book->txtState, desk->txtState},    {book->txtZip, desk->txtZip},
        {book->txtPhone, desk->txtphone},     {book->txtWPhone, desk->txtWPhone},  {book->txtCell, desk->txtCell},
        {book->txtPager, desk->txtPager},     {book->txtFax, desk->txtFax},        {book->txtEmail, desk->txtEmail},
        {book->txtCompany, desk->txtCompany}};
    for (const auto &[to, from] : copies)
        to->setText(from->Text());
}

} // namespace basEveryProject
