#include "app/frmSplash.h"
#include "app/globals.h"
#include "platform/controls/Label.h"
#include "platform/runtime/clock.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"

#include <QtTest>

class tst_frmSplash : public QObject {
    Q_OBJECT
private slots:
    void showsTitleVersionAndRights();
    void paintedBeforeStartUpGoesOn();
    void storedTitlesLookAsTheLabels();
};

void tst_frmSplash::showsTitleVersionAndRights()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    // The scheme is not known yet when the splash paints.
    gColorScheme.clear();
    frmSplash *splash = Forms::get<frmSplash>();
    splash->show();
    QCOMPARE(Width(splash), 6450);
    QCOMPARE(Height(splash), 3375);
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash->Label1->Caption(), QStringLiteral("Tegwell"));
    QCOMPARE(splash->Label2->Caption(), QStringLiteral("Version: 10.8"));
    QCOMPARE(splash->Label4->Caption(), QString(QChar(174)));
    QCOMPARE(splash->Label3->Caption(),
             QString(QChar(169)) + QStringLiteral(" 2026 Tegwell Software. All rights reserved."));
    QCOMPARE(splash->Label1->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(splash->Label1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The stored logo is the one the about box and the licence window draw.
    QCOMPARE(splash->Image1->pixmap().toImage(), frmSplash::Logo(splash->Image1->size()).toImage());
    // Flipped gradient of an unnamed scheme: white at the top, pale blue below.
    const QImage shown = splash->grab().toImage();
    QVERIFY(shown.pixelColor(200, 3).blue() >= 250 && shown.pixelColor(200, 3).red() >= 250);
    const QColor bottom = shown.pixelColor(200, shown.height() - 4);
    QVERIFY2(bottom.red() < 235 && bottom.blue() >= 250, qPrintable(bottom.name()));
    Forms::unload(splash);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmSplash")));
}

namespace {
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

void tst_frmSplash::paintedBeforeStartUpGoesOn()
{
    frmSplash *splash = Forms::get<frmSplash>();
    PaintCounter counter;
    splash->installEventFilter(&counter);
    splash->showPainted();
    QVERIFY(splash->windowHandle()->isExposed());
    QVERIFY(counter.paints > 0);
    Forms::unload(splash);
}

// The title, version and sign come from a picture stored with the window
// (their faces are not loaded at the start); it must show what the labels
// draw, so a new version or face asks for the picture to be made again
// with TitlesPicture().
void tst_frmSplash::storedTitlesLookAsTheLabels()
{
    frmSplash *splash = Forms::get<frmSplash>();
    splash->show();
    QVERIFY(!splash->Label1->isVisible());
    QVERIFY(splash->Label3->isVisible());
    const QImage shown = splash->grab().toImage();
    QCOMPARE(splash->Image2->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             splash->TitlesPicture());
    splash->Image2->setPixmap(QPixmap());
    for (Label *l : {splash->Label1, splash->Label2, splash->Label4})
        l->show();
    QCOMPARE(splash->grab().toImage(), shown);
    Forms::unload(splash);
}

QTEST_MAIN(tst_frmSplash)
#include "tst_frmSplash.moc"
