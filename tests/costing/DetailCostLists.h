#pragma once

// The detail costing's lists as the user reads and fills them: a price list
// picked from its drop-down list, lines moved across by ">", and which rows
// of a grid can be read where the window shows it.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "support/GridClicks.h"
#include "support/TempFiles.h"

#include <QAbstractItemView>
#include <QMainWindow>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>

namespace DetailCostLists {

inline bool showsArrow(PictureBox *box, bool up)
{
    return box->Picture().toImage() == QPixmap(up ? QStringLiteral(":/bitmap/111") : QStringLiteral(":/bitmap/112")).toImage();
}

// A cell in pixels of the grid's viewport, as the grid is scrolled.
inline QRect cellInView(FlexGrid *g, int row, int col)
{
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += g->ColWidth(c);
    for (int r = 0; r < g->FixedRows(); ++r)
        y += g->RowHeight(r);
    for (int r = g->TopRow(); r < row; ++r)
        y += g->RowHeight(r);
    return QRect(twipsToPixels(x), twipsToPixels(y), twipsToPixels(g->ColWidth(col)), twipsToPixels(g->RowHeight(row)));
}

// The rows of a grid the user cannot read: a cell of the row lies outside
// the grid's view (a scroll bar may cover the right of the last column, as
// it does in a scrolled grid) or the window's client area, or another
// control than the grid's own editor covers its centre. A grid that scrolls
// is scrolled to each row, as the user scrolls it.
inline QString unreadableRows(QMainWindow *w, FlexGrid *g, const QList<int> &cols)
{
    QWidget *client = w->centralWidget();
    QWidget *view = g->viewport();
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        if (g->verticalScrollBar()->isVisible() && (r < g->TopRow() || !view->rect().contains(cellInView(g, r, 1))))
            g->setTopRow(std::max(g->FixedRows(), r - 1));
        for (int c : cols) {
            QRect cell = cellInView(g, r, c).adjusted(0, 0, -1, -1);
            if (c == g->Cols() - 1 && g->verticalScrollBar()->isVisible())
                cell.setRight(std::min(cell.right(), view->width() - 1));
            const QPoint centre = view->mapTo(client, cell.center());
            QWidget *at = client->childAt(centre);
            const bool editor = at && (qobject_cast<TextBox *>(at) || qobject_cast<TextBox *>(at->parentWidget()));
            const bool covered = !at || (at != view && !view->isAncestorOf(at) && !editor);
            if (!view->rect().contains(cell) || !client->rect().contains(QRect(view->mapTo(client, cell.topLeft()), cell.size()))
                || covered)
                out << QStringLiteral("%1,%2 (%3)").arg(r).arg(c).arg(at ? at->objectName() : QStringLiteral("outside"));
        }
    }
    return out.isEmpty() ? QString() : g->objectName() + QStringLiteral(" rows unreadable: ") + out.join(u' ');
}

// What keeps a fresh material list from showing every row, its total
// included, at once: a scroll bar, a row out of sight, a button over a list
// or over another button, a foot list's row out of sight.
inline QString freshListFaults(frmDetailCost *w)
{
    FlexGrid *g = w->RightGrid;
    QStringList faults;
    if (g->verticalScrollBar()->isVisible() || g->horizontalScrollBar()->isVisible() || g->TopRow() != g->FixedRows())
        faults << QStringLiteral("material list scrolls");
    if (g->TextMatrix(g->Rows() - 1, 3) != QLatin1String("Total"))
        faults << QStringLiteral("no total row");
    for (FlexGrid *list : {g, w->gridJobCostTotal, w->GridSubContract, w->LaborGrid})
        if (const QString bad = unreadableRows(w, list, {1, list->Cols() - 1}); !bad.isEmpty())
            faults << bad;
    const QList<QWidget *> buttons{w->cmdAddToMaterialList, w->cmdClearRightGrid};
    const QList<QWidget *> others{static_cast<QWidget *>(g), w->LeftGrid, w->cmdTransfer, w->lblJobCostTotal, w->gridJobCostTotal,
                                  w->PicSubContract, w->PicLabor, w->cmdClearRightGrid};
    for (QWidget *b : buttons)
        for (QWidget *o : others)
            if (b != o && b->geometry().intersects(o->geometry()))
                faults << b->objectName() + QStringLiteral(" over ") + o->objectName();
    return faults.join(QStringLiteral("; "));
}

// A price list as the user picks it, from the drop-down list by the keys.
inline void pickPriceList(frmDetailCost *w, const QString &name)
{
    ComboBox *box = w->CboTemplates;
    const int k = box->findText(name);
    QVERIFY2(k >= 0, qPrintable(name));
    box->showPopup();
    box->view()->setCurrentIndex(box->model()->index(k, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QCOMPARE(box->Text(), name);
}

// The first line of the price list moved across by ">", count times, into
// an empty material list.
inline void moveLinesAcross(frmDetailCost *w, int count)
{
    for (int k = 1; k <= count; ++k) {
        clickCell(w->LeftGrid, 1, 1);
        QTest::mouseClick(w->cmdTransfer, Qt::LeftButton);
        QVERIFY2(!w->RightGrid->TextMatrix(k, 2).isEmpty(), qPrintable(QString::number(k)));
    }
}

// Lines typed into labour or Misc/Other as the user types them: a click on
// the first line's description, then description, rate and Enter, and from
// the second line on units first; Enter at a row's end opens the next line.
inline void typeLines(FlexGrid *g, TextBox *editor, int count)
{
    clickCell(g, 1, 2);
    for (int k = 1; k <= count; ++k) {
        const QString at = QStringLiteral("line %1").arg(k);
        if (k > 1) {
            QTest::keyClicks(editor, QStringLiteral("2"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QVERIFY2(editor->isVisible() && g->Col() == 2, qPrintable(at));
        QTest::keyClicks(editor, QStringLiteral("Line %1").arg(k));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("10"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY2(g->TextMatrix(k, 2) == QStringLiteral("Line %1").arg(k), qPrintable(at));
    }
}

// The shipped price lists and one of seventy lines, "Long".
inline void usePriceLists()
{
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("PriceList.ini"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    QByteArray prices = fileBytes(gMyPath + "/PriceList.ini") + "[Long]\r\n";
    for (int k = 1; k <= 70; ++k)
        prices += QStringLiteral("Row%1=Item %1~%%2.00~%each\r\n").arg(k).toLatin1();
    putFile(gMyPath + "/PriceList.ini", prices);
}

} // namespace DetailCostLists
