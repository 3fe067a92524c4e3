#pragma once

#include "platform/controls/FlexGridModel.h"
#include "printing/basPrintMainForm.h"

#include <QList>
#include <functional>

class FlexGrid;
class TEGDESK;

// The estimate sheet: a condensed copy of the estimate window laid out in
// twips (never shown), filled from the estimate window and printed as one
// page of its grids and labels.
class frmPrinting {
public:
    // A panel: a container that never reaches paper.
    struct Panel : PrintControl {
        bool visible = true;
    };
    // A label that sizes itself to its caption unless fixed.
    struct SheetLabel : PrintLabel {
        bool autoSize = true;
    };
    // A grid of the page at its place, in its font.
    struct SheetGrid : PrintControl {
        FlexGridModel model;
        bool visible = true;
    };

    // Text width in twips in a font; the page measures label sizes and
    // indents with it. Tests replace it.
    using Measure = std::function<double(const PrinterFont &, const QString &)>;
    static Measure setMeasure(Measure measure);

    explicit frmPrinting(TEGDESK &estimate);
    frmPrinting(const frmPrinting &) = delete;
    frmPrinting &operator=(const frmPrinting &) = delete;

    Panel Picture7, picMain, PicDisplayJCRecap, PicCreateDocuments, PicQuickBid, PicGridMainRecap, PicNumberColumns;
    SheetLabel Label1, lblCustomerName, labelAddress, lblJobAddress, Label3, lblJobCity, lbl, lblJobState, lblZ, lblZip,
        Label12, lblLotNumber, Label13, lblPlanNumber, Label6, lblHPhone, Label8, lblWPhone, Label11, lblCellPhone,
        Label15, lblPager, Label16, lblFax, LabelEmail, lblEmail, labelDate, lblDate, Label14, lblNotes,
        lblDatePrinted, lblDatedPrinted, Label2, lblRidgePerSq, Label4, lblStarterPerSq, Label5, lblStOnRakes, Label7,
        lblRidgeOnRakes, lblPricingMode, lblJCFrame, lblJobCost, lblJobCostPitch, Label23, lblPitch,
        lblDocumentManager, lblQuickBid, lblJobCostTotal, lblNumberColumns;
    SheetGrid GridRecap, DocGrid, GridQuick, Grid, gridMainRecap, g2;

    // The load: layout, values, the grids' copy, then the indenting.
    void Form_Load();
    void firstloadsub();
    void UpdateHeadingPitchEtc();
    void ClipGrids();
    // Draws the page on the current printer and ends the job. A device
    // failure discards the job and reaches the caller.
    void PrintTegdesk();

    void orderGridRecap();
    void orderDocGrid();
    void OrderQuickGrid();
    void OrderShortGrid();
    void OrderPerSquareGrid();
    void OrderGridMainRecap();
    void orderGridNumberColumns();
    void AlignNumberDetails();
    void AlignGridRecap();
    // The pitch and waste recap's columns as wide as their figures need
    // (a divisor of 1 makes the wastes six digits), the panel with them.
    void FitGridRecap();
    void AlignDocGrid();
    void AlignQuickGrid();
    void AlignGrid();

    // Blanks put before a text of this width (twips) to stand it nearer the middle.
    static int IndentBlanks(int width);
    // The measure in use.
    static double measure(const PrinterFont &font, const QString &text);

    QList<SheetLabel *> labels();
    QList<SheetGrid *> grids();

private:
    void setCaption(SheetLabel &label, const QString &caption);
    void Indent(SheetGrid &grid, int firstCol, int lastCol);
    // Copies the estimate grid's block from (fromRow, 1) into the page grid from (1, 1).
    void CopyGrid(FlexGrid &from, int fromRow, SheetGrid &to);
    bool isVisible(const PrintControl &control) const;

    TEGDESK &mEstimate;
};
