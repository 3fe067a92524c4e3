// The estimate window's size and place for the screen, set once at load.
#include "estimate/TEGDESK.h"

#include "app/App.h"
#include "app/GetResolutation.h"
#include "app/basErrorHandler.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbformat.h"
#include "platform/system/msgbox.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "ui/basCenterForm.h"

#include <QFontMetrics>
#include <QMenuBar>
#include <QStyle>
#include <algorithm>
#include <functional>

namespace {

// Adds to a control's place and size, all in twips.
void shift(QWidget *w, int dLeft, int dTop = 0, int dWidth = 0, int dHeight = 0)
{
    place(w, Left(w) + dLeft, Top(w) + dTop, Width(w) + dWidth, Height(w) + dHeight);
}

// The room, in twips, of the widest amount the money type can show in the
// grid's font, bold or not.
int widestAmount(const FlexGrid *g)
{
    QFont bold = g->Font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int widest = 0;
    for (const Currency c : {Currency::max(), Currency::fromRaw(-Currency::max().raw())})
        widest = std::max(widest, fm.horizontalAdvance(Format(c, QStringLiteral("Currency"))));
    return Screen::toTwips(widest + 6);
}

// The amounts' column takes the room of the widest amount and the last
// column the rest of the grid's inside, so no grey band shows at its right.
void fillGridWidth(FlexGrid *g, int amounts, int last)
{
    g->setColWidth(amounts, std::max(g->ColWidth(amounts), widestAmount(g)));
    const int extent = Screen::toTwips(g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g));
    const int inside = Width(g) - 2 * Screen::toTwips(g->frameWidth()) - (g->HasVerticalScrollbar() ? extent : 0);
    int others = 0;
    for (int c = 0; c < g->Cols(); ++c)
        if (c != last)
            others += g->ColWidth(c);
    if (inside - others > 0)
        g->setColWidth(last, inside - others);
}

} // namespace

int TEGDESK::menuBarTwips() const
{
    return Screen::toTwips(menuBar()->isVisible() ? menuBar()->height() : menuBar()->sizeHint().height());
}

int TEGDESK::formWidth() const
{
    return Screen::toTwips(width());
}

int TEGDESK::formHeight() const
{
    return Screen::toTwips(height());
}

// The window's own size, menu bar included, in twips.
void TEGDESK::setFormSize(int widthTwips, int heightTwips)
{
    resize(Screen::toPixels(widthTwips), Screen::toPixels(heightTwips));
    placeNotice();
}

// The bottom notice stays inside the client area, under the menu bar.
void TEGDESK::placeNotice()
{
    const int clientHeight = formHeight() - menuBarTwips();
    place(picBtmMsg, Left(picBtmMsg), std::max(0, clientHeight - Height(picBtmMsg) - 60), Width(picBtmMsg),
          Height(picBtmMsg));
}

void TEGDESK::FormSize()
{
    int line = 0;
    try {
        line = 10;
        const QString screen = GetScreenResolution();
        line = 20;
        if (screen == QLatin1String("640x480")) {
            MsgBox(QStringLiteral("Tegwell requires a minimum screen resolution of 800x600, best at 1280x1024"),
                   MsgBoxStyle::vbOKOnly, App::Title());
            // The start ends here: nothing is shown and no settings are written.
            mStarted = false;
            return;
        }
        line = 30;
        if (screen == QLatin1String("800x600")) {
            setFormSize(12000, 8600);
            // The window's layout is larger than this screen: its title bar at least
            // stays on the work area.
            WindowFrame::moveFrameTo(this, Screen::toPixels(Screen::workAreaTwips()).topLeft());
            return;
        }
        line = 40;
        if (screen == QLatin1String("1024x768")) {
            setFormSize(12500, formHeight() - 600);
            shift(Picture4, 0, 0, 200);
            shift(Frame1, 0, 0, 300);
        } else if (screen == QLatin1String("1152x864") || screen == QLatin1String("1280x800")) {
            line = 50;
            MakeFormWider();
        } else if (screen == QLatin1String("1280x768")) {
            line = 60;
            MakeFormWider1024_768();
        } else if (screen == QLatin1String("1280x1024")) {
            line = 70;
            setFormSize(12540, 10110);
            fitJobCostGrid(Grid->Rows() * Grid->RowHeight(Grid->Rows() - 1) + 60);
        } else if (screen == QLatin1String("1524x864")) {
            line = 80;
            MakeFormWider();
            setFormSize(12885, 9600);
        } else {
            line = 90;
            setFormSize(12885, formHeight());
        }
        line = 100;
        CenterForm(this, Grid);
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub FormSize"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub FormSize "), line);
    }
}

void TEGDESK::MakeFormWider()
{
    spreadCustomerBlock(110);
    setFormSize(formWidth() + 600, formHeight());
    for (QWidget *w : std::initializer_list<QWidget *>{Picture2, PicGridMainRecap, ckPitch, cboPitch, fraPricing})
        shift(w, 600);
    shift(picCmdButtons, 300);
    shift(Frame1, 300, 0, 300);
    shift(Picture4, 0, 0, 300);
}

void TEGDESK::MakeFormWider1024_768()
{
    spreadCustomerBlock(130);
    setFormSize(formWidth() + 800, formHeight());
    for (QWidget *w : std::initializer_list<QWidget *>{Picture2, PicGridMainRecap, ckPitch, cboPitch, fraPricing})
        shift(w, 600);
    shift(picCmdButtons, 300);
    shift(Frame1, 400, 0, 400);
    shift(Picture4, 0, 0, 400);
    shift(ListBoxdetail, 0, 0, 300);
    shift(Labeltotal, 0, 0, 300);
    shift(picRoofPlan, 150);
    Grid->setColWidth(4, 1800);
    shift(Grid, 0, 0, 400);
    shift(Picture2, 0, 0, 300);
    shift(picCmdButtons, 300);

    // Each toolbar step on its own: one that fails does not stop the next.
    const int t = 120;
    auto step = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const AppError &) {
        }
    };
    step([&] { for (int k = 1; k <= 5; ++k) shift(cmdToolBar[k], 0, 0, t); });
    step([&] { setVisible(true); });
    step([&] { for (int k = 2; k <= 5; ++k) shift(cmdToolBar[k], (k - 1) * t); });
    step([&] { for (int k = 10; k <= 12; ++k) shift(cmdToolBar[k], 0, 0, t); });
    step([&] { shift(cmdToolBar[10], 5 * t); shift(cmdToolBar[11], 6 * t); shift(cmdToolBar[12], 7 * t); });
    step([&] { shift(Clikpad1, 100); });
    step([&] { shift(cmdViewMeasurments, 0, 0, t); });
    step([&] { shift(cmdViewNumberColumns, t, 0, t); });
    step([&] { shift(cmdToolBar[13], 6 * t); });
    step([&] { for (int k = 6; k <= 9; ++k) shift(cmdToolBar[k], 0, 0, t); });
    step([&] { for (int k = 6; k <= 9; ++k) shift(cmdToolBar[k], (k - 4) * t); });
}

// Rows of seven places: each box moves k steps and widens by one step.
void TEGDESK::spreadCustomerBlock(int s)
{
    const TextBox *rows[3][7] = {{txtFname, txtLname, txtAddress, txtCity, txtState, txtZip, txtdate},
                                 {txtphone, txtWPhone, txtCell, txtPager, txtFax, txtEmail, nullptr},
                                 {txtCompany, txtJobAddress, txtJobCity, txtJobState, txtPlanNumber, txtLotNumber,
                                  txtNotes}};
    for (const auto &row : rows) {
        for (int k = 0; k < 7; ++k) {
            if (!row[k])
                continue;
            auto *box = const_cast<TextBox *>(row[k]);
            shift(box, k * s, 0, box == txtState ? 50 : s);
        }
    }
    place(txtLname, Left(txtLname), Top(txtLname), Width(txtLname), 255);
    shift(cmdEmail, 6 * s);
    for (int i = 1; i <= 6; ++i)
        shift(lblCustomerInfo[i], i * s);
    for (int i = 7; i <= 12; ++i)
        shift(lblCustomerInfo[i], (i - 6) * s);
    for (int i = 14; i <= 19; ++i)
        shift(lblCustomerInfo[i], (i - 13) * s);
}

// The substitute fonts leave the grid's rows a pixel to spare; when the
// normal height would run the last row under the legend, the rows give it up.
void TEGDESK::fitJobCostGrid(int designHeight)
{
    const int border = 2 * Screen::toTwips(Grid->frameWidth());
    const int rows = Grid->Rows();
    const int room = Top(Label26) - 30 - Top(Grid);
    int rowHeight = Grid->RowHeight(rows - 1);
    const bool overLegend = designHeight > room;
    if (overLegend && rows * rowHeight + border > room) {
        const int least = (QFontMetrics(Grid->Font()).height() + 2) * Screen::TwipsPerPixel;
        rowHeight = std::max(least, (room - border) / rows / Screen::TwipsPerPixel * Screen::TwipsPerPixel);
        for (int r = 0; r < rows; ++r)
            Grid->setRowHeight(r, rowHeight);
        designHeight = std::min(designHeight, rows * rowHeight + border);
        // Rows that still do not fit above the legend scroll, so the legend
        // and its button stay in view on a short screen.
        designHeight = std::min(designHeight, std::max(room, least * 4 + border));
    }
    place(Grid, Left(Grid), Top(Grid), Width(Grid), designHeight);
    fitJobCostColumns();
    // A grid that reached the legend keeps it in view below its last row.
    const int legendBottom = Top(cmdExpandGrid) + Height(cmdExpandGrid) + 90;
    const int gridBottom = Top(Grid) + Height(Grid);
    place(Picture2, Left(Picture2), Top(Picture2), Width(Picture2),
          overLegend && gridBottom <= Top(Label26) ? std::max(gridBottom, legendBottom) : gridBottom);
}

// The price lines show the largest amounts whole; the description column
// fills the rest of the grid.
void TEGDESK::fitJobCostColumns()
{
    fillGridWidth(Grid, 2, 4);
}

// The recap grid grows with its panel, so that "Optional Price" shows.
void TEGDESK::fitMainRecapGrid()
{
    FlexGrid *g = gridMainRecap;
    int rows = 2 * Screen::toTwips(g->frameWidth());
    for (int r = 0; r < g->Rows(); ++r)
        rows += g->RowHeight(r);
    place(g, Left(g), Top(g), Width(g), std::max(Height(g), rows));
    fillGridWidth(g, 2, 3);
    place(PicGridMainRecap, Left(PicGridMainRecap), Top(PicGridMainRecap), Width(PicGridMainRecap),
          std::max(Height(PicGridMainRecap), Top(g) + Height(g) + 30));
}

// The recap and the pricing row under it end inside a short window: the
// job-cost grid above them gives up rows and scrolls, keeping a few in view.
void TEGDESK::roomForMainRecap()
{
    const int client = formHeight() - menuBarTwips();
    const int over = Top(PicGridMainRecap) + Height(PicGridMainRecap) + 45 + Height(fraPricing) + 30 - client;
    const int least = Grid->RowHeight(0) + 4 * Grid->RowHeight(1) + 2 * Screen::toTwips(Grid->frameWidth());
    const int cut = std::min(over, Height(Grid) - least);
    if (cut <= 0)
        return;
    place(Grid, Left(Grid), Top(Grid), Width(Grid), Height(Grid) - cut);
    place(Picture2, Left(Picture2), Top(Picture2), Width(Picture2), Height(Picture2) - cut);
    place(PicGridMainRecap, Left(PicGridMainRecap), Top(PicGridMainRecap) - cut, Width(PicGridMainRecap),
          Height(PicGridMainRecap));
}

void TEGDESK::placePricingRow()
{
    if (!PicGridMainRecap->isHidden())
        roomForMainRecap();
    // Their normal tops; the recap, when shown, pushes them below itself.
    const int designTop = 7020;
    const int top = !PicGridMainRecap->isHidden() ? Top(PicGridMainRecap) + Height(PicGridMainRecap) + 45 : designTop;
    place(fraPricing, Left(fraPricing), top, Width(fraPricing), Height(fraPricing));
    for (QWidget *w : std::initializer_list<QWidget *>{ckPitch, cboPitch})
        place(w, Left(w), top + 75, Width(w), Height(w));
}
