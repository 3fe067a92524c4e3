#include "app/frmSplash.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "app/modText.h"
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
    void storedYearLinesLookAsTheLabel();
    void yearBeyondTheStoredOnesIsDrawn();
    void looksAsBeforeInEachScheme_data();
    void looksAsBeforeInEachScheme();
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
    // A year whose line is not stored: the label draws it.
    Clock::FixedClock clock(QDateTime(QDate(frmSplash::kFirstStoredYear - 1, 6, 1), QTime(9, 0)));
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

// The year line of the years ahead is stored too; each year must show what
// the label draws for it, the label being hidden.
void tst_frmSplash::storedYearLinesLookAsTheLabel()
{
    {
        frmSplash *splash = Forms::get<frmSplash>();
        const QImage stored = QImage(QStringLiteral(":/bitmap/SplashYears"))
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn = splash->YearLinesPicture();
        if (!qEnvironmentVariableIsEmpty("WRITE_SPLASH_YEARS"))
            drawn.save(qEnvironmentVariable("WRITE_SPLASH_YEARS"));
        QCOMPARE(stored, drawn);
        for (const char *key : {"LineWidth", "YearAt"})
            QCOMPARE(stored.text(QLatin1String(key)), drawn.text(QLatin1String(key)));
        Forms::unload(splash);
    }
    for (int year : {frmSplash::kFirstStoredYear, frmSplash::kFirstStoredYear + 1, 2030,
                     frmSplash::kFirstStoredYear + frmSplash::kStoredYears - 1}) {
        Clock::FixedClock clock(QDateTime(QDate(year, 12, 31), QTime(23, 0)));
        frmSplash *splash = Forms::get<frmSplash>();
        splash->show();
        QCOMPARE(splash->Label3->Caption(), frmSplash::YearLine(year));
        QVERIFY(!splash->Label3->isVisible());
        const QImage shown = splash->grab().toImage();
        splash->Image2->setPixmap(QPixmap());
        for (Label *l : {splash->Label1, splash->Label2, splash->Label3, splash->Label4}) {
            l->adjustSize();
            l->show();
        }
        QCOMPARE(splash->grab().toImage(), shown);
        Forms::unload(splash);
    }
}

void tst_frmSplash::yearBeyondTheStoredOnesIsDrawn()
{
    for (int year : {frmSplash::kFirstStoredYear - 1, frmSplash::kFirstStoredYear + frmSplash::kStoredYears}) {
        Clock::FixedClock clock(QDateTime(QDate(year, 1, 1), QTime(0, 0)));
        frmSplash *splash = Forms::get<frmSplash>();
        splash->show();
        QVERIFY(splash->Label3->isVisible());
        QCOMPARE(splash->Label3->Caption(),
                 QString(QChar(169)) + QStringLiteral(" %1 Tegwell Software. All rights reserved.").arg(year));
        QVERIFY(splash->Label3->width() > 200);
        Forms::unload(splash);
    }
}

void tst_frmSplash::looksAsBeforeInEachScheme_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("picture");
    QTest::newRow("NormalColor") << "NormalColor" << "NormalColor.png";
    QTest::newRow("HomeStead") << "HomeStead" << "HomeStead.png";
    QTest::newRow("Metallic") << "Metallic" << "Metallic.png";
    QTest::newRow("not yet known") << "" << "Other.png";
}

// The background is painted beside the window's making and drawn by the
// window itself: what shows is still the picture the splash always showed.
void tst_frmSplash::looksAsBeforeInEachScheme()
{
    QFETCH(QString, scheme);
    QFETCH(QString, picture);
    Clock::FixedClock clock(QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    gColorScheme = scheme;
    gFormBackColor = modText::FormBackColorFor(scheme);
    const QImage expected(QStringLiteral(TEGWELL_FIXTURES "/splash/") + picture);
    QVERIFY(!expected.isNull());
    frmSplash *splash = Forms::get<frmSplash>();
    splash->showPainted();
    const QImage shown = splash->grab().toImage().convertToFormat(expected.format());
    Forms::unload(splash);
    QCOMPARE(shown, expected);
}

TEGWELL_TEST_MAIN(tst_frmSplash)

#include "tst_frmSplash.moc"
