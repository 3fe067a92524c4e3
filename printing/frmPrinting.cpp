/*
 * Builds the estimate's printed sheet in memory, as labels, panels and grids placed in twips, and
 * sends it to the current printer. The constructor sets the fixed layout; Form_Load then orders
 * the grids, copies texts and cells from the estimate window, and fits and aligns the result.
 * PrintTegdesk draws what is still visible, so loading has to come before printing. Text widths
 * come from one measuring function shared by all sheets, which setMeasure can replace.
 */
#include "printing/frmPrinting.h"

#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/printer/Printers.h"
#include "platform/printer/TwipsMetrics.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <algorithm>
#include <cmath>

namespace {

// The static lives inside the function, so it is set up at first use and no other file's start-up
// order matters. Every sheet shares it.
frmPrinting::Measure &theMeasure()
{
    static frmPrinting::Measure measure = [](const PrinterFont &font, const QString &text) {
        return TwipsMetrics::textWidth(font, text);
    };
    return measure;
}

PrinterFont Font(double size = 8.25, bool bold = false)
{
    PrinterFont f;
    f.name = QStringLiteral("Arial");
    f.size = size;
    f.bold = bold;
    return f;
}

// left and top count from the container, or from the sheet when it is null. Only the container's
// address is kept, so the container must outlive the control and must not move.
void Place(PrintControl &c, const char *name, const PrintControl *container, double left, double top)
{
    c.name = QLatin1String(name);
    c.container = container;
    c.left = left;
    c.top = top;
}

// Job text goes on paper as plain text, whatever it holds.
QString Plain(const QString &text) { return text; }

} // namespace

// Hands back the former function so that a caller can put it back afterwards. An empty function
// restores the TwipsMetrics default, so the stored one can be called without a test.
frmPrinting::Measure frmPrinting::setMeasure(Measure measure)
{
    Measure previous = theMeasure();
    theMeasure() = measure ? std::move(measure) : [](const PrinterFont &font, const QString &text) {
        return TwipsMetrics::textWidth(font, text);
    };
    return previous;
}

// Sets positions, fonts and fixed captions only; nothing is read from the estimate yet. The
// controls point to panels that are members of this same object, so a plain copy of the object
// would still refer to the panels of the first.
frmPrinting::frmPrinting(TEGDESK &estimate) : mEstimate(estimate)
{
    Place(Picture7, "Picture7", nullptr, 0, 0);
    Picture7.width = 11535;
    Picture7.height = 1005;
    Place(picMain, "picMain", nullptr, 0, 1005);
    picMain.width = 11535;
    picMain.height = 1650;
    Place(PicDisplayJCRecap, "PicDisplayJCRecap", nullptr, 210, 2700);
    Place(PicCreateDocuments, "PicCreateDocuments", nullptr, 360, 4620);
    Place(PicQuickBid, "PicQuickBid", nullptr, 330, 6750);
    PicQuickBid.width = 4695;
    Place(PicGridMainRecap, "PicGridMainRecap", nullptr, 6540, 7590);
    Place(PicNumberColumns, "PicNumberColumns", nullptr, 90, 9360);

    // Each of these grids sits in its panel: GridRecap at 0, 300 inside PicDisplayJCRecap at 210,
    // 2700 comes out at 210, 3000 on the sheet. Moving a panel therefore moves its grid and labels
    // too. Grid itself has no container and stands directly on the sheet.
    Place(GridRecap, "GridRecap", &PicDisplayJCRecap, 0, 300);
    Place(DocGrid, "DocGrid", &PicCreateDocuments, 0, 300);
    Place(GridQuick, "GridQuick", &PicQuickBid, -30, 240);
    GridQuick.width = 4725;
    Place(gridMainRecap, "gridMainRecap", &PicGridMainRecap, 0, 210);
    Place(g2, "g2", &PicNumberColumns, 30, 270);
    Place(Grid, "Grid", nullptr, 6510, 4980);
    for (SheetGrid *g : grids()) {
        g->model.setFontName(g == &Grid ? QStringLiteral("Arial") : QStringLiteral("MS Sans Serif"));
        g->model.setFontSize(8.25);
        g->model.setFontBold(false);
    }

    struct Design {
        SheetLabel *label;
        const char *name;
        const PrintControl *container;
        double left, top;
        const char *caption;
        double size;
        bool bold;
    };
    // A label listed here also has to be in labels(), or it is placed but not printed. Rows with
    // an empty caption are mostly values that are filled in on loading.
    const Design design[] = {
        {&Label1, "Label1", &picMain, 540, 60, "Customer:", 8.25, false},
        {&lblCustomerName, "lblCustomerName", &picMain, 1380, 60, "", 8.25, false},
        {&labelAddress, "labelAddress", &picMain, 600, 330, "Address:", 8.25, false},
        {&lblJobAddress, "lblJobAddress", &picMain, 1380, 330, "", 8.25, false},
        {&Label3, "Label3", &picMain, 960, 570, "City:", 8.25, false},
        {&lblJobCity, "lblJobCity", &picMain, 1380, 570, "", 8.25, false},
        {&lbl, "lbl", &picMain, 855, 840, "State:", 8.25, false},
        {&lblJobState, "lblJobState", &picMain, 1380, 840, "", 8.25, false},
        {&lblZ, "lblZ", &picMain, 1005, 1080, "Zip:", 8.25, false},
        {&lblZip, "lblZip", &picMain, 1380, 1080, "", 8.25, false},
        {&Label12, "Label12", &picMain, 870, 1320, "Lot #:", 8.25, false},
        {&lblLotNumber, "lblLotNumber", &picMain, 1380, 1320, "", 8.25, false},
        {&Label13, "Label13", &picMain, 2040, 1320, "Plan #:", 8.25, false},
        {&lblPlanNumber, "lblPlanNumber", &picMain, 2610, 1320, "", 8.25, false},
        {&Label6, "Label6", &picMain, 4260, 90, "Home Phone:", 8.25, false},
        {&lblHPhone, "lblHPhone", &picMain, 5280, 90, "", 8.25, false},
        {&Label8, "Label8", &picMain, 4320, 360, "Work Phone:", 8.25, false},
        {&lblWPhone, "lblWPhone", &picMain, 5280, 360, "", 8.25, false},
        {&Label11, "Label11", &picMain, 4380, 600, "Cell Phone:", 8.25, false},
        {&lblCellPhone, "lblCellPhone", &picMain, 5280, 630, "", 8.25, false},
        {&Label15, "Label15", &picMain, 4680, 840, "Pager:", 8.25, false},
        {&lblPager, "lblPager", &picMain, 5310, 870, "", 8.25, false},
        {&Label16, "Label16", &picMain, 4830, 1110, "Fax:", 8.25, false},
        {&lblFax, "lblFax", &picMain, 5340, 1110, "", 8.25, false},
        {&LabelEmail, "LabelEmail", &picMain, 4140, 1350, "EMail:", 8.25, false},
        {&lblEmail, "lblEmail", &picMain, 4620, 1350, "", 8.25, false},
        {&labelDate, "labelDate", &picMain, 8670, 60, "Bid Date:", 8.25, false},
        {&lblDate, "lblDate", &picMain, 9630, 60, "", 8.25, false},
        {&Label14, "Label14", &picMain, 8190, 330, "Notes:", 8.25, false},
        {&lblNotes, "lblNotes", &picMain, 8610, 540, "", 8.25, false},
        {&lblDatePrinted, "lblDatePrinted", &Picture7, 8670, 810, "Date printed:", 8.25, false},
        {&lblDatedPrinted, "lblDatedPrinted", &Picture7, 9690, 810, "", 8.25, false},
        {&Label2, "Label2", nullptr, 9060, 3030, " Bu Ridge Per Sq:", 8.25, false},
        {&lblRidgePerSq, "lblRidgePerSq", nullptr, 10500, 3030, "", 8.25, false},
        {&Label4, "Label4", nullptr, 9060, 3330, " Bu Starter Per Sq:", 8.25, false},
        {&lblStarterPerSq, "lblStarterPerSq", nullptr, 10500, 3330, "", 8.25, false},
        {&Label5, "Label5", nullptr, 9090, 3600, "Starter On Rakes:", 8.25, false},
        {&lblStOnRakes, "lblStOnRakes", nullptr, 10530, 3600, "", 8.25, false},
        {&Label7, "Label7", nullptr, 9120, 3870, "Ridge On Rakes:", 8.25, false},
        {&lblRidgeOnRakes, "lblRidgeOnRakes", nullptr, 10530, 3870, "", 8.25, false},
        {&lblPricingMode, "lblPricingMode", nullptr, 9120, 4200, "", 8.25, false},
        {&lblJCFrame, "lblJCFrame", nullptr, 6510, 4650, "", 8.25, false},
        {&lblJobCost, "lblJobCost", nullptr, 8070, 4710, "Job Cost", 9.75, true},
        {&lblJobCostPitch, "lblJobCostPitch", nullptr, 9210, 4740, "", 8.25, false},
        {&Label23, "Label23", &PicDisplayJCRecap, 3120, 60, "Pitch and waste Details", 9.75, true},
        {&lblPitch, "lblPitch", &PicDisplayJCRecap, 120, 90, "", 8.25, true},
        {&lblDocumentManager, "lblDocumentManager", &PicCreateDocuments, 1020, 30, "Document Manager", 9.75, true},
        {&lblQuickBid, "lblQuickBid", &PicQuickBid, 0, 0, "", 9.75, true},
        {&lblJobCostTotal, "lblJobCostTotal", &PicGridMainRecap, 1455, -30, "Detail cost totals", 9.75, true},
        {&lblNumberColumns, "lblNumberColumns", &PicNumberColumns, 2100, 30, "Number Details", 9.75, true},
    };
    for (const Design &d : design) {
        Place(*d.label, d.name, d.container, d.left, d.top);
        // The font has to be set before setCaption, which measures the caption in it to get the
        // width.
        d.label->font = Font(d.size, d.bold);
        d.label->height = 240;
        setCaption(*d.label, QLatin1String(d.caption));
    }
    // These fixed sizes come after the loop, because setCaption there may already have given the
    // label a measured width. With autoSize off, later captions leave them alone, so long notes do
    // not widen lblNotes beyond 2595.
    lblNotes.autoSize = false;
    lblNotes.width = 2595;
    lblNotes.height = 900;
    lblJobCost.autoSize = false;
    lblJobCost.width = 990;
    lblJCFrame.autoSize = false;
    lblJCFrame.width = 4575;
    lblJCFrame.height = 315;
}

double frmPrinting::measure(const PrinterFont &font, const QString &text) { return theMeasure()(font, text); }

// PrintTegdesk prints the labels in this order, and a label left out of the list does not reach
// the paper.
QList<frmPrinting::SheetLabel *> frmPrinting::labels()
{
    return {&Label1, &lblCustomerName, &labelAddress, &lblJobAddress, &Label3, &lblJobCity, &lbl, &lblJobState, &lblZ,
            &lblZip, &Label12, &lblLotNumber, &Label13, &lblPlanNumber, &Label6, &lblHPhone, &Label8, &lblWPhone,
            &Label11, &lblCellPhone, &Label15, &lblPager, &Label16, &lblFax, &LabelEmail, &lblEmail, &labelDate,
            &lblDate, &Label14, &lblNotes, &lblDatePrinted, &lblDatedPrinted, &Label2, &lblRidgePerSq, &Label4,
            &lblStarterPerSq, &Label5, &lblStOnRakes, &Label7, &lblRidgeOnRakes, &lblPricingMode, &lblJCFrame,
            &lblJobCost, &lblJobCostPitch, &Label23, &lblPitch, &lblDocumentManager, &lblQuickBid, &lblJobCostTotal,
            &lblNumberColumns};
}

// The constructor uses this list to set the fonts and PrintTegdesk to print, so a new grid needs
// its entry here for both.
QList<frmPrinting::SheetGrid *> frmPrinting::grids() { return {&GridRecap, &DocGrid, &GridQuick, &Grid, &gridMainRecap, &g2}; }

// An autosized label gets the width of its caption in whole twips, measured in its present font. A
// later change of font does not measure again, so the caption has to be set once more.
void frmPrinting::setCaption(SheetLabel &label, const QString &caption)
{
    label.caption = caption;
    if (label.autoSize)
        label.width = std::nearbyint(theMeasure()(label.font, caption));
}

// The wider the given width, the fewer blanks, in steps and not by a formula. 180 still belongs to
// the first step and gives 6, while 181 gives 5; from 450 on the answer is 1. Below 90 there are
// none.
int frmPrinting::IndentBlanks(int width)
{
    if (width < 90)
        return 0;
    if (width <= 180)
        return 6;
    if (width < 270)
        return 5;
    if (width < 360)
        return 4;
    if (width < 450)
        return 3;
    return 1;
}

// Filling comes first, so that the fitting and aligning steps work on grids that already hold
// their rows and texts.
void frmPrinting::Form_Load()
{
    firstloadsub();
    FitGridRecap();
    AlignNumberDetails();
    AlignGridRecap();
    AlignDocGrid();
    AlignQuickGrid();
    AlignGrid();
}

void frmPrinting::firstloadsub()
{
    // Each step on its own: a failing one leaves its items as they were.
    const auto step = [](const std::function<void()> &f) {
        // Only AppError is held back here; any other exception still ends the loading.
        try {
            f();
        } catch (const AppError &) {
        }
    };
    step([&] { orderGridRecap(); });
    step([&] { orderDocGrid(); });
    step([&] { OrderQuickGrid(); });
    step([&] {
        // The sheet shows one of two cost layouts. In detail mode the frame label goes; otherwise
        // the main recap goes with its title and panel, and hiding the panel alone would already
        // keep its contents off the paper through isVisible.
        if (gDetailPricingMode) {
            OrderShortGrid();
            OrderGridMainRecap();
            lblJCFrame.visible = false;
        } else {
            lblJobCostTotal.visible = false;
            gridMainRecap.visible = false;
            PicGridMainRecap.visible = false;
            OrderPerSquareGrid();
        }
    });
    step([&] { orderGridNumberColumns(); });
    step([&] { UpdateHeadingPitchEtc(); });
    step([&] { setCaption(lblDatedPrinted, Format(Clock::today(), QStringLiteral("Short Date"))); });
    // Comes after the ordering steps, because CopyGrid fills only rows and columns a sheet grid
    // already has and cuts off the rest.
    step([&] { ClipGrids(); });
}

// Copies the estimate's entry fields into the labels through setCaption, so that each autosized
// label is measured anew. It changes the sheet only, not the estimate.
void frmPrinting::UpdateHeadingPitchEtc()
{
    TEGDESK &e = mEstimate;
    setCaption(lblPricingMode, gDetailPricingMode ? QStringLiteral("Detail Pricing Mode")
                                                  : QStringLiteral("Per Square Pricing Mode"));
    // Mode 1 heads the sheet with the person's name and full address. In the other modes the
    // company and the job address take their place, and this branch sets no city, state or zip.
    if (gSaveByMode == 1) {
        setCaption(lblCustomerName, Plain(e.txtFname->text() + QLatin1Char(' ') + e.txtLname->text()));
        setCaption(lblJobAddress, Plain(e.txtAddress->text()));
        setCaption(lblJobCity, Plain(e.txtCity->text()));
        setCaption(lblJobState, Plain(e.txtState->text()));
        setCaption(lblZip, Plain(e.txtZip->text()));
    } else {
        setCaption(labelAddress, QStringLiteral("Job Address:"));
        setCaption(lblCustomerName, Plain(e.txtCompany->text()));
        setCaption(lblJobAddress, Plain(e.txtJobAddress->text()));
        // Moves the number details clear of the quick bid, with a gap of 800 twips. With the
        // constructor's figures that is 330 + 4695 + 800 = 5825.
        PicNumberColumns.left = PicQuickBid.left + PicQuickBid.width + 800;
    }
    setCaption(lblDate, Plain(e.txtdate->text()));
    setCaption(lblHPhone, Plain(e.txtphone->text()));
    setCaption(lblWPhone, Plain(e.txtWPhone->text()));
    setCaption(lblCellPhone, Plain(e.txtCell->text()));
    setCaption(lblPager, Plain(e.txtPager->text()));
    setCaption(lblFax, Plain(e.txtFax->text()));
    setCaption(lblEmail, Plain(e.txtEmail->text()));
    setCaption(lblLotNumber, Plain(e.txtLotNumber->text()));
    setCaption(lblPlanNumber, Plain(e.txtPlanNumber->text()));
    setCaption(lblPitch, e.lblPitch->text());
    setCaption(lblJobCostPitch, e.lblJobCostPitch->text());
    setCaption(lblQuickBid, e.lblQuickBid->text());
    // Has to follow setCaption, which gives the label its new width. In a panel of 4695 a caption
    // 695 wide starts at 2000.
    lblQuickBid.left = PicQuickBid.width / 2 - lblQuickBid.width / 2;
    // Gives a number in its plain form, and "0" where the text amounts to zero or Val raises an
    // AppError, so a bad entry does not stop the labels after it.
    const auto bundles = [](const QString &text) {
        double v = 0;
        try {
            v = Val(text);
        } catch (const AppError &) {
        }
        return v != 0 ? CStr(v) : QStringLiteral("0");
    };
    setCaption(lblRidgePerSq, bundles(e.txtRidgePerSq->text()));
    setCaption(lblStarterPerSq, bundles(e.txtStarterPerSq->text()));
    setCaption(lblRidgeOnRakes, e.ckRidgeOnRakes->Value() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
    setCaption(lblStOnRakes, e.ckStarterOnRakes->Value() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
    const QString notes = e.txtNotes->text();
    setCaption(lblNotes, notes.isEmpty() ? QStringLiteral("None") : Plain(notes));
}

// Copies texts from row fromRow of the source into the sheet grid from row 1 on. Row 0 and column
// 0 of the sheet grid keep their own headings. If either grid is too small to hold a cell beyond
// them, nothing is changed.
void frmPrinting::CopyGrid(FlexGrid &from, int fromRow, SheetGrid &to)
{
    FlexGridModel &page = to.model;
    if (from.Rows() <= fromRow || from.Cols() < 2 || page.Rows() < 2 || page.Cols() < 2)
        return;
    // Cell by cell: a tab or line break in a cell's text must not move the
    // cells after it, as it would in a clip of the block.
    const int rows = std::min(from.Rows() - fromRow, page.Rows() - 1);
    const int cols = std::min(from.Cols(), page.Cols());
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c < cols; ++c)
            page.setTextMatrix(1 + r, c, from.TextMatrix(fromRow + r, c));
    // The current cell goes back to the corner in both grids, so the estimate window's own grid
    // loses the cell it was on.
    from.setRow(0);
    from.setCol(0);
    page.setRow(0);
    page.setCol(0);
}

void frmPrinting::ClipGrids()
{
    TEGDESK &e = mEstimate;
    // Each grid on its own: one that fails leaves the others copied.
    const auto copy = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const AppError &err) {
            MsgBox(QStringLiteral("ClipGridTofrmNumberDetails ") + QString::number(err.number()) + QLatin1Char(' ')
                       + err.description(),
                   MsgBoxStyle::vbOKOnly);
        }
    };
    copy([&] { CopyGrid(*e.Grid, 1, Grid); });
    if (gDetailPricingMode)
        copy([&] { CopyGrid(*e.gridMainRecap, 1, gridMainRecap); });
    copy([&] { CopyGrid(*e.GridQuick, 1, GridQuick); });
    copy([&] { CopyGrid(*e.GridRecap, 1, GridRecap); });
    copy([&] {
        // The details start at row 2 of the source, so fewer than 3 rows means there are none. The
        // sheet grid is then cut to its heading and one row that says "None".
        if (e.g2->Rows() < 3) {
            g2.model.setRows(2);
            for (int c = 1; c < g2.model.Cols(); ++c)
                g2.model.setTextMatrix(1, c, QStringLiteral("None"));
        } else {
            CopyGrid(*e.g2, 2, g2);
        }
    });
    copy([&] {
        CopyGrid(*e.DocGrid, 1, DocGrid);
        // The order of the flags is the order of rows 1 to 5, so both have to change together.
        // They are applied after the copy, which would otherwise overwrite column 3. A flag that
        // is off leaves the copied text standing.
        const bool printed[] = {gProposalPrinted, gChangeOrderPrinted, gInvoicePrinted, gLetterPrinted,
                                gCertificationPrinted};
        for (int r = 1; r <= 5 && r < DocGrid.model.Rows(); ++r)
            if (printed[r - 1])
                DocGrid.model.setTextMatrix(r, 3, QStringLiteral("Y"));
    });
}

// Looks at the containers only, at every level; callers test the control's own visible flag
// themselves. The cast holds only as long as every container is a Panel, so no label or grid may
// be given as one.
bool frmPrinting::isVisible(const PrintControl &control) const
{
    for (const PrintControl *c = control.container; c; c = c->container)
        if (!static_cast<const Panel *>(c)->visible)
            return false;
    return true;
}

void frmPrinting::PrintTegdesk()
{
    if (Printers::Count() == 0) {
        MsgBox(QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"),
               MsgBoxStyle::vbExclamation, QStringLiteral("No printer detected"));
        return;
    }
    // This is the shared current printer and not a copy, so the settings made here act on the same
    // object other code gets from Printers::Current().
    Printer &printer = Printers::Current();
    // The sheet is laid out for a portrait page.
    printer.setOrientation(1);
    printer.setScaleMode(1);
    printer.setDocName(QStringLiteral("Estimate"));
    const auto draw = [&](const std::function<void()> &f) {
        try {
            f();
        } catch (const AppError &e) {
            // What the device cannot take ends the job; other faults only the item.
            if (e.number() == PrinterErr::DeviceFailed || Printers::Cancelled(e)) {
                // The job is dropped before the error goes on, so the loops stop and EndDoc is not
                // reached. The caller has to be ready for this AppError, whether the device failed
                // or the user cancelled.
                printer.KillDoc();
                throw;
            }
        }
    };
    // Labels go first and grids after them, so where they overlap the grid is drawn later. An item
    // is printed only if it and all its containers are visible.
    for (SheetLabel *label : labels())
        if (label->visible && isVisible(*label))
            draw([&] { basPrintMainForm::PrintControlText(*label, printer); });
    for (SheetGrid *grid : grids())
        if (grid->visible && isVisible(*grid))
            draw([&] {
                // The model knows nothing of panels, so the grid's place on the sheet has to be
                // worked out and passed in.
                basPrintMainForm::PrintFlexGrid(printer, grid->model, float(basPrintMainForm::AbsoluteLeft(*grid)),
                                                float(basPrintMainForm::AbsoluteTop(*grid)));
            });
    printer.EndDoc();
}
