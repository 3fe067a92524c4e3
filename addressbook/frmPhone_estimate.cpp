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

namespace {

void focusIfShown(TEGDESK *desk, QWidget *box)
{
    if (desk->isVisible() && box->isVisible() && box->isEnabled())
        box->setFocus();
}

// Yes goes on with the open estimate, No starts a new one, Cancel stops.
bool askNameChange(TEGDESK *desk)
{
    const QString crlf = QStringLiteral("\r\n");
    const MsgBoxResult answer =
        MsgBox(QStringLiteral("Do you want to change the name on this saved bid ?      ") + crlf + crlf
                   + QStringLiteral("Select Ok to change the name") + crlf
                   + QStringLiteral("(You could have 2 bids with the same information)") + crlf + crlf
                   + QStringLiteral("Select No to start a new bid"),
               MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbExclamation, QStringLiteral("Name Change ?"));
    if (answer == MsgBoxResult::Cancel)
        return false;
    // A costing window that refuses to close stops the insert.
    if (answer == MsgBoxResult::No)
        return desk->clearall(TEGDESK::StartOver::NewBid);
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
    // The estimate's close waits for the insert, which saves and shows notices on it.
    const Forms::Command onEstimate(desk);
    const QStringList before = customerShown(desk);
    if (gSavedBidLoaded && !askNameChange(desk))
        return;
    if (view() == 0) {
        desk->optCompany->setValue(true);
        focusIfShown(desk, desk->txtJobAddress);
        desk->setWindowTitle(QStringLiteral("  Bid for ") + txtCompany->Text().trimmed());
    } else if (view() == 1) {
        desk->optLastName->setValue(true);
        focusIfShown(desk, desk->txtFname);
        desk->setWindowTitle(QStringLiteral("  Bid for ") + txtLastName->Text().trimmed());
    }
    desk->ClearCustomerInfoOnly();
    const std::pair<TextBox *, TextBox *> copies[] = {
        {desk->txtLname, txtLastName}, {desk->txtFname, txtFirstName}, {desk->txtAddress, txtStreet},
        {desk->txtCity, txtCity},      {desk->txtState, txtState},     {desk->txtZip, txtZip},
        {desk->txtphone, txtPhone},    {desk->txtWPhone, txtWPhone},   {desk->txtCell, txtCell},
        {desk->txtPager, txtPager},    {desk->txtFax, txtFax},         {desk->txtEmail, txtEmail},
        {desk->txtCompany, txtCompany}};
    for (const auto &[to, from] : copies)
        to->setText(from->Text().trimmed());
    desk->txtdate->setText(Format(Clock::today(), QStringLiteral("Short Date")));
    // The job now names another customer: leaving asks about saving it.
    if (customerShown(desk) != before)
        desk->mIsDirty = true;
    desk->ChangeToWhite();
    SetToolBarMapCaptions();
    hide();
    desk->Show();
}
