// Page Setup: applying, storing and printing.
#include "printing/frmPageSetup.h"

#include "app/App.h"
#include "app/ModIniSettings.h"
#include "app/globals.h"
#include "editor/EditorFrame.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/printer/PaperSizes.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "printing/modPrinter.h"

#include <QLabel>


namespace {

constexpr double MmPerInch = 25.4;

// A text that Val cannot take counts as 0, and MarginTwips then raises it to the lower bound.
double LeadingNumber(const QString &text)
{
    try {
        return Val(text);
    } catch (const AppError &) {
        return 0;
    }
}

// The box's margin in twips, held to the bounds the box itself keeps
// when it loses the focus (a shortcut skips that).
qint32 MarginTwips(const TextBox *box, bool sides)
{
    const bool mm = gMetricUnits == 1;
    const double low = mm ? 0.25 * MmPerInch : 0.25;
    const double high = mm ? 3 * MmPerInch : 3;
    double value = LeadingNumber(box->text());
    // Top and bottom margins get no upper bound here, because ApplyPageSettings measures them
    // against the paper's height.
    if (value < low)
        value = low;
    else if (sides && value > high)
        value = high;
    // Scales first and divides by 25.4 afterwards, in whole numbers at both steps: 6.35
    // millimetres give 9144 and then 360 twips, the same as 0.25 inches.
    qint32 twips = CLng(value * 1440);
    if (mm)
        twips = CLng(twips / MmPerInch);
    return twips;
}

} // namespace

// Checks first and changes afterwards: the boxes are read and measured before the printer or a
// global is touched, so a false result leaves both as they were. Past that point an AppError from
// the printer is swallowed and the remaining settings are still stored.
bool frmPageSetup::ApplyPageSettings()
{
    const QList<PaperSizes::Paper> &papers = PaperSizes::offered();
    const int index = cboPaperSize->ListIndex();
    const bool portrait = optOrientation[0]->Value();
    const qint32 left = MarginTwips(txtLeft, true);
    const qint32 top = MarginTwips(txtTop, false);
    const qint32 right = MarginTwips(txtRight, true);
    const qint32 bottom = MarginTwips(txtBottom, false);

    // With no row chosen, the check falls back on the sheet size in use, in inches.
    double width = gPaperWidth, height = gPaperHeight;
    if (index >= 0 && index < papers.size()) {
        width = papers[index].widthInches;
        height = papers[index].heightInches;
    }
    // Sizes are those of the upright sheet, so landscape swaps them. A sheet of 8.5 by 11 inches
    // on its side is 15840 twips across and 12240 down; top and bottom margins of 5400 each then
    // leave 1440, which just passes.
    const double across = (portrait ? width : height) * 1440;
    const double down = (portrait ? height : width) * 1440;
    if (across - left - right < 1440 || down - top - bottom < 1440) {
        MsgBox(QStringLiteral("The margins are too large for this paper size."), MsgBoxStyle::vbExclamation,
               QStringLiteral("Page Setup"));
        return false;
    }

    Printer &printer = Printers::Current();
    try {
        if (index >= 0 && index < papers.size()) {
            printer.setPaperSize(papers[index].code);
            // A paper the printer refused: the sizes of the one it kept.
            const int kept = printer.PaperSize();
            auto row = std::find_if(papers.begin(), papers.end(), [&](const PaperSizes::Paper &p) { return p.code == kept; });
            if (row != papers.end()) {
                gPaperWidth = row->widthInches;
                gPaperHeight = row->heightInches;
            } else {
                // The paper the printer kept is not an offered one, so its size is looked up in
                // twips and turned into inches. An invalid or empty size leaves the old width and
                // height in place.
                const QSizeF sheet = PaperSizes::trueSizeTwips(PaperSizes::pageSize(kept));
                if (sheet.isValid() && !sheet.isEmpty()) {
                    gPaperWidth = sheet.width() / 1440;
                    gPaperHeight = sheet.height() / 1440;
                }
            }
        }
    } catch (const AppError &) {
    }
    // Asked in a try of its own, so the printer's present paper code is stored even when setting
    // the paper failed above.
    try {
        gPaperSize = printer.PaperSize();
    } catch (const AppError &) {
    }
    gLeftMargin = left;
    gTopMargin = top;
    gRightMargin = right;
    gBottomMargin = bottom;
    gHeaderText = txtHeader->text();
    gFooterText = txtFooter->text();
    gPageOrientation = portrait ? 1 : 2;
    // If the printer refuses the orientation, gPageOrientation still keeps the user's choice.
    try {
        printer.setOrientation(gPageOrientation);
    } catch (const AppError &) {
    }
    return true;
}

void frmPageSetup::ApplyToEditor()
{
    // This global is refreshed even without an editor; only the markers and the wrap width need
    // one.
    gPrintableWidth = modPrinter::PrintableWidth();
    if (!mEditor)
        return;
    EditorFrame::setMarkerLeft(mEditor->imgMargin, gPrintableWidth + 150);
    EditorFrame::setMarkerLeft(mEditor->imgRight, gPrintableWidth + 90);
    // The wrap margin takes the same offset as the right marker, so the two move together.
    if (gWordWrapMode == 1 && mEditor->box())
        mEditor->box()->setRightMargin(gPrintableWidth + 90);
}

void frmPageSetup::cmdOkay_Click()
{
    if (!ApplyPageSettings())
        return;
    // A failed save is ignored: the globals already hold the new settings, and the dialog still
    // closes as accepted.
    try {
        ModIniSettings::SavePrintOptions();
    } catch (const AppError &) {
    }
    ApplyToEditor();
    done(Accepted);
}

void frmPageSetup::cmdPrint_Click()
{
    // Settings are applied and saved before the document is looked at, so an empty document, or
    // Cancel in the question below, leaves them in force and the dialog open.
    if (!ApplyPageSettings())
        return;
    try {
        ModIniSettings::SavePrintOptions();
    } catch (const AppError &) {
    }
    ApplyToEditor();
    if (!mEditor || !mEditor->box())
        return;
    RichTextBox &document = *mEditor->box();
    RichTextBox &scratch = *mEditor->txtInsert;
    if (document.Text().isEmpty()) {
        MsgBox(QStringLiteral("Nothing to print"), MsgBoxStyle::vbOKOnly);
        return;
    }
    // A selection of one character counts as none, and the whole document is printed without a
    // question. Answering No leads to the whole document as well.
    if (document.SelLength() > 1) {
        const MsgBoxResult answer = MsgBox(QStringLiteral("Do you wish to print selected text only?"),
                                           MsgBoxStyle::vbQuestion + MsgBoxStyle::vbYesNoCancel,
                                           QStringLiteral("Print Selected Text"));
        gEditorAnswer = static_cast<qint32>(answer);
        if (answer == MsgBoxResult::Cancel)
            return;
        if (answer == MsgBoxResult::Yes) {
            // Plain text: the selection's formatting is not carried over.
            scratch.setText(document.SelText());
            modPrinter::PrintRTF(scratch, gLeftMargin, gTopMargin, gRightMargin, gBottomMargin);
            // The scratch box belongs to the editor, so the copied text is cleared out once it has
            // been printed.
            scratch.setText(QString());
            done(Accepted);
            return;
        }
    }
    modPrinter::PrintRTF(document, gLeftMargin, gTopMargin, gRightMargin, gBottomMargin);
    done(Accepted);
}
