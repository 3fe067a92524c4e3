/*
 * Builds a small window that can be dragged by its panel or its grid and is closed from view by an
 * X button. The constructor creates the controls and ends with Form_Load, which lays out the grid,
 * sizes the window and then grows grid, panel and window to fit. Controls are placed in twips,
 * while resize and growTo take pixels, hence the conversions. fitGridToRows is public so that it
 * can run again after rows are added.
 */
#include "estimate/frmNumberDetails.h"

#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/screen.h"

#include <algorithm>

frmNumberDetails::frmNumberDetails() : DetailWindow(QStringLiteral("frmNumberDetails"), 1.5, 900)
{
    setObjectName(QStringLiteral("frmNumberDetails"));
    PicNumberColumns = new PictureBox(this);
    PicNumberColumns->setObjectName(QStringLiteral("PicNumberColumns"));
    PicNumberColumns->setBackColor(0xE0E0E0);
    PicNumberColumns->setToolTip(QStringLiteral("  To reposition drag  "));
    PicNumberColumns->setCursor(Qt::SizeAllCursor);
    PicNumberColumns->setFocusPolicy(Qt::ClickFocus);
    m_panel = PicNumberColumns;
    place(PicNumberColumns, 0, 0, 6825, 1125);

    g2 = new FlexGrid(PicNumberColumns);
    g2->setObjectName(QStringLiteral("g2"));
    g2->setToolTipText(QStringLiteral(" Drag to reposition  "));
    place(g2, 60, 330, 6675, 555);

    lblNumberColumns = new Label(PicNumberColumns, QStringLiteral("Number Details"));
    lblNumberColumns->setObjectName(QStringLiteral("lblNumberColumns"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    lblNumberColumns->setFont(f);
    place(lblNumberColumns, 2700, 30, 2000, 285);

    cmdHideNumberColumns = new ClikpadButton(PicNumberColumns, QStringLiteral("X"));
    cmdHideNumberColumns->setObjectName(QStringLiteral("cmdHideNumberColumns"));
    cmdHideNumberColumns->setBackColor(0x0000FF);
    cmdHideNumberColumns->setForeColor(0xFFFFFF);
    QFont bf(QStringLiteral("Tahoma"));
    bf.setPointSizeF(9.75);
    bf.setBold(true);
    cmdHideNumberColumns->setFont(bf);
    cmdHideNumberColumns->setToolTipText(QStringLiteral("Hide Number Details"));
    cmdHideNumberColumns->setTipTitle(QStringLiteral("Information"));
    place(cmdHideNumberColumns, 6480, 30, 285, 255);
    connect(cmdHideNumberColumns, &ClikpadButton::Click, this, &frmNumberDetails::cmdHideNumberColumns_Click);

    dragFrom(PicNumberColumns);
    // The grid's viewport receives its own mouse events, so dragging is hooked there as well as on
    // the panel.
    dragFrom(g2->viewport());
    resize(Screen::toPixels(6825), Screen::toPixels(945));
    Form_Load();
}

void frmNumberDetails::Form_Load()
{
    orderGridNumberColumns();
    // The panel has just been cut to 775 twips, so the window starts at about 785 and not at the
    // 945 set in the constructor.
    resize(width(), Screen::toPixels(Height(PicNumberColumns) + 10));
    fitGridToRows();
    FormStartSettings();
}

void frmNumberDetails::orderGridNumberColumns()
{
    // These add up to 6700 twips, more than the 6675 given to the grid below, so the fit in
    // Form_Load widens it.
    static const int widths[] = {2100, 840, 1020, 930, 930, 880};
    static const char *titles[] = {"Roof Area", "Hip ", "Top Ridge", "Rake", "Eave", "Valley"};
    place(PicNumberColumns, 0, 0, 6825, 775);
    place(g2, 60, 330, 6675, 255);
    g2->setRows(2);
    g2->setCols(7);
    g2->setFixedRows(1);
    g2->setFixedCols(1);
    // The fixed row and column are shrunk to almost nothing; the visible titles are ordinary cells
    // in row 1.
    g2->setRowHeight(0, 1);
    g2->setColWidth(0, 1);
    for (int c = 1; c <= 6; ++c) {
        g2->setColAlignment(c, 4);
        g2->setColWidth(c, widths[c - 1]);
        // Cell font and alignment act on the current cell, so it is selected first.
        g2->setRow(1);
        g2->setCol(c);
        g2->setCellFontBold(true);
        g2->setCellAlignment(4);
        g2->setTextMatrix(1, c, QString::fromLatin1(titles[c - 1]));
    }
    g2->setRow(1);
    g2->setCol(1);
}

void frmNumberDetails::fitGridToRows()
{
    // The borders, and a pixel for rounding twips to pixels.
    const int border = 2 * Screen::toTwips(g2->frameWidth()) + Screen::TwipsPerPixel;
    int rows = border;
    for (int r = 0; r < g2->Rows(); ++r)
        rows += g2->RowHeight(r);
    int cols = border;
    for (int c = 0; c < g2->Cols(); ++c)
        cols += g2->ColWidth(c);
    // The maximum means sizes only grow: removing rows does not shrink the window. The grid is
    // placed before the panel because the panel's size is worked out from the grid's new one.
    place(g2, Left(g2), Top(g2), std::max(Width(g2), cols), std::max(Height(g2), rows));
    place(PicNumberColumns, Left(PicNumberColumns), Top(PicNumberColumns),
          std::max(Width(PicNumberColumns), Left(g2) + Width(g2)),
          std::max(Height(PicNumberColumns), Top(g2) + Height(g2) + 30));
    growTo(Screen::toPixels(Width(PicNumberColumns)), Screen::toPixels(Height(PicNumberColumns) + 10));
}

void frmNumberDetails::cmdHideNumberColumns_Click()
{
    hide();
}
