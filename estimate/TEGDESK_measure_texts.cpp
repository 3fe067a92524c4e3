// The job's measurement texts: built from the measurement table before a
// save, read back into the table, the lists and the quantities on opening.
#include "estimate/TEGDESK.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "estimate/cNumber.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

// Carries the job's measurements between the saved texts and the live window. LoadStringsFromArray
// goes from table to text, one member string per column plus the pairs. The way back has two
// forms: OpenTimesStrings2 and OpenNumberStrings2 fill table, column grid and captions directly,
// while OpenTimesStrings and OpenNumberStrings put each value into the input boxes and run the
// Calc handler. The readers of lineal texts work on whichever kind is current, so that has to be
// chosen before the call.
void TEGDESK::LoadStringsFromArray()
{
    int line = 0;
    try {
        line = 10;
        FillRoofValues();
        line = 20;
        mHipString = mMeasurements.columnText(0);
        mTopString = mMeasurements.columnText(1);
        mRakeString = mMeasurements.columnText(2);
        mEaveString = mMeasurements.columnText(3);
        mValleyString = mMeasurements.columnText(4);
        mbox1String = mMeasurements.columnText(MeasurementTable::LengthCol);
        mbox2String = mMeasurements.columnText(MeasurementTable::WidthCol);
        line = 30;
        mColTotalString = mMeasurements.pairsText();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub LoadStringsFromArray("),
                    line, e.number(), e.description());
        MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" TEGDESK ") + e.description()
                   + QStringLiteral(" Sub LoadStringsFromArray, Line: ") + QString::number(line),
               MsgBoxStyle::vbOKOnly, App::Title());
    }
}

void TEGDESK::OpenTimesStrings2(const QString &String1, const QString &string2)
{
    // Set ahead of the loop, because PutSumsInNumbers picks the roof area by this mode.
    mMeasureMode = 14;
    const QList<MeasurePair> pairs = MeasurementTable::parsePairs(String1, string2);
    mMeasurements.storePairs(pairs);
    for (const MeasurePair &p : pairs) {
        const Currency area = CCur(p.area);
        // Added to and not restarted, so the total must be zero on entry for a newly opened job.
        // Pairs of 200 and 150 show 200.00, then 350.00.
        mRoofAreaTotal += area;
        UpdateColumnGrid(1,
                         CStr(p.length) + QStringLiteral(" x ") + CStr(p.width) + QStringLiteral(" = ")
                             + Format(area, QStringLiteral("Fixed")),
                         Format(mRoofAreaTotal, QStringLiteral("Fixed")));
        Labeltotal->setCaption(Format(mRoofAreaTotal, QStringLiteral("Fixed")));
        PutSumsInNumbers(mRoofAreaTotal);
    }
    ArrayToListbox();
    LabelField->setCaption(CStr(mRoofAreaTotal));
}

void TEGDESK::OpenNumberStrings2(const QString &StringtoParse)
{
    const QList<MeasurementTable::Entry> entries = MeasurementTable::parseLineal(StringtoParse);
    Currency total;
    for (const MeasurementTable::Entry &e : entries) {
        total += e.value;
        // The column grid runs two ahead of the table: table column 0, the hips, is grid column 2.
        UpdateColumnGrid(mMeasureColumn + 2, e.text, CStr(total));
    }
    if (StringtoParse.isEmpty()) {
        // A kind never stored was saved as no text: it reopens unstored, so
        // the job saves again as it was.
        for (int row = 0; row < MeasurementTable::Rows; ++row)
            mMeasurements.setCell(row, mMeasureColumn, MeasureCell());
    } else {
        mMeasurements.storeEntries(mMeasureColumn, entries);
    }
    const QString shown = CStr(total);
    // Sets only the caption and the stored length; the Units cells wait for a later recalculation.
    // mNumbers must already exist.
    switch (mMeasureColumn) {
    case 0: LabelHip->setCaption(shown); mNumbers->setHip(total); break;
    case 1: LabelTop->setCaption(shown); mNumbers->setTopRidge(total); break;
    case 2: LabelRake->setCaption(shown); mNumbers->setGable(total); break;
    case 3: LabelEave->setCaption(shown); mNumbers->setEave(total); break;
    case 4: LabelValley->setCaption(shown); mNumbers->setValley(total); break;
    default: break;
    }
}

void TEGDESK::OpenTimesStrings(const QString &String1, const QString &string2)
{
    ListBoxdetail->Clear();
    mMeasureMode = 14;
    // Selects the roof area before the first pair, so that cmdCalc_Click treats the two boxes as
    // length and width.
    OptField_Click();
    for (const MeasurePair &p : MeasurementTable::parsePairs(String1, string2)) {
        Txtimes1->setText(CStr(p.length));
        Txtimes2->setText(CStr(p.width));
        cmdCalc_Click();
    }
}

void TEGDESK::OpenNumberStrings(const QString &StringtoParse)
{
    // Only the value of each entry is used, whereas OpenNumberStrings2 also shows the entry's
    // text.
    for (const MeasurementTable::Entry &e : MeasurementTable::parseLineal(StringtoParse)) {
        TextboxAdd->setText(CStr(e.value));
        cmdCalc_Click();
    }
}
