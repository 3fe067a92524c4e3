// The options window's controls: the tab bar, the six tab panels and the
// bottom bar, placed in twips.
#include "options/frmOptions.h"

#include "app/cInifile.h"
#include "app/mBasVistaPaths.h"
#include "options/Backuper.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QResizeEvent>

namespace {
// Builds the options window as one tree of controls, placed in twips relative to their parents.
// buildFrame makes the docked left and bottom panels, the tab buttons and six tab panels stacked
// in one place, then runs a builder per tab that fills the window's member pointers. The small
// helpers create, name and place a control in one call. resizeEvent and clearEmptyPictures read
// those pointers, so they rely on buildFrame having filled them.
constexpr int kLeftWidth = 2205;
constexpr int kBottomHeight = 795;
// The tab panels take what the docked panels leave of the 11760 by 9390 design size: 11760 - 2205
// = 9555 wide and 9390 - 795 = 8595 high.
constexpr int kTabWidth = 11760 - kLeftWidth;
constexpr int kTabHeight = 9390 - kBottomHeight;

// Hands back the same pointer with its own type, so a control can be created, named and assigned
// in one expression. T has to be a QObject.
template<typename T>
T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Sets no object name; a caller that needs one wraps the result in named(). The default height
// suits one line, and longer texts pass their own.
Label *label(QWidget *p, const QString &caption, int left, int top, int width, int height = 255)
{
    auto *l = new Label(p, caption);
    place(l, left, top, width, height);
    return l;
}

// The height is fixed at 315, 60 more than a label's 255, so a label placed 30 lower than its box
// has the same vertical middle.
TextBox *textBox(QWidget *p, const QString &name, int left, int top, int width)
{
    auto *t = named(new TextBox(p), name);
    place(t, left, top, width, 315);
    return t;
}

// A box that holds one number: entering it selects the number, so typing
// replaces it instead of joining it.
TextBox *numberBox(QWidget *p, const QString &name, int left, int top, int width)
{
    TextBox *t = textBox(p, name, left, top, width);
    t->setSelectOnEntry(true);
    return t;
}

// Controls put into the frame use it as their parent, so their positions count from the frame's
// corner and not from the tab panel's.
Frame *frame(QWidget *p, const QString &caption, int left, int top, int width, int height)
{
    auto *f = new Frame(p, caption);
    place(f, left, top, width, height);
    return f;
}

CheckBox *check(QWidget *p, const QString &name, const QString &caption, int left, int top, int width)
{
    auto *c = named(new CheckBox(p, caption), name);
    place(c, left, top, width, 285);
    return c;
}

// The index goes into the object name, so option 3 of OptWeather is named "OptWeather(3)". A
// button that stands alone has to be renamed afterwards, as buildTab3 does.
OptionButton *option(QWidget *p, const QString &name, int index, const QString &caption, int left, int top,
                     int width)
{
    auto *o = named(new OptionButton(p, caption), QStringLiteral("%1(%2)").arg(name).arg(index));
    place(o, left, top, width, 285);
    return o;
}

// The default height is that of the bottom bar's buttons; the tab buttons and the backup buttons
// pass their own.
ClikpadButton *button(QWidget *p, const QString &name, const QString &caption, int left, int top, int width,
                      int height = 465)
{
    auto *b = named(new ClikpadButton(p, caption), name);
    place(b, left, top, width, height);
    return b;
}

// The backup report's lines "label   : number" keep their own text; drawn
// with the label at the left and the colon in one column, they line up in
// any font, not only in the one whose blanks the texts were padded for.
class ReportColumns : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Both the test for a report line and the width of the label column come from this list. A new
    // kind of report line has to be added here, spelled as in the report, or it is drawn as
    // ordinary text with its padding.
    static QStringList labels()
    {
        return {QStringLiteral("Bid Files Copied"), QStringLiteral("Data Files Copied"), QStringLiteral("Copy Errors"),
                QStringLiteral("Not overwritten"), QStringLiteral("File")};
    }

    // Draws the row in two passes: the style paints the item without its text, then label and
    // value are painted by hand at fixed offsets. The item's own text is not changed, so code that
    // reads the list still gets the padded line.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data().toString();
        // The first colon splits the line, so later colons stay in the value: "File   : C:\a"
        // gives the label "File" and the value "C:\a".
        const int colon = text.indexOf(QLatin1Char(':'));
        // The test for -1 has to come first, because left(-1) would return the whole text. Lines
        // with no colon or an unlisted label fall back to the standard drawing.
        if (colon < 0 || !labels().contains(text.left(colon).trimmed())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The option passed in is const and not yet filled from the model, so a copy is completed
        // with the item's font, palette and text.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // With the text emptied, the style still draws the background and selection but no words
        // that would show through the hand-drawn ones.
        opt.text.clear();
        // The option may carry no widget; the application's style then stands in for the view's.
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
        // The widest of all the listed labels sets the column, not the widest one now in the list,
        // so the colon does not shift as report lines arrive. It is measured in the item's own
        // font.
        int column = 0;
        for (const QString &label : labels())
            column = std::max(column, opt.fontMetrics.horizontalAdvance(label));
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
        // The view uses the same painter for the rows that follow, so the pen set here must not
        // outlast this row.
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text.left(colon).trimmed());
        // The value starts six pixels past the label column: with a widest label of 110 pixels the
        // colon stands 116 pixels from the left of the text area. The right edge stays where it
        // was.
        painter->drawText(r.adjusted(column + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral(": ") + text.mid(colon + 1).trimmed());
        painter->restore();
    }
};

// Serves both as a container, for the tab panels and the progress bar, and as a slot for an image.
PictureBox *picture(QWidget *p, const QString &name, int left, int top, int width, int height)
{
    auto *b = named(new PictureBox(p), name);
    place(b, left, top, width, height);
    return b;
}

// The width follows the text in this font, plus 60 twips to spare, so the font must be set before
// the size hint is read. The final place() overrides the size adjustSize() gave.
Label *heading(QWidget *p, const QString &name, const QString &caption)
{
    auto *l = named(new Label(p, caption), name);
    QFont f(QStringLiteral("Arial"), 12);
    f.setBold(true);
    l->setFont(f);
    l->adjustSize();
    place(l, 0, 120, pixelsToTwips(l->sizeHint().width()) + 60, 375);
    return l;
}
} // namespace

// The order of the steps matters: the panels come before the tab builders that fill them, and the
// two passes over finished controls come last.
void frmOptions::buildFrame()
{
    picLeft = picture(this, QStringLiteral("picLeft"), 0, 0, kLeftWidth, 9390);
    lblSelect = label(picLeft, QStringLiteral("Select an Option"), 120, 240, 1965);
    lblSelect->setAlignment(Qt::AlignCenter);
    // The captions and tops are matched by position and count from 0, while the tabs count from 1,
    // hence the k - 1 below.
    const char *captions[] = {"Personal Information", "Waste Rounding", "Maps Weather",
                              "Taxes overhead profit", "Backup Restore", "Miscellaneous"};
    const int tops[] = {690, 1740, 2820, 3870, 5130, 6210};
    // An empty slot 0 in both lists lets the tab number be the index, so cmdTab[4] belongs to
    // picTab4. Code that walks the lists has to skip the null.
    cmdTab.append(nullptr);
    picTab.append(nullptr);
    for (int k = 1; k <= 6; ++k) {
        // Tab 4's button is taller than the rest: it runs from 3870 to 3870 + 1065 = 4935, still
        // 195 above the next one at 5130.
        cmdTab.append(button(picLeft, QStringLiteral("cmdTab%1").arg(k), QString::fromLatin1(captions[k - 1]), 120,
                             tops[k - 1], 1965, k == 4 ? 1065 : 915));
        // The six panels get the same rectangle and lie on top of one another, so one that is
        // shown covers those beneath it.
        PictureBox *panel = picture(this, QStringLiteral("picTab%1").arg(k), kLeftWidth, 0, kTabWidth, kTabHeight);
        picTab.append(panel);
        // The panel is passed on by object name, so this text has to stay the same as the name
        // given above. k is captured by value because the loop variable is gone by the time of a
        // click.
        connect(cmdTab[k], &ClikpadButton::Click, this,
                [this, k] { ManagePics(QStringLiteral("picTab%1").arg(k)); });
    }
    // The top is 9390 - 795 = 8595, just where the tab panels end.
    picBottom = picture(this, QStringLiteral("picBottom"), 0, 9390 - kBottomHeight, 11760, kBottomHeight);
    cmdHelp = button(picBottom, QStringLiteral("cmdHelp"), QStringLiteral("Help"), 7050, 150, 1425);
    cmdSave = button(picBottom, QStringLiteral("cmdSave"), QStringLiteral("Save"), 8610, 150, 1425);
    cmdCancel = button(picBottom, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 10170, 150, 1425);
    // Leaving a rate box for Cancel is no save of the rate.
    cmdCancel->setCausesValidation(false);
    // Made before the tabs and owned by the bottom panel, so it lives as long as the window does.
    backuper = new Backuper(picBottom);
    place(backuper, 240, 180, 360, 435);
    // The copying control's "B" look is for the window's designer; at run
    // time it works unseen.
    backuper->hide();
    // Starts hidden. It ends at 840 + 5000 = 5840, clear of the Help button at 7050.
    picBtmMsg = picture(picBottom, QStringLiteral("picBtmMsg"), 840, 120, 5000, 555);
    picBtmMsg->hide();
    buildTab1(picTab[1]);
    buildTab2(picTab[2]);
    buildTab3(picTab[3]);
    buildTab4(picTab[4]);
    buildTab5(picTab[5]);
    buildTab6(picTab[6]);
    // Every box here is saved in Appsettings.ini: 8-bit text unless an
    // editor saved it in Unicode, which holds any letter.
    const bool anyLetter = cInifile::HoldsAnyLetter(DataFile(QStringLiteral("Appsettings.ini")));
    // The search goes down through panels and frames, so it finds the boxes on the six tabs, but
    // it must run after the builders: a text box made later would miss this setting.
    for (TextBox *box : findChildren<TextBox *>())
        box->setCodePageOnly(!anyLetter);
    // Needs the image boxes of tabs 2, 3, 4, 5 and 6, so it cannot move ahead of their builders.
    clearEmptyPictures();
}

namespace {

// A picture box without a picture shows nothing of itself: the frame it lies
// on shows through, so no pale box stands where a picture is missing.
class EmptyPictureFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the paint event, so the box draws nothing. The picture is looked up
    // at each paint, so a box given one later appears without the filter being removed. Other
    // events and other widgets pass through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<PictureBox *>(watched);
        return event->type() == QEvent::Paint && box && box->Picture().isNull();
    }
};

} // namespace

// One filter serves all the image boxes and belongs to the window, which deletes it. The container
// panels are left out on purpose of the list, as they hold controls instead of a picture.
void frmOptions::clearEmptyPictures()
{
    auto *filter = new EmptyPictureFilter(this);
    for (PictureBox *box : {Picture1, Picture2, Picture3, Picture4, imgGoogle, imgYahoo, imgMapquest, imgGoogleWeather,
                            imgYahooWeather, imgWeatherBug, imgBigFlash, imgPrinter, imgCopy1, imgcopy2, imgCopy3})
        box->installEventFilter(filter);
}

// The left and bottom panels are docked to their edges of the window.
void frmOptions::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each docked panel keeps its thickness and is stretched along its edge. The window's size
    // comes in pixels and is turned into twips first; at a height of 9390 twips the bottom panel
    // starts at 9390 - 795 = 8595. The tab panels are not resized here.
    place(picLeft, 0, 0, Width(picLeft), pixelsToTwips(height()));
    place(picBottom, 0, pixelsToTwips(height()) - Height(picBottom), pixelsToTwips(width()), Height(picBottom));
}

// Three arrays matched by position describe the eight rows; a new field needs an entry at the same
// place in each and a higher loop count.
void frmOptions::buildTab1(QWidget *p)
{
    lblPersonal = heading(p, QStringLiteral("lblPersonal"), QStringLiteral("Your Personal Information"));
    Frame *f = frame(p, QStringLiteral(" Your Information "), 600, 840, 8200, 4200);
    const char *captions[] = {"First Name:", "Last Name:", "Company Name:", "Street Address:",
                              "City:", "State:", "Zip:", "Email:"};
    const char *names[] = {"txtFirstName", "txtLastName", "txtCompanyName", "txtAddress",
                           "txtCity2", "txtState", "txtZip2", "txtEmail"};
    // Holds the addresses of the member pointers, so the loop can fill the members themselves.
    TextBox **boxes[] = {&txtFirstName, &txtLastName, &txtCompanyName, &txtAddress,
                         &txtCity2, &txtState, &txtZip2, &txtEmail};
    for (int k = 0; k < 8; ++k) {
        // Rows are 450 apart. The last label, k = 7, stands at 420 + 3150 = 3570 and its box ends
        // at 3540 + 315 = 3855, inside the frame's 4200.
        Label *l = label(f, QString::fromLatin1(captions[k]), 240, 420 + 450 * k, 1800);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *boxes[k] = textBox(f, QString::fromLatin1(names[k]), 2160, 390 + 450 * k, 5400);
    }
}

// Two local functions build the repeating parts: one makes a rounding frame with its pair of
// options, the other a waste row.
void frmOptions::buildTab2(QWidget *p)
{
    lblRoundWaste = heading(p, QStringLiteral("lblRoundWaste"), QStringLiteral("Rounding  and Material Waste"));
    // Returns the frame so that the caller can add a picture to it. In each pair, index 0 rounds
    // up and index 1 is None; code that uses the lists depends on that order.
    auto rounding = [&](const QString &caption, const QString &example, int top, const QString &name,
                        const QString &first, QList<OptionButton *> &array) {
        Frame *f = frame(p, caption, 360, top, 4300, 1500);
        array = {option(f, name, 0, first, 240, 360, 3000), option(f, name, 1, QStringLiteral("None"), 240, 720, 3000)};
        label(f, example, 240, 1080, 3800);
        return f;
    };
    // This frame gets no picture, so the returned pointer is dropped.
    rounding(QStringLiteral("Round Material Units up to: "), QStringLiteral("Eg: 10.68 = 11.00"), 720,
             QStringLiteral("OptRoundMaterials"), QStringLiteral("Next Full Unit"), OptRoundMaterials);
    Frame *bid = rounding(QStringLiteral("Round Bids Prices up to:"), QStringLiteral("Eg: $1,479.68 = $1,480.00"), 2400,
                          QStringLiteral("OptRoundBidPrice"), QStringLiteral("Next full dollar"), OptRoundBidPrice);
    Frame *squares = rounding(QStringLiteral("Round Total Squares up to: "), QStringLiteral("Eg: 27.45 = 28.00"), 4080,
                              QStringLiteral("OptRoundTotalSquares"), QStringLiteral("Next Full Total Square"),
                              OptRoundTotalSquares);
    Picture1 = picture(bid, QStringLiteral("Picture1"), 3400, 300, 700, 700);
    Picture4 = picture(squares, QStringLiteral("Picture4"), 3400, 300, 700, 700);
    Frame *waste = frame(p, QStringLiteral("Add waste to squares"), 4900, 720, 4400, 4860);
    Picture2 = picture(waste, QStringLiteral("Picture2"), 120, 4200, 4100, 500);
    // The check box and text box are passed as references to the members, which the row fills. The
    // text box is 30 higher than the check box and starts 15 above it, so their middles meet.
    auto row = [&](const QString &ckName, const QString &caption, const QString &txtName, const QString &note,
                   int top, CheckBox *&ck, TextBox *&txt) {
        ck = check(waste, ckName, caption, 240, top, 1200);
        txt = numberBox(waste, txtName, 1560, top - 15, 900);
        label(waste, note, 240, top + 400, 4000);
    };
    // The notes are fixed texts worked with one sample divisor, 100 / 40 = 2.5 here, and do not
    // follow what is typed into the box.
    row(QStringLiteral("ckValleyWaste"), QStringLiteral("Valleys"), QStringLiteral("txtValleyWaste"),
        QStringLiteral("100 feet valley / 40 = 2.5 squares"), 480, ckValleyWaste, txtValleyWaste);
    row(QStringLiteral("ckHipWaste"), QStringLiteral("Hips"), QStringLiteral("txtHipWaste"),
        QStringLiteral("100 feet Hip / 60 = 1.67 squares"), 1680, ckHipWaste, txtHipWaste);
    row(QStringLiteral("ckRakeWaste"), QStringLiteral("Rakes"), QStringLiteral("txtRakeWaste"),
        QStringLiteral("100 feet Rakes / 80 = 1.25 squares"), 2880, ckRakeWaste, txtRakeWaste);
}

// The position of an option in OptMapToUse and OptWeather is its provider number, so the order of
// the captions must not be changed for looks alone.
void frmOptions::buildTab3(QWidget *p)
{
    lblMapWeather = heading(p, QStringLiteral("lblMapWeather"), QStringLiteral("Map and Weather Providers"));
    Frame *maps = frame(p, QStringLiteral(" Select a Map Provider"), 360, 720, 4300, 1900);
    const char *mapCaptions[] = {"Google Map", "Yahoo Map", "MapQuest"};
    PictureBox **mapImages[] = {&imgGoogle, &imgYahoo, &imgMapquest};
    const char *mapImageNames[] = {"imgGoogle", "imgYahoo", "imgMapquest"};
    for (int k = 0; k < 3; ++k) {
        // Options are appended, so the builder must run once per window; a second run would shift
        // the numbers.
        OptMapToUse.append(option(maps, QStringLiteral("OptMapToUse"), k, QString::fromLatin1(mapCaptions[k]), 900,
                                  360 + 480 * k, 2400));
        *mapImages[k] = picture(maps, QString::fromLatin1(mapImageNames[k]), 240, 330 + 480 * k, 480, 345);
    }
    Frame *weather = frame(p, QStringLiteral(" Select a Weather Forcaster"), 4900, 720, 4400, 1900);
    // Number 2 has no provider, but its place is kept so that Weather Bug stays number 3.
    const char *weatherCaptions[] = {"Google Weather", "Yahoo Weather", nullptr, "Weather Bug"};
    PictureBox **weatherImages[] = {&imgGoogleWeather, &imgYahooWeather, nullptr, &imgWeatherBug};
    const char *weatherImageNames[] = {"imgGoogleWeather", "imgYahooWeather", nullptr, "imgWeatherBug"};
    for (int k = 0; k < 4; ++k) {
        if (!weatherCaptions[k]) {
            // The null keeps list index and provider number equal. Code that uses OptWeather has
            // to expect it at index 2.
            OptWeather.append(nullptr);
            continue;
        }
        // Number 3 moves up into the row left free by number 2, so its option stands at 360 + 480
        // * 2 = 1320 with no gap above it.
        const int row = k == 3 ? 2 : k;
        OptWeather.append(option(weather, QStringLiteral("OptWeather"), k, QString::fromLatin1(weatherCaptions[k]),
                                 900, 360 + 480 * row, 2400));
        *weatherImages[k] = picture(weather, QString::fromLatin1(weatherImageNames[k]), 240, 330 + 480 * row, 480, 345);
    }
    Frame *defaults = frame(p, QStringLiteral(" Default  Map, Weather, State "), 360, 2880, 8940, 1500);
    label(defaults, QStringLiteral("Default city:"), 240, 420, 1400);
    txtMapCity = textBox(defaults, QStringLiteral("txtMapCity"), 1680, 390, 3000);
    label(defaults, QStringLiteral("Default state:"), 240, 900, 1400);
    // The list is left empty here; only the control and its place are made.
    cboState = named(new ComboBox(defaults, false), QStringLiteral("cboState"));
    place(cboState, 1680, 870, 4200, 315);
    Frame *view = frame(p, QStringLiteral(" View your choices"), 360, 4620, 8940, 1200);
    OptViewMap = option(view, QStringLiteral("OptViewMap"), 0, QStringLiteral(" Map"), 240, 480, 2800);
    // option() named this "OptViewMap(0)"; as it is no member of an indexed group, it gets its
    // plain name back. The same goes for OptViewWeather below.
    OptViewMap->setObjectName(QStringLiteral("OptViewMap"));
    OptViewWeather = option(view, QStringLiteral("OptViewWeather"), 0, QStringLiteral(" Weather"), 3240, 480, 2800);
    OptViewWeather->setObjectName(QStringLiteral("OptViewWeather"));
    cmdView = button(view, QStringLiteral("cmdView"), QStringLiteral("View "), 6600, 360, 1800);
}

void frmOptions::buildTab4(QWidget *p)
{
    lblProfitTax =
        heading(p, QStringLiteral("lblProfitTax"), QStringLiteral("Sales Tax, Payroll Tax, Overhead & Profit"));
    // One row holds a caption, a number box and, to the right of it, a label that starts empty and
    // hidden. The box and label members are filled through the references.
    auto rateRow = [&](QWidget *f, const QString &caption, const QString &boxName, const QString &percentName,
                       int top, TextBox *&box, Label *&percent) {
        label(f, caption, 240, top + 30, 1900);
        box = numberBox(f, boxName, 2200, top, 1200);
        percent = named(label(f, QString(), 3520, top + 30, 1300), percentName);
        percent->hide();
    };
    Frame *sales = frame(p, QStringLiteral(" Material Sales Tax"), 360, 720, 5000, 1500);
    ckSalesTax = check(sales, QStringLiteral("ckSalesTax"), QStringLiteral("Add Sales Tax"), 240, 360, 2400);
    rateRow(sales, QStringLiteral("SalesTax Rate %"), QStringLiteral("txtTaxRate"), QStringLiteral("lblTaxRatePercent"),
            840, txtTaxRate, lblTaxRatePercent);
    Frame *payroll = frame(p, QStringLiteral(" Labor-Payroll Tax"), 360, 2400, 5000, 1500);
    ckPayrollTax = check(payroll, QStringLiteral("ckPayrollTax"), QStringLiteral("Add Payroll Tax"), 240, 360, 2400);
    rateRow(payroll, QStringLiteral("Payroll Tax Rate %"), QStringLiteral("txtPayRollTaxRate"),
            QStringLiteral("lblPayrollTax"), 840, txtPayRollTaxRate, lblPayrollTax);
    Frame *profit = frame(p, QStringLiteral(" Overhead-Profit"), 360, 4080, 5000, 1500);
    // The left edge comes to 4200, so the picture ends at 4800, inside the frame's 5000.
    Picture3 = picture(profit, QStringLiteral("Picture3"), 4900 - 700, 300, 600, 600);
    // This frame has no tick box, so its first rate row takes the height, 360, that the tick boxes
    // have in the two frames above.
    rateRow(profit, QStringLiteral("Profit %"), QStringLiteral("txtProfit"), QStringLiteral("lblProfit"), 360, txtProfit,
            lblProfit);
    rateRow(profit, QStringLiteral("OverHead %"), QStringLiteral("txtOverHead"), QStringLiteral("lbOverHead"), 840,
            txtOverHead, lbOverHead);
    lblDetailCostOnly = named(label(p, QStringLiteral("Applies to detail costing only !"), 0, 5880, 3600, 315),
                              QStringLiteral("lblDetailCostOnly"));
    // The label's own font is copied and made bold, so family and size stay as they were.
    QFont f = lblDetailCostOnly->font();
    f.setBold(true);
    lblDetailCostOnly->setFont(f);
    lblDetailCostOnly->setAlignment(Qt::AlignCenter);
}

// Four like frames are made by one local function. Below them the report list and the progress
// panel share one place, both hidden until needed.
void frmOptions::buildTab5(QWidget *p)
{
    lblFlashDrive = heading(p, QStringLiteral("lblFlashDrive"),
                            QStringLiteral("Back-up or Restore your files to a Usb Flash Drive"));
    auto box = [&](const QString &caption, int left, int top, const QString &chkName, const QString &chkCaption,
                   const QString &cmdName, const QString &lblName, CheckBox *&chk, ClikpadButton *&cmd, Label *&lbl) {
        Frame *f = frame(p, caption, left, top, 4500, 2460);
        chk = check(f, chkName, chkCaption, 240, 360, 2800);
        // The caption is chosen by the object name: cmdRestoreBidFiles contains "Restore" and gets
        // that word, cmdBackUpBidFiles gets "Back-up". Renaming a button can therefore change what
        // it says.
        cmd = button(f, cmdName, cmdName.contains(QLatin1String("Restore")) ? QStringLiteral("Restore") : QStringLiteral("Back-up"), 240, 780, 900, 900);
        lbl = named(label(f, QString(), 1260, 780, 3100, 720), lblName);
        return f;
    };
    Frame *bid = box(QStringLiteral(" Back-up bid files"), 240, 600, QStringLiteral("chkOverwriteIfChangeBackupBid"),
                     QStringLiteral("Overwrite changed  files "), QStringLiteral("cmdBackUpBidFiles"),
                     QStringLiteral("lblbackupBidFiles"), chkOverwriteIfChangeBackupBid, cmdBackUpBidFiles,
                     lblbackupBidFiles);
    // Goes into the frame just returned, below the button, which ends at 780 + 900 = 1680. The two
    // restore frames have no automatic option, so their frames are not kept.
    ckAutoUpDateBidFiles = check(bid, QStringLiteral("ckAutoUpDateBidFiles"),
                                 QStringLiteral("Automatically update bid files (Recommended)"), 240, 1860, 4100);
    Frame *data = box(QStringLiteral(" Back-up data files"), 4860, 600, QStringLiteral("chkOverwriteIfChangeBackupData"),
                      QStringLiteral("Overwrite changed files"), QStringLiteral("cmdBackUpDataFiles"),
                      QStringLiteral("lblBackupDataFiles"), chkOverwriteIfChangeBackupData, cmdBackUpDataFiles,
                      lblBackupDataFiles);
    CkAutoUpdateDataFiles = check(data, QStringLiteral("CkAutoUpdateDataFiles"),
                                  QStringLiteral("Automatically update data files (Recommended)"), 240, 1860, 4100);
    box(QStringLiteral(" Restore bid files"), 240, 3180, QStringLiteral("chkOverwriteIfChangeRestoreBid"),
        QStringLiteral("Overwrite changed files "), QStringLiteral("cmdRestoreBidFiles"), QStringLiteral("lblRestoreBids"),
        chkOverwriteIfChangeRestoreBid, cmdRestoreBidFiles, lblRestoreBids);
    box(QStringLiteral("Restore data files"), 4860, 3180, QStringLiteral("chkOverwriteIfChangeRestoreData"),
        QStringLiteral("Overwrite changed files "), QStringLiteral("cmdRestoreDataFiles"), QStringLiteral("lblRestoreData"),
        chkOverwriteIfChangeRestoreData, cmdRestoreDataFiles, lblRestoreData);
    Log = named(new ListBox(p), QStringLiteral("Log"));
    // A Qt view does not take ownership of its delegate; making Log the parent gets the delegate
    // deleted with the list.
    Log->setItemDelegate(new ReportColumns(Log));
    place(Log, 240, 5760, 5400, 2640);
    Log->hide();
    imgBigFlash = picture(p, QStringLiteral("imgBigFlash"), 7800, 6000, 1200, 1200);
    // Starts at the same corner as Log and reaches over imgBigFlash. Being made after both, it
    // lies above them when shown.
    picProgressBar = picture(p, QStringLiteral("picProgressBar"), 240, 5760, 9100, 1200);
    label(picProgressBar, QStringLiteral("Progress:"), 120, 120, 1200);
    lblFile = named(label(picProgressBar, QStringLiteral("Please wait...."), 1440, 120, 7500), QStringLiteral("lblFile"));
    picProgress = picture(picProgressBar, QStringLiteral("picProgress"), 120, 540, 8800, 315);
    // Taller than the 315 of the panel around it; Qt cuts a child off at its parent's edge, so the
    // strip fills the panel from top to bottom.
    lblBack = named(label(picProgress, QString(), 0, 0, 8800, 415), QStringLiteral("lblBack"));
    setBackColor(lblBack, Qt::white);
    lblBack->setAutoFillBackground(true);
    // Made after lblBack, so it lies over it. It starts with no width, which leaves the white
    // strip uncovered; widening it towards 8800 covers the strip from the left.
    lblFace = named(label(picProgress, QString(), 0, 0, 0, 415), QStringLiteral("lblFace"));
    lblFace->setAutoFillBackground(true);
    picProgressBar->hide();
}

// Fonts, print copies and the update check each get a frame; the font lists are made here without
// entries.
void frmOptions::buildTab6(QWidget *p)
{
    lblMisc = heading(p, QStringLiteral("lblMisc"), QStringLiteral("Miscellaneous Options"));
    Frame *font = frame(p, QStringLiteral("Fixed Font"), 360, 720, 4500, 3000);
    label(font, QStringLiteral("Font"), 240, 360, 1800);
    cboFixedFont = named(new ComboBox(font, false), QStringLiteral("cboFixedFont"));
    place(cboFixedFont, 240, 630, 2800, 315);
    label(font, QStringLiteral("Font size"), 3240, 360, 1000);
    cboSize = named(new ComboBox(font, false), QStringLiteral("cboSize"));
    place(cboSize, 3240, 630, 1000, 315);
    lblExample = named(label(font, QStringLiteral("Example"), 240, 1800, 4000, 1100), QStringLiteral("lblExample"));
    Frame *copies = frame(p, QStringLiteral("Print Copies"), 5100, 720, 4200, 3800);
    // The text is too long for one line, so it gets a height of 500 and word wrap.
    Label *note = label(copies, QStringLiteral("Enter the number of copies to be printed when creating documents (Max 3)"),
                        240, 300, 3800, 500);
    note->setWordWrap(true);
    const char *captions[] = {"Proposals:", "Change Orders:", "Invoices:", "Letters", "Certifactions:"};
    const char *names[] = {"txtProposalCopies", "txtChangerOrderCopies", "txtInvoiceCopies", "txtLetterCopies",
                           "txtCertCopies"};
    // Captions, names and member addresses are matched by position, as in buildTab1, so a new
    // document kind needs an entry in each array and a higher loop count.
    TextBox **boxes[] = {&txtProposalCopies, &txtChangerOrderCopies, &txtInvoiceCopies, &txtLetterCopies,
                         &txtCertCopies};
    for (int k = 0; k < 5; ++k) {
        Label *l = label(copies, QString::fromLatin1(captions[k]), 240, 960 + 420 * k, 1500);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *boxes[k] = numberBox(copies, QString::fromLatin1(names[k]), 1860, 930 + 420 * k, 500);
    }
    imgPrinter = picture(copies, QStringLiteral("imgPrinter"), 2600, 960, 600, 600);
    // The three copy pictures stand 450 apart, at 2600, 3050 and 3500, each 400 wide.
    imgCopy1 = picture(copies, QStringLiteral("imgCopy1"), 2600, 1700, 400, 400);
    imgcopy2 = picture(copies, QStringLiteral("imgcopy2"), 3050, 1700, 400, 400);
    imgCopy3 = picture(copies, QStringLiteral("imgCopy3"), 3500, 1700, 400, 400);
    Frame *updates = frame(p, QStringLiteral("Program Updates"), 360, 3960, 4500, 1500);
    ckCheckForUpdates = check(updates, QStringLiteral("ckCheckForUpdates"),
                              QStringLiteral("Check for updates on program start"), 240, 360, 4100);
    // Both notes are indented to 540, past the check box at 240, to read as belonging to it.
    label(updates, QStringLiteral("Slows program start slightly"), 540, 720, 3800);
    label(updates, QStringLiteral("(Requres internet connection)"), 540, 1020, 3800);
}
