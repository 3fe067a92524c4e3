/*
 * Shows a green frameless label on a real X server and captures it by its handle, checking the
 * centre colour and the size; on another platform it skips itself.
 */
#include "capture/Grabpane.h"

#include <QLabel>
#include <QtTest>

// Grabs a real window from a real X server (run under xvfb-run).
class tst_GrabpaneScreen : public QObject {
    Q_OBJECT
private slots:
    void grabsARealWindow();
};

void tst_GrabpaneScreen::grabsARealWindow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    QLabel w;
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, QColor(0, 200, 0));
    w.setPalette(pal);
    w.setWindowFlag(Qt::FramelessWindowHint);
    w.setGeometry(50, 60, 120, 80);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, 60000));
    Grabpane g;
    QImage shot;
    // The grab is repeated until the centre is green, since an exposed window may not be painted
    // yet. The comma expression keeps the last picture for the size check.
    QTRY_VERIFY_WITH_TIMEOUT((shot = g.CaptureSpecificWindows(qint64(w.winId())), !shot.isNull()
                 && shot.pixelColor(shot.width() / 2, shot.height() / 2) == QColor(0, 200, 0)), 60000);
    QCOMPARE(shot.size(), w.frameGeometry().size());
}

QTEST_MAIN(tst_GrabpaneScreen)
#include "tst_GrabpaneScreen.moc"
