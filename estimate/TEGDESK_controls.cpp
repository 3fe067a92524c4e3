// The estimate window's controls at their home places (twips, whole pixels).
#include "estimate/TEGDESK.h"

#include "app/ProgramPicture.h"
#include "capture/Grabpane.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"

#include <QEvent>
#include <QFrame>

namespace {

// Builds one control in a fixed order: construct it under its parent, name it, place it. The four
// numbers are twips measured from the parent's corner, not the window's. Arguments after the
// height go to the control's constructor behind the parent, so a Label can be given its caption
// and a ComboBox its flag in the same call.
template<typename T, typename... Args>
T *make(QWidget *parent, const QString &name, int left, int top, int width, int height, Args &&...args)
{
    auto *w = new T(parent, std::forward<Args>(args)...);
    w->setObjectName(name);
    place(w, left, top, width, height);
    return w;
}

// Gives a control its font when it first shows: a face that nothing else
// at the start shows costs a font load the start need not pay.
class FontOnFirstShow : public QObject {
public:
    // The widget is also the QObject parent, so a widget that is destroyed before it was ever
    // shown takes this object with it. Callers can therefore create it with new and keep no
    // pointer.
    FontOnFirstShow(QWidget *widget, const QFont &font) : QObject(widget), m_font(font)
    {
        widget->installEventFilter(this);
    }

protected:
    // Runs before the widget handles its own Show event, so the font is in place before the first
    // paint. Until then the widget's font() still returns the old face, which matters to code that
    // measures its text early.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // The filter comes off at once because deleteLater() waits for the event loop; a
            // second Show before that would otherwise set the font again.
            watched->removeEventFilter(this);
            // The cast holds because the constructor installs the filter on a QWidget and nothing
            // else is watched.
            static_cast<QWidget *>(watched)->setFont(m_font);
            // Deferred, since the object is still running its own member function inside Qt's
            // event dispatch and a plain delete would pull it away there.
            deleteLater();
        }
        // False lets the Show event, like the rest, go on to the widget; true would swallow it.
        return false;
    }

private:
    QFont m_font;
};

// Gives a member of a control array its object name: indexed("cmdToolBar", 3) yields
// "cmdToolBar(3)".
QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

// The client area is laid out at 12450 x 9330 twips.
void TEGDESK::createControls()
{
    // The other controls hang below this widget, so it must exist before the create calls. At 15
    // twips to the pixel its size comes to 830 by 622 pixels.
    clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("clientArea"));
    clientArea->resize(twipsToPixels(12450), twipsToPixels(9330));
    setCentralWidget(clientArea);
    // The order counts twice. createPanels() puts a button on Picture7, which is made here, and Qt
    // stacks later siblings above earlier ones, so the floating panels cover the fixed blocks and
    // the notice strip covers them all.
    createToolbar();
    createCustomerBlock();
    createMeasurementEntry();
    createJobCostPanel();
    createPanels();
    createNoticeStrip();
}

// Fills the button strip in two parts: thirteen buttons from a table, kept by number in
// cmdToolBar, then three single ones with members of their own. Both parts get their picture and
// tip through the same dress helper.
void TEGDESK::createToolbar()
{
    Picture7 = make<PictureBox>(clientArea, QStringLiteral("Picture7"), 0, 0, 12450, 600);
    // Sized 15 so that buttons can be reached by their numbers 1 to 13. Entries 0 and 14 stay null
    // here, so a loop over the whole list has to test each pointer.
    cmdToolBar = QList<ClikpadButton *>(15, nullptr);
    struct Tool { const char *picture; const char *tip; };
    // The position in the table is the button's number less one: "new" is button 1 and
    // "pricepersq" button 13. Moving a row changes the number passed to cmdToolBar_Click, so the
    // handlers must move with it.
    const Tool tools[] = {{"new", "Start a new project"}, {"open", nullptr}, {"save", "Save project"},
                          {"print", "Print to default printer"}, {"address", "Open address book"},
                          {"quickbid", "Open Quick Bid"}, {"documents", "Open Document Manager"},
                          {"writer", "Create Paragraphs and Sentences"}, {"designer", "Design Documents"},
                          {"map", "Open Online Google Map"}, {"options", "Set program options"},
                          {"email", "Write emails"}, {"pricepersq", "Open Price Per Square"}};
    // Sets picture and tip together. A null tip, as "open" has, leaves both the tip text and its
    // title untouched.
    auto dress = [](ClikpadButton *b, const char *picture, const char *tip) {
        b->setPicture(QPixmap::fromImage(ProgramPicture::read(QStringLiteral("toolbar/%1.png").arg(QLatin1String(picture)))));
        if (tip) {
            b->setToolTipText(QLatin1String(tip));
            b->setTipTitle(QStringLiteral("Information"));
        }
    };
    // Counts from 1, in step with the list, and looks up the table at i - 1. The bound of 13 has
    // to match the number of table rows.
    for (int i = 1; i <= 13; ++i) {
        // The step of 615 is the button's 555 plus a gap of 60. Button 1 stands at 60 and button
        // 13 at 60 + 12 * 615 = 7440, so it ends at 7995, clear of the next group at 8175.
        auto *b = make<ClikpadButton>(Picture7, indexed("cmdToolBar", i), 60 + (i - 1) * 615, 45, 555, 510);
        dress(b, tools[i - 1].picture, tools[i - 1].tip);
        // The number is captured by value, because i has changed or gone by the time a click
        // arrives. Naming this as context ends the connection when the window is destroyed.
        connect(b, &ClikpadButton::Click, this, [this, i] { cmdToolBar_Click(i); });
        connect(b, &ClikpadButton::MouseMove, this,
                [this, i](int button, int shift, int x, int y) { cmdToolBar_MouseMove(i, button, shift, x, y); });
        cmdToolBar[i] = b;
    }
    cmdViewNumberColumns = make<ClikpadButton>(Picture7, QStringLiteral("cmdViewNumberColumns"), 8175, 45, 555, 510);
    cmdViewMeasurments = make<ClikpadButton>(Picture7, QStringLiteral("cmdViewMeasurments"), 8790, 45, 555, 510);
    Clikpad1 = make<ClikpadButton>(Picture7, QStringLiteral("Clikpad1"), 11835, 45, 555, 510);
    dress(cmdViewNumberColumns, "numbers", "Open Number Details");
    dress(cmdViewMeasurments, "measurements", "Open Job Quanity Details");
    dress(Clikpad1, "home", "Tegwell Home Page");
}

// Lays out the customer fields on a grid of three rows by seven columns, then the choice of how to
// save beside it. Boxes are made first, their length limits set next and the labels added last, by
// index.
void TEGDESK::createCustomerBlock()
{
    picMain = make<PictureBox>(clientArea, QStringLiteral("picMain"), 0, 600, 10500, 1860);
    // The index here is also the index in lblCustomerInfo: 0 to 6 label the first row, 7 to 12 the
    // second, 13 to 19 the third, and 20 to 22 belong to Picture3. An entry added in the middle
    // would shift the labels after it.
    const char *captions[] = {"First Name", "Last Name", "Addresss", "City", "State", "Zip", "Date",
                              "Home Phone", "Work Phone", "Cell Phone", "Pager", "Fax", "E-Mail",
                              "Company Name", "Job Address", "Job City", "State", "Plan #", "Lot #", "Notes:",
                              "Last Name-Address", "Company Name-Job Address", "Save by:"};
    // All 23 places are filled before this method returns, though not in order: 22 comes before 20
    // and 21.
    lblCustomerInfo.assign(23, nullptr);
    // Three rows of seven places: a label over its box.
    const int placeLeft = 60, placeStep = 1350, boxWidth = 1275;
    // Turns a row and column into a place. The e-mail box at row 1, column 5 gets left 60 + 5 *
    // 1350 = 6810 and top 285 + 600 = 885.
    auto box = [&](const char *name, int row, int k) {
        return make<TextBox>(picMain, QLatin1String(name), placeLeft + k * placeStep, 285 + row * 600, boxWidth, 315);
    };
    // A copy of the panel's font, so the family stays and just the size changes. The label helper
    // captures it by reference and must not outlive this method.
    QFont small = picMain->font();
    small.setPointSizeF(8);
    // Uses the same columns as box, 240 higher: in row 1 the label runs from 645 to 870 and its
    // box begins at 885.
    auto label = [&](int index, int row, int k) {
        lblCustomerInfo[index] = make<Label>(picMain, indexed("lblCustomerInfo", index), placeLeft + k * placeStep,
                                             45 + row * 600, boxWidth, 225, QLatin1String(captions[index]));
        lblCustomerInfo[index]->setFont(small);
    };
    // Qt's default tab order is the order of creation, so the sequence of these calls also sets
    // how Tab moves through the fields, row by row.
    txtFname = box("txtFname", 0, 0);
    txtLname = box("txtLname", 0, 1);
    txtAddress = box("txtAddress", 0, 2);
    txtCity = box("txtCity", 0, 3);
    txtState = box("txtState", 0, 4);
    txtZip = box("txtZip", 0, 5);
    txtdate = box("txtdate", 0, 6);
    txtphone = box("txtphone", 1, 0);
    txtWPhone = box("txtWPhone", 1, 1);
    txtCell = box("txtCell", 1, 2);
    txtPager = box("txtPager", 1, 3);
    txtFax = box("txtFax", 1, 4);
    txtEmail = box("txtEmail", 1, 5);
    // Takes the seventh place of the second row, which is why that row has six boxes and six
    // labels. It is 345 high and starts at 870, so it reaches 15 twips past the boxes above and
    // below.
    cmdEmail = make<ClikpadButton>(picMain, QStringLiteral("cmdEmail"), placeLeft + 6 * placeStep, 870, boxWidth, 345,
                                   QStringLiteral("Send E-Mail"));
    txtCompany = box("txtCompany", 2, 0);
    txtJobAddress = box("txtJobAddress", 2, 1);
    txtJobCity = box("txtJobCity", 2, 2);
    txtJobState = box("txtJobState", 2, 3);
    txtPlanNumber = box("txtPlanNumber", 2, 4);
    txtLotNumber = box("txtLotNumber", 2, 5);
    txtNotes = box("txtNotes", 2, 6);
    // Each box takes no more than its field in the job file holds, so what
    // is shown is what is saved.
    const std::pair<TextBox *, int> widths[] = {
        {txtLname, 25}, {txtFname, 20},   {txtAddress, 45},  {txtCity, 20},     {txtState, 3},
        {txtZip, 12},   {txtphone, 20},   {txtWPhone, 20},   {txtNotes, 250},   {txtCell, 20},
        {txtPager, 20}, {txtEmail, 35},   {txtdate, 15},     {txtLotNumber, 5}, {txtPlanNumber, 10},
        {txtFax, 20},   {txtCompany, 25}, {txtJobAddress, 50}, {txtJobCity, 25}, {txtJobState, 3}};
    // The table holds copies of the member pointers, so it has to be built after the boxes. Each
    // of the twenty is in it; a new field needs a row here too, with the width of its place in the
    // job file.
    for (const auto &[b, width] : widths)
        b->setMaxLength(width);
    for (int i = 0; i <= 6; ++i)
        label(i, 0, i);
    // Subtracting the row's first index gives the column: label 12, "E-Mail", lands in column 5,
    // over txtEmail. Column 6 holds the cmdEmail button and gets no label.
    for (int i = 7; i <= 12; ++i)
        label(i, 1, i - 7);
    for (int i = 13; i <= 19; ++i)
        label(i, 2, i - 13);

    // Starts where picMain ends, at 10500, and its 1950 reach the client area's right edge at
    // 12450.
    Picture3 = make<PictureBox>(clientArea, QStringLiteral("Picture3"), 10500, 600, 1950, 1860);
    lblCustomerInfo[22] = make<Label>(Picture3, indexed("lblCustomerInfo", 22), 120, 105, 1710, 225,
                                      QLatin1String(captions[22]));
    // At 255 wide the button has room for little more than its mark. The readable words come from
    // the label beside it at 420, which can wrap over several lines.
    optLastName = make<OptionButton>(Picture3, QStringLiteral("optLastName"), 120, 480, 255, 255,
                                     QStringLiteral("Last Name-Address"));
    lblCustomerInfo[20] = make<Label>(Picture3, indexed("lblCustomerInfo", 20), 420, 420, 1500, 510,
                                      QLatin1String(captions[20]));
    optCompany = make<OptionButton>(Picture3, QStringLiteral("optCompany"), 120, 1035, 255, 255,
                                    QStringLiteral("Company Name-Job Address"));
    lblCustomerInfo[21] = make<Label>(Picture3, indexed("lblCustomerInfo", 21), 420, 975, 1500, 765,
                                      QLatin1String(captions[21]));
    for (int i : {20, 21})
        lblCustomerInfo[i]->setWordWrap(true);
}

// Builds the left column: the calculation list and roof sketch, the frame where measurements are
// typed, the command buttons, and below them the ridge and starter settings. The six kinds of roof
// line come from one table, so their button and total stay side by side.
void TEGDESK::createMeasurementEntry()
{
    Picture4 = make<PictureBox>(clientArea, QStringLiteral("Picture4"), 60, 2520, 5415, 4620);
    Label16 = make<Label>(Picture4, QStringLiteral("Label16"), 60, 60, 2400, 225, QStringLiteral("Calculation Details"));
    ListBoxdetail = make<ListBox>(Picture4, QStringLiteral("ListBoxdetail"), 60, 300, 2400, 1500);
    Labeltotal = make<Label>(Picture4, QStringLiteral("Labeltotal"), 60, 1845, 2400, 285);
    picRoofPlan = make<PictureBox>(Picture4, QStringLiteral("picRoofPlan"), 60, 2205, 2160, 2295);
    CmdRecall = make<ClikpadButton>(Picture4, QStringLiteral("CmdRecall"), 2265, 4170, 195, 285, QStringLiteral("Recall"));

    Frame1 = make<Frame>(Picture4, QStringLiteral("Frame1"), 2520, 0, 2415, 3105, QStringLiteral("Roof Measurements"));
    picOptionButtons = make<PictureBox>(Frame1, QStringLiteral("picOptionButtons"), 60, 240, 2295, 2250);
    // The button and total are references to the window's own pointers, so an assignment through
    // the table sets the member itself. With plain pointers the members would stay unset after the
    // loop.
    struct Option { OptionButton *&button; const char *name; const char *caption; Label *&total; const char *label; };
    Option options[] = {{OptField, "OptField", "Roo&f Area", LabelField, "LabelField"},
                        {OptHip, "OptHip", "&Hip", LabelHip, "LabelHip"},
                        {OptRidge, "OptRidge", "&Top Ridge", LabelTop, "LabelTop"},
                        {OptRake, "OptRake", "Ra&kes", LabelRake, "LabelRake"},
                        {OptEave, "OptEave", "&Eave", LabelEave, "LabelEave"},
                        {OptValley, "OptValley", "&Valley", LabelValley, "LabelValley"}};
    // Rows stand 375 apart. The last begins at 30 + 5 * 375 = 1905 and ends at 2220, just inside
    // the 2250 of picOptionButtons, so a seventh row would need a taller panel.
    for (int i = 0; i < 6; ++i) {
        options[i].button = make<OptionButton>(picOptionButtons, QLatin1String(options[i].name), 30, 30 + i * 375, 1320, 315,
                                               QLatin1String(options[i].caption));
        options[i].total = make<Label>(picOptionButtons, QLatin1String(options[i].label), 1395, 30 + i * 375, 855, 315,
                                       QStringLiteral("0"));
        options[i].total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    LblEnter = make<Label>(Frame1, QStringLiteral("LblEnter"), 60, 2520, 780, 225, QStringLiteral("Enter"));
    lblRoofArea = make<Label>(Frame1, QStringLiteral("lblRoofArea"), 840, 2520, 1515, 225);
    // Shares its place with the pair below: one box 2295 wide, or two of 1035 with an X between
    // them, both ending at 2355. Whoever shows one form must hide the other, or they overlap.
    TextboxAdd = make<TextBox>(Frame1, QStringLiteral("TextboxAdd"), 60, 2745, 2295, 315);
    Txtimes1 = make<TextBox>(Frame1, QStringLiteral("Txtimes1"), 60, 2745, 1035, 315);
    LblTimes = make<Label>(Frame1, QStringLiteral("LblTimes"), 1110, 2745, 210, 315, QStringLiteral("X"));
    LblTimes->setAlignment(Qt::AlignCenter);
    Txtimes2 = make<TextBox>(Frame1, QStringLiteral("Txtimes2"), 1320, 2745, 1035, 315);
    // The entry starts in its two-factor form, so the single box gives way.
    TextboxAdd->hide();
    // Measurements are kept in the job file as their typed text.
    for (TextBox *b : {TextboxAdd, Txtimes1, Txtimes2})
        b->setCodePageOnly(true);

    picCmdButtons = make<PictureBox>(Picture4, QStringLiteral("picCmdButtons"), 2520, 3165, 2415, 810);
    CmdCalc = make<ClikpadButton>(picCmdButtons, QStringLiteral("CmdCalc"), 0, 0, 1170, 375, QStringLiteral("Calc"));
    CmdNext = make<ClikpadButton>(picCmdButtons, QStringLiteral("CmdNext"), 1245, 0, 1170, 375, QStringLiteral("Next"));
    CmdCe = make<ClikpadButton>(picCmdButtons, QStringLiteral("CmdCe"), 0, 435, 1170, 375, QStringLiteral("Clear Entry"));
    CmdClearAll = make<ClikpadButton>(picCmdButtons, QStringLiteral("CmdClearAll"), 1245, 435, 1170, 375,
                                      QStringLiteral("Clear All"));
    lblJobCostPitch = make<Label>(Picture4, QStringLiteral("lblJobCostPitch"), 2520, 4035, 2415, 225,
                                  QStringLiteral("No pitch being added"));
    // A push button, in spite of its prefix.
    cboHelpMeasurments = make<ClikpadButton>(Picture4, QStringLiteral("cboHelpMeasurments"), 2520, 4290, 1170, 315,
                                             QStringLiteral("Help"));

    PicBidInformation = make<PictureBox>(clientArea, QStringLiteral("PicBidInformation"), 60, 7200, 5415, 1230);
    txtRidgePerSq = make<TextBox>(PicBidInformation, QStringLiteral("txtRidgePerSq"), 60, 60, 600, 315);
    // A text box used as a caption for the number at its left. It is made read-only and kept out
    // of the focus chain further down, together with Text2.
    Text1 = make<TextBox>(PicBidInformation, QStringLiteral("Text1"), 675, 60, 1755, 315);
    Text1->setText(QStringLiteral(" Bu Ridge Per Sq"));
    ckRidgeOnRakes = make<CheckBox>(PicBidInformation, QStringLiteral("ckRidgeOnRakes"), 2520, 60, 2835, 315,
                                    QStringLiteral("Ridge On Rakes"));
    txtStarterPerSq = make<TextBox>(PicBidInformation, QStringLiteral("txtStarterPerSq"), 60, 435, 600, 315);
    Text2 = make<TextBox>(PicBidInformation, QStringLiteral("Text2"), 675, 435, 1755, 315);
    Text2->setText(QStringLiteral(" Bu Starter Per Sq"));
    ckStarterOnRakes = make<CheckBox>(PicBidInformation, QStringLiteral("ckStarterOnRakes"), 2520, 435, 2835, 315,
                                      QStringLiteral("Roll Starter On Rakes"));
    // Both are kept in JCGrid.ini and Appsettings.ini, 8-bit text; a paste
    // reaches them past their key filter.
    for (TextBox *b : {txtRidgePerSq, txtStarterPerSq})
        b->setCodePageOnly(true);
    // Read-only alone would still let Tab and the mouse put the cursor here; without focus the two
    // behave as labels.
    for (TextBox *t : {Text1, Text2}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
    }
    Label1 = make<Label>(PicBidInformation, QStringLiteral("Label1"), 60, 840, 5295, 300);
}

// Builds the right column from top to bottom: the job cost grid with its templates and cell
// editors, the pitch and pricing choices, and the recap grid. Picture2 ends at 7020, where the
// choices begin.
void TEGDESK::createJobCostPanel()
{
    Picture2 = make<PictureBox>(clientArea, QStringLiteral("Picture2"), 5535, 2520, 6795, 4500);
    lblRoofTypes = make<Label>(Picture2, QStringLiteral("lblRoofTypes"), 60, 75, 990, 240, QStringLiteral("Roof Types:"));
    CboTemplates = make<ComboBox>(Picture2, QStringLiteral("CboTemplates"), 1080, 45, 3600, 315, true);
    cmdHelpCbo1 = make<ClikpadButton>(Picture2, QStringLiteral("cmdHelpCbo1"), 4740, 45, 315, 315, QStringLiteral("?"));
    cmdSaveGrid = make<ClikpadButton>(Picture2, QStringLiteral("cmdSaveGrid"), 5115, 45, 1200, 315, QStringLiteral("Save"));
    Grid = make<FlexGrid>(Picture2, QStringLiteral("Grid"), 60, 420, 6575, 3615);
    // The four editors start at the grid's top left corner, 60 by 420. They must be made after
    // Grid: as later siblings they stack above it, and made earlier they would lie hidden behind
    // it.
    txtOne = make<TextBox>(Picture2, QStringLiteral("txtOne"), 60, 420, 1200, 225);
    txtColTwo = make<TextBox>(Picture2, QStringLiteral("txtColTwo"), 60, 420, 900, 225);
    txtColThree = make<TextBox>(Picture2, QStringLiteral("txtColThree"), 60, 420, 900, 225);
    txtColFour = make<TextBox>(Picture2, QStringLiteral("txtColFour"), 60, 420, 1800, 225);
    // The job file keeps 20 characters of a material or description cell.
    txtOne->setMaxLength(20);
    txtColFour->setMaxLength(20);
    // The job file and the templates' JCGrid.ini hold 8-bit text.
    for (Control *c : std::initializer_list<Control *>{txtOne, txtColTwo, txtColThree, txtColFour, CboTemplates})
        c->setCodePageOnly(true);
    Label17 = make<Label>(Picture2, QStringLiteral("Label17"), 60, 4125, 225, 225);
    Label26 = make<Label>(Picture2, QStringLiteral("Label26"), 345, 4125, 1800, 225, QStringLiteral("Cells you can edit"));
    lblJobCost = make<Label>(Picture2, QStringLiteral("lblJobCost"), 2400, 4125, 2400, 225, QStringLiteral("Job Cost"));
    cmdExpandGrid = make<ClikpadButton>(Picture2, QStringLiteral("cmdExpandGrid"), 6270, 4095, 345, 315, QStringLiteral("+"));

    ckPitch = make<CheckBox>(clientArea, QStringLiteral("ckPitch"), 5535, 7095, 1380, 315, QStringLiteral("Add Pitch ?"));
    cboPitch = make<ComboBox>(clientArea, QStringLiteral("cboPitch"), 6960, 7095, 1560, 315, true);
    fraPricing = make<Frame>(clientArea, QStringLiteral("fraPricing"), 8580, 7020, 3750, 720, QStringLiteral(" Pricing By: "));
    // Stands 225 below the frame's top, which leaves the frame's title free.
    PicPricingBy = make<PictureBox>(fraPricing, QStringLiteral("PicPricingBy"), 60, 225, 3630, 435);
    OptDetailCost = make<OptionButton>(PicPricingBy, QStringLiteral("OptDetailCost"), 0, 60, 1380, 315,
                                       QStringLiteral("Detail Pricing"));
    OptPerSqPricing = make<OptionButton>(PicPricingBy, QStringLiteral("OptPerSqPricing"), 1395, 60, 1845, 315,
                                         QStringLiteral("Per Square Pricing"));
    // Taken from the option button's own font, so both captions keep its family and shrink to 8
    // points to fit the narrow row.
    QFont small = OptDetailCost->font();
    small.setPointSizeF(8);
    OptDetailCost->setFont(small);
    OptPerSqPricing->setFont(small);
    cmdPricingMethod = make<ClikpadButton>(PicPricingBy, QStringLiteral("cmdPricingMethod"), 3255, 45, 360, 345,
                                           QStringLiteral("Go"));
    // Ends at 7800 + 1470 = 9270, which leaves 60 twips to the bottom of the client area.
    PicGridMainRecap = make<PictureBox>(clientArea, QStringLiteral("PicGridMainRecap"), 5535, 7800, 6795, 1470);
    lblJobCostTotal = make<Label>(PicGridMainRecap, QStringLiteral("lblJobCostTotal"), 60, 30, 3000, 240,
                                  QStringLiteral("Detail Costing Totals"));
    gridMainRecap = make<FlexGrid>(PicGridMainRecap, QStringLiteral("gridMainRecap"), 60, 285, 6675, 1125);
}

// Builds the panels that float over the fixed layout. They are made after the blocks they cover,
// filled completely and then hidden together at the end, so showing one later needs no further
// building.
void TEGDESK::createPanels()
{
    PicCreateDocuments = make<PictureBox>(clientArea, QStringLiteral("PicCreateDocuments"), 1335, 4995, 5475, 2100);
    lblDocumentManager = make<Label>(PicCreateDocuments, QStringLiteral("lblDocumentManager"), 60, 30, 3000, 240,
                                     QStringLiteral("Document Manager"));
    cmdCloseDocManager = make<ClikpadButton>(PicCreateDocuments, QStringLiteral("cmdCloseDocManager"), 5130, 30, 285, 255,
                                             QStringLiteral("X"));
    DocGrid = make<FlexGrid>(PicCreateDocuments, QStringLiteral("DocGrid"), 60, 300, 5355, 1455);
    // The cell editor begins at DocGrid's corner and is made after it so that it lies on top.
    // txtQuickBid follows the same pattern with GridQuick.
    txtDocGrid = make<TextBox>(PicCreateDocuments, QStringLiteral("txtDocGrid"), 60, 300, 1140, 240);
    txtDocGrid->setCodePageOnly(true); // its amounts are kept in the job file
    ckKeepVisible = make<CheckBox>(PicCreateDocuments, QStringLiteral("ckKeepVisible"), 60, 1800, 2400, 285,
                                   QStringLiteral("Show at start-up"));

    PicQuickBid = make<PictureBox>(clientArea, QStringLiteral("PicQuickBid"), 330, 6750, 4965, 4755);
    lblQuickBid = make<Label>(PicQuickBid, QStringLiteral("lblQuickBid"), 1500, 30, 2000, 225,
                              QStringLiteral("Quick Bid or Extras"));
    cmdHideQuickBid = make<ClikpadButton>(PicQuickBid, QStringLiteral("cmdHideQuickBid"), 4620, 15, 285, 225,
                                          QStringLiteral("X"));
    GridQuick = make<FlexGrid>(PicQuickBid, QStringLiteral("GridQuick"), 0, 240, 4725, 3915);
    txtQuickBid = make<TextBox>(PicQuickBid, QStringLiteral("txtQuickBid"), 0, 240, 1700, 225);
    txtQuickBid->setCodePageOnly(true); // until its list is read: the code page, as the program writes it
    cmdClearQuickGrid = make<ClikpadButton>(PicQuickBid, QStringLiteral("cmdClearQuickGrid"), 60, 4245, 900, 345,
                                            QStringLiteral("Clear"));
    cmdSaveQuickGrid = make<ClikpadButton>(PicQuickBid, QStringLiteral("cmdSaveQuickGrid"), 1020, 4245, 900, 345,
                                           QStringLiteral("Save"));
    cmdRefreshQuickGrid = make<ClikpadButton>(PicQuickBid, QStringLiteral("cmdRefreshQuickGrid"), 1980, 4245, 900, 345,
                                              QStringLiteral("Reload"));
    cmdQuickBidExtras = make<ClikpadButton>(PicQuickBid, QStringLiteral("cmdQuickBidExtras"), 2940, 4245, 1200, 345,
                                            QStringLiteral("To Extras"));
    cmdLabel = make<ClikpadButton>(PicQuickBid, QStringLiteral("cmdLabel"), 4200, 4245, 705, 345, QStringLiteral("Label"));

    PicDisplayPPs = make<PictureBox>(clientArea, QStringLiteral("PicDisplayPPs"), 495, 2520, 11445, 3285);
    Label27 = make<Label>(PicDisplayPPs, QStringLiteral("Label27"), 4260, 180, 2550, 285, QStringLiteral("Total Price Per Square"));
    // The pitch line reaches to the tear-off box: the longest description
    // (a pitch, tear-off of over 3 layers and sheathing) is drawn whole.
    lblPitchTotPrice = make<Label>(PicDisplayPPs, QStringLiteral("lblPitchTotPrice"), 240, 660, 6150, 240,
                                   QStringLiteral("Label29"));
    // Both labels get bold blue Arial, at 12 and 9.75 points. The colour is set at once; the face
    // waits, because the labels sit in a panel that starts hidden and their Show event comes when
    // it opens.
    for (auto [label, points] : {std::pair{Label27, 12.0}, std::pair{lblPitchTotPrice, 9.75}}) {
        QFont face(QStringLiteral("Arial"));
        face.setPointSizeF(points);
        face.setBold(true);
        new FontOnFirstShow(label, face);
        setForeColor(label, QColor(0, 0, 255));
    }
    // Qt leaves a child's background to its parent unless auto fill is on, so the grey set next
    // would not be painted without this.
    Label27->setAutoFillBackground(true);
    setBackColor(Label27, QColor(224, 224, 224));
    lblLayers = make<Label>(PicDisplayPPs, QStringLiteral("lblLayers"), 7710, 360, 1725, 195,
                            QStringLiteral("Roof Layers to remove"));
    // Wide enough for "Over 3 Layers" beside its arrow.
    cboLayers = make<ComboBox>(PicDisplayPPs, QStringLiteral("cboLayers"), 7710, 570, 1665, 315, false);
    // The order fixes each entry's index: 0 is one layer, 2 is three layers and 3 is anything over
    // three.
    for (const char *item : {"1 Layer", "2 Layers", "3 Layers", "Over 3 Layers"})
        cboLayers->AddItem(QLatin1String(item));
    ckTearoff = make<CheckBox>(PicDisplayPPs, QStringLiteral("ckTearoff"), 6420, 585, 1050, 285, QStringLiteral("Tear off?"));
    ckSheathing = make<CheckBox>(PicDisplayPPs, QStringLiteral("ckSheathing"), 9840, 585, 1335, 285,
                                 QStringLiteral("Sheathing?"));
    // Sheathing is new decking after a tear-off: it waits for "Tear off?".
    ckSheathing->setEnabled(false);
    PicDisplayPPs->setToolTip(QStringLiteral("  To reposition drag by the border  "));
    cmdHidePicDisplayPPs = make<ClikpadButton>(PicDisplayPPs, QStringLiteral("cmdHidePicDisplayPPs"), 11100, 30, 285, 255,
                                               QStringLiteral("X"));
    cmdHidePicDisplayPPs->setBackColor(0x0000FF);
    cmdHidePicDisplayPPs->setForeColor(0xFFFFFF);
    QFont hideFont(QStringLiteral("Tahoma"));
    hideFont.setPointSizeF(8.25);
    hideFont.setBold(true);
    cmdHidePicDisplayPPs->setFont(hideFont);
    cmdHidePicDisplayPPs->setToolTipText(QStringLiteral("Hide Price per square"));
    GridTotalPrice = make<FlexGrid>(PicDisplayPPs, QStringLiteral("GridTotalPrice"), 30, 960, 11325, 2235);
    // A list with the single entry 0. The button lies over the foot of GridTotalPrice, since both
    // end at 3195, and so has to be made after the grid to be visible when shown.
    cmdBottomRow = QList<ClikpadButton *>{
        make<ClikpadButton>(PicDisplayPPs, indexed("cmdBottomRow", 0), 30, 2940, 1000, 255)};
    cmdBottomRow[0]->setPicture(QPixmap::fromImage(ProgramPicture::read(QStringLiteral("toolbar/copyprice.png"))));
    cmdBottomRow[0]->setTipTitle(QStringLiteral("Information"));
    cmdBottomRow[0]->hide();

    PicDisplayJCRecap = make<PictureBox>(clientArea, QStringLiteral("PicDisplayJCRecap"), 210, 2700, 9210, 1940);
    Label23 = make<Label>(PicDisplayJCRecap, QStringLiteral("Label23"), 60, 30, 3000, 240,
                          QStringLiteral("Pitch and waste Details"));
    lblPitch = make<Label>(PicDisplayJCRecap, QStringLiteral("lblPitch"), 3600, 30, 3000, 240,
                           QStringLiteral("No Pitch Selected"));
    GridRecap = make<FlexGrid>(PicDisplayJCRecap, QStringLiteral("GridRecap"), 0, 300, 9230, 1650);

    PicNumberColumns = make<PictureBox>(clientArea, QStringLiteral("PicNumberColumns"), 5535, 3000, 6795, 765);
    lblNumberColumns = make<Label>(PicNumberColumns, QStringLiteral("lblNumberColumns"), 60, 30, 3000, 270,
                                   QStringLiteral("Number Details"));
    g2 = make<FlexGrid>(PicNumberColumns, QStringLiteral("g2"), 30, 330, 6735, 255);

    PicFloatRoofPlan = make<PictureBox>(clientArea, QStringLiteral("PicFloatRoofPlan"), 3000, 3000, 4500, 3135);
    Label28 = make<Label>(PicFloatRoofPlan, QStringLiteral("Label28"), 60, 30, 3000, 240, QStringLiteral("Cell Information"));
    cmdCloseFloatRoofPlan = make<ClikpadButton>(PicFloatRoofPlan, QStringLiteral("cmdCloseFloatRoofPlan"), 4155, 30, 285,
                                                255, QStringLiteral("X"));
    // The texts stand above the sketch, which keeps the panel's foot, so no
    // line runs through them.
    Label25 = make<Label>(PicFloatRoofPlan, QStringLiteral("Label25"), 60, 330, 4380, 240,
                          QStringLiteral("Click a Job Cost row for information"));
    lblRowTotals = make<Label>(PicFloatRoofPlan, QStringLiteral("lblRowTotals"), 60, 630, 4380, 240,
                               QStringLiteral("The Row Clicked Totals:"));
    lblRoofPlan = make<Label>(PicFloatRoofPlan, QStringLiteral("lblRoofPlan"), 60, 900, 4380, 480,
                              QStringLiteral("Click the Job Cost Grid "));
    // The label is 480 high, room for more than one line, so its text starts at the top instead of
    // being centred.
    lblRoofPlan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The panel's edge, under its controls.
    auto *edge = new QFrame(PicFloatRoofPlan);
    edge->setObjectName(QStringLiteral("PicFloatRoofPlanEdge"));
    edge->setFrameShape(QFrame::Box);
    // The frame spans the whole panel, so without this it would take the mouse presses meant for
    // the bare panel behind it.
    edge->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(edge, 0, 0, 4500, 3135);
    // Created last, it would stand above the labels and the close button; lowering it puts it
    // behind them.
    edge->lower();

    Picture5 = make<PictureBox>(clientArea, QStringLiteral("Picture5"), 6000, 3000, 4500, 2400);
    Command2 = make<ClikpadButton>(Picture5, QStringLiteral("Command2"), 4155, 30, 285, 255, QStringLiteral("X"));
    Grid2 = make<FlexGrid>(Picture5, QStringLiteral("Grid2"), 60, 330, 4380, 2010);
    // Belongs to the toolbar, not to Picture5, and so relies on createToolbar() having run. It
    // ends at 11775, 60 before Clikpad1.
    Command3 = make<ClikpadButton>(Picture7, QStringLiteral("Command3"), 11430, 45, 345, 510, QStringLiteral("..."));

    // Made after the panels so that it stacks above them. It is placed by hand with the same three
    // steps that make() takes.
    Grabpane1 = new Grabpane(clientArea);
    Grabpane1->setObjectName(QStringLiteral("Grabpane1"));
    place(Grabpane1, 0, 0, 30, 30);

    // Children of a window that is not yet shown appear along with it unless they were hidden
    // explicitly. A new floating panel belongs in this list, or it will cover the layout from the
    // start.
    for (QWidget *panel : std::initializer_list<QWidget *>{PicCreateDocuments, PicQuickBid, PicDisplayPPs,
                                                           PicDisplayJCRecap, PicNumberColumns, PicFloatRoofPlan,
                                                           Picture5, Grabpane1})
        panel->hide();
}

// The notice lies within the client area, above its bottom edge.
void TEGDESK::createNoticeStrip()
{
    // Covers part of PicBidInformation and, from 5535 to 5655, the edge of PicGridMainRecap. Being
    // made last, it lies above both, and it ends at 9270, inside the 9330 of the client area.
    picBtmMsg = make<PictureBox>(clientArea, QStringLiteral("picBtmMsg"), 60, 7875, 5595, 1395);
    picTipBorder = new QFrame(picBtmMsg);
    picTipBorder->setObjectName(QStringLiteral("picTipBorder"));
    // Needed for the grey below: a plain QFrame does not fill itself with its palette's Window
    // colour otherwise.
    picTipBorder->setAutoFillBackground(true);
    // palette() gives a read-only view, so a copy is changed and set back; the other colours stay
    // as they were.
    QPalette strip = picTipBorder->palette();
    strip.setColor(QPalette::Window, Qt::gray);
    picTipBorder->setPalette(strip);
    place(picTipBorder, 0, 0, 5595, 135);
    Clikpad2 = make<ClikpadButton>(picBtmMsg, QStringLiteral("Clikpad2"), 120, 255, 480, 480);
    Label6 = make<Label>(picBtmMsg, QStringLiteral("Label6"), 720, 300, 3000, 255, QStringLiteral("Information"));
    QFont bold = Label6->font();
    bold.setBold(true);
    // The strip starts hidden, so the bold face is loaded when the first notice opens and not with
    // the window.
    new FontOnFirstShow(Label6, bold);
    Clikpad3 = make<ClikpadButton>(picBtmMsg, QStringLiteral("Clikpad3"), 5190, 210, 285, 255, QStringLiteral("X"));
    lblMsg = make<Label>(picBtmMsg, QStringLiteral("lblMsg"), 720, 600, 4700, 675);
    // Lets a long message run over several lines within the 675 twips of height; text beyond that
    // is cut off.
    lblMsg->setWordWrap(true);
    picBtmMsg->hide();
}
