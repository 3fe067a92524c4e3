// Insert Into Estimate: the chosen contact becomes the estimate's customer.
#include "addressbook/frmPhone.h"

#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/system/msgbox.h"
#include "ui/basMapWeather.h"

#include <QPointer>
#include <iterator>

namespace {

void focusIfShown(TEGDESK *desk, QWidget *box)
{
    if (desk->isVisible() && box->isVisible() && box->isEnabled())
        box->setFocus();
}

// Yes goes on with the open estimate, No starts a new bid as New does
// (its question about unsaved changes first), Cancel stops.
bool askNameChange(TEGDESK *desk)
{
    const QString crlf = QStringLiteral("\r\n");
    const MsgBoxResult answer =
        MsgBox(QStringLiteral("Do you want to change the name on this saved bid ?      ") + crlf + crlf
                   + QStringLiteral("Select Yes to change the name") + crlf
                   + QStringLiteral("(You could have 2 bids with the same information)") + crlf + crlf
                   + QStringLiteral("Select No to start a new bid"),
               MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbExclamation, QStringLiteral("Name Change ?"));
    if (answer == MsgBoxResult::Cancel)
        return false;
    if (answer == MsgBoxResult::No) {
        const QPointer<TEGDESK> alive(desk);
        if (!desk->newEstimate() || !alive)
            return false;
        // The new bid measures as New leaves it, not as the last job did.
        gClearedFieldValue = qint16(desk->mMeasureMode);
    }
    return true;
}

// The estimate's customer as its boxes show it.
QStringList customerShown(const TEGDESK *desk)
{
    QStringList texts;
    for (const TextBox *t : {desk->txtLname, desk->txtFname, desk->txtAddress, desk->txtCity, desk->txtState,
                             desk->txtZip, desk->txtphone, desk->txtWPhone, desk->txtCell, desk->txtPager,
                             desk->txtFax, desk->txtEmail, desk->txtCompany, desk->txtJobAddress, desk->txtJobCity,
                             desk->txtLotNumber, desk->txtPlanNumber, desk->txtNotes, desk->txtdate})
        texts << t->Text();
    return texts;
}

} // namespace

void frmPhone::insertIntoEstimate()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    // Taken before the question: a Save on the way to a new bid files the
    // last customer through a book of its own, and this one goes.
    const int shownView = view();
    TextBox *const boxes[] = {txtLastName, txtFirstName, txtStreet, txtCity, txtState, txtZip, txtPhone,
                              txtWPhone, txtCell, txtPager, txtFax, txtEmail, txtCompany};
    QStringList picked;
    for (const TextBox *t : boxes)
        picked << t->Text().trimmed();
    // The estimate's close waits for the insert, which saves and shows notices on it.
    const Forms::Command onEstimate(desk);
    if (gSavedBidLoaded && !askNameChange(desk))
        return;
    const QStringList before = customerShown(desk);
    if (shownView == 0) {
        desk->optCompany->setValue(true);
        focusIfShown(desk, desk->txtJobAddress);
        desk->setWindowTitle(QStringLiteral("  Bid for ") + picked[12]);
    } else if (shownView == 1) {
        desk->optLastName->setValue(true);
        focusIfShown(desk, desk->txtFname);
        desk->setWindowTitle(QStringLiteral("  Bid for ") + picked[0]);
    }
    desk->ClearCustomerInfoOnly();
    TextBox *const into[] = {desk->txtLname, desk->txtFname, desk->txtAddress, desk->txtCity, desk->txtState,
                             desk->txtZip,   desk->txtphone, desk->txtWPhone,  desk->txtCell, desk->txtPager,
                             desk->txtFax,   desk->txtEmail, desk->txtCompany};
    for (int i = 0; i < int(std::size(into)); ++i)
        into[i]->setText(picked[i]);
    desk->txtdate->setText(Format(Clock::today(), QStringLiteral("Short Date")));
    // The job now names another customer: leaving asks about saving it.
    if (customerShown(desk) != before)
        desk->mIsDirty = true;
    desk->ChangeToWhite();
    SetToolBarMapCaptions();
    hide();
    if (QWidget *book = Forms::find(QStringLiteral("frmPhone")))
        book->hide();
    desk->Show();
}
