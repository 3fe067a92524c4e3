#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "ui/basCenterForm.h"

#include <QTest>
#include <QWidget>

class tst_basCenterForm : public QObject {
    Q_OBJECT
private slots:
    void centre_data();
    void centre();
    void fullHeight();
    void frameCountsBeforeTheWindowIsFramed();
};

void tst_basCenterForm::centre_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("taskbar at bottom") << QRect(0, 0, 1024, 738) << QSize(400, 300) << QPoint(312, 219);
    QTest::newRow("panels left and top") << QRect(100, 50, 1180, 974) << QSize(400, 300)
                                         << QPoint(490, 387);
    QTest::newRow("taller than work area") << QRect(100, 50, 1180, 700) << QSize(400, 900)
                                           << QPoint(490, 50);
}

void tst_basCenterForm::centre()
{
    QFETCH(QRect, workArea);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), workArea);
    QWidget w;
    w.resize(size);
    CenterForm(&w);
    QCOMPARE(w.pos(), at);
    QCOMPARE(w.size(), size);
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
}

QTEST_MAIN(tst_basCenterForm)
#include "tst_basCenterForm.moc"
