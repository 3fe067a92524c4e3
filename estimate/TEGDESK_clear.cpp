// Clearing the estimate, and the window's colours for the colour scheme.
#include "estimate/TEGDESK.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "costing/frmNewPricePerSq.h"
#include "editor/frmRichText.h"
#include "estimate/cNumber.h"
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
#include "platform/controls/UnloadQuery.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "ui/basGradientNew.h"

#include <QScopedValueRollback>

namespace {

const QColor kEditableCellColor(245, 245, 199);
const QColor kCustomSchemeColor(237, 237, 255);
const QColor kNumberDetailsColor(82, 128, 255);
const QColor kJobCostPanelColor(235, 234, 219);

void emptyColumn(FlexGrid *grid, int col, int fromRow, int toRow)
{
    for (int r = fromRow; r <= toRow && r < grid->Rows(); ++r)
        if (col < grid->Cols())
            grid->setTextMatrix(r, col, QString());
}

// A picture box paints its own back colour; other controls take the palette.
void paintBack(QWidget *w, const QColor &color)
{
    if (auto *box = qobject_cast<PictureBox *>(w))
        box->setBackColor(fromQColor(color));
    else if (auto *button = qobject_cast<ClikpadButton *>(w))
        button->setBackColor(fromQColor(color));   // a button draws its own face
    else
        setBackColor(w, color);
}

// Painted on a worker while the window finishes loading; the box takes it
// when it first paints.
void paintGradient(PictureBox *box)
{
    bool flip = false;
    box->setPicture(basGradientNew::paintAhead(box->size(), toQColor(box->BackColor()), flip));
}

void unloadIfLoaded(const char *name)
{
    if (QWidget *w = Forms::find(QLatin1String(name)))
        Forms::unload(w);
}

} // namespace

bool TEGDESK::cmdClearAll_Click()
{
    return clearall();
}

QList<OptionButton *> TEGDESK::measureOptions() const
{
    return {OptField, OptHip, OptRidge, OptRake, OptEave, OptValley};
}

bool TEGDESK::clearall(StartOver how)
{
    // The detail costing's own questions come first; a refusal keeps everything.
    if (!Forms::tryUnload(Forms::find(QStringLiteral("frmDetailCost"))))
        return false;
    if (!Forms::tryUnload(Forms::find(QStringLiteral("frmPricePerSqCosting"))))
        return false;
    // Unticking the tear-off here clears the job, it does not change it.
    QScopedValueRollback clearing(mClearing, true);
    int line = 0;
    try {
        line = 10;
        for (int c = 1; c <= 6; ++c)
            emptyColumn(g2, c, 2, g2->Rows() - 1);
        line = 20;
        if (ckTearoff->Value() == 1) {
            ckTearoff->setValue(0);
            Forms::get<frmNewPricePerSq>()->ClipGrid();
        }
        line = 30;
        cmdRefreshQuickGrid_Click();
        line = 40;
        emptyLastJob(how);
        line = 50;
        if (gDetailPricingMode)
            emptyColumn(gridMainRecap, 2, 1, gridMainRecap->Rows() - 1);
        line = 60;
        emptyColumn(Grid, 2, 1, 15);
        line = 70;
        gQuickGridText.clear();
        line = 80;
        mMeasurements = {};
        mRunningSum = Currency();
        mRoofAreaTotal = Currency();
        line = 90;
        ListBoxdetail->Clear();
        Labeltotal->setCaption(QStringLiteral("0"));
        line = 100;
        mNumbers->setGrandTotal(Currency());
        mNumbers->setRoofTotSqFt(Currency());
        mNumbers->setSquares(Currency());
        mNumbers->setHip(Currency());
        mNumbers->setTopRidge(Currency());
        mNumbers->setGable(Currency());
        mNumbers->setEave(Currency());
        mNumbers->setValley(Currency());
        mNumbers->setExtras(Currency());
        mNumbers->Divisor = Currency();
        mNumbers->settotsquares(Currency());
        line = 110;
        for (OptionButton *o : measureOptions())
            setForeColor(o, Qt::black);
        line = 120;
        for (Label *l : {LabelField, LabelHip, LabelTop, LabelValley, LabelRake, LabelEave})
            l->setCaption(QStringLiteral("0"));
        line = 130;
        Txtimes1->setText(QString());
        Txtimes2->setText(QString());
        line = 140;
        unloadIfLoaded("frmNumberDetails");
        unloadIfLoaded("frmPitchDetails");
        line = 150;
        setVisible(true);
        line = 160;
        emptyColumn(Grid, 4, 13, 13);
        emptyColumn(Grid, 4, 15, 15);
        line = 170;
        mTotalWasteSq = mValleyWasteSq = mHipWasteSq = mRakeWasteSq = Currency();
        // The printed sheet and the calculation details copy the recap.
        emptyRecapFigures();
        line = 180;
        unloadIfLoaded("frmDetailCost");
        unloadIfLoaded("frmPricePerSqCosting");
        // The costing went with its windows; the next job starts without it.
        gDetailCostData.clear();
        gJobKeepsCostingSettings = false;
        line = 200;
        markRequiredFields();
        if (gSaveByMode == 0)
            SetFocus(txtAddress);
        else
            SetFocus(txtFname);
        line = 210;
        ResetOptionValues();
        // Shown at once: the last job's rates would stand there until Go.
        showRecapRates();
        line = 220;
        mNumbersEntered = false;
    } catch (const AppError &e) {
        ReportError(QStringLiteral("ErrorMessage"), QStringLiteral("TEGDESK"), QStringLiteral("Sub clearall"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub clearall"), line);
    }
    return true;
}

// What no box on screen shows of the last job: its documents (the Document
// Manager's entries and the store a Save writes), what its file held that
// was kept unread, and for a new bid the file itself, so that a Save over it
// asks as over any other job's file.
void TEGDESK::emptyLastJob(StartOver how)
{
    if (how == StartOver::SameJob) {
        // Re-measuring keeps the job open (an Insert over it still asks) and
        // its documents, listed, stored or kept unread, still bound to their
        // file; the costing goes with the numbers.
        mKeptCosting.reset();
        // What the file held after its parts stays for the save too.
        mJobReadDamage.removeIf([](const JobReadDamage &d) { return !aboutDocuments(d) && !d.leftOver; });
        return;
    }
    ClearDocGrid();
    if (auto *writer = qobject_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText"))))
        writer->EmptyStore();
    mKeptDocuments.reset();
    mDocumentsAtOpen.clear();
    mKeptCosting.reset();
    mJobReadDamage.clear();
    mJob.startNewJob();
}

// The customer boxes both customer-clearing routines empty, in their order.
void TEGDESK::emptyCustomerBoxes()
{
    for (TextBox *t : {txtLname, txtFname, txtAddress, txtCity, txtphone, txtWPhone, txtCell, txtPager, txtdate,
                       txtEmail, txtState, txtZip, txtPlanNumber, txtLotNumber, txtNotes})
        t->setText(QString());
    emptyColumn(Grid, 3, 12, 12);
}

void TEGDESK::clearcustomerinfo()
{
    int line = 0;
    try {
        line = 10;
        emptyCustomerBoxes();
        line = 30;
        for (TextBox *t : {txtFax, txtCompany, txtJobAddress, txtJobCity})
            t->setText(QString());
        line = 40;
        for (OptionButton *o : measureOptions())
            setForeColor(o, Qt::black);
        line = 50;
        mIsNewBid = true;
        mpitchamount = Currency();
        line = 60;
        emptyColumn(Grid, 2, 1, 15);
        line = 70;
        emptyColumn(DocGrid, 1, 1, 3);
        emptyColumn(DocGrid, 2, 1, 5);
        line = 80;
        changeToPlus();
        OptHip->setValue(true);
        line = 90;
        markJobClean();
        mLoading = true;
        line = 100;
        if (isVisible())
            SetFocus(txtFname);
        line = 110;
        mMeasureMode = 19;
        mRunningSum = Currency();
        line = 120;
        ckPitch->setValue(0);
        ckPitch->setEnabled(true);
        cboPitch->setEnabled(true);
        line = 130;
        ChangeToTimes();
        OptField->setValue(true);
        line = 140;
        mMeasureMode = 14;
        mLoading = false;
    } catch (const AppError &e) {
        ReportError(QStringLiteral("ErrorMessage"), QStringLiteral("TEGDESK"), QStringLiteral("clearcustomerinfo"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" clearcustomerinfo"), line);
    }
}

void TEGDESK::ClearCustomerInfoOnly()
{
    emptyCustomerBoxes();
    for (TextBox *t : {txtFax, txtCompany, txtJobAddress, txtJobCity, txtLotNumber, txtPlanNumber})
        t->setText(QString());
    for (OptionButton *o : measureOptions())
        setForeColor(o, Qt::black);
    // A saved kind outside the six keeps the current one: no kind at all
    // would leave the measurement entry dead.
    const int saved = gClearedFieldValue;
    if (saved < 14 || saved > 19)
        return;
    mMeasureMode = saved;
    measureOptions()[saved - 14]->setValue(true);
}

void TEGDESK::ColorStuff()
{
    int line = 0;
    try {
        line = 10;
        setForeColor(lblRowTotals, QColor(0, 0, 255));
        line = 20;
        if (gColorScheme == QLatin1String("NormalColor") || gColorScheme == QLatin1String("HomeStead")
            || gColorScheme == QLatin1String("Metallic")) {
            paintGradient(picMain);
        } else {
            line = 30;
            for (QWidget *w : std::initializer_list<QWidget *>{ckRidgeOnRakes, ckStarterOnRakes, ckPitch, PicBidInformation,
                                                               Picture4, picCmdButtons, fraPricing, PicPricingBy,
                                                               OptDetailCost, OptPerSqPricing, cmdSaveGrid})
                paintBack(w, kCustomSchemeColor);
            paintBack(clientArea, kCustomSchemeColor);
            paintBack(PicNumberColumns, kNumberDetailsColor);
            paintGradient(picMain);
            paintGradient(picOptionButtons);
            PicFloatRoofPlan->setPicture(QPixmap(QStringLiteral(":/bitmap/249")));
        }
        line = 40;
        for (QWidget *w : std::initializer_list<QWidget *>{Picture2, PicGridMainRecap, PicDisplayPPs, ckTearoff, ckSheathing})
            paintBack(w, kJobCostPanelColor);
        paintBack(Label17, kEditableCellColor);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("TEGDESK"), QStringLiteral("ColorStuff "), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("ColorStuff"), line);
    }
}
