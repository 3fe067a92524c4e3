#include "platform/controls/WindowFrame.h"
#include "support/AppMain.h"
#include "platform/controls/screen.h"
#include "platform/controls/FlexGrid.h"
#include "ui/basCenterForm.h"

#include <QPushButton>
#include <optional>

#include <QTest>
#include <QWidget>

class tst_basCenterForm : public QObject {
    Q_OBJECT
private slots:
    void centre_data();
    void centre();
    void fullHeight();
    void frameCountsBeforeTheWindowIsFramed();
    void tallWindowGivesUpRowsOfItsGrid();
    void tallerRealFrameTakesMoreRowsNotTheBottom();
    void placedAtAPointStaysOnTheWorkArea_data();
    void placedAtAPointStaysOnTheWorkArea();
    void atTopCentredAcross();
    void grownWindowKeepsItsFrameOnTheWorkArea_data();
    void grownWindowKeepsItsFrameOnTheWorkArea();
};

void tst_basCenterForm::centre_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("taskbar at bottom") << QRect(0, 0, 1024, 738) << QSize(400, 300) << QPoint(312, 219)
                                       << QSize(400, 300);
    QTest::newRow("panels left and top") << QRect(100, 50, 1180, 974) << QSize(400, 300)
                                         << QPoint(490, 387) << QSize(400, 300);
    QTest::newRow("taller than work area") << QRect(100, 50, 1180, 700) << QSize(400, 900)
                                           << QPoint(490, 50) << QSize(400, 700);
    // 1280x800 at a 1.25 scale: 1024x640 device-independent pixels.
    QTest::newRow("wider and taller") << QRect(0, 0, 1024, 640) << QSize(1100, 700) << QPoint(0, 0)
                                      << QSize(1024, 640);
}

void tst_basCenterForm::centre()
{
    QFETCH(QRect, workArea);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(QSize, shown);
    Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), workArea);
    QWidget w;
    w.setFixedSize(size);
    CenterForm(&w);
    QCOMPARE(w.pos(), at);
    QCOMPARE(w.size(), shown);
}

void tst_basCenterForm::fullHeight()
{
    Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), QRect(100, 50, 1180, 974));
    QWidget w;
    w.resize(400, 300);
    CenterFormFullHeight(&w);
    QCOMPARE(w.geometry(), QRect(490, 50, 400, 974));
}

// A window placed before it is shown keeps its title bar and borders on the
// work area: the e-mail window once ran its bottom buttons off a 768-line screen.
void tst_basCenterForm::frameCountsBeforeTheWindowIsFramed()
{
    Screen::FakeScreen screen(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768));
    WindowFrame::FakeFrame frame(QMargins(3, 24, 3, 5));
    QWidget w;
    w.resize(863, 500);
    CenterFormFullHeight(&w);
    QCOMPARE(w.size(), QSize(863, 768 - 29));
    QCOMPARE(w.pos(), QPoint((1024 - 869) / 2, 0));
    const QRect outer(w.pos(), w.size().grownBy(QMargins(3, 24, 3, 5)));
    QVERIFY(QRect(0, 0, 1024, 768).contains(outer));
    w.resize(933, 700);
    CenterForm(&w);
    QCOMPARE(w.pos(), QPoint((1024 - 939) / 2, (768 - 729) / 2));
    // A layout taller than the screen keeps its frame on it.
    w.resize(933, 800);
    CenterForm(&w);
    QCOMPARE(QRect(w.pos(), w.size().grownBy(QMargins(3, 24, 3, 5))), QRect(42, 0, 939, 768));
}

// The excess comes out of the grid's lower rows, never out of a control
// beside it; what lies below moves up with the window's bottom.
void tst_basCenterForm::tallWindowGivesUpRowsOfItsGrid()
{
    Screen::FakeScreen screen(QRect(0, 0, 1024, 640), QRect(0, 0, 1024, 640));
    WindowFrame::FakeFrame frame(QMargins(4, 28, 4, 4));
    QWidget w;
    w.resize(500, 700);
    auto *grid = new FlexGrid(&w);
    grid->setGeometry(0, 0, 290, 600);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &w);
    cancel->setGeometry(0, 620, 100, 30);
    auto *panel = new QWidget(&w);
    panel->setGeometry(300, 0, 200, 700);
    auto *top = new QPushButton(QStringLiteral("Top"), panel);
    top->setGeometry(10, 20, 100, 25);
    auto *beside = new QPushButton(QStringLiteral("Beside"), panel);
    beside->setGeometry(10, 560, 100, 25);   // beside the grid's last rows
    auto *low = new QPushButton(QStringLiteral("Low"), panel);
    low->setGeometry(10, 650, 100, 25);
    FitFormHeight(&w, grid);
    CenterForm(&w);
    QCOMPARE(w.height(), 640 - 32);
    QCOMPARE(QRect(w.pos(), w.size().grownBy(QMargins(4, 28, 4, 4))), QRect(258, 0, 508, 640));
    QCOMPARE(grid->height(), 600 - 92);
    QCOMPARE(w.height() - cancel->geometry().top(), 700 - 620);
    QCOMPARE(top->geometry(), QRect(10, 20, 100, 25));
    QCOMPARE(panel->height(), w.height());
    QCOMPARE(low->geometry().top(), 650 - 92);
    // The rows taken out lie clear of the control beside the grid, which
    // stays whole and beside it.
    QCOMPARE(beside->size(), QSize(100, 25));
    QVERIFY(beside->geometry().bottom() < grid->geometry().bottom());
    QVERIFY(beside->geometry().bottom() < low->geometry().top());
}

// The real frame, known once the window is shown, is taller than the one
// guessed: the grid gives up the difference too, and the buttons under it
// stay inside the window rather than under its bottom edge.
void tst_basCenterForm::tallerRealFrameTakesMoreRowsNotTheBottom()
{
    Screen::FakeScreen screen(QRect(0, 0, 1024, 640), QRect(0, 0, 1024, 610));
    WindowFrame::FakeFrame guessed(QMargins(4, 28, 4, 4));
    QWidget w;
    w.resize(500, 700);
    auto *grid = new FlexGrid(&w);
    grid->setGeometry(0, 0, 500, 600);
    auto *ok = new QPushButton(QStringLiteral("OK"), &w);
    ok->setGeometry(0, 640, 100, 30);
    CenterForm(&w, grid);
    QCOMPARE(w.height(), 610 - 32);
    std::optional<WindowFrame::FakeFrame> real(std::in_place, QMargins(4, 50, 4, 4));
    w.show();
    QCOMPARE(w.height(), 610 - 54);
    QCOMPARE(w.pos(), QPoint((1024 - 508) / 2, 0));
    QCOMPARE(w.height() - ok->geometry().top(), 700 - 640);
    QCOMPARE(grid->height(), 600 - (700 - w.height()));
}

void tst_basCenterForm::placedAtAPointStaysOnTheWorkArea_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("outer");   // the frame, where it ends up
    QTest::newRow("inside: where asked") << QPoint(200, 100) << QSize(300, 200) << QRect(200, 100, 308, 232);
    QTest::newRow("above and left of the panels") << QPoint(-40, 0) << QSize(300, 200) << QRect(100, 50, 308, 232);
    QTest::newRow("past the right and bottom") << QPoint(1200, 900) << QSize(300, 200)
                                               << QRect(1280 - 308, 1024 - 232, 308, 232);
    QTest::newRow("larger than the work area: shrunk, title bar on it")
        << QPoint(500, 500) << QSize(1300, 1100) << QRect(100, 50, 1180, 974);
}

// A window put where its owner wants it (the capture button over the mail
// button, a stored place) keeps its whole frame on the work area.
void tst_basCenterForm::placedAtAPointStaysOnTheWorkArea()
{
    QFETCH(QPoint, wanted);
    QFETCH(QSize, size);
    QFETCH(QRect, outer);
    Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), QRect(100, 50, 1180, 974));
    WindowFrame::FakeFrame frame(QMargins(4, 28, 4, 4));
    QWidget w;
    w.resize(size);
    PlaceForm(&w, wanted);
    QCOMPARE(QRect(w.pos(), w.size().grownBy(QMargins(4, 28, 4, 4))), outer);
}

void tst_basCenterForm::atTopCentredAcross()
{
    Screen::FakeScreen screen(QRect(0, 0, 1280, 800), QRect(0, 30, 1280, 770));
    WindowFrame::FakeFrame frame(QMargins(4, 28, 4, 4));
    QWidget w;
    w.resize(600, 500);
    CenterFormAtTop(&w);
    QCOMPARE(QRect(w.pos(), w.size().grownBy(QMargins(4, 28, 4, 4))), QRect((1280 - 608) / 2, 30, 608, 532));
}

void tst_basCenterForm::grownWindowKeepsItsFrameOnTheWorkArea_data()
{
    QTest::addColumn<QSize>("grown");
    QTest::addColumn<QRect>("outer"); // the frame, where it ends up
    // Placed first with its frame at 300,400 on a work area of 100,50 1180x974.
    QTest::newRow("still fits: stays") << QSize(300, 500) << QRect(300, 400, 308, 532);
    QTest::newRow("past the bottom: up just enough") << QSize(300, 700) << QRect(300, 1024 - 732, 308, 732);
    QTest::newRow("past the right: left just enough") << QSize(1100, 200) << QRect(1280 - 1108, 400, 1108, 232);
    QTest::newRow("taller than the work area: capped at its top") << QSize(300, 1200) << QRect(300, 50, 308, 974);
}

// A shown window that grows itself (a grid's arrow) keeps its frame on the
// work area under a window manager that would leave it running off; a fixed
// height, capped, stays fixed.
void tst_basCenterForm::grownWindowKeepsItsFrameOnTheWorkArea()
{
    QFETCH(QSize, grown);
    QFETCH(QRect, outer);
    Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), QRect(100, 50, 1180, 974));
    WindowFrame::FakeFrame frame(QMargins(4, 28, 4, 4));
    QWidget w;
    w.setFixedSize(300, 200);
    PlaceForm(&w, QPoint(300, 400));
    w.show();
    w.setFixedSize(grown);
    KeepOnWorkArea(&w);
    QCOMPARE(QRect(w.pos(), w.size().grownBy(QMargins(4, 28, 4, 4))), outer);
    QCOMPARE(w.minimumHeight(), w.maximumHeight());
}

TEGWELL_TEST_MAIN(tst_basCenterForm)
#include "tst_basCenterForm.moc"
