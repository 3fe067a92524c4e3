// The Document Manager's grid: its layout, the amounts and their editor,
// the pointer and tips, and the document state it clears.
#include "estimate/TEGDESK.h"

#include "app/ProgramPicture.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbformat.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QPixmap>

namespace {

constexpr int kEnterKey = 13;
constexpr int kCentred = FlexGridModel::CenterCenter;
const QString kModule = QStringLiteral("TEGDESK");

// The grid's actions skip a statement that fails and go on with the next.
template <class F> void skipOnFailure(F &&statement)
{
    // Only AppError is swallowed; any other exception still leaves the handler. Callers wrap one
    // statement per call, so a store that fails does not keep the next call from hiding the
    // editor.
    try {
        statement();
    } catch (const AppError &) {
    }
}

// An amount as the grid holds it, or nothing when it is no number.
std::optional<Currency> amountOf(const QString &text)
{
    // The callers treat "no number" differently: FormatToCurrency leaves the cell alone, while the
    // invoice sum counts it as zero.
    try {
        return CCur(text);
    } catch (const AppError &) {
        return std::nullopt;
    }
}

} // namespace

QCursor TEGDESK::docGridPointer()
{
    // The picture is read on the first call only, and the same cursor is then shared by the grid
    // and the check box. The hot spot is 6 pixels in from the left, on the top edge.
    static const QCursor pointer(QPixmap::fromImage(ProgramPicture::read(QStringLiteral("bitmap/DocGridPointer"))), 6, 0);
    return pointer;
}

void TEGDESK::wireDocGrid()
{
    // Qt lets a child show its parent's pointer; the panel's move pointer
    // must not spread over the grid and the check box.
    DocGrid->setCursor(Qt::ArrowCursor);
    ckKeepVisible->setCursor(docGridPointer());
    DocGrid->setMouseIcon(docGridPointer());
    // Without tracking, Qt reports moves only while a button is held, and the hand pointer and the
    // tips both depend on plain moves. The viewport needs it too, as it is the widget under the
    // mouse.
    DocGrid->setMouseTracking(true);
    DocGrid->viewport()->setMouseTracking(true);
    txtDocGrid->setCausesValidation(false);
    setBackColor(txtDocGrid, QColor(232, 232, 232));
    txtDocGrid->setVisible(false);
    connect(DocGrid, &FlexGrid::Click, this, &TEGDESK::DocGrid_Click);
    connect(DocGrid, &FlexGrid::LeaveCell, this, &TEGDESK::DocGrid_LeaveCell);
    connect(DocGrid, &FlexGrid::MouseMove, this, &TEGDESK::DocGrid_MouseMove);
    connect(txtDocGrid, &TextBox::KeyDown, this, &TEGDESK::txtDocGrid_KeyDown);
    connect(txtDocGrid, &TextBox::KeyPress, this, &TEGDESK::txtDocGrid_KeyPress);
    connect(txtDocGrid, &TextBox::LostFocus, this, &TEGDESK::txtDocGrid_LostFocus);
    connect(txtDocGrid, &TextBox::Click, this, &TEGDESK::txtDocGrid_Click);
}

// The whole grid shows without scroll bars; the panel grows around it.
void TEGDESK::fitDocGrid()
{
    // The frame is measured in pixels and counted for both sides, then turned into twips, the unit
    // of the column widths and row heights added to it.
    const int border = 2 * pixelsToTwips(DocGrid->frameWidth());
    int width = border, height = border;
    for (int c = 0; c < DocGrid->Cols(); ++c)
        width += DocGrid->ColWidth(c);
    for (int r = 0; r < DocGrid->Rows(); ++r)
        height += DocGrid->RowHeight(r);
    // Whole pixels, rounded up: a grid a pixel narrower than its columns
    // scrolls the names out of view when the last column is clicked.
    const int pixel = pixelsToTwips(1);
    // Integer division after adding pixel - 1 rounds up: at 15 twips a pixel, 5450 becomes 5464 /
    // 15 = 364 pixels, or 5460 twips.
    width = (width + pixel - 1) / pixel * pixel;
    height = (height + pixel - 1) / pixel * pixel;
    DocGrid->setScrollBars(0);
    place(DocGrid, Left(DocGrid), Top(DocGrid), width, height);
    const int below = Top(DocGrid) + height + 45;
    place(ckKeepVisible, Left(ckKeepVisible), below, Width(ckKeepVisible), Height(ckKeepVisible));
    // The panel's width only ever grows, so a panel already wide enough keeps its width; its
    // height is set afresh from the check box's lower edge.
    const int panelWidth = std::max(Width(PicCreateDocuments), Left(DocGrid) + width + 60);
    place(PicCreateDocuments, Left(PicCreateDocuments), Top(PicCreateDocuments), panelWidth,
          below + Height(ckKeepVisible) + 60);
    // The close button hangs on the panel's right edge, so it has to be placed after the new panel
    // width is known.
    place(cmdCloseDocManager, panelWidth - 60 - Width(cmdCloseDocManager), Top(cmdCloseDocManager),
          Width(cmdCloseDocManager), Height(cmdCloseDocManager));
}

void TEGDESK::orderDocGrid()
{
    // The step number last reached; the handler reports it, so it must be raised before the
    // statements it stands for.
    int line = 0;
    try {
        line = 10;
        // The size comes first, since the widths, texts and pictures below address cells that must
        // already exist.
        DocGrid->setRows(6);
        DocGrid->setCols(5);
        DocGrid->setFixedRows(1);
        DocGrid->setFixedCols(0);
        line = 20;
        const int widths[] = {1280, 1200, 1060, 790, 1120};
        for (int c = 0; c < 5; ++c)
            DocGrid->setColWidth(c, widths[c]);
        for (int r = 0; r < 6; ++r)
            DocGrid->setRowHeight(r, 260);
        line = 30;
        const char *headings[] = {"Description", "Amount", "Date", "Printed", "Create/See"};
        DocGrid->setRow(0);
        for (int c = 0; c < 5; ++c) {
            DocGrid->setTextMatrix(0, c, QLatin1String(headings[c]));
            // Alignment and bold take no cell address: they act on the current cell, so Row and
            // Col are moved there first.
            DocGrid->setCol(c);
            DocGrid->setCellAlignment(kCentred);
            DocGrid->setCellFontBold(true);
        }
        line = 40;
        const char *rows[] = {"Proposal", "Change Order", "Invoice", "Letter", "Certification"};
        // Row r stands for entry r - 1 of documentSlots() and for the document ClickButtons(r)
        // makes, so the order of these names must match both.
        for (int r = 1; r <= 5; ++r)
            DocGrid->setTextMatrix(r, 0, QLatin1String(rows[r - 1]));
        // Letters and certifications carry no price. The editor opens on rows 1 to 3 only, and
        // FormatToCurrency stops at row 3, so this text stays put.
        DocGrid->setTextMatrix(4, 1, QStringLiteral("na"));
        DocGrid->setTextMatrix(5, 1, QStringLiteral("na"));
        line = 50;
        // The whole columns are centred first; the document names in column 0 are then set to the
        // left cell by cell.
        for (int c = 0; c < 5; ++c)
            DocGrid->setColAlignment(c, kCentred);
        DocGrid->setCol(0);
        for (int r = 1; r <= 5; ++r) {
            DocGrid->setRow(r);
            DocGrid->setCellAlignment(FlexGridModel::LeftCenter);
        }
        line = 60;
        const QImage create = documentPicture(182);
        DocGrid->setCol(4);
        for (int r = 1; r <= 5; ++r) {
            DocGrid->setRow(r);
            DocGrid->setCellPicture(create);
            DocGrid->setCellPictureAlignment(kCentred);
        }
        DocGrid->setRow(1);
        DocGrid->setCol(1);
        line = 70;
        // Comes last because it adds up the column widths and row heights set above.
        fitDocGrid();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Sub orderDocGrid()"), line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub orderDocGrid()"), line);
    }
}

// Brings the grid and the document state back to those of a job without documents. The headings
// and the names in column 0 stay.
void TEGDESK::ClearDocGrid()
{
    int line = 0;
    try {
        line = 10;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 4; ++c)
                DocGrid->setTextMatrix(r, c, QString());
        // The loop above has just blanked these two cells as well.
        DocGrid->setTextMatrix(4, 1, QStringLiteral("na"));
        DocGrid->setTextMatrix(5, 1, QStringLiteral("na"));
        // An amount still in the editor belongs to the cleared job.
        emptyEditor(txtDocGrid);
        // Hidden only after it is emptied: hiding a box that has the focus can raise LostFocus,
        // and that branch stores whatever text it still finds into the current cell.
        txtDocGrid->setVisible(false);
        line = 20;
        // Setting pictures moves the current cell through rows 1 to 5, so the user's cell is
        // remembered here and put back afterwards.
        const int row = DocGrid->Row(), col = DocGrid->Col();
        const QImage create = documentPicture(182);
        for (int r = 1; r <= 5; ++r) {
            DocGrid->setRow(r);
            DocGrid->setCol(4);
            DocGrid->setCellPicture(create);
            DocGrid->setCellPictureAlignment(kCentred);
            DocGrid->setCol(3);
            DocGrid->setCellPicture(QImage());
        }
        DocGrid->setRow(row);
        DocGrid->setCol(col);
        line = 30;
        gDocumentType.clear();
        // The slots hold pointers, so these writes reach the state itself. A saved flag left
        // standing would make ClickButtons try to reopen a document for a job that has none.
        for (const DocumentSlot &d : documentSlots()) {
            d.printedDate->clear();
            *d.made = false;
            *d.saved = false;
            *d.printed = false;
        }
        gDocumentOpen = false;
        gDocNeedsSaving = false;
        gDocTextChanged = false;
        gDocChanged = false;
        gParagraphsChanged = false;
        gParagraphMarkerUsed = false;
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Sub ClearDocGrid()"), line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub ClearDocGrid()"), line);
    }
}

// An amount that is no number (a lone "." or "-") stays as typed; the
// others are still formatted.
void TEGDESK::FormatToCurrency()
{
    // Runs after nearly every grid action, so it meets cells it has formatted before. Under US
    // settings "1234.5" becomes "$1,234.50"; an empty cell or a zero stays as it is.
    for (int r = 1; r <= 3; ++r) {
        const QString text = DocGrid->TextMatrix(r, 1);
        if (text.isEmpty())
            continue;
        const std::optional<Currency> amount = amountOf(text);
        if (!amount || *amount == Currency())
            continue;
        DocGrid->setTextMatrix(r, 1, Format(*amount, QStringLiteral("Currency")));
        DocGrid->Refresh();
    }
}

// The grid's and the editor's events all come here under an action name; an unknown name does
// nothing. Row and column are taken once at the start and do not follow a later move of the
// current cell.
void TEGDESK::ProcessDocGrid(const QString &action)
{
    const int r = DocGrid->Row();
    const int c = DocGrid->Col();
    if (action == QLatin1String("ClickKey")) {
        if (c != 1)
            skipOnFailure([&] { txtDocGrid->setVisible(false); });
        if (c == 1 && r >= 1 && r <= 3) {
            skipOnFailure([&] {
                // The editor lies beside the grid in the same parent, not inside it, so the grid's
                // own position is added to the cell's.
                placeEditor(DocGrid, txtDocGrid, Left(DocGrid) + DocGrid->CellLeft() - 20,
                            Top(DocGrid) + DocGrid->CellTop() - 10, DocGrid->CellWidth(),
                            DocGrid->CellHeight() - 10);
            });
            skipOnFailure([&] { DocGrid->setMousePointer(0); });
            FormatToCurrency();
        } else if (c == 0 && r == 3) {
            // A click on the Invoice name adds the Proposal and Change Order amounts: 1000 and
            // 250.50 give 1250.5, which is formatted next. A sum of zero leaves the cell empty, so
            // making the invoice still asks about the missing price.
            skipOnFailure([&] {
                const Currency sum = amountOf(DocGrid->TextMatrix(1, 1)).value_or(Currency())
                                     + amountOf(DocGrid->TextMatrix(2, 1)).value_or(Currency());
                const QString text = sum.toString();
                DocGrid->setTextMatrix(3, 1, text == QLatin1String("0") ? QString() : text);
            });
            FormatToCurrency();
        } else if (c == 0 && r == 1) {
            // The pricing mode picks the grid the total bid comes from; priceQuestions compares
            // the Proposal's price with the same cells.
            skipOnFailure([&] {
                DocGrid->setTextMatrix(1, 1, gDetailPricingMode ? gridMainRecap->TextMatrix(7, 2)
                                                                : Grid->TextMatrix(13, 2));
            });
        } else {
            FormatToCurrency();
            if (c == 4) {
                // Can come back through DocGrid_Click: answering No to the missing price moves to
                // the amount cell and runs this method again inside the call. It may also put the
                // total bid into row 1, hence the formatting after it.
                ClickButtons(r);
                FormatToCurrency();
            }
        }
    } else if (action == QLatin1String("LeaveCell")) {
        // Relies on the grid still naming the cell being left as the current one. Emptying the
        // editor afterwards matters: a LostFocus that follows would otherwise store the same
        // amount in the newly chosen cell.
        if (c == 1 && r >= 1 && r <= 3)
            skipOnFailure([&] { storeEditor(txtDocGrid, DocGrid, r, c); });
        emptyEditor(txtDocGrid);
        FormatToCurrency();
    } else if (action == QLatin1String("LostFocus")) {
        if (!txtDocGrid->Text().isEmpty()) {
            skipOnFailure([&] { storeEditor(txtDocGrid, DocGrid, r, c); });
            skipOnFailure([&] { txtDocGrid->setVisible(false); });
        }
        FormatToCurrency();
    } else if (action == QLatin1String("Enter")) {
        // Writes to the amount column whatever the current column is, and stores before the editor
        // is hidden.
        skipOnFailure([&] { storeEditor(txtDocGrid, DocGrid, r, 1); });
        skipOnFailure([&] { txtDocGrid->setVisible(false); });
        if (!txtDocGrid->Text().isEmpty())
            FormatToCurrency();
    }
}

void TEGDESK::DocGrid_Click()
{
    ProcessDocGrid(QStringLiteral("ClickKey"));
    // Not a mere repeat: the click on the Proposal name copies the total bid without formatting
    // it, and this call does that.
    FormatToCurrency();
}

void TEGDESK::DocGrid_LeaveCell()
{
    ProcessDocGrid(QStringLiteral("LeaveCell"));
}

void TEGDESK::DocGrid_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    const int row = DocGrid->MouseRow();
    const int col = DocGrid->MouseCol();
    if (row < 0 || col < 0)
        return;
    // The hand shows over the cells where a click does something at once: the last column, and the
    // Proposal and Invoice names that fill in a price. Keep it in step with ProcessDocGrid.
    const bool hand = col == 4 || (col == 0 && (row == 1 || row == 3));
    // 99 selects the custom icon given in wireDocGrid, 0 the default pointer.
    DocGrid->setMousePointer(hand ? 99 : 0);
    DocGridToolTipText(row, col);
}

void TEGDESK::txtDocGrid_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == kEnterKey)
        ProcessDocGrid(QStringLiteral("Enter"));
}

void TEGDESK::txtDocGrid_KeyPress(int &KeyAscii)
{
    numbersOnly(KeyAscii, txtDocGrid);
}

void TEGDESK::txtDocGrid_LostFocus()
{
    ProcessDocGrid(QStringLiteral("LostFocus"));
}

void TEGDESK::txtDocGrid_Click()
{
    setPointerShape(PicGridMainRecap, 0, QCursor());
    setPointerShape(this, 0, QCursor());
    txtDocGrid->raise();
}

void TEGDESK::DocGridToolTipText(long myrow, int mycol)
{
    static const char *const amountTips[] = {" Enter the price for your proposal ",
                                             " Enter the price for your Change order ",
                                             " Enter the price for your Invoice ", " Unused ", " Unused "};
    static const char *const printedTips[] = {" Proposal Printed ", " Change Order Printed ", " Invoice Printed ",
                                              " Letter Printed ", "Certificate Printed "};
    static const char *const seeTips[] = {
        " Click to edit or view the Proposal for this estimate ",
        " Click to edit or view the Change Order for this estimate ",
        " Click to edit or view the Invoice for this estimate ",
        " Click to edit or view the Letter for this customer ",
        " Click to edit or view the Inspection Report or Roof Certifaction for this estimate/job "};
    static const char *const createTips[] = {" Click to create a Proposal ", " Click to create a Change Order ",
                                             " Click to create a Invoice ", " Click to write a Letter ",
                                             " Click to create a Inspection Report or Roof Certifaction "};
    try {
        // Keeps the heading row out; every table here and the slot lookup are indexed by myrow -
        // 1.
        if (myrow < 1 || myrow > 5)
            return;
        const DocumentSlot &d = documentSlots().at(std::size_t(myrow - 1));
        // Stays null where a cell has no tip of its own, such as the Change Order name, and the
        // grid's tip is then not touched.
        QString tip;
        switch (mycol) {
        case 0:
            if (myrow == 1)
                tip = QStringLiteral(" Add Price from Job Cost, Total Bid ");
            else if (myrow == 3)
                tip = QStringLiteral(" Add Proposal and Change Order Prices to Invoice ");
            break;
        case 1: tip = QLatin1String(amountTips[myrow - 1]); break;
        case 2: tip = QStringLiteral(" System maintained "); break;
        case 3:
            tip = *d.printed ? QLatin1String(printedTips[myrow - 1]) + *d.printedDate
                             : QStringLiteral(" System maintained ");
            break;
        case 4:
            // The saved flag decides here as it does in ClickButtons, which tries to reopen a
            // stored document and otherwise makes a new one.
            tip = QLatin1String(*d.saved ? seeTips[myrow - 1] : createTips[myrow - 1]);
            DocGrid->setMousePointer(99);
            break;
        default: break;
        }
        if (!tip.isNull())
            DocGrid->setToolTipText(tip);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("Sub DocGridToolTipText(myrow As Long, mycol) ") + QString::number(e.number()) + u' '
               + e.description());
    }
}

void TEGDESK::setSentenceButtons()
{
    // makeDocument calls this once the markers are filled, so a newly made document starts with
    // the writer's cmdSave disabled.
    Forms::get<frmRichText>()->cmdSave->setEnabled(false);
}
