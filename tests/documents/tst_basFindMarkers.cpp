/*
 * Checks how "#..." markers in a rich text document are replaced with data from the customer form
 * and its price grid. MarkerValues turns the boxes and grid cells into an ordered list of name and
 * value pairs, and ReplaceMarkers puts such a list into a text box. FillMarkers does both for the
 * box of frmRichText, so some tests check the list, some the replacing and some the whole path.
 * Two globals steer the values: gDocumentType, which init() sets back before each test, and
 * gSaveByMode, which a test that reads the desk has to set itself before asking for values.
 */
#include "estimate/DeskFixture.h"
#include "support/Bench.h"
#include "support/AppMain.h"

#include "documents/basFindMarkers.h"
#include "editor/frmRichText.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/richtext/RichTextBox.h"
#include "support/Floor.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

using basFindMarkers::Marker;

namespace {

// Returns an empty array when the file can't be opened. A missing template therefore shows up as a
// failed text check in the test, not as an error here.
QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(TEGWELL_FIXTURES "/documents/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The worked example's customer: Dana Whitfield of Whitfield Property Group.
void fillCustomer(TEGDESK *d)
{
    // The mailing address and the job address differ on purpose: a test can tell from the value
    // which of the two boxes was read.
    const QList<QPair<TextBox *, const char *>> boxes{
        {d->txtFname, "Dana"},           {d->txtLname, "Whitfield"},
        {d->txtCompany, "Whitfield Property Group"},
        {d->txtAddress, "418 Alder Lane"}, {d->txtCity, "Medford"},
        {d->txtState, "OR"},             {d->txtZip, "97501"},
        {d->txtJobAddress, "22 Canyon Rd"}, {d->txtJobCity, "Ashland"},
        {d->txtPlanNumber, "P-14"},      {d->txtLotNumber, "Lot 7"},
        {d->txtdate, "3/7/2025"},        {d->txtphone, "541-555-0100"},
        {d->txtWPhone, "541-555-0101"},  {d->txtCell, "541-555-0102"},
        {d->txtFax, "541-555-0103"},     {d->txtEmail, "dana@example.com"}};
    for (const auto &[box, text] : boxes)
        box->setText(QString::fromUtf8(text));
    // Column 1 holds the amounts: row 1 is what #price gives for a proposal, row 2 is
    // #changeprice. Their sum, 13,630.50, is what #newprice must come to.
    d->DocGrid->setTextMatrix(1, 1, QStringLiteral("$12,480.00"));
    d->DocGrid->setTextMatrix(2, 1, QStringLiteral("$1,150.50"));
}

// Gives "<missing>" for a name that is not in the list, so that a row expecting an empty value
// fails when the marker itself is absent.
QString valueOf(const QList<Marker> &markers, const QString &name)
{
    for (const Marker &m : markers)
        if (m.name == name)
            return m.value;
    return QStringLiteral("<missing>");
}

// Runs ReplaceMarkers on a box of its own with a list made by the test. Neither the desk nor the
// two globals play a part.
QString filled(const QString &text, const QList<Marker> &markers)
{
    RichTextBox box;
    box.setText(text);
    basFindMarkers::ReplaceMarkers(&box, markers);
    return box.Text();
}

} // namespace

class tst_basFindMarkers : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row, so the document type set by
    // one test can't reach the next. gSaveByMode is not reset here.
    void init() { gDocumentType = QStringLiteral("Proposal"); }
    void proposal_data();
    void proposal();
    void changeOrderAddsThePrices();
    void values_data();
    void values();
    void orderOfMarkers();
    void replacement_data();
    void replacement();
    void valuesAreInert();
    void companyLandsLiterally();
    void valueTakesTheMarkersFormat();
    void unreadableAmountLeavesNewPriceEmpty();
    void protectedMarkerStaysAndTheRestAreFilled();
    void bigDocumentTime();
};

void tst_basFindMarkers::proposal_data()
{
    // The names given here must match those in QFETCH, and each row must supply its values in this
    // order and of these types. A saveBy of 1 names the customer by person, 0 by company.
    QTest::addColumn<int>("saveBy");
    QTest::addColumn<QStringList>("expected");
    // By last name the job location repeats the customer's own address, although the job boxes
    // hold 22 Canyon Rd and Ashland. #paragraph_marker is not in the list from MarkerValues, so it
    // has to survive in the text.
    QTest::newRow("by last name")
        << 1
        << QStringList{"\r\nPROPOSAL\r\n3/7/2025\r\n\r\nDana Whitfield\r\n418 Alder Lane\r\nMedford,OR 97501\r\n\r\n"
                       "Job location: 418 Alder Lane, Medford,OR 97501\r\nPlan / Lot: P-14 Lot 7\r\n",
                       "for the sum of: $12,480.00\r\n", "\r\n#paragraph_marker\r\n"};
    // The same template and the same customer: only the mode changes, and with it the name line
    // and the job location.
    QTest::newRow("by company")
        << 0
        << QStringList{"3/7/2025\r\n\r\nWhitfield Property Group\r\n418 Alder Lane\r\nMedford,OR 97501\r\n",
                       "Job location: 22 Canyon Rd, Ashland\r\n", "for the sum of: $12,480.00\r\n"};
}

void tst_basFindMarkers::proposal()
{
    QFETCH(int, saveBy);
    QFETCH(QStringList, expected);
    DeskFixture fixtureFolder;
    TEGDESK *desk = Forms::get<TEGDESK>();
    gSaveByMode = qint16(saveBy);
    fillCustomer(desk);
    RichTextBox *box = Forms::get<frmRichText>()->myrtf1;
    // The template has to be loaded before FillMarkers, which works on whatever this box holds at
    // that moment.
    box->setTextRTFBytes(fixture(QStringLiteral("proposal.rtf")));
    basFindMarkers::FillMarkers();
    const QString text = box->Text();
    // The lines above the first marker must come through untouched.
    QVERIFY(text.startsWith(QStringLiteral("Replace this and everything below with your data\r\n")));
    for (const QString &part : expected)
        QVERIFY2(text.contains(part), qPrintable(text));
    // "#date" is also the beginning of "#date2", so this one check shows that neither is left
    // over.
    QVERIFY(!text.contains(QStringLiteral("#date")));
}

void tst_basFindMarkers::changeOrderAddsThePrices()
{
    DeskFixture fixtureFolder;
    TEGDESK *desk = Forms::get<TEGDESK>();
    gSaveByMode = 1;
    // Overrides the type set by init(), and must come before FillMarkers, which reads the type
    // when it picks the values.
    gDocumentType = QStringLiteral("Change Order");
    fillCustomer(desk);
    RichTextBox *box = Forms::get<frmRichText>()->myrtf1;
    box->setTextRTFBytes(fixture(QStringLiteral("change-order.rtf")));
    basFindMarkers::FillMarkers();
    const QString text = box->Text();
    // The new amount is worked out, not typed: 12,480.00 + 1,150.50 = 13,630.50, written back with
    // the dollar sign and the thousands comma.
    QVERIFY2(text.contains(QStringLiteral("Original contract amount: $12,480.00\r\n"
                                          "Amount of this change order: $1,150.50\r\n"
                                          "New contract amount: $13,630.50\r\n")),
             qPrintable(text));
}

// Each row names one marker and the value it must get after a few changes to the standard
// customer. The changes come in pairs: an object name and its new text, or "row" with a grid row
// number and the new amount.
void tst_basFindMarkers::values_data()
{
    QTest::addColumn<int>("saveBy");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("changes"); // box name, text, ...
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("value");
    const QString invoice = QStringLiteral("Invoice");
    const QString proposal = QStringLiteral("Proposal");
    // The space between the two names stays when the first is empty, so the value begins with a
    // blank.
    QTest::newRow("no first name") << 1 << proposal << QStringList{"txtFname", ""} << "#Name" << " Whitfield";
    // With city, state and zip all empty the separators go too, and the value is empty rather than
    // a lone comma and space.
    QTest::newRow("no city line") << 1 << proposal << QStringList{"txtCity", "", "txtState", "", "txtZip", ""}
                                  << "#citystatezip" << "";
    QTest::newRow("no city line, job city") << 1 << proposal
                                            << QStringList{"txtCity", "", "txtState", "", "txtZip", ""}
                                            << "#jobcity" << "";
    // One filled part is enough to keep the separators: an empty city, the comma, "OR", the space
    // and an empty zip give ",OR ".
    QTest::newRow("state alone") << 1 << proposal << QStringList{"txtCity", "", "txtZip", ""} << "#citystatezip"
                                 << ",OR ";
    // An empty plan number and "12" are joined by a space to " 12", three characters, and that is
    // kept.
    QTest::newRow("lot alone") << 1 << proposal << QStringList{"txtPlanNumber", "", "txtLotNumber", "12"}
                               << "#planlotnumber" << " 12";
    // Plan "7" with an empty lot would join to "7 ", only two characters, and the expected value
    // is empty. The row above keeps its three.
    QTest::newRow("plan alone, too short") << 0 << proposal << QStringList{"txtPlanNumber", "7", "txtLotNumber", ""}
                                           << "#planlotnumber" << "";
    // Nothing is changed here: txtJobAddress still holds 22 Canyon Rd, and the mode alone makes
    // the customer's address win.
    QTest::newRow("last name: job address is the customer's") << 1 << proposal << QStringList{} << "#jobaddress"
                                                               << "418 Alder Lane";
    QTest::newRow("last name: job city is the city line") << 1 << proposal << QStringList{} << "#jobcity"
                                                          << "Medford,OR 97501";
    QTest::newRow("company: job address") << 0 << proposal << QStringList{} << "#jobaddress" << "22 Canyon Rd";
    QTest::newRow("company: job city") << 0 << proposal << QStringList{} << "#jobcity" << "Ashland";
    QTest::newRow("company: name") << 0 << proposal << QStringList{} << "#Name" << "Whitfield Property Group";
    // The comma and space stand only between two filled parts. The three rows after this one empty
    // the city, the address and then both, and no stray separator may remain.
    QTest::newRow("company: job address and city") << 0 << proposal << QStringList{} << "#JobAddressCity"
                                                    << "22 Canyon Rd, Ashland";
    QTest::newRow("company: no job city") << 0 << proposal << QStringList{"txtJobCity", ""} << "#JobAddressCity"
                                          << "22 Canyon Rd";
    QTest::newRow("company: no job address") << 0 << proposal << QStringList{"txtJobAddress", ""}
                                             << "#JobAddressCity" << "Ashland";
    QTest::newRow("company: no job place") << 0 << proposal << QStringList{"txtJobAddress", "", "txtJobCity", ""}
                                           << "#JobAddressCity" << "";
    QTest::newRow("last name: the customer's address and city line")
        << 1 << proposal << QStringList{} << "#JobAddressCity" << "418 Alder Lane, Medford,OR 97501";
    // With state and zip empty, the city line within this marker is just "Medford", without a
    // trailing comma or space.
    QTest::newRow("last name: a city line of the city alone")
        << 1 << proposal << QStringList{"txtState", "", "txtZip", ""} << "#JobAddressCity" << "418 Alder Lane, Medford";
    QTest::newRow("last name: no city line") << 1 << proposal
                                             << QStringList{"txtCity", "", "txtState", "", "txtZip", ""}
                                             << "#JobAddressCity" << "418 Alder Lane";
    QTest::newRow("date2 is the date") << 0 << proposal << QStringList{} << "#date2" << "3/7/2025";
    // An invoice takes its price from grid row 3, which values() fills with $500.00, and does so
    // in both modes.
    QTest::newRow("invoice by company takes its own") << 0 << invoice << QStringList{} << "#price" << "$500.00";
    QTest::newRow("invoice by last name takes its own") << 1 << invoice << QStringList{} << "#price" << "$500.00";
    QTest::newRow("proposal by last name") << 1 << proposal << QStringList{} << "#price" << "$12,480.00";
    QTest::newRow("proposal by company") << 0 << proposal << QStringList{} << "#price" << "$12,480.00";
    // A change order does not use its own amount for #price: it takes row 1, the proposal's, while
    // #changeprice carries row 2.
    QTest::newRow("change order by company quotes the proposal") << 0 << QStringLiteral("Change Order")
                                                                 << QStringList{} << "#price" << "$12,480.00";
    QTest::newRow("change price") << 1 << proposal << QStringList{} << "#changeprice" << "$1,150.50";
    // Plain digits count as amounts too: 1000 + 250 is 1250, and the result is formatted as
    // $1,250.00 whatever the input looked like.
    QTest::newRow("new price") << 1 << proposal << QStringList{"row1", "1000", "row2", "250"} << "#newprice"
                               << "$1,250.00";
    // Row 2 still holds $1,150.50, but without an amount in row 1 no sum is given, not even the
    // change alone.
    QTest::newRow("new price without a proposal amount") << 1 << proposal << QStringList{"row1", ""} << "#newprice"
                                                         << "";
    QTest::newRow("e-mail") << 1 << proposal << QStringList{} << "#email" << "dana@example.com";
    QTest::newRow("fax") << 1 << proposal << QStringList{} << "#faxnumber" << "541-555-0103";
}

void tst_basFindMarkers::values()
{
    QFETCH(int, saveBy);
    QFETCH(QString, type);
    QFETCH(QStringList, changes);
    QFETCH(QString, marker);
    QFETCH(QString, value);
    DeskFixture fixtureFolder;
    TEGDESK *desk = Forms::get<TEGDESK>();
    fillCustomer(desk);
    // Set before the changes are applied, so that a data row could still replace it with a "row3"
    // pair.
    desk->DocGrid->setTextMatrix(3, 1, QStringLiteral("$500.00"));
    gSaveByMode = qint16(saveBy);
    gDocumentType = type;
    // Steps through the pairs; the test on i + 1 keeps a last entry without a partner from being
    // read past the end.
    for (int i = 0; i + 1 < changes.size(); i += 2) {
        // "row2" becomes grid row 2 by cutting off its first three letters. Other names are looked
        // up as object names of text boxes below the desk, so they must be spelled exactly like
        // those: findChild gives null for an unknown name.
        if (changes[i].startsWith(QLatin1String("row")))
            desk->DocGrid->setTextMatrix(changes[i].mid(3).toInt(), 1, changes[i + 1]);
        else
            desk->findChild<TextBox *>(changes[i])->setText(changes[i + 1]);
    }
    // Asks for the list directly, without a document, so a failure here lies in the values and not
    // in the replacing.
    QCOMPARE(valueOf(basFindMarkers::MarkerValues(*desk), marker), value);
}

// Both modes give the same 17 names. Only #planlotnumber moves: it stands before the three prices
// by company and after them by last name.
void tst_basFindMarkers::orderOfMarkers()
{
    DeskFixture fixtureFolder;
    TEGDESK *desk = Forms::get<TEGDESK>();
    // Builds the list anew at each call, so gSaveByMode must be set before names() is called.
    auto names = [&] {
        QStringList out;
        for (const Marker &m : basFindMarkers::MarkerValues(*desk))
            out << m.name;
        return out.join(u' ');
    };
    gSaveByMode = 0;
    QCOMPARE(names(), QStringLiteral("#date #date2 #Name #address #citystatezip #jobaddress #jobcity #JobAddressCity "
                                     "#planlotnumber #price #changeprice #newprice #hphone #wphone #cphone #faxnumber "
                                     "#email"));
    gSaveByMode = 1;
    QCOMPARE(names(), QStringLiteral("#date #date2 #Name #address #citystatezip #jobaddress #jobcity #JobAddressCity "
                                     "#price #changeprice #newprice #planlotnumber #hphone #wphone #cphone #faxnumber "
                                     "#email"));
}

void tst_basFindMarkers::replacement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The marker in the list is "#Name" and the text has "#name"; letter case must not matter in
    // either direction.
    QTest::newRow("any letter case") << "#Date for #name" << "D1 for N1";
    // "#date" comes first in the list and also begins "#date2". Matching a mere beginning would
    // give "D12 then #date".
    QTest::newRow("whole word") << "#date2 then #date" << "D2 then D1";
    // One marker in the list fills one place in the text; a second "#date" remains as it stands.
    QTest::newRow("first occurrence only") << "#date\r\n#date" << "D1\r\n#date";
    // "#jobaddress" also begins "#JobAddressCity" when case is ignored. The longer word has to be
    // passed over and the search must go on to the real marker behind it.
    QTest::newRow("longer words stay") << "#JobAddressCity #jobaddress" << "#JobAddressCity J1";
    QTest::newRow("paragraph marker stays") << "#paragraph_marker" << "#paragraph_marker";
    // An empty value still counts as a value: the marker disappears and the text around it closes
    // up, full stop included.
    QTest::newRow("empty value deletes") << "Tel: #hphone." << "Tel: .";
    // The end of the text ends a word just as a space or full stop does.
    QTest::newRow("marker at the end") << "To #Name" << "To N1";
    QTest::newRow("none") << "" << "";
}

void tst_basFindMarkers::replacement()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // #paragraph_marker and #JobAddressCity are left out of this list on purpose: rows of the
    // table expect them to stay.
    const QList<Marker> markers{{"#date", "D1"}, {"#date2", "D2"}, {"#Name", "N1"},
                                {"#jobaddress", "J1"}, {"#hphone", ""}};
    QCOMPARE(filled(text, markers), expected);
}

// A value that holds a marker is put in as typed, and the template's own
// marker still gets its value.
void tst_basFindMarkers::valuesAreInert()
{
    // The values are chosen to trip a repeated search: #Name brings in an "#address" ahead of the
    // real one, and #email brings in a "#Name" after that marker has been dealt with.
    const QList<Marker> markers{{"#Name", "Smith #address Co"}, {"#address", "418 Alder Lane"},
                                {"#email", "#Name"}};
    // Once #Name is filled, the first "#address" in the text is the one inside the value. Filling
    // that one would spoil the name and leave the template's own marker on the second line.
    QCOMPARE(filled(QStringLiteral("#Name\r\n#address\r\n#email"), markers),
             QStringLiteral("Smith #address Co\r\n418 Alder Lane\r\n#Name"));
    // The same values with the markers the other way round, so the result can't depend on which of
    // them stands first.
    QCOMPARE(filled(QStringLiteral("#address #Name"), markers),
             QStringLiteral("418 Alder Lane Smith #address Co"));
}

void tst_basFindMarkers::companyLandsLiterally()
{
    DeskFixture fixtureFolder;
    TEGDESK *desk = Forms::get<TEGDESK>();
    fillCustomer(desk);
    gSaveByMode = 0;
    // In C++ escapes this is {\rtf1\b Smith}\par Co: braces and control words that would turn bold
    // and break the line if they were read as RTF.
    const QString company = QStringLiteral("{\\rtf1\\b Smith}\\par Co");
    desk->txtCompany->setText(company);
    RichTextBox *box = Forms::get<frmRichText>()->myrtf1;
    box->setTextRTFBytes(fixture(QStringLiteral("proposal.rtf")));
    basFindMarkers::FillMarkers();
    // indexOf gives -1 when the name is not there as typed, and the check below then stops the
    // test before it selects anything.
    const int at = int(box->Text().indexOf(company));
    QVERIFY(at > 0);
    box->setSelStart(at);
    box->setSelLength(int(company.size()));
    // Had \b been obeyed, "Smith" would be bold. A selection of mixed format would not equal false
    // either.
    QCOMPARE(box->SelBold(), std::optional<bool>(false));
    // Writes the document out as RTF and reads it into a second box, so the braces and backslashes
    // must also survive being saved.
    RichTextBox copy;
    copy.setTextRTF(box->TextRTF());
    QVERIFY(copy.Text().contains(QStringLiteral("\r\n") + company + QStringLiteral("\r\n418 Alder Lane")));
}

void tst_basFindMarkers::valueTakesTheMarkersFormat()
{
    RichTextBox box;
    box.setTextRTF(QStringLiteral("{\\rtf1\\ansi Sum: {\\b #price} due}"));
    basFindMarkers::ReplaceMarkers(&box, {{"#price", "$9.00"}});
    QCOMPARE(box.Text(), QStringLiteral("Sum: $9.00 due"));
    // In "Sum: $9.00 due" the value starts at offset 5, after "Sum: ", and is 5 characters long.
    // It must be bold throughout, as the marker was.
    box.setSelStart(5);
    box.setSelLength(5);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    // Offsets 11 to 13 are "due", past the value and the space: the bold must not run on into the
    // text behind.
    box.setSelStart(11);
    box.setSelLength(3);
    QCOMPARE(box.SelBold(), std::optional<bool>(false));
}

// "." is no amount: the new price stays empty and every other marker is
// still filled.
void tst_basFindMarkers::unreadableAmountLeavesNewPriceEmpty()
{
    DeskFixture fixtureFolder;
    TEGDESK *desk = Forms::get<TEGDESK>();
    fillCustomer(desk);
    gSaveByMode = 1;
    desk->DocGrid->setTextMatrix(1, 1, QStringLiteral("."));
    RichTextBox *box = Forms::get<frmRichText>()->myrtf1;
    // The bars keep the fields apart, so an empty one can be seen. #planlotnumber and #email come
    // after #newprice in this mode, which shows that filling goes on past the amount that can't be
    // read.
    box->setText(QStringLiteral("#price|#newprice|#planlotnumber|#email"));
    basFindMarkers::FillMarkers();
    // #price repeats the cell as typed, while the sum is given up although row 2 holds a good
    // amount.
    QCOMPARE(box->Text(), QStringLiteral(".||P-14 Lot 7|dana@example.com"));
}

void tst_basFindMarkers::protectedMarkerStaysAndTheRestAreFilled()
{
    RichTextBox box;
    // \protect makes the first marker read-only. It must be left alone, and the refusal must not
    // stop the next marker from being filled.
    box.setTextRTF(QStringLiteral("{\\rtf1\\ansi {\\protect #date} for #Name}"));
    basFindMarkers::ReplaceMarkers(&box, {{"#date", "3/7/2025"}, {"#Name", "Dana Whitfield"}});
    QCOMPARE(box.Text(), QStringLiteral("#date for Dana Whitfield"));
}

// Filling the markers of a template of about 2.7 MB (one big picture)
// against loading that file once. Reports its figures and asserts only a
// generous bound: the whole making may take 2.5 loads.
void tst_basFindMarkers::bigDocumentTime()
{
    DeskFixture fixtureFolder;
    TEGDESK *desk = Forms::get<TEGDESK>();
    fillCustomer(desk);
    gSaveByMode = 1;
    // Random pixels hardly compress, so the PNG stays large. The fixed seed gives the same pixels
    // on every run, which keeps the timings comparable.
    QImage noise(1000, 700, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    QByteArray rtf = fixture(QStringLiteral("proposal.rtf"));
    // Goes in before the last closing brace, since a picture behind it would lie outside the RTF
    // group. The picture data is written as hex digits, which doubles its size.
    rtf.insert(rtf.lastIndexOf('}'), "\\pard{\\pict\\pngblip\\picw1000\\pich700 " + png.toHex() + "}\\par\r\n");
    // Makes sure the document really is large; with a small one the timing would say nothing.
    QVERIFY(rtf.size() > 2'500'000);
    fixtureFolder.write(QStringLiteral("big.rtf"), rtf);

    RichTextBox *box = Forms::get<frmRichText>()->myrtf1;
    // Each round loads the file again, so that each fill finds the markers.
    const FloorAndWork figures = bestOfEach(
        [&] { return nsOf([&] { box->LoadFile(fixtureFolder.path(QStringLiteral("big.rtf"))); }); },
        [&] { return nsOf([&] { basFindMarkers::FillMarkers(); }); });
    // Without this a fill that did nothing would pass as a very fast one.
    QVERIFY(box->Text().contains(QStringLiteral("Dana Whitfield")));
    BENCH_FIGURE("markers against the load: " + figures.text(), figures.ratio(), 2.5);
}

// The .moc file included below is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code is missing and the program does not link.
TEGWELL_TEST_MAIN(tst_basFindMarkers)
#include "tst_basFindMarkers.moc"
