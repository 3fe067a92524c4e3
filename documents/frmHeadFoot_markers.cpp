// The designer's placement-markers palette: a floating panel whose rows put
// their marker into the text.
#include "editor/frmHeadFoot.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <array>
#include <cmath>

namespace {

// One palette row. Both texts come from string literals, so the pointers stay good for the whole
// run and the table can be built at compile time.
struct MarkerRow {
    // Shown in column 0 and put into the document exactly as spelled here, "#" included.
    const char *marker;
    const char *meaning;
};

// Every marker the documents fill in, with the paragraph marker among them.
constexpr std::array<MarkerRow, 17> kMarkers = {{
    {"#date", "Todays date"},
    {"#date2", "Add another date"},
    {"#name", "Customer or company name"},
    {"#address", "Company or customer address "},
    {"#citystatezip", "City State and Zip Code"},
    {"#jobaddress", "Job address if bid by company *"},
    {"#jobcity", "Job city if bid by company *"},
    {"#planlotnumber", "Plan Number if bid by company"},
    {"#paragraph_marker", "Marker for adding paragraphs"},
    {"#price", "The proposal price in document manager"},
    {"#changeprice", "The change order price"},
    {"#newprice", "Price + Change Order Price"},
    {"#hphone", "Home phone number"},
    {"#wphone", "Work phone number"},
    {"#cphone", "Cell phone number"},
    {"#faxnumber", "Fax Number"},
    {"#email", "Email address"},
}};

// The colour packs red in the low byte, then green, then blue: 255, 255 and 128 give 8454143.
constexpr int kLightYellow = 255 + 256 * 255 + 65536 * 128;
// Label1 starts at 270 and is 240 high, so the grid begins right where it ends.
constexpr int kGridTop = 510;
constexpr int vbLeftButton = 1;
constexpr int vbSizeAll = 5;

// Makes a label that is named, captioned and placed in one call; font and alignment are left to
// the caller.
Label *label(QWidget *parent, const char *name, const QString &caption, int left, int top, int width, int height)
{
    auto *l = new Label(parent, caption);
    l->setObjectName(QLatin1String(name));
    place(l, left, top, width, height);
    return l;
}

} // namespace

// Creates the panel hidden and wires its events last, when every control exists. The grid has no
// rows yet: OrderGridMarkers fills it and works on the controls made here, so it has to run after
// this.
void frmHeadFoot::buildMarkerPalette()
{
    PicMarkers = new PictureBox(centralWidget());
    PicMarkers->setObjectName(QStringLiteral("PicMarkers"));
    PicMarkers->setBackColor(kLightYellow);
    // The move pointer tells the user that the panel itself can be dragged; the three mouse
    // handlers below do the moving.
    setPointerShape(PicMarkers, vbSizeAll, QCursor());
    place(PicMarkers, 3720, 1230, 5595, 5745);
    PicMarkers->hide();

    lblQuickBid = label(PicMarkers, "lblQuickBid", QStringLiteral("Placement Markers"), 0, 30, 4650, 255);
    QFont bold(QStringLiteral("MS Sans Serif"), 10);
    bold.setBold(true);
    lblQuickBid->setFont(bold);
    lblQuickBid->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1 = label(PicMarkers, "Label1", QStringLiteral("Click a row to add to your document"), 120, 270, 4200, 240);

    cmdHideMarkers = new ClikpadButton(PicMarkers, QStringLiteral("X"));
    cmdHideMarkers->setObjectName(QStringLiteral("cmdHideMarkers"));
    cmdHideMarkers->setBackColor(255);
    cmdHideMarkers->setToolTipText(QStringLiteral("Hide Placement markers form"));
    // 4350 + 300 ends at 4650, the grid's right edge. OrderGridMarkers works the place out again
    // from the column widths.
    place(cmdHideMarkers, 4350, 30, 300, 255);

    GridMarkers = new FlexGrid(PicMarkers);
    GridMarkers->setObjectName(QStringLiteral("GridMarkers"));
    GridMarkers->setScrollBars(0); // every row shows: the grid is sized to them
    place(GridMarkers, 0, kGridTop, 4650, 4769);

    // Explains the star that ends the meanings of #jobaddress and #jobcity. The grid ends at 510 +
    // 4769 = 5279, so 5300 is just below it.
    Label2 = label(PicMarkers, "Label2", QStringLiteral("*"), 120, 5300, 240, 330);
    QFont star(QStringLiteral("MS Sans Serif"), 14);
    star.setBold(true);
    Label2->setFont(star);
    Label3 = label(PicMarkers, "Label3", QStringLiteral("Name used depends if bid is by customer or company"), 360,
                   5310, 4290, 420);
    Label3->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    connect(GridMarkers, &FlexGrid::Click, this, &frmHeadFoot::GridMarkers_Click);
    connect(cmdHideMarkers, &ClikpadButton::Click, this, &frmHeadFoot::cmdHideMarkers_Click);
    connect(PicMarkers, &PictureBox::MouseDown, this, &frmHeadFoot::PicMarkers_MouseDown);
    connect(PicMarkers, &PictureBox::MouseMove, this, &frmHeadFoot::PicMarkers_MouseMove);
    connect(PicMarkers, &PictureBox::MouseUp, this, &frmHeadFoot::PicMarkers_MouseUp);
}

// Fills the grid from kMarkers, then fits the grid, the panel and the close button to the result.
// The sizes are taken from the grid after its columns and rows are set, so that order matters.
void frmHeadFoot::OrderGridMarkers()
{
    // Progress mark for the error report. It stands outside the try block because the handler
    // reads it.
    int line = 0;
    try {
        FlexGrid *g = GridMarkers;
        line = 10;
        g->setRows(int(kMarkers.size()) + 1);
        g->setCols(2);
        // The heading takes row 0, so marker i sits in row i + 1 and GridMarkers_Click can treat
        // any row below 1 as no marker.
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setTextMatrix(0, 0, QStringLiteral("Placement Marker"));
        g->setTextMatrix(0, 1, QStringLiteral("Meaning"));
        // The cell format calls name no cell: they act on the current one, so row and column are
        // set first.
        g->setRow(0);
        for (int col = 0; col < 2; ++col) {
            g->setCol(col);
            g->setCellFontBold(true);
            g->setCellAlignment(FlexGridModel::CenterCenter);
        }
        line = 20;
        g->setColWidth(0, 1600);
        g->setColWidth(1, 3050);
        for (int row = 0; row < g->Rows(); ++row)
            g->setRowHeight(row, 260);
        for (int i = 0; i < int(kMarkers.size()); ++i) {
            g->setTextMatrix(i + 1, 0, QLatin1String(kMarkers[i].marker));
            g->setTextMatrix(i + 1, 1, QLatin1String(kMarkers[i].meaning));
        }
        // Leaves the heading, so that the current row is a marker again.
        g->setRow(1);
        g->setCol(0);
        line = 30;
        // All rows are equally high, so one height times the count is enough: 260 * 18 + 89 = 4769
        // with 17 markers and the heading.
        const int height = g->RowHeight(g->Rows() - 1) * g->Rows() + 89;
        const int width = g->ColWidth(0) + g->ColWidth(1);
        place(g, Left(g), Top(g), width, height);
        // 1600 + 3050 + 50 makes the panel 4700 wide, less than it was built with; its height
        // stays.
        place(PicMarkers, Left(PicMarkers), Top(PicMarkers), width + 50, Height(PicMarkers));
        place(cmdHideMarkers, width - Width(cmdHideMarkers), Top(cmdHideMarkers), Width(cmdHideMarkers),
              Height(cmdHideMarkers));
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmHeadFoot"), QStringLiteral("Sub OrderGridMarkers"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub OrderGridMarkers"), line);
    }
}

void frmHeadFoot::GridMarkers_Click()
{
    // The heading row carries no marker, and a text that may not be typed in must not change
    // through the palette either.
    if (GridMarkers->Row() < 1 || !TypingAllowed())
        return;
    // Plain text at the caret: a marker is a word like any other.
    try {
        // Text selected in the editor is replaced by the marker.
        rftHeaderFooter->setSelText(GridMarkers->TextMatrix(GridMarkers->Row(), 0));
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
               QStringLiteral("Error!"));
    }
}

void frmHeadFoot::cmdHideMarkers_Click()
{
    PicMarkers->hide();
}

// Remembers where inside the panel it was grabbed; PicMarkers_MouseMove measures the drag from
// that point.
void frmHeadFoot::PicMarkers_MouseDown(int Button, int, int X, int Y)
{
    if (Button != vbLeftButton)
        return;
    mDragStartX = X;
    mDragStartY = Y;
}

// X and Y count from the panel's own corner, so the grab point stays the same during the drag.
// Grabbed at 200 with the pointer now at 260, the panel moves by 60 and the pointer is over 200
// again.
void frmHeadFoot::PicMarkers_MouseMove(int Button, int, int X, int Y)
{
    // Comes before the button test: merely passing over the panel brings it to the front.
    PicMarkers->raise();
    if (Button != vbLeftButton)
        return;
    place(PicMarkers, Left(PicMarkers) + int(std::lround(X - mDragStartX)),
          Top(PicMarkers) + int(std::lround(Y - mDragStartY)), Width(PicMarkers), Height(PicMarkers));
    update();
}

// Pulls the panel back within reach once it is let go; during the drag it may go anywhere.
void frmHeadFoot::PicMarkers_MouseUp(int, int, int, int)
{
    int left = Left(PicMarkers);
    int top = Top(PicMarkers);
    // A panel 4700 wide still shows 1700 at the left edge.
    if (left <= -3000)
        left = -3000;
    if (left > Width(this) - 2000)
        left = Width(this) - 2000;
    if (top < -300)
        top = -300;
    // Tested last, so it wins over the limit above: in a window 5000 high a panel of 5745 ends at
    // -745, with its bottom edge at the window's.
    if (top > Height(this) - Height(PicMarkers))
        top = Height(this) - Height(PicMarkers);
    place(PicMarkers, left, top, Width(PicMarkers), Height(PicMarkers));
}
