// The price-list grid: its layout, in-cell editor, line removal and
// blanking, and the keys of the list's combo box.
#include "costing/frmDetailCost.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "costing/PriceListSections.h"
#include "costing/basGridToGrid.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

namespace {

// The Alt bit of a key event's Shift argument. The test against it is for equality, so
// Ctrl+Alt+Delete, which gives 6, does not count as Alt+Delete.
constexpr int kAlt = 4;

} // namespace

void frmDetailCost::orderleftGrid()
{
    // Progress mark for the error report: it holds the number of the stage last begun, so a
    // failure while the headings are written is reported with 20.
    int line = 0;
    try {
        FlexGrid *g = LeftGrid;
        line = 10;
        g->setRows(18);
        g->setCols(4);
        g->setFixedCols(0); // a click in column 0 selects its line for the transfer
        const QStringList headings{QString(), QStringLiteral("           Material"), QStringLiteral("  Price"),
                                   QStringLiteral("  Description")};
        const int widths[] = {300, 2200, 900, 1900};
        const int aligns[] = {FlexGridModel::General, FlexGridModel::LeftCenter, FlexGridModel::CenterCenter,
                              FlexGridModel::LeftCenter};
        line = 20;
        // Starts with a margin and takes in the column widths: 90 + 300 + 2200 + 900 + 1900 =
        // 5390. A changed width in the table above therefore resizes the grid as well.
        int width = 90;
        for (int c = 0; c < 4; ++c) {
            g->setTextMatrix(0, c, headings[c]);
            g->setColWidth(c, widths[c]);
            g->setColAlignment(c, aligns[c]);
            // The cell colours and the bold font act on the current cell, so row and column have
            // to be set before them.
            g->setRow(0);
            g->setCol(c);
            g->setCellBackColor(0xFF0000);
            g->setCellForeColor(0xFFFFFF);
            g->setCellFontBold(true);
            width += widths[c];
        }
        line = 30;
        place(g, Left(g), Top(g), width, g->RowHeight(g->Rows() - 1) * g->Rows() + 89);
        // Leaves the heading as the current row. ProcessLeftGrid opens no editor for a row below
        // 1, so nothing is edited until a line is picked.
        g->setRow(0);
        g->setCol(0);
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), objectName(), QStringLiteral("Sub orderleftGrid"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub orderleftGrid"), line);
    }
}

// Meant to run once for a form: a second call would connect the handlers again and run them twice
// for one event. The mouse handlers store the cell under the pointer because LeftGrid_Click is
// given no position and reads mLeftMouseCol instead.
void frmDetailCost::wirePriceList()
{
    connect(CboTemplates, &ComboBox::Click, this, &frmDetailCost::CboTemplates_Click);
    connect(CboTemplates, &ComboBox::Change, this, &frmDetailCost::CboTemplates_Change);
    connect(CboTemplates, &ComboBox::KeyDown, this, &frmDetailCost::CboTemplates_KeyDown);
    connect(CboTemplates, &ComboBox::KeyPress, this, &frmDetailCost::CboTemplates_KeyPress);
    connect(PicPriceListUpDown, &PictureBox::Click, this, [this] {
        foldFootPanels();
        PicPriceListUpDown_Click();
    });
    connect(cmdSaveGrid, &ClikpadButton::Click, this, &frmDetailCost::cmdSaveGrid_Click);
    connect(cmdClearLeftGrid, &ClikpadButton::Click, this, &frmDetailCost::cmdClearLeftGrid_Click);
    connect(cmdRefreshPriceList, &ClikpadButton::Click, this, &frmDetailCost::cmdRefreshPriceList_Click);
    connect(cmdTransfer, &ClikpadButton::Click, this, &frmDetailCost::cmdTransfer_Click);
    connect(cmdAddToMaterialList, &ClikpadButton::Click, this, &frmDetailCost::cmdAddToMaterialList_Click);
    connect(LeftGrid, &FlexGrid::Click, this, &frmDetailCost::LeftGrid_Click);
    connect(LeftGrid, &FlexGrid::LeaveCell, this, &frmDetailCost::LeftGrid_LeaveCell);
    connect(LeftGrid, &FlexGrid::MouseMove, this, [this](int, int, int X, int Y) { LeftGrid_MouseMove(X, Y); });
    connect(LeftGrid, &FlexGrid::MouseDown, this, [this](int, int, int, int) {
        mLeftMouseRow = LeftGrid->MouseRow();
        mLeftMouseCol = LeftGrid->MouseCol();
    });
    connect(txtLeftGrid, &TextBox::KeyDown, this, &frmDetailCost::txtLeftGrid_KeyDown);
    connect(txtLeftGrid, &TextBox::KeyPress, this, &frmDetailCost::txtLeftGrid_KeyPress);
    connect(txtLeftGrid, &TextBox::DblClick, this, &frmDetailCost::txtLeftGrid_DblClick);
    connect(txtLeftGrid, &TextBox::LostFocus, this, &frmDetailCost::txtLeftGrid_LostFocus);
    connect(txtLeftGrid, &TextBox::Change, this, [this] {
        // a line of the list is one INI value: no line breaks or tabs
        QString t = txtLeftGrid->Text();
        // The test comes before setText so that a further Change raised by it finds nothing to
        // replace and stops. A pasted CR LF pair turns into two spaces, as the characters are
        // replaced one by one.
        if (t.contains(u'\r') || t.contains(u'\n') || t.contains(u'\t'))
            txtLeftGrid->setText(t.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' '));
    });
}

void frmDetailCost::LeftGrid_MouseMove(int, int)
{
    // Stored before the tool tip test, because clicks depend on the position even when tips are
    // switched off.
    mLeftMouseRow = LeftGrid->MouseRow();
    mLeftMouseCol = LeftGrid->MouseCol();
    if (!gToolTipsOn)
        return;
    static const QStringList tips{QStringLiteral("Click to move row information to Material Detail Cost"),
                                  QStringLiteral("Enter the name of your material"),
                                  QStringLiteral("Enter your price per unit"),
                                  QStringLiteral("Enter a Description for your material")};
    // The tips are indexed by grid column, 0 to 3. A pointer outside the columns leaves the last
    // tip in place.
    if (mLeftMouseCol >= 0 && mLeftMouseCol < tips.size())
        LeftGrid->setToolTipText(tips[mLeftMouseCol]);
}

// Column 0 passes the read-only test because a transfer copies a line and does not edit the list.
// With RetainGrid set, the other columns end in a message before an editor can open.
void frmDetailCost::LeftGrid_Click()
{
    // The column under the mouse wins over the grid's current one. Code that calls this handler
    // after moving the cell must therefore set mLeftMouseCol first, as the Enter branch of
    // ProcessLeftGrid does.
    const int col = mLeftMouseCol >= 0 ? mLeftMouseCol : LeftGrid->Col();
    mActiveGrid = QStringLiteral("LeftGrid");
    ResetGrids();
    if (col != 0 && RetainGrid) {
        MsgBox(QStringLiteral(" The catagory: (All Materials) cannot be edited  \r\n")
                   + QStringLiteral("  Select a catagory to make changes or add items "),
               MsgBoxStyle::vbOKOnly);
        return;
    }
    if (col != 0)
        txtLeftGrid->raise();
    ProcessLeftGrid(QStringLiteral("ClickKey"));
}

void frmDetailCost::LeftGrid_LeaveCell()
{
    ProcessLeftGrid(QStringLiteral("LeaveCell"));
}

// Runs the in-cell editor as a small state machine: ClickKey opens it and ties it to a cell
// through mLeftEditRow and mLeftEditCol, while LeaveCell, LostFocus and Enter write the text back
// to that tied cell. The grid's current cell may have moved on by then, so it is not used as the
// target. An unknown action does nothing.
void frmDetailCost::ProcessLeftGrid(const QString &action)
{
    FlexGrid *g = LeftGrid;
    try {
        if (action == QLatin1String("ClickKey")) {
            const int col = mLeftMouseCol >= 0 ? mLeftMouseCol : g->Col();
            if (col == 0) {
                cmdTransfer_Click();
                // Tells the next LeaveCell to write the editor's text only if there is some, so
                // that an empty editor does not blank its cell after a transfer.
                mLeftGridTransferClick = true;
                return;
            }
            if (RetainGrid || g->Row() < 1)
                return;
            openEditor(g, txtLeftGrid, 0, 10);
            // Description is the last column, next to the scroll bar; the editor is made narrower
            // so that it does not lie over the bar.
            if (g->Col() == 3 && g->HasVerticalScrollbar())
                place(txtLeftGrid, Left(txtLeftGrid), Top(txtLeftGrid), Width(txtLeftGrid) - 275, Height(txtLeftGrid));
            mLeftEditRow = g->Row();
            mLeftEditCol = g->Col();
            // Taken after the editor has opened, as the text against which LeaveCell and LostFocus
            // decide whether the list has changed.
            mLeftGridOldText = txtLeftGrid->Text();
            return;
        }
        // The editor writes only into the cell it was opened over.
        const bool onItsCell = mLeftEditRow >= 1 && mLeftEditRow < g->Rows() && mLeftEditCol >= 1 && mLeftEditCol <= 3;
        auto write = [&](bool onlyText) {
            if (onItsCell && (!onlyText || !txtLeftGrid->Text().isEmpty()))
                g->setTextMatrix(mLeftEditRow, mLeftEditCol, txtLeftGrid->Text());
        };
        if (action == QLatin1String("LeaveCell")) {
            if (RetainGrid)
                return;
            if (txtLeftGrid->isVisible()) {
                // Outside a transfer an emptied editor blanks its cell here, whereas LostFocus
                // keeps the old cell text when the editor is empty.
                write(mLeftGridTransferClick);
                if (txtLeftGrid->Text() != mLeftGridOldText)
                    gPriceListChanged = true;
            }
            mLeftGridOldText.clear();
            // Emptied before hiding, so that a LostFocus raised by the hiding has no text to
            // write.
            txtLeftGrid->setText(QString());
            txtLeftGrid->hide();
            mLeftEditRow = mLeftEditCol = -1;
            mLeftGridTransferClick = false;
        } else if (action == QLatin1String("LostFocus")) {
            if (txtLeftGrid->isVisible()) {
                write(true);
                if (txtLeftGrid->Text() != mLeftGridOldText && !txtLeftGrid->Text().isEmpty())
                    gPriceListChanged = true;
            }
            // The tie to the cell stays, unlike in LeaveCell; a later LeaveCell finds the editor
            // hidden, writes nothing and then drops the tie.
            txtLeftGrid->hide();
            mLeftGridTransferClick = false;
        } else if (action == QLatin1String("Enter")) {
            write(false);
            // Row and column are saved before the tie goes. With the tie at -1, a LeaveCell raised
            // by setRow or setCol below cannot write the text a second time.
            const int row = mLeftEditRow >= 1 ? mLeftEditRow : g->Row();
            const int col = mLeftEditCol >= 1 ? mLeftEditCol : g->Col();
            mLeftEditRow = mLeftEditCol = -1;
            if (col == 1 || col == 2) {
                g->setRow(row);
                g->setCol(col + 1);
                // Without this, LeftGrid_Click would use the column where the pointer rests, and
                // with the pointer over column 0 Enter would start a transfer.
                mLeftMouseCol = col + 1;
                LeftGrid_Click();
            } else if (row < g->Rows() - 1) {
                // the next line's Material; the editor closes empty
                txtLeftGrid->setText(QString());
                txtLeftGrid->hide();
                g->setRow(row + 1);
                g->setCol(1);
            } else {
                // Enter in the Description of the last line adds a line: with 18 rows, row 17 is
                // the last, the grid grows to 19 and the editor opens on row 18. As 19 is more
                // than 18, the fold picture is then shown.
                g->setRows(g->Rows() + 1);
                g->setRow(g->Rows() - 1);
                g->setCol(1);
                ExpandorCompressLeftGrid();
                mLeftMouseCol = 1;
                LeftGrid_Click();
                if (g->Rows() > 18) {
                    PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/111")));
                    PicPriceListUpDown->show();
                }
            }
        }
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("Sub ProcessLeftGrid"), QString::number(e.number()), e.description());
    }
}

void frmDetailCost::txtLeftGrid_KeyDown(int &KeyCode, int Shift)
{
    FlexGrid *g = LeftGrid;
    if (KeyCode == 46 && Shift == kAlt) {
        // A key code set to 0 is swallowed, so Delete does not also remove a character in the
        // editor.
        KeyCode = 0;
        if (RetainGrid)
            return;
        if (MsgBox(QStringLiteral("Remove this row?"), MsgBoxStyle::vbYesNo) != MsgBoxResult::Yes) {
            MsgBox(QStringLiteral("Cannot delete row"));
            return;
        }
        try {
            const int row = mLeftEditRow >= 1 ? mLeftEditRow : g->Row();
            if (row < 1 || row >= g->Rows())
                throw AppError(381, QStringLiteral("Invalid row"));
            // The tie goes before the row does; otherwise a LeaveCell raised by the removal could
            // write the removed line's text into the line that moves up.
            mLeftEditRow = mLeftEditCol = -1;
            txtLeftGrid->setText(QString());
            mTakenLines.viewRowRemoved(row);
            // A flex grid refuses to remove its last movable row, so with one line left the row
            // count is cut to the heading instead.
            if (g->Rows() <= 2) {
                g->setRows(1);
            } else {
                g->RemoveItem(row);
                // Removing the last line leaves its index past the end: of 5 rows, row 4 goes, 4
                // remain and the current row becomes 3.
                g->setRow(qMin(row, g->Rows() - 1));
            }
            gPriceListChanged = true;
            if (g->Rows() > 1)
                ProcessLeftGrid(QStringLiteral("ClickKey"));
            else
                txtLeftGrid->hide();
            ExpandorCompressLeftGrid();
        } catch (const AppError &) {
            MsgBox(QStringLiteral("Cannot delete the last row"));
        }
        return;
    }
    if (KeyCode == 13) {
        KeyCode = 0;
        if (!RetainGrid)
            gPriceListChanged = true; // Enter counts as a typed key
        ProcessLeftGrid(QStringLiteral("Enter"));
        return;
    }
    // Backspace and Delete change the text too; Delete raises no KeyPress, so the change is noted
    // here.
    if (KeyCode == 8 || KeyCode == 46)
        gPriceListChanged = true;
}

void frmDetailCost::txtLeftGrid_KeyPress(int &KeyAscii)
{
    if (RetainGrid) {
        KeyAscii = 0;
        MsgBox(QStringLiteral("The items in \"All Materials\" cannot be changed or edited.\r\n")
                   + QStringLiteral("Select another catagory to make changes"),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, QStringLiteral("Catagory cannot be changed"));
        return;
    }
    const int col = mLeftEditCol >= 1 ? mLeftEditCol : LeftGrid->Col();
    if (col == 2)
        numbersOnly(KeyAscii, txtLeftGrid);
    // Tested after the number filter, so a key that the filter has set to 0 does not mark the list
    // as changed.
    if (KeyAscii != 0)
        gPriceListChanged = true;
}

void frmDetailCost::txtLeftGrid_LostFocus()
{
    if (txtLeftGrid->isVisible())
        ProcessLeftGrid(QStringLiteral("LostFocus"));
}

// Blanks the three texts of the line but keeps the row, unlike Alt+Delete. The old text is cleared
// as well, so the next LeaveCell compares empty with empty.
void frmDetailCost::txtLeftGrid_DblClick()
{
    const int row = mLeftEditRow >= 1 ? mLeftEditRow : LeftGrid->Row();
    const int col = mLeftEditCol >= 1 ? mLeftEditCol : LeftGrid->Col();
    if (col == 0 || RetainGrid || row < 1 || row >= LeftGrid->Rows())
        return;
    txtLeftGrid->setText(QString());
    for (int c = 1; c <= 3; ++c)
        LeftGrid->setTextMatrix(row, c, QString());
    mLeftGridOldText.clear();
    gPriceListChanged = true;
}

void frmDetailCost::cmdClearLeftGrid_Click()
{
    if (RetainGrid) {
        MsgBox(QStringLiteral("Cannot clear the section \"All Materials\""),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton, QString(),
               gHelpFile, 122);
        return;
    }
    BlankLeftGrid();
    // The taken lines are tracked by grid row, as the removal code shows, so they mean nothing
    // once the rows are blank.
    mTakenLines.clear();
    txtLeftGrid->setText(QString());
    txtLeftGrid->hide();
    mLeftEditRow = mLeftEditCol = -1;
    gPriceListChanged = true;
}

void frmDetailCost::CboTemplates_KeyDown(int &, int)
{
    mSectionNamesChanged = true;
}

void frmDetailCost::CboTemplates_KeyPress(int &KeyAscii)
{
    if (PriceListSections::TemplateKeyPress(*CboTemplates, KeyAscii))
        mSectionNamesChanged = true;
}

void frmDetailCost::cmdRefreshPriceList_Click()
{
    // Read before the grid is blanked, so that the same section can be selected again for the
    // reload.
    const int index = CboTemplates->ListIndex();
    BlankLeftGrid();
    cmdSaveGrid->setEnabled(true);
    gPriceListChanged = false; // the reload drops the edits without asking
    selectListQuietly(index);
    ClickLeftGrid();
    // Cleared a second time because the reload itself may have raised the flag; a list just loaded
    // has no edits.
    gPriceListChanged = false;
    if (LeftGrid->Rows() > 18)
        PicPriceListUpDown->show();
}
