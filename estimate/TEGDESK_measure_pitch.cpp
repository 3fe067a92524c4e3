// Pitch of the estimate window: the list, "Add Pitch ?", the pitch shown in
// its labels and recap, and the price-per-square worksheet's options.
#include "estimate/TEGDESK.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "costing/frmNewPricePerSq.h"
#include "estimate/cNumber.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QScopedValueRollback>

namespace {

// Applies the estimate's pitch to its labels, recap and squares, and keeps pitch, layers, tear-off
// and sheathing in step with the price-per-square worksheet. A row of kPitches is also the index
// in cboPitch, so FillPitch has to run before a pitch can be applied. Clicks on the list or the
// box lead to SetPitch and a recalculation. Options travel both ways, through the click handlers
// or in one go, and mSharingOptions is raised while one side writes to the other: it stops
// takeWorksheetOptions from starting again and tells a handler that the change did not begin with
// the user here.
struct PitchRow {
    const char *name;
    // Slope length over flat length, to two decimals: 6/12 gives the root of 1 + 0.5 x 0.5, about
    // 1.118, held as 1.12. The labels show only the part above 1.
    double factor;
    // Ends in a plus sign because SetPitch appends the added share, as in "6/12 Pitch + 0.12".
    const char *prefix;
    const char *title;
    // Index in the worksheet's own pitch list, which starts with "Flat" at 0. The six pitches
    // above 12/12 share entry 13, so this number alone can't lead back to one of them.
    int worksheetEntry;
};

// The order is relied on elsewhere: estimateIndex counts on 2/12 at row 0, 12/12 at row 9 and
// 14/12 at row 10, and the loops and range tests use 16 as the size. A row added or moved means
// changing those too.
const PitchRow kPitches[16] = {
    {"2/12 Pitch", 1.01, "2/12 Pitch + ", "Roof Pitch: 2/12", 2},
    {"3/12 Pitch", 1.03, "3/12 Pitch + ", "Roof Pitch: 3/12", 3},
    {"4/12 Pitch", 1.05, "4/12 Pitch + ", "Roof Pitch: 4/12", 4},
    {"5/12 Pitch", 1.08, "5/12 Pitch + ", "Roof Pitch: 5/12", 5},
    {"6/12 Pitch", 1.12, "6/12 Pitch + ", "Roof Pitch: 6/12", 6},
    {"7/12 Pitch", 1.16, "7/12 Pitch + ", "Roof Pitch: 7/12", 7},
    {"8/12 Pitch", 1.2, "8/12 Pitch + ", "Roof Pitch: 8/12", 8},
    {"9/12 Pitch", 1.25, "9/12 Pitch + ", "Roof Pitch: 9/12", 9},
    {"10/12 Pitch", 1.3, "10/12 Pitch + ", "Roof Pitch: 10/12", 10},
    {"12/12 Pitch", 1.41, "12/12 + ", "Roof Pitch: 12/12", 12},
    {"14/12 Pitch", 1.54, "14/12 Pitch + ", "Roof Pitch:  14/12", 13},
    {"16/12 Pitch", 1.67, "16/12 Pitch + ", "Roof Pitch:  16/12", 13},
    {"18/12 Pitch", 1.8, "18/12 Pitch + ", "Roof Pitch:  18/12", 13},
    {"20/12 Pitch", 1.94, "20/12 Pitch + ", "Roof Pitch:  20/12", 13},
    {"22/12 Pitch", 2.09, "22/12 Pitch + ", "Roof Pitch:  22/12", 13},
    {"24/12 Pitch", 2.24, "24/12 Pitch + ", "Roof Pitch:  24/12", 13},
};

const QString Fixed = QStringLiteral("Fixed");

// Callers use the result without a null test. Methods that should act only on a worksheet already
// there use Forms::find and test what it returns.
frmNewPricePerSq *worksheet()
{
    return Forms::get<frmNewPricePerSq>();
}

// The worksheet's entry for the estimate's pitch: no pitch is "Flat".
int worksheetEntry(int estimateIndex)
{
    // An index of -1, nothing chosen, gives 0. Index 4, the 6/12 pitch, gives 6, and index 12, the
    // 18/12 pitch, gives 13.
    return estimateIndex >= 0 && estimateIndex < 16 ? kPitches[estimateIndex].worksheetEntry : 0;
}

// The estimate's pitch for the worksheet's entry. "Flat" and "1/12 Pitch"
// add no pitch; a pitch the estimate's list lacks takes the next steeper one
// it has; "Over 12/12" keeps a steeper pitch already chosen.
int estimateIndex(int entry, int current)
{
    // Covers -1 as well, a worksheet list with nothing chosen.
    if (entry <= 1)
        return -1;
    // Entry 6 becomes index 4, the "6/12 Pitch" row.
    if (entry <= 10)
        return entry - 2;
    // Entry 11 has no row of its own and joins 12 at index 9. Going back, index 9 gives entry 12,
    // so a worksheet on 11 moves to 12 once MatchPitches runs.
    if (entry <= 12)
        return 9;
    // With 18/12 chosen, current is 12 and stays 12; with 6/12 chosen, current is 4 and the result
    // is 10, the 14/12 row.
    return current >= 10 ? current : 10;
}

} // namespace

void TEGDESK::FillPpsPitch()
{
    // The click handlers and SetPitch read the factor from mPitchAmounts, not from the table, so
    // this must run before any pitch is applied.
    for (int i = 0; i < 16; ++i) {
        mPitchNames[i] = QString::fromLatin1(kPitches[i].name);
        mPitchAmounts[i] = kPitches[i].factor;
    }
}

void TEGDESK::FillPitch()
{
    try {
        FillPpsPitch();
        // Cleared first, so a second fill doesn't double the entries and push the list out of line
        // with kPitches.
        cboPitch->Clear();
        for (int i = 0; i < 16; ++i)
            cboPitch->AddItem(mPitchNames[i]);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("TEGDESK"), QStringLiteral("Sub FillPitch"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub FillPitch"), 0);
    }
}

void TEGDESK::cboPitch_KeyPress(int &KeyAscii)
{
    // Zero cancels the keystroke, so the text can come only from the list.
    KeyAscii = 0;
}

void TEGDESK::cboPitch_Click()
{
    // Marks the last step reached; the catch block passes it to the report and the log.
    int line = 0;
    // Read at the start: when another method set the list with the flag raised, this handler must
    // not tell the worksheet to keep the options.
    const bool fromHere = !mSharingOptions;
    try {
        line = 10;
        if (ckPitch->Value() == 0)
            lblPitch->setCaption(QStringLiteral("No Pitch"));
        line = 20;
        if (mFormLoading)
            return;
        // The list being entered is stored first, so the re-sum sees it.
        line = 25;
        InArray();
        line = 30;
        const int index = cboPitch->ListIndex();
        line = 40;
        if (index >= 0 && index < 16) {
            mpitchamount = CCur(mPitchAmounts[index]);
            gPitchIndex = qint16(index);
            SetPitch(gPitchIndex);
        } else {
            // No pitch chosen adds none, whatever pitch was added before.
            SetPitch(99);
        }
        line = 50;
        UpdateArrayToClass();
        CalculateTotalSquares();
        UpdateArrayToClass();
        RefreshJobCostGrid();
        CalculateTotalSquares();
        UpDateFloatGrid();
        line = 60;
        worksheet()->ClipGrid();
        line = 70;
        // Only with this form loaded is the worksheet's total copied to the window. ClipGrid runs
        // before the caption is read.
        if (IsFormLoaded(QStringLiteral("frmPricePerSqCosting"))) {
            gPitchIndex = qint16(cboPitch->ListIndex());
            worksheet()->ClipGrid();
            lblPitchTotPrice->setCaption(worksheet()->Label6->Caption());
            UpDateFloatGrid();
        }
        if (fromHere)
            keepOptionsInWorksheet();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub cboPitch_Click"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub cboPitch Line: "), line);
    }
}

void TEGDESK::ckPitch_Click()
{
    int line = 0;
    try {
        line = 10;
        DetermineIfNumbersEntered();
        InArray();
        line = 20;
        if (mNumbers && mNumbers->Squares() == Currency())
            CmdNext_Click();
        line = 30;
        // While the window starts, the box is being restored and no pitch is applied;
        // applyRestoredPitch does that afterwards.
        if (mStartingUp)
            return;
        const int index = cboPitch->ListIndex();
        // A ticked box with nothing chosen in the list fails this test and goes on below as "No
        // Pitch", just like an unticked one.
        if (ckPitch->Value() != 0 && index >= 0 && index < 16) {
            line = 40;
            mpitchamount = CCur(mPitchAmounts[index]);
            gPitchIndex = qint16(index);
            line = 50;
            SetPitch(gPitchIndex);
            line = 60;
            RefreshJobCostGrid();
            CalculateTotalSquares();
            UpdateArrayToClass();
            RefreshJobCostGrid();
            line = 70;
            if (mNumbersEntered)
                UpDateFloatGrid();
            line = 80;
            if (gRoundUpMaterials)
                RoundUnitsUp();
            return;
        }
        line = 90;
        lblPitch->setCaption(QStringLiteral("No Pitch"));
        line = 100;
        UpdateArrayToClass();
        RefreshJobCostGrid();
        line = 110;
        gRoofAreaPitched = Currency();
        line = 120;
        CalculateTotalSquares();
        line = 130;
        SetPitch(99);
        line = 140;
        if (gRoundUpMaterials)
            RoundUnitsUp();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub ckPitch_Click "), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub ckPitch_Click Line: "), line);
    }
}

// The start restores the pitch without applying it; once the start has
// ended, a ticked box with a chosen pitch is applied, so the pitch shown is
// the pitch used.
void TEGDESK::applyRestoredPitch()
{
    const int index = cboPitch->ListIndex();
    // The same range test as in the click handlers, so a start with no pitch chosen leaves the
    // labels as they are.
    if (ckPitch->Value() != 1 || index < 0 || index > 15)
        return;
    mpitchamount = CCur(mPitchAmounts[index]);
    gPitchIndex = qint16(index);
    SetPitch(gPitchIndex);
}

// The label under the measurements as the window starts.
void TEGDESK::showNoPitchAdded()
{
    lblJobCostPitch->setCaption(QStringLiteral("No pitch being added"));
    setForeColor(lblJobCostPitch, QColor(0, 0, 0));
}

// Takes a row of kPitches, or 99 for no pitch. Labels, recap and the amount used are set first,
// then the running sums are put in again if numbers were entered, so the sums come after the new
// amount. Another index, such as -1, changes no label but is still stored in gPitchIndex.
void TEGDESK::SetPitch(int index)
{
    if (index >= 0 && index <= 15) {
        const PitchRow &p = kPitches[index];
        // The share that pitch adds: 1.12 - 1 is shown as "0.12", in the label and in the recap.
        const QString amount = Format(p.factor - 1, Fixed);
        if (ckPitch->Value() == 1) {
            lblJobCostPitch->setCaption(QString::fromLatin1(p.prefix) + amount);
            setForeColor(lblJobCostPitch, QColor(255, 0, 0));
            mpitchamount = CCur(mPitchAmounts[index]);
            gPitchIndex = qint16(index);
            // The same four recap rows are cleared in the two branches without a pitch; a row
            // added here must be added there, or an old share stays on show.
            for (int r : {1, 2, 4, 6})
                GridRecap->setTextMatrix(r, 2, amount);
            lblPitch->setCaption(QString::fromLatin1(p.title));
        } else {
            lblJobCostPitch->setCaption(cboPitch->Text());
            setForeColor(lblJobCostPitch, QColor(0, 0, 0));
            for (int r : {1, 2, 4, 6})
                GridRecap->setTextMatrix(r, 2, QString());
            // The recap's title says what unticking says, however it was reached.
            lblPitch->setCaption(QStringLiteral("No Pitch"));
        }
    } else if (index == 99) {
        mpitchamount = Currency();
        lblPitch->setCaption(QStringLiteral("No Pitch"));
        for (int r : {1, 2, 4, 6})
            GridRecap->setTextMatrix(r, 2, QString());
        if (cboPitch->ListIndex() < 0) {
            lblJobCostPitch->setCaption(QStringLiteral("No pitch selected"));
        } else {
            lblJobCostPitch->setCaption(cboPitch->Text());
            setForeColor(lblJobCostPitch, QColor(0, 0, 0));
        }
    }
    if (mNumbersEntered)
        PutSumsInNumbers(mRunningSum);
    // 99 is a signal and not a row, so gPitchIndex keeps the last real choice.
    if (index != 99)
        gPitchIndex = qint16(index);
    UpDateFloatGrid();
    ClipGridRecapTofrmPitchDetails();
}

void TEGDESK::MatchPitches()
{
    try {
        // The rollback restores the earlier value rather than false. When takeWorksheetOptions or
        // putBackOptions calls this, the flag is therefore still raised for the rest of their
        // work.
        QScopedValueRollback sharing(mSharingOptions, true);
        worksheet()->cboPitch->setListIndex(worksheetEntry(cboPitch->ListIndex()));
        lblPitchTotPrice->setCaption(worksheet()->Label6->Caption());
    } catch (const AppError &e) {
        ReportError(QStringLiteral("ErrorMessage"), QStringLiteral("TEGDESK"), QStringLiteral("MatchPitches"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" MatchPitches"), 0);
    }
}

void TEGDESK::ckPitch_MouseMove()
{
    measurementTip(ckPitch, QStringLiteral("Information"),
                   QStringLiteral("Click to add the increased amount of footage for pitch "));
}

// ---- Layers, tear-off and sheathing

// An option changed here reaches the worksheet, open or hidden.
void TEGDESK::cboLayers_Click()
{
    noteOptionChange();
    // Must be read before the next line raises the flag, or it would be false for the user's own
    // clicks too.
    const bool fromHere = !mSharingOptions;
    QScopedValueRollback sharing(mSharingOptions, true);
    frmNewPricePerSq *w = worksheet();
    w->cboLayers->setListIndex(cboLayers->ListIndex());
    w->ClipGrid();
    if (fromHere)
        keepOptionsInWorksheet();
}

void TEGDESK::ckSheathing_Click()
{
    int line = 0;
    try {
        line = 10;
        noteOptionChange();
        const bool fromHere = !mSharingOptions;
        QScopedValueRollback sharing(mSharingOptions, true);
        frmNewPricePerSq *w = worksheet();
        // Any value other than 1 is handed over as 0, so the worksheet's box is either ticked or
        // clear.
        w->ckSheathing->setValue(ckSheathing->Value() == 1 ? 1 : 0);
        line = 20;
        w->ClipGrid();
        line = 30;
        if (gRoundUpMaterials)
            RoundUnitsUp();
        if (fromHere)
            keepOptionsInWorksheet();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub ckSheathing_Click "), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub ckSheathing_Click  Line: "), line);
    }
}

void TEGDESK::ckTearoff_Click()
{
    try {
        noteOptionChange();
        const bool fromHere = !mSharingOptions;
        QScopedValueRollback sharing(mSharingOptions, true);
        frmNewPricePerSq *w = worksheet();
        if (ckTearoff->Value() == 1) {
            // A tear-off needs a layer count, so the first entry is taken when none is chosen. An
            // earlier choice stays.
            if (cboLayers->ListIndex() < 0)
                cboLayers->setListIndex(0);
            w->ckTearoff->setValue(1);
            ckSheathing->setEnabled(true);
        } else {
            w->ckTearoff->setValue(0);
            // No sheathing without a tear-off: the tick goes with it, as
            // the worksheet's does, so the two never price apart.
            ckSheathing->setValue(0);
            ckSheathing->setEnabled(false);
        }
        w->ClipGrid();
        if (gRoundUpMaterials)
            RoundUnitsUp();
        if (fromHere)
            keepOptionsInWorksheet();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub ckTearoff_Click "), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub ckTearoff_Click Line "), 0);
    }
}

basRtfRandom::RoofOptions TEGDESK::roofOptions() const
{
    // The layer index is -1 when nothing is chosen; setRoofOptions skips such a value when the
    // options come back.
    return {ckTearoff->Value() == 1, cboLayers->ListIndex(), ckSheathing->Value() == 1};
}

TEGDESK::JobOptions TEGDESK::jobOptions() const
{
    // Gives default options while one of the five controls doesn't exist yet. The test must come
    // before roofOptions, which uses three of them unchecked.
    if (!ckTearoff || !cboLayers || !ckSheathing || !ckRidgeOnRakes || !ckStarterOnRakes)
        return {};
    return {roofOptions(), ckRidgeOnRakes->Value(), ckStarterOnRakes->Value()};
}

void TEGDESK::noteOptionChange()
{
    const JobOptions now = jobOptions();
    if (now == mNotedOptions)
        return;
    // The new state is noted before the flags are tested, so options set by opening a job become
    // the baseline without marking it changed. A later call with the same values returns above.
    mNotedOptions = now;
    if (!mOpeningJob && !mClearing && !mPickingRoofType && !mFormLoading)
        mIsDirty = true;
}

void TEGDESK::tellMissingOSBPrice()
{
    // Val reads an empty box as 0, so a missing price counts like a typed zero. The worksheet is
    // asked for only when the first two tests have let the job through.
    if (mOpeningJob || ckSheathing->Value() != 1 || Val(worksheet()->txtOSBPrice->Text()) != 0)
        return;
    MsgBox(QStringLiteral("This job adds sheathing, but the OSB price is 0: its price leaves the OSB out.\r\n\r\n"
                          "Enter the price of a sheet in \"OSB Per Sheet $\" on the Price Per Square "
                          "worksheet (F5)."),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Missing information"));
}

// Tear-off first: its handling enables the sheathing box and chooses a
// layer when none is. A list with no entry chosen keeps its entry.
void TEGDESK::setRoofOptions(const basRtfRandom::RoofOptions &options)
{
    ckTearoff->setValue(options.tearOff ? 1 : 0);
    // Comes after the tear-off, whose handler may just have chosen layer 0: stored layers of 2
    // then replace it. An index outside the list is ignored.
    if (options.layers >= 0 && options.layers < cboLayers->ListCount())
        cboLayers->setListIndex(options.layers);
    // Sheathing is restored only together with a tear-off; stored options with sheathing but no
    // tear-off leave the box clear.
    ckSheathing->setValue(options.tearOff && options.sheathing ? 1 : 0);
}

void TEGDESK::OrderGridTotalPrice()
{
    int line = 0;
    try {
        line = 10;
        // The size is set first, since the widths, heights and cells below address rows up to 9
        // and columns up to 10.
        GridTotalPrice->setRows(10);
        GridTotalPrice->setCols(11);
        line = 20;
        GridTotalPrice->setColWidth(0, 1);
        GridTotalPrice->setColWidth(1, 2500);
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setColWidth(c, 980);
        GridTotalPrice->setColWidth(10, 940);
        line = 30;
        // Row 0 is hidden by its height, which makes row 1 the visible heading.
        GridTotalPrice->setRowHeight(0, 0);
        line = 40;
        GridTotalPrice->setFontName(QStringLiteral("Tahoma"));
        for (int c = 0; c <= 10; ++c) {
            // Row and column select the current cell, and the cell colour applies to that one; the
            // column alignment takes its column directly. The selection ends at row 9, column 1
            // after the second loop.
            GridTotalPrice->setRow(1);
            GridTotalPrice->setCol(c);
            GridTotalPrice->setCellBackColor(0xEBEBEB);
            GridTotalPrice->setColAlignment(c, 4);
        }
        line = 50;
        for (int r = 2; r <= 9; ++r) {
            GridTotalPrice->setRow(r);
            GridTotalPrice->setCol(1);
            GridTotalPrice->setCellAlignment(2);
        }
        line = 60;
        GridTotalPrice->setRowHeight(9, 250);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("TEGDESK"), QStringLiteral("Sub OrderGridTotalPrice"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub OrderGridTotalPrice"), line);
    }
}

void TEGDESK::handOptionsToWorksheet(frmNewPricePerSq *sheet)
{
    QScopedValueRollback sharing(mSharingOptions, true);
    sheet->ckTearoff->setValue(ckTearoff->Value() == 1 ? 1 : 0);
    // With no layer chosen here, the worksheet keeps its own. An equal index is not set again, and
    // the pitch below follows the same rule.
    if (cboLayers->ListIndex() >= 0 && cboLayers->ListIndex() != sheet->cboLayers->ListIndex())
        sheet->cboLayers->setListIndex(cboLayers->ListIndex());
    sheet->ckSheathing->setValue(ckSheathing->Value() == 1 ? 1 : 0);
    const int entry = worksheetEntry(cboPitch->ListIndex());
    if (sheet->cboPitch->ListIndex() != entry)
        sheet->cboPitch->setListIndex(entry);
}

// The job saved, opened or started over: the worksheet's Cancel keeps the
// options as they now stand.
void TEGDESK::settleWorksheetOptions()
{
    // Does nothing when no worksheet is found, since the cast of a null pointer is null as well.
    if (auto *sheet = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq"))))
        sheet->settleOptions();
}

// A change made here stands; one made in the worksheet and not saved there
// stays for its Cancel to put back.
void TEGDESK::keepOptionsInWorksheet()
{
    if (auto *sheet = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq"))))
        sheet->keepEstimateOptions();
}

// The worksheet's Cancel: the options changed there go back, each through
// its handler here as at an open, so the squares, the material rows, the
// panel and the worksheet's boxes follow; nothing is handed back meanwhile.
void TEGDESK::putBackOptions(const basRtfRandom::RoofOptions &options, int pitch)
{
    QScopedValueRollback sharing(mSharingOptions, true);
    setRoofOptions(options);
    // This is an index in the estimate's list, not a worksheet entry, and -1 puts back "nothing
    // chosen".
    if (pitch != cboPitch->ListIndex())
        cboPitch->setListIndex(pitch);
    // The pitch handler doesn't set the worksheet's pitch list itself, so it is matched here
    // before the worksheet's grid is worked out again.
    MatchPitches();
    if (auto *sheet = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq"))))
        sheet->ClipGrid();
}

// Each box is set through its own handler, so the job's squares, its
// material rows and the panel follow as if the user had changed it here;
// those handlers give the worksheet back what it shows already.
bool TEGDESK::takeWorksheetOptions()
{
    // Refuses while options are already being passed, so a worksheet change caused from here can't
    // come back round. False tells the caller that nothing was taken.
    if (mSharingOptions || mFormLoading)
        return false;
    auto *sheet = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
    if (!sheet)
        return false;
    QScopedValueRollback sharing(mSharingOptions, true);
    // All four values are read before the first is set. The handlers write to the worksheet as
    // they run: clearing the tear-off, for one, clears its sheathing box as well, and a later read
    // would find that instead of the user's choice.
    const int tearOff = sheet->ckTearoff->Value() == 1 ? 1 : 0;
    const int layers = sheet->cboLayers->ListIndex();
    const int sheathing = sheet->ckSheathing->Value() == 1 ? 1 : 0;
    const int pitch = estimateIndex(sheet->cboPitch->ListIndex(), cboPitch->ListIndex());
    ckTearoff->setValue(tearOff);
    if (layers >= 0 && layers != cboLayers->ListIndex())
        cboLayers->setListIndex(layers);
    ckSheathing->setValue(sheathing);
    if (pitch != cboPitch->ListIndex())
        cboPitch->setListIndex(pitch);
    // The worksheet shows the pitch as the estimate holds it now.
    MatchPitches();
    sheet->ClipGrid();
    return true;
}
