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

#include <QLineEdit>

namespace {

void setBox(QWidget *desk, const char *name, const QString &text)
{
    if (auto *box = desk->findChild<TextBox *>(QLatin1String(name)))
        box->setText(text);
}

void tick(QWidget *desk, const char *name)
{
    if (auto *option = desk->findChild<OptionButton *>(QLatin1String(name)))
        option->setValue(true);
}

void focusBox(QWidget *desk, const char *name)
{
    auto *box = desk->findChild<QWidget *>(QLatin1String(name));
    if (desk->isVisible() && box && box->isVisible() && box->isEnabled())
        box->setFocus();
}

} // namespace

void frmPhone::insertIntoEstimate()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (gSavedBidLoaded) {
        const QString crlf = QStringLiteral("\r\n");
        const MsgBoxResult answer =
            MsgBox(QStringLiteral("Do you want to change the name on this saved bid ?      ") + crlf + crlf
                       + QStringLiteral("Select Ok to change the name") + crlf
                       + QStringLiteral("(You could have 2 bids with the same information)") + crlf + crlf
                       + QStringLiteral("Select No to start a new bid"),
                   MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbExclamation, QStringLiteral("Name Change ?"));
        if (answer == MsgBoxResult::Cancel)
            return;
        if (answer == MsgBoxResult::No)
            gSavedBidLoaded = false;   // clearall
    }
    if (view() == 0) {
        tick(desk, "optCompany");
        focusBox(desk, "txtJobAddress");
        desk->setWindowTitle(QStringLiteral("  Bid for ") + txtCompany->Text().trimmed());
    } else if (view() == 1) {
        tick(desk, "optLastName");
        focusBox(desk, "txtFname");
        desk->setWindowTitle(QStringLiteral("  Bid for ") + txtLastName->Text().trimmed());
    }
    const std::pair<const char *, TextBox *> copies[] = {
        {"txtLname", txtLastName}, {"txtFname", txtFirstName}, {"txtAddress", txtStreet},
        {"txtCity", txtCity},      {"txtState", txtState},     {"txtZip", txtZip},
        {"txtphone", txtPhone},    {"txtWPhone", txtWPhone},   {"txtCell", txtCell},
        {"txtPager", txtPager},    {"txtFax", txtFax},         {"txtEmail", txtEmail},
        {"txtCompany", txtCompany}};
    for (const auto &[name, box] : copies)
        setBox(desk, name, box->Text().trimmed());
    setBox(desk, "txtdate", Format(Clock::today(), QStringLiteral("Short Date")));
    SetToolBarMapCaptions();
    hide();
    desk->Show();
}
