// The quick-bid panel: a short priced list of items whose total can go into
// the job-cost grid's Extras row; the items are kept in QuickGrid.dat.
#include "estimate/TEGDESK.h"

#include "app/mBasVistaPaths.h"
#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "estimate/GridClipFile.h"
#include "estimate/basRtfRandom.h"
#include "estimate/JobCostCells.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/screen.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbstring.h"
#include "platform/runtime/vbformat.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/NumberLimit.h"
#include "ui/basFadeMessagePic.h"

#include <QFile>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

using JobCostCells::reformatFixed;

namespace {

const QString kModule = QStringLiteral("TEGDESK");
constexpr int kEnter = 13;
constexpr int kEscape = 27;
// What the cell editor holds: a longer cell shows its first part, and the
// file keeps the whole row until the row is changed.
constexpr int kQuickCellChars = 32767;
// The job file's quick-bid block holds every cell this full.
static_assert(kQuickCellChars <= basRtfRandom::kQuickBidCellChars);

QString quickGridPath()
{
    return DataFile(QStringLiteral("QuickGrid.dat"));
}

void selectRange(FlexGrid *g, int top, int left, int bottom, int right)
{
    g->setRow(top);
    g->setCol(left);
    g->setRowSel(bottom);
    g->setColSel(right);
}

} // namespace

void TEGDESK::OrderQuickGrid()
{
    int line = 0;
    try {
        FlexGrid *g = GridQuick;
        line = 10;
        g->setRows(17);
        g->setCols(5);
        line = 20;
        for (int c = 0; c <= 4; ++c) {
            g->setRow(0);
            g->setCol(c);
            g->setCellBackColor(0xFF0000);
            g->setCellForeColor(0xFFFFFF);
            g->setCellFontBold(true);
            g->setCellAlignment(FlexGridModel::CenterCenter);
        }
        line = 30;
        for (int r = 1; r <= 16; ++r)
            g->setRowHeight(r, 225);
        line = 40;
        const QStringList headings{QString(), "Description", "$ Per Unit", "Units", "Total"};
        for (int c = 1; c <= 4; ++c)
            g->setTextMatrix(0, c, headings[c]);
        g->setTextMatrix(g->Rows() - 1, 3, QStringLiteral("Total-->"));
        line = 50;
        const int widths[] = {1, 2400, 900, 850, 1000};
        for (int c = 0; c <= 4; ++c)
            g->setColWidth(c, widths[c]);
        g->setColAlignment(1, FlexGridModel::LeftCenter);
        for (int c = 2; c <= 4; ++c)
            g->setColAlignment(c, FlexGridModel::CenterCenter);
        line = 60;
        fitQuickColumns();
        line = 70;
        g->setRow(0);
        g->setCol(0);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Sub OrderQuickGrid()"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub OrderQuickGrid()"), line);
    }
}

// The price, units and total columns widen to the widest figure they hold,
// the grand total in bold. The grid is as wide as its columns, borders and a
// pixel for rounding, and the panel, its buttons and its caption follow it.
void TEGDESK::fitQuickColumns()
{
    FlexGrid *g = GridQuick;
    const int design[] = {1, 2400, 900, 850, 1000};
    QFont bold = g->Font();
    bold.setBold(true);
    constexpr int pad = 8;
    for (int c = 2; c <= 4; ++c) {
        int widest = design[c];
        for (int r = 1; r < g->Rows(); ++r) {
            const QFontMetrics fm(g->boldAt(r, c) || r == g->Rows() - 1 ? bold : g->Font());
            widest = std::max(widest, Screen::toTwips(fm.horizontalAdvance(g->TextMatrix(r, c)) + pad));
        }
        g->setColWidth(c, widest);
    }
    int columns = 2 * Screen::toTwips(g->frameWidth()) + Screen::TwipsPerPixel;
    for (int c = 0; c < g->Cols(); ++c)
        columns += g->ColWidth(c);
    place(g, Left(g), Top(g), columns, g->Rows() * g->RowHeight(g->Rows() - 1) + 90);
    place(PicQuickBid, Left(PicQuickBid), Top(PicQuickBid), Width(g) + 40, Height(g) + 900);
    const int buttonTop = Top(g) + Height(g) + 90;
    for (QWidget *button : {static_cast<QWidget *>(cmdClearQuickGrid), static_cast<QWidget *>(cmdSaveQuickGrid),
                            static_cast<QWidget *>(cmdRefreshQuickGrid), static_cast<QWidget *>(cmdQuickBidExtras)})
        place(button, Left(button), buttonTop, Width(button), Height(button));
    // The hide button keeps to the panel's right edge.
    place(cmdHideQuickBid, Width(PicQuickBid) - Width(cmdHideQuickBid) - 60, Top(cmdHideQuickBid),
          Width(cmdHideQuickBid), Height(cmdHideQuickBid));
    lblQuickBid->move(twipsToPixels(Width(PicQuickBid) / 2 - Width(lblQuickBid) / 2), lblQuickBid->y());
    // A panel grown past the window's right edge moves back into it.
    if (QWidget *room = PicQuickBid->parentWidget(); room && PicQuickBid->geometry().right() >= room->width())
        PicQuickBid->move(std::max(0, room->width() - PicQuickBid->width()), PicQuickBid->y());
}

void TEGDESK::ProcessQuickBid(const QString &action)
{
    FlexGrid *g = GridQuick;
    // The editor's steps pass over what fails and go on.
    auto step = [](auto &&f) {
        try {
            f();
        } catch (const AppError &) {
        }
    };
    if (g->Col() == 4) {
        txtQuickBid->setVisible(false);
        return;
    }
    const int row = g->Row();
    const int col = g->Col();
    const int totalRow = g->Rows() - 1;
    if (action == QLatin1String("ClickKey")) {
        if (row == totalRow)
            return;
        step([&] { setBackColor(txtQuickBid, QColor(234, 234, 234)); });
        step([&] {
            placeEditor(g, txtQuickBid, Left(g) + g->CellLeft() - 20, Top(g) + g->CellTop() - 10, g->CellWidth(),
                        g->CellHeight() - 10);
        });
        TotalQuickBid();
    } else if (action == QLatin1String("LeaveCell")) {
        if (row == totalRow - 1 || col == 3) {
            emptyEditor(txtQuickBid);
            return;
        }
        storeEditor(txtQuickBid, g, row, col);
        emptyEditor(txtQuickBid);
        TotalQuickBid();
    } else if (action == QLatin1String("LostFocus")) {
        if (!txtQuickBid->Text().isEmpty())
            storeEditor(txtQuickBid, g, row, col);
        txtQuickBid->setVisible(false);
    } else if (action == QLatin1String("Enter")) {
        storeEditor(txtQuickBid, g, row, col);
        if (row == totalRow)
            return;
        if (row == totalRow - 1 && col == 3) {
            emptyEditor(txtQuickBid);
            txtQuickBid->setVisible(false);
            return;
        }
        if (col == 1 || col == 2) {
            g->setCol(col + 1);
        } else if (col == 3) {
            g->setCol(1);
            g->setRow(row + 1);
        }
        GridQuick_Click();
        TotalQuickBid();
    }
}

void TEGDESK::TotalQuickBid()
{
    try {
        JobCostCells::totalQuickBid(*GridQuick);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("TotalQuickBid ") + QString::number(e.number()) + u' ' + e.description());
    }
    fitQuickColumns();
}

void TEGDESK::GridQuick_Click()
{
    if (GridQuick->Col() == 4 || GridQuick->Row() == GridQuick->Rows() - 1)
        return;
    ProcessQuickBid(QStringLiteral("ClickKey"));
}

void TEGDESK::GridQuick_LeaveCell()
{
    ProcessQuickBid(QStringLiteral("LeaveCell"));
}

void TEGDESK::txtQuickBid_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == kEnter)
        ProcessQuickBid(QStringLiteral("Enter"));
    // Esc leaves the window and changes no cell.
    if (GridQuick->Col() < 3 && KeyCode != kEscape) {
        mQuickGridDirty = true;
        cmdSaveQuickGrid->setEnabled(true);
    }
}

void TEGDESK::txtQuickBid_KeyPress(int &KeyAscii)
{
    if (GridQuick->Row() == 0)
        return;
    if (GridQuick->Col() > 1) {
        numbersOnly(KeyAscii, txtQuickBid);
        // Units times price, with the other rows, makes the list's total.
        const FlexGrid *g = GridQuick;
        const int row = g->Row();
        if (g->Col() == 2 || g->Col() == 3) {
            double others = 0;
            for (int r = 1; r < g->Rows() - 1; ++r)
                if (r != row)
                    others += std::fabs(Val(g->TextMatrix(r, 2)) * Val(g->TextMatrix(r, 3)));
            const double by = std::fabs(Val(g->TextMatrix(row, g->Col() == 2 ? 3 : 2)));
            NumberLimit::keyFits(KeyAscii, txtQuickBid, [&](double v) { return std::fabs(v) * by + others; });
        }
        if (KeyAscii == 0)
            return;
    }
    if (GridQuick->Col() < 3) {
        mQuickGridDirty = true;
        cmdSaveQuickGrid->setEnabled(true);
    }
}

// The editor emptied after its cell is stored, or on leaving a cell only
// looked at, changes no row: the keys and the cells mark the grid.
void TEGDESK::txtQuickBid_Change()
{
    if (GridQuick->Col() < 3 && mEmptying != txtQuickBid)
        mQuickGridDirty = true;
}

void TEGDESK::txtQuickBid_Validate(bool &Cancel)
{
    (void)Cancel;
    storeEditor(txtQuickBid, GridQuick, GridQuick->Row(), GridQuick->Col());
    TotalQuickBid();
}

void TEGDESK::txtQuickBid_DblClick()
{
    const int row = GridQuick->Row();
    for (int c = 0; c <= 4; ++c)
        GridQuick->setTextMatrix(row, c, QString());
    emptyEditor(txtQuickBid);
    if (GridQuick->Col() < 3)
        mQuickGridDirty = true;
}

void TEGDESK::cmdSaveQuickGrid_Click()
{
    FlexGrid *g = GridQuick;
    selectRange(g, 1, 1, g->Rows() - 1, g->Cols() - 3);
    const QString block = g->Clip();
    g->setRow(0);
    g->setCol(0);
    std::optional<QString> text;
    try {
        text = GridClipFile::save(quickGridPath(), mQuickGridFile, block, QStringLiteral("quick-bid list"));
    } catch (const AppError &e) {
        const QString heading = QStringLiteral("Sub cmdSaveQuickGrid_Click");
        ReportError(gSystemInfoText, kModule, heading, 0, e.number(), e.description());
        LogError(e.number(), e.description(), heading, 0);
        return;
    }
    // Kept as it is on the user's word: the list stays changed.
    if (!text)
        return;
    mQuickGridDirty = false;
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
        SaveDataFileToFlash(QStringLiteral("QuickGrid.dat"));
    ShowNoticePicture(this, picBtmMsg, QStringLiteral("Quick Grid updated "), true);
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 2).isEmpty())
            g->setTextMatrix(r, 2, reformatFixed(g->TextMatrix(r, 2)));
    // The rows shown as saved stay as written: the next save keeps them so.
    selectRange(g, 1, 1, g->Rows() - 2, g->Cols() - 3);
    mQuickGridFile.saved(*text, g->Clip(), g->Rows() - 2, g->Cols() - 3, kQuickCellChars);
    // Saved in the kind the file has now: its cells take what that holds.
    txtQuickBid->setCodePageOnly(mQuickGridFile.encoding == TextEncoding::Kind::CodePage);
    g->setRow(0);
    g->setCol(0);
}

void TEGDESK::cmdClearQuickGrid_Click()
{
    int line = 0;
    try {
        FlexGrid *g = GridQuick;
        line = 10;
        for (int r = 1; r < g->Rows(); ++r)
            for (int c = 1; c <= 4; ++c)
                g->setTextMatrix(r, c, QString());
        line = 20;
        g->setTextMatrix(g->Rows() - 1, 3, QStringLiteral("Total"));
        line = 30;
        cmdSaveQuickGrid->setEnabled(false);
        line = 40;
        emptyEditor(txtQuickBid);
        mQuickGridDirty = true;
    } catch (const AppError &e) {
        const QString heading = QStringLiteral("Sub cmdClearQuickGrid_Click(");
        ReportError(gSystemInfoText, kModule, heading, line, e.number(), e.description());
        LogError(e.number(), e.description(), heading, line);
    }
}

void TEGDESK::cmdRefreshQuickGrid_Click()
{
    cmdClearQuickGrid_Click();
    FlexGrid *g = GridQuick;
    try {
        const QString path = quickGridPath();
        if (!QFile::exists(path))
            GridClipFile::write(path, QString());
        mQuickGridFile =
            GridClipFile::readList(path, GridClipFile::kListBytes, g->Rows() - 2, g->Cols() - 3, kQuickCellChars);
        // Its cells take any letter the list's encoding holds.
        txtQuickBid->setCodePageOnly(mQuickGridFile.encoding == TextEncoding::Kind::CodePage);
        selectRange(g, 1, 1, g->Rows() - 2, g->Cols() - 3);
        g->setClip(mQuickGridFile.shown);
        tellQuickGridDamage(path);
    } catch (const AppError &e) {
        mQuickGridFile = GridClipFile::List();
        GridClipFile::tellDamaged(quickGridPath(), QStringLiteral("quick-bid list"), e.description(),
                                  QStringLiteral("The list stays empty and the file is left as it is."),
                                  QStringLiteral("Sub cmdRefreshQuickGrid_Click"));
    }
    g->setRow(0);
    g->setCol(0);
    mQuickGridDirty = false;
}

// Rows the list shows otherwise than the file holds them, named once: what
// is shown of each, and what a save keeps.
void TEGDESK::tellQuickGridDamage(const QString &path)
{
    GridClipFile::tellListDamage(path, mQuickGridFile, QStringLiteral("quick-bid list"),
                                 QStringLiteral("description and price"), kQuickCellChars,
                                 QStringLiteral("Sub cmdRefreshQuickGrid_Click"));
}

void TEGDESK::cmdQuickBidExtras_Click()
{
    Currency amount;
    try {
        amount = CCur(GridQuick->TextMatrix(GridQuick->Rows() - 1, 4));
    } catch (const AppError &) {
        return;
    }
    if (amount == Currency())
        return;
    Grid->setTextMatrix(12, 2, CStr(amount));
    Grid->setTextMatrix(12, 2, reformatFixed(Grid->TextMatrix(12, 2)));
    TotalPrice();
}
