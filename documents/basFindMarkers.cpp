// The placement markers: which estimate value each stands for, and their
// replacement in the document writer's text.
#include "documents/basFindMarkers.h"

#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbformat.h"
#include "platform/runtime/vbnum.h"

#include <QRegularExpression>

#include <algorithm>

namespace basFindMarkers {

namespace {

QString atLeastThree(const QString &text)
{
    return text.size() < 3 ? QString() : text;
}

// The job's place on one line: its address, a comma, its city; either alone
// when the other is empty. A city line without state or zip keeps no comma
// and blank at its end, which would stand before the sentence's next word.
QString addressAndCity(const QString &address, QString city)
{
    static const QRegularExpression openEnd(QStringLiteral("[,\\s]+$"));
    city.remove(openEnd);
    if (address.isEmpty() || city.isEmpty())
        return address + city;
    return address + QStringLiteral(", ") + city;
}

// Both amounts added as Currency; an amount that is no number leaves the
// marker without a value rather than stopping the filling.
QString newPrice(const QString &proposal, const QString &changeOrder)
{
    if (proposal.isEmpty() || changeOrder.isEmpty())
        return QString();
    try {
        return Format(CCur(proposal) + CCur(changeOrder), QStringLiteral("Currency"));
    } catch (const AppError &) {
        return QString();
    }
}

struct Range {
    int start;
    int end;
};

} // namespace

QString CityLine(const QString &city, const QString &state, const QString &zip)
{
    return atLeastThree(city + u',' + state + u' ' + zip);
}

QList<Marker> MarkerValues(const TEGDESK &d)
{
    const bool byCompany = gSaveByMode == 0;
    const QString cityLine = CityLine(d.txtCity->Text(), d.txtState->Text(), d.txtZip->Text());
    const QString proposal = d.DocGrid->TextMatrix(1, 1);
    const QString changeOrder = d.DocGrid->TextMatrix(2, 1);
    const QString invoice = d.DocGrid->TextMatrix(3, 1);

    const Marker date{QStringLiteral("#date"), d.txtdate->Text()};
    const Marker date2{QStringLiteral("#date2"), d.txtdate->Text()};
    const Marker name{QStringLiteral("#Name"),
                      byCompany ? d.txtCompany->Text() : d.txtFname->Text() + u' ' + d.txtLname->Text()};
    const Marker address{QStringLiteral("#address"), d.txtAddress->Text()};
    const Marker cityStateZip{QStringLiteral("#citystatezip"), cityLine};
    const Marker jobAddress{QStringLiteral("#jobaddress"), byCompany ? d.txtJobAddress->Text() : d.txtAddress->Text()};
    const Marker jobCity{QStringLiteral("#jobcity"), byCompany ? d.txtJobCity->Text() : cityLine};
    const Marker jobAddressCity{QStringLiteral("#JobAddressCity"), addressAndCity(jobAddress.value, jobCity.value)};
    const Marker planLot{QStringLiteral("#planlotnumber"),
                         atLeastThree(d.txtPlanNumber->Text() + u' ' + d.txtLotNumber->Text())};
    // An invoice bills its own amount however the job is filed; the others
    // quote the proposal's (a change order's own amount is #changeprice).
    const Marker price{QStringLiteral("#price"), gDocumentType == QLatin1String("Invoice") ? invoice : proposal};
    const Marker changePrice{QStringLiteral("#changeprice"), changeOrder};
    const Marker newprice{QStringLiteral("#newprice"), newPrice(proposal, changeOrder)};
    const Marker phones[] = {{QStringLiteral("#hphone"), d.txtphone->Text()},
                             {QStringLiteral("#wphone"), d.txtWPhone->Text()},
                             {QStringLiteral("#cphone"), d.txtCell->Text()},
                             {QStringLiteral("#faxnumber"), d.txtFax->Text()},
                             {QStringLiteral("#email"), d.txtEmail->Text()}};

    QList<Marker> list{date, date2, name, address, cityStateZip, jobAddress, jobCity, jobAddressCity};
    if (byCompany)
        list << planLot << price << changePrice << newprice;
    else
        list << price << changePrice << newprice << planLot;
    for (const Marker &m : phones)
        list << m;
    return list;
}

void ReplaceMarkers(RichTextBox *box, const QList<Marker> &markers)
{
    const int options = RichTextBox::rtfWholeWord;
    QList<Range> inserted;
    for (const Marker &m : markers) {
        try {
            box->setSelStart(0);
            int from = 0;
            int p = box->Find(m.name, from, -1, options | RichTextBox::rtfNoHighlight);
            // A find inside a value already put in is passed over.
            for (auto hit = inserted.cend(); p >= 0;) {
                hit = std::find_if(inserted.cbegin(), inserted.cend(),
                                   [p](const Range &r) { return p >= r.start && p < r.end; });
                if (hit == inserted.cend())
                    break;
                from = hit->end;
                p = box->Find(m.name, from, -1, options | RichTextBox::rtfNoHighlight);
            }
            if (p < 0)
                continue;
            box->setSelStart(p);
            box->setSelLength(int(m.name.size()));
            box->setSelText(m.value);
            const int end = box->SelStart();
            const int delta = (end - p) - int(m.name.size());
            for (Range &r : inserted)
                if (r.start > p) {
                    r.start += delta;
                    r.end += delta;
                }
            if (end > p)
                inserted.append({p, end});
        } catch (const AppError &) {
            // A marker that cannot be replaced (protected text) stays; the rest are still filled.
        }
        box->setSelStart(0);
    }
}

void FillMarkers()
{
    const TEGDESK *desk = Forms::get<TEGDESK>();
    const QList<Marker> markers = MarkerValues(*desk);
    ReplaceMarkers(Forms::get<frmRichText>()->myrtf1, markers);
}

} // namespace basFindMarkers
