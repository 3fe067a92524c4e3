// The roof sketches of the estimate window, the measurement help and tips,
// and the two detail windows' commands.
#include "estimate/TEGDESK.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "estimate/frmNumberDetails.h"
#include "estimate/frmPitchDetails.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"

#include <QEvent>

namespace {

// Draws one roof plan twice, as the window's own sketch and on a floating panel, and marks on the
// panel the lines that belong to the clicked grid row. Both builders scale the same segments
// through drawLine and file the lines by number, 1 to 23 and 25 to 47; the painting methods find
// them again through roofLine. ColorRoofPlanLines blackens the panel's lines, chooses a set and a
// caption by row and column, then paints. The tip code hangs pointer watchers on the controls,
// which share mTipShown and mTooltip. The last two commands show the detail windows.
constexpr int Red = 0x0000FF;

// A roof plan of a main hip roof with a gabled wing, in a 1400 x 1200 box.
struct Segment {
    // End points in units of the 1400 x 1200 design box, x to the right and y downwards; drawLine
    // turns them into box coordinates.
    int x1, y1, x2, y2;
};
// An entry's place in these tables is tied to the number lists in the two builders, so reordering
// entries renumbers lines: kEaves[4] is Line7 in the window's sketch and Line42 on the panel.
const Segment kEaves[7] = {{100, 100, 1300, 100}, {100, 100, 100, 700},   {100, 700, 500, 700},
                           {1300, 100, 1300, 700}, {500, 700, 500, 1100}, {900, 700, 900, 1100},
                           {900, 700, 1300, 700}};
const Segment kHips[4] = {{100, 100, 400, 400}, {100, 700, 400, 400}, {1300, 100, 1000, 400}, {1300, 700, 1000, 400}};
const Segment kRidges[2] = {{400, 400, 1000, 400}, {700, 500, 700, 1100}};
const Segment kRake = {500, 1100, 900, 1100};
const Segment kValleys[2] = {{500, 700, 700, 500}, {900, 700, 700, 500}};
// Runs 40 units inside the eaves, so that outline and eaves stay apart and can be coloured
// separately. The wing's end, between its two feet at y 1060, has no segment.
const Segment kOutline[7] = {{140, 140, 1260, 140}, {1260, 140, 1260, 660},  {1260, 660, 860, 660},
                             {860, 660, 860, 1060}, {540, 660, 540, 1060},   {540, 660, 140, 660},
                             {140, 660, 140, 140}};

// The sketch fills `area` of the box (twips); an empty area is the whole box.
Line *drawLine(PictureBox *box, const Segment &s, const QString &name, QRect area = {})
{
    // A width or height of zero or less also counts as empty, so a panel with no room left below
    // its texts gets the sketch over its whole surface. The qMax keeps the size at 1 or more for a
    // box not yet laid out.
    if (area.isEmpty())
        area = QRect(0, 0, qMax(1, Width(box)), qMax(1, Height(box)));
    // Each axis has its own scale, so a box of other proportions stretches the plan. In a box 2800
    // wide sx is 2, and x 100 lands at 200.
    const double sx = area.width() / 1400.0;
    const double sy = area.height() / 1200.0;
    auto *l = new Line(box, area.x() + int(s.x1 * sx), area.y() + int(s.y1 * sy), area.x() + int(s.x2 * sx),
                       area.y() + int(s.y2 * sy));
    l->setObjectName(name);
    l->setBorderWidth(2);
    return l;
}

// Runs a tip step when the pointer moves over a control; optionally hooks
// the controls later added to a container.
class PointerWatch : public QObject {
public:
    PointerWatch(QObject *parent, std::function<void()> onMove) : QObject(parent), m_onMove(std::move(onMove)) {}
    void setChildHook(std::function<void(QObject *)> hook) { m_onChild = std::move(hook); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Either callback may be empty and is tested before use: a watcher for children alone is
        // built with no move step. Enter counts as a move, so a tip step runs as soon as the
        // pointer arrives.
        if ((event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) && m_onMove)
            m_onMove();
        else if (event->type() == QEvent::ChildAdded && m_onChild)
            m_onChild(static_cast<QChildEvent *>(event)->child());
        // False passes the event on, so the watched control still handles its own mouse moves and
        // children.
        return false;
    }

private:
    std::function<void()> m_onMove;
    // Gets the child as a plain QObject, because Qt may announce a child before its derived class
    // is fully constructed.
    std::function<void(QObject *)> m_onChild;
};

} // namespace

// One lookup for both sketches: 1 to 23 read the window's lines, 25 to 47 the panel's. Numbers 0
// and 24 belong to neither. The size tests give null while a sketch has not been built, so callers
// must test the result.
Line *TEGDESK::roofLine(int n) const
{
    if (n >= 1 && n <= 23 && n < int(mRoofPlanLines.size()))
        return mRoofPlanLines[n];
    if (n >= 25 && n <= 47 && n < int(mFloatRoofLines.size()))
        return mFloatRoofLines[n];
    return nullptr;
}

void TEGDESK::buildRoofPlan()
{
    // There are 24 slots so that a line's number is its index; slot 0 stays null. The lists below
    // together use each number from 1 to 23 once.
    mRoofPlanLines.assign(24, nullptr);
    auto add = [&](int n, const Segment &s) { mRoofPlanLines[n] = drawLine(picRoofPlan, s, QStringLiteral("Line%1").arg(n)); };
    const int eaves[] = {1, 2, 3, 4, 7, 8, 9};
    for (int i = 0; i < 7; ++i)
        add(eaves[i], kEaves[i]);
    const int hips[] = {5, 6, 11, 12};
    for (int i = 0; i < 4; ++i)
        add(hips[i], kHips[i]);
    add(13, kRidges[0]);
    add(14, kRidges[1]);
    add(10, kRake);
    add(15, kValleys[0]);
    add(16, kValleys[1]);
    for (int i = 0; i < 7; ++i)
        add(17 + i, kOutline[i]);
}

void TEGDESK::buildFloatRoofPlan()
{
    // Sized to 48 for the same reason: the panel's numbers start at 25 and index the vector
    // directly, which leaves slots 0 to 24 null.
    mFloatRoofLines.assign(48, nullptr);
    // Under the panel's texts, in the proportions of the window's own sketch.
    const int top = Top(lblRoofPlan) + Height(lblRoofPlan) + 30;
    // Takes off the label's bottom edge with its gap, and 60 twips at the foot. The width then
    // follows from the height, so the plan isn't stretched: a height of 600 gives a width of 700,
    // centred across the panel.
    const int height = Height(PicFloatRoofPlan) - top - 60;
    const int width = height * 1400 / 1200;
    const QRect area((Width(PicFloatRoofPlan) - width) / 2, top, width, height);
    auto add = [&](int n, const Segment &s) {
        mFloatRoofLines[n] = drawLine(PicFloatRoofPlan, s, QStringLiteral("Line%1").arg(n), area);
    };
    for (int i = 0; i < 7; ++i)
        add(25 + i, kOutline[i]);
    add(32, kValleys[0]);
    add(33, kValleys[1]);
    // The loop below takes only the first four numbers, for the hips. 43 and 44 are ridges and are
    // drawn from kRidges right after it.
    const int hipsAndRidge[] = {34, 36, 37, 38, 43, 44};
    for (int i = 0; i < 4; ++i)
        add(hipsAndRidge[i], kHips[i]);
    add(43, kRidges[0]);
    add(44, kRidges[1]);
    const int eaves[] = {35, 39, 40, 41, 42, 45, 46};
    for (int i = 0; i < 7; ++i)
        add(eaves[i], kEaves[i]);
    add(47, kRake);
}

void TEGDESK::LinesBlack()
{
    // Touches the window's own sketch only; the panel's lines have their own reset in
    // FloatRoofLinesBlack.
    for (int n = 1; n <= 23; ++n)
        if (Line *l = roofLine(n))
            l->setBorderColor(0);
}

// Adds red and never takes it away, so the caller has to blacken the earlier choice first. Works
// for either sketch, since roofLine resolves the number, and passes over a number that has no
// line.
void TEGDESK::paintKind(const std::vector<int> &lines)
{
    for (int n : lines)
        if (Line *l = roofLine(n))
            l->setBorderColor(Red);
}

void TEGDESK::FloatRoofLinesBlack()
{
    for (int n = 25; n <= 47; ++n)
        if (Line *l = roofLine(n))
            l->setBorderColor(0);
}

// Builds up to five hints, one for each grid column from 0, and a list of line numbers for the
// row. A row outside 1 to 15 leaves both empty, so the panel ends up black with no caption.
void TEGDESK::ColorRoofPlanLines(int row)
{
    const int col = Grid->Col();
    // Without a grid click behind the call, the panel keeps the colours and caption it has.
    if (!mFromGridClick)
        return;
    FloatRoofLinesBlack();
    lblRoofPlan->setCaption(QString());
    const bool ridgeOnRakes = ckRidgeOnRakes->Value() == 1;
    const bool starterOnRakes = ckStarterOnRakes->Value() == 1;
    const QString nl = QStringLiteral("\r\n");
    const QString F = ridgeOnRakes ? QStringLiteral("Hips + Top Ridges + Rakes total feet")
                                   : QStringLiteral("Hips + Top Ridges total feet");
    const QString S = starterOnRakes ? QStringLiteral("Eaves total feet + Rakes total feet")
                                     : QStringLiteral("Eaves total feet");
    const std::vector<int> outline = {25, 26, 27, 28, 29, 30, 31};
    const std::vector<int> valleys = {32, 33};
    std::vector<int> hips = {34, 36, 37, 38, 43, 44};
    std::vector<int> eaves = {35, 39, 40, 41, 42, 45, 46};
    const QString area = QStringLiteral("Roof Area sq feet");
    const QString sys = QStringLiteral("System Maintaineed");
    const QString div = QStringLiteral("Enter your division number");
    const QString desc = QStringLiteral("Description of materials");
    const QString sqstem = QStringLiteral("Sqstem maintainted");
    // The five hints of a row measured in feet. Column 0 is passed in because the valley row shows
    // its text there, while the eave and rake rows leave it blank.
    auto lineal = [&](const QString &what, const QString &col0) -> QStringList {
        return {col0, QStringLiteral("Material") + nl + what, sqstem + nl + what, div + nl + what,
                QStringLiteral("Description") + nl + what};
    };
    QStringList hints;   // by column 0 to 4
    std::vector<int> red;
    switch (row) {
    case 1:
        red = outline;
        hints = {QString(), QStringLiteral("Roof Area sq Feet") + nl + QStringLiteral("Field materials"), area + nl + sys,
                 area + nl + div, area + nl + desc};
        break;
    case 2:
        red = hips;
        if (ridgeOnRakes)
            red.push_back(47);
        hints = {QString(), QStringLiteral("Material Ridge") + nl + F, QStringLiteral("Ridge") + nl + sys, F + nl + div,
                 F + nl + desc};
        break;
    case 3:
        red = eaves;
        if (starterOnRakes)
            red.push_back(47);
        hints = {starterOnRakes ? S : QString(), QStringLiteral("Material") + nl + S,
                 QStringLiteral("Material") + nl + sys, S + nl + div, S + nl + desc};
        break;
    case 4:
    case 6:
        red = outline;
        hints = {row == 4 ? QStringLiteral("Roof Area") : QString(),
                 QStringLiteral("Roof Area sq Feet") + nl + QStringLiteral("Material"), area + nl + sys,
                 area + nl + div, area + nl + desc};
        break;
    case 5:
        red = valleys;
        hints = lineal(QStringLiteral("Valleys total feet"), QStringLiteral("Valleys total feet"));
        break;
    case 7:
        red = eaves;
        hints = lineal(QStringLiteral("Eaves total feet"), QString());
        break;
    case 8:
        red = {47};
        hints = lineal(QStringLiteral("Rakes total feet"), QString());
        break;
    default:
        if (row >= 9 && row <= 15) {
            const QString m = QStringLiteral("System maintained");
            const QString any = QStringLiteral("Enter anything");
            // Indexed by row - 9, where null marks a row whose column 2 is not for typing. Row 12
            // takes entry 3, the price for extras, and is also the one row with no hint in column
            // 3.
            static const char *col2[] = {nullptr, "Enter your price per square", nullptr, "Enter your price for extras",
                                         nullptr, "Enter your optional price per sq", nullptr};
            const bool editable = col2[row - 9] != nullptr;
            hints = {editable ? QString() : m, m, editable ? QString::fromLatin1(col2[row - 9]) : m,
                     row == 12 ? QString() : m, any};
        }
        break;
    }
    paintKind(red);
    // Guards a click beyond column 4 as well as a row without hints; the caption was emptied above
    // and then stays so.
    if (col >= 0 && col < hints.size())
        lblRoofPlan->setCaption(hints[col]);
}

// ---- Help and tips

void TEGDESK::cboHelpMeasurments_Click()
{
    // With gIsVista set, the help topic takes the place of the balloon and the tooltip object
    // isn't touched.
    if (gIsVista) {
        GetHelp(15);
        return;
    }
    if (!mTooltip)
        return;
    mTooltip->Destroy();
    // Marks the balloon as a shown tip, so moving over the price grid or the total label destroys
    // it like the others.
    mTipShown = true;
    const QString nl = QStringLiteral("\r\n");
    mTooltip->setTitle(QStringLiteral("Entering roof Measurments (Squares,Hips,Top Ridge,Rakes,Valleys,Eaves)")
                       + QString(8, QLatin1Char(' ')));
    mTooltip->setDelayTime(50);
    mTooltip->setVisibleTime(12000);
    mTooltip->setTipText(
        QStringLiteral("(Squares)") + nl + QStringLiteral("Click the Roof Area option, 2 boxes appear")
        + QString(14, QLatin1Char(' ')) + nl
        + QStringLiteral("Enter your set of measurments such as 25 x 35 pressing the enter key after each measurment") + nl
        + QStringLiteral("Eg; 25 Enter, 35 Enter, continue with all your roof area measurments.")
        + QString(20, QLatin1Char(' ')) + nl + nl + QStringLiteral("(Hips,Top Ridge,Rakes,Valleys,Eaves)")
        + QString(54, QLatin1Char(' ')) + nl + QStringLiteral("Select each option and enter your measurments.")
        + QString(45, QLatin1Char(' ')) + nl + QStringLiteral("Pressing the Enter key after each measurment")
        + QString(48, QLatin1Char(' ')) + nl + QStringLiteral("F1 for detailed help") + QString(74, QLatin1Char(' ')));
    mTooltip->Create(cboHelpMeasurments);
}

// The tip rule: shown once while tips are on, not again until the pointer
// has passed over a background panel.
void TEGDESK::measurementTip(QWidget *control, const QString &title, const QString &text)
{
    showTip(control, title, text);
}

void TEGDESK::wireMeasurementTips()
{
    // Qt sends moves with no button held only when mouse tracking is on. Each call adds another
    // filter, owned by this window, so wiring the same control twice would run its step twice.
    auto on = [this](QWidget *w, std::function<void()> f) {
        w->setMouseTracking(true);
        w->installEventFilter(new PointerWatch(this, std::move(f)));
    };
    const QString info = QStringLiteral("Information");
    auto simple = [&](QWidget *w, const QString &title, const QString &text) {
        on(w, [this, w, title, text] { measurementTip(w, title, text); });
    };
    simple(OptField, info, QStringLiteral("Select and enter your Roof Area measurments"));
    simple(OptHip, info, QStringLiteral("Select and enter your Hip measurements"));
    simple(OptRidge, info, QStringLiteral("Select and enter your Top Ridge measurements"));
    simple(OptRake, info, QStringLiteral("Select and enter your Rake measurements"));
    simple(OptEave, info, QStringLiteral("Select and enter your Eave measurments"));
    simple(OptValley, info, QStringLiteral("Select and enter your Valley measurements"));
    on(TextboxAdd, [this, info] {
        static const char *kinds[] = {"Hip", "Top Ridge", "Rake", "Eave", "Valley"};
        // Modes 15 to 19 pick the word by mode - 15, so 17 gives "Rake". In another mode the box
        // gets no tip, and the test also keeps the index inside the table.
        if (mMeasureMode < 15 || mMeasureMode > 19)
            return;
        measurementTip(TextboxAdd, info,
                       QStringLiteral("Enter your %1 measurments and press enter after each entry")
                               .arg(QLatin1String(kinds[mMeasureMode - 15]))
                           + QStringLiteral("\r\nOr press the Calc Button"));
    });
    simple(Txtimes1, info, QStringLiteral("Press enter after each entry"));
    simple(Txtimes2, info, QStringLiteral("Press enter after each entry"));
    const QString bundles = QStringLiteral("How many bundles = 1 square\r\nThis will be added to your total squares");
    // This box and the next three call ShowToolTip themselves, so they test gToolTipsOn here and
    // don't go through measurementTip.
    on(Text1, [this, bundles] {
        if (gToolTipsOn)
            ShowToolTip(bundles, Text1, QStringLiteral("Price Per Square pricing only") + QString(10, QLatin1Char(' ')));
    });
    on(Text2, [this, bundles] {
        if (gToolTipsOn)
            ShowToolTip(bundles, Text2, QStringLiteral("Price Per Square pricing only") + QString(9, QLatin1Char(' ')));
    });
    on(txtRidgePerSq, [this] {
        if (gToolTipsOn)
            ShowToolTip(QStringLiteral("How many units = 1 square") + QString(20, QLatin1Char(' '))
                            + QStringLiteral("\r\nEnter your units here") + QString(25, QLatin1Char(' ')),
                        txtRidgePerSq, QStringLiteral("Price Per Square pricing only") + QString(12, QLatin1Char(' ')));
    });
    on(txtStarterPerSq, [this] {
        if (gToolTipsOn)
            ShowToolTip(QStringLiteral("How many units = 1 square") + QString(19, QLatin1Char(' '))
                            + QStringLiteral("\r\nEnter you units here") + QString(25, QLatin1Char(' ')),
                        txtStarterPerSq, QStringLiteral("Price Per Square pricing only") + QString(11, QLatin1Char(' ')));
    });
    simple(ckRidgeOnRakes, info,
           QStringLiteral("Check this box if you want to add ridge on rakes to your material list "));
    simple(ckStarterOnRakes, info,
           QStringLiteral("Check this box if you want to add roll starter on rakes to your material list"));
    on(Label1, [this] {
        measurementTip(PicBidInformation,
                       QStringLiteral("Applies to Price Per Square Pricing mode only") + QString(19, QLatin1Char(' ')),
                       QStringLiteral("Optional, if you want ridge and stater to your total squares"));
    });
    const QString wideInfo = info + QString(26, QLatin1Char(' '));
    simple(ckSheathing, wideInfo, QStringLiteral("Select to add for sheathing   "));
    simple(ckTearoff, wideInfo, QStringLiteral("Select to add for roof removal   "));
    on(ckPitch, [this] { ckPitch_MouseMove(); });
    // The window's own background and the measurements' frame, between the
    // panels, let the next tip show as the panels do.
    for (QWidget *background : {clientArea, static_cast<QWidget *>(Frame1)})
        on(background, [this] { mTipShown = false; });
    // Destroys a tip only if one is marked as shown, so repeated moves over the grid or the label
    // do the work once.
    auto tipOff = [this] {
        if (mTipShown && mTooltip) {
            mTipShown = false;
            mTooltip->Destroy();
        }
    };
    // The grid's viewport is watched, because a scrolling widget receives its mouse events there
    // and not on its outer frame.
    on(GridTotalPrice->viewport(), tipOff);
    on(Labeltotal, tipOff);
    auto copyButton = [this](QObject *child) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            return;
        w->setMouseTracking(true);
        w->installEventFilter(new PointerWatch(this, [this, w] {
            // The position is looked up at each move, not when the filter is installed: a button
            // being loaded may not be in cmdBottomRow yet, nor be castable to ClikpadButton. Until
            // it is listed the result is -1 and no tip shows.
            const int i = int(cmdBottomRow.indexOf(qobject_cast<ClikpadButton *>(w)));
            if (i >= 0)
                cmdBottomRow_MouseMove(i);
        }));
    };
    // The first copy button stands already; the others are loaded later,
    // over the price grid's last row.
    for (ClikpadButton *b : std::as_const(cmdBottomRow))
        copyButton(b);
    // Watches the container for new children only; the empty move step makes it ignore the
    // pointer.
    auto *copyButtons = new PointerWatch(this, {});
    copyButtons->setChildHook(copyButton);
    PicDisplayPPs->installEventFilter(copyButtons);
}

// Button 0 stands over grid column 2, so Index 3 reads column 5: the price from row 8 and the
// heading from row 1. The limit of 8 matches column 10, the last that OrderGridTotalPrice sets up.
QString TEGDESK::cmdBottomRowTip(int Index) const
{
    if (Index < 0 || Index > 8)
        return QString();
    return QStringLiteral("Copy $") + GridTotalPrice->TextMatrix(8, Index + 2) + QStringLiteral(" per square for ")
        + GridTotalPrice->TextMatrix(1, Index + 2) + QStringLiteral(" to job cost");
}

void TEGDESK::cmdBottomRow_MouseMove(int Index)
{
    // Runs inside a Qt event filter, and an exception must not travel out through Qt's event loop,
    // so an AppError is reported and logged here.
    try {
        if (Index >= 0 && Index < cmdBottomRow.size())
            measurementTip(cmdBottomRow[Index], QStringLiteral("Information"), cmdBottomRowTip(Index));
    } catch (const AppError &e) {
        ReportError(QStringLiteral("cmdBottomRow_MouseMove"), QStringLiteral("TEGDESK"),
                    QStringLiteral("cmdBottomRow_MouseMove"), 0, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("cmdBottomRow_MouseMove"), 0);
    }
}

// ---- Detail windows

void TEGDESK::cmdViewNumberColumns_Click()
{
    auto *w = Forms::get<frmNumberDetails>();
    ClipGridTofrmNumberDetails();
    w->Show(this);
}

void TEGDESK::cmdViewMeasurments_Click()
{
    auto *w = Forms::get<frmPitchDetails>();
    ClipGridRecapTofrmPitchDetails();
    w->Show(this);
}
