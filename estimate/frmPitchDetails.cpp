/*
 * Builds the window that sets six roof measurements against their pitch and waste figures in an
 * 11-column grid. The constructor creates the controls and ends with Form_Load, where
 * orderGridRecap writes the titles, row labels and "na" cells and placeGrid sizes the panel,
 * button and window round the grid. After the figures are filled in, fitColumns adjusts the column
 * widths and calls placeGrid again if one of them changed.
 */
#include "estimate/frmPitchDetails.h"

#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"

#include <algorithm>

namespace {
QFont arialBold(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The button is a child of parent; the caller still has to place it and connect its Click.
ClikpadButton *hideButton(QWidget *parent, const QString &objectName, const QString &tip)
{
    auto *b = new ClikpadButton(parent, QStringLiteral("X"));
    b->setObjectName(objectName);
    b->setBackColor(0x0000FF);
    b->setForeColor(0xFFFFFF);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    b->setFont(f);
    b->setToolTipText(tip);
    b->setTipTitle(QStringLiteral("Information"));
    return b;
}
} // namespace

frmPitchDetails::frmPitchDetails() : DetailWindow(QStringLiteral("frmPitchDetails"), 1.1, 0)
{
    setObjectName(QStringLiteral("frmPitchDetails"));
    PicDisplayJCRecap = new PictureBox(this);
    PicDisplayJCRecap->setObjectName(QStringLiteral("PicDisplayJCRecap"));
    PicDisplayJCRecap->setBackColor(0x80FFFF);
    PicDisplayJCRecap->setToolTip(QStringLiteral(" Drag to reposition"));
    PicDisplayJCRecap->setCursor(Qt::SizeAllCursor);
    PicDisplayJCRecap->setFocusPolicy(Qt::ClickFocus);
    m_panel = PicDisplayJCRecap;
    place(PicDisplayJCRecap, 0, 0, 7725, 2475);

    GridRecap = new FlexGrid(PicDisplayJCRecap);
    GridRecap->setObjectName(QStringLiteral("GridRecap"));
    GridRecap->setToolTipText(QStringLiteral("Drag to reposition"));
    place(GridRecap, -30, 360, 7695, 1815);

    Label23 = new Label(PicDisplayJCRecap, QStringLiteral("Pitch and waste Details"));
    Label23->setObjectName(QStringLiteral("Label23"));
    Label23->setFont(arialBold(9.75));
    place(Label23, 3990, 60, 2800, 285);

    lblPitch = new Label(PicDisplayJCRecap, QStringLiteral("No Pitch Selected"));
    lblPitch->setObjectName(QStringLiteral("lblPitch"));
    lblPitch->setFont(arialBold(8.25));
    place(lblPitch, 120, 90, 3600, 255);

    cmdHidePicRecap = hideButton(PicDisplayJCRecap, QStringLiteral("cmdHidePicRecap"), QStringLiteral("Hide Job Details"));
    place(cmdHidePicRecap, 7170, 30, 285, 255);
    connect(cmdHidePicRecap, &ClikpadButton::Click, this, &frmPitchDetails::cmdHidePicRecap_Click);

    dragFrom(PicDisplayJCRecap);
    dragFrom(GridRecap->viewport());
    resize(Screen::toPixels(7980), Screen::toPixels(2355));
    // Comes last because placeGrid moves the grid, the panel and the hide button, which must all
    // exist by then.
    Form_Load();
}

void frmPitchDetails::Form_Load()
{
    orderGridRecap();
    FormStartSettings();
}

namespace {

// Design widths in twips, one for each column. fitColumns indexes them by the grid's column count,
// so a new column needs an entry here as well as a title. They add up to 9980, which replaces the
// narrower sizes set in the constructor.
const int kWidths[] = {1650, 860, 860, 820, 810, 840, 840, 820, 820, 820, 840};

} // namespace

void frmPitchDetails::orderGridRecap()
{
    const int *widths = kWidths;
    static const char *titles[] = {"Description", "Amount", "Pitch Amount", "Feet Added", "Sub Total",
                                   "Valley Waste", "Hip Waste", "Rake Waste", "Roof Waste", "Total Waste", "Total"};
    static const char *labels[] = {"Roof Area Sq ft.", "Hip lineal ft.", "Top Ridge lin ft.", "Rake lin ft.",
                                   "Eave lin ft.", "Valley lin ft."};
    GridRecap->setRows(7);
    GridRecap->setCols(11);
    GridRecap->setFixedRows(1);
    GridRecap->setFixedCols(1);
    int gridWidth = 0;
    for (int c = 0; c < 11; ++c) {
        GridRecap->setColWidth(c, widths[c]);
        GridRecap->setColAlignment(c, 4);
        gridWidth += widths[c];
        GridRecap->setRow(0);
        GridRecap->setCol(c);
        GridRecap->setTextMatrix(0, c, QString::fromLatin1(titles[c]));
        GridRecap->setCellAlignment(4);
        GridRecap->setCellFontBold(true);
    }
    GridRecap->setRowHeight(0, 400);
    for (int r = 1; r <= 6; ++r) {
        GridRecap->setRowHeight(r, 260);
        GridRecap->setRow(r);
        GridRecap->setCol(0);
        GridRecap->setTextMatrix(r, 0, QString::fromLatin1(labels[r - 1]));
        GridRecap->setCellAlignment(1);
        GridRecap->setCellFontBold(true);
    }
    // Pitch Amount and Feet Added do not apply to Top Ridge (row 3) and Eave (row 5).
    for (int c : {2, 3})
        for (int r : {3, 5})
            GridRecap->setTextMatrix(r, c, QStringLiteral("na"));
    // Valley Waste is left open for the roof area in row 1 alone.
    for (int r = 2; r <= 6; ++r)
        GridRecap->setTextMatrix(r, 5, QStringLiteral("na"));
    GridRecap->setRow(0);
    GridRecap->setCol(0);

    // The titles take the two lines of their row.
    GridRecap->setWordWrap(true);
    placeGrid(gridWidth);
}

// The grid's borders lie just outside the window (with a pixel for
// rounding), so every column shows without a scroll bar.
void frmPitchDetails::placeGrid(int gridWidth)
{
    // Comes to 2050 twips. The title row takes 400 and the six others 260 each, 1960 in all, which
    // leaves 90 for the borders and some slack.
    const int gridHeight = 260 * 7 + 230;
    const int borders = 2 * Screen::toTwips(GridRecap->frameWidth()) + Screen::TwipsPerPixel;
    place(GridRecap, -30, 360, gridWidth + borders, gridHeight);
    // The panel is 2350 twips high while the grid reaches down to 2410, so the grid's last 60
    // twips, its lower border among them, are cut off.
    place(PicDisplayJCRecap, 0, 0, gridWidth, 360 + gridHeight - 60);
    // Measured from the panel's right edge, so it must follow the panel's own placing. At the
    // design width the button lands at 9980 - 285 - 70 = 9625.
    place(cmdHidePicRecap, Width(PicDisplayJCRecap) - Width(cmdHidePicRecap) - 70, 30, 285, 255);
    resize(Screen::toPixels(gridWidth), Screen::toPixels(Height(PicDisplayJCRecap) + 20));
}

// A large figure (a divisor of 1 makes the wastes six digits) widens its
// column rather than losing its last digit; the titles wrap in their row.
void frmPitchDetails::fitColumns()
{
    int gridWidth = 0;
    bool changed = false;
    for (int c = 0; c < GridRecap->Cols(); ++c) {
        // Starts again from the design width on each call, so a column widened for a long figure
        // narrows once the figure gets shorter.
        int need = kWidths[c];
        for (int r = 1; r < GridRecap->Rows(); ++r)
            need = std::max(need, GridRecap->textWidthTwips(r, c));
        if (GridRecap->ColWidth(c) != need) {
            GridRecap->setColWidth(c, need);
            changed = true;
        }
        gridWidth += need;
    }
    // With the widths unchanged, the window is left at its present size.
    if (changed)
        placeGrid(gridWidth);
}

void frmPitchDetails::cmdHidePicRecap_Click()
{
    hide();
    // Hiding a window can pass the focus to another program, so the parent is brought to the front
    // explicitly. Without a parent the window is just hidden.
    if (QWidget *owner = parentWidget()) {
        owner->show();
        owner->raise();
        owner->activateWindow();
    }
}
