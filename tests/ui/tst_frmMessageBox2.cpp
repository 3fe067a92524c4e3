/*
 * Checks frmMessageBox2, a box that is not modal and shows the global gStatusMessageText: as a
 * progress notice through Reload(false), and as a closing notice with an OK button through
 * FinalMessage(). The text must be set before either call. Forms::get hands back the form already
 * loaded, so repeated calls work on one window until it is unloaded. The FixedClock records the
 * pauses the form asks for, which lets the tests count them.
 */
#include "ui/frmMessageBox2.h"
#include "support/AppMain.h"

#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/runtime/clock.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "support/ScreenFit.h"

#include <QtTest>

class tst_frmMessageBox2 : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after a failed test too, so a box left open does not pass its text and
    // width on to the next one.
    void cleanup() { Forms::unloadAll(); }
    void reloadGrowsFromDesignWidth();
    void finalMessageAndOk();
    void ctrlCCloses();
    void fading();
    void longResultsKeepTheFrameOnTheWorkArea();
};

void tst_frmMessageBox2::reloadGrowsFromDesignWidth()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    const QStringList results{"a@b.com: Sent", "c@d.com: Sent", "e@f.com: Failed"};
    for (const QString &r : results) {
        gStatusMessageText = r;
        Forms::get<frmMessageBox2>()->Reload(false);
    }
    auto *w = Forms::get<frmMessageBox2>();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Processing"));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!w->cmdOk->isVisible());
    QCOMPARE(w->lblMessage->Caption(), QString("e@f.com: Failed"));
    QCOMPARE(clock.pauses(), (QList<int>{1700, 1700, 1700}));
    // Three fits leave it 360 twips wider than laid out, not 1080.
    QCOMPARE(w->width(), twipsToPixels(7125 + 360));
    // The label is sized from the laid-out 7125 twips less 500, not from the window's widened
    // 7485.
    QCOMPARE(w->lblMessage->width(), twipsToPixels(7125 - 500));
    // The window ends 800 twips below the label here; FinalMessage(), which shows OK as well,
    // leaves 1200.
    QCOMPARE(w->height(), twipsToPixels(Top(w->lblMessage) + Height(w->lblMessage) + 800));
    QCOMPARE(w->windowOpacity(), 1.0);
}

void tst_frmMessageBox2::finalMessageAndOk()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    gStatusMessageText = "one";
    Forms::get<frmMessageBox2>()->Reload(false);
    // The next get has to load a new form, so the width checked below comes from one fit alone and
    // is the same 7125 + 360 as after three.
    Forms::unload(Forms::get<frmMessageBox2>());
    gStatusMessageText = "a@b.com: Sent\r\nc@d.com: Sent\r\ne@f.com: Failed";
    auto *w = Forms::get<frmMessageBox2>();
    w->FinalMessage();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Process finished"));
    QCOMPARE(w->width(), twipsToPixels(7125 + 360));
    QCOMPARE(w->height(), twipsToPixels(Top(w->lblMessage) + Height(w->lblMessage) + 1200));
    QVERIFY(w->cmdOk->isVisible());
    QCOMPARE(w->cmdOk->y() + w->cmdOk->height(), w->height() - twipsToPixels(100));
    // One pixel of slack, because halving an odd width rounds down.
    QVERIFY(qAbs(w->cmdOk->x() + w->cmdOk->width() / 2 - w->width() / 2) <= 1);
    // The single pause belongs to the Reload above; FinalMessage() adds none.
    QCOMPARE(clock.pauses(), QList<int>{1700});
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    QVERIFY(!IsFormLoaded("frmMessageBox2"));
    // Unloading takes the form off the loaded list at once but deletes it later, from the event
    // loop, so w can still be wrapped here and the next line waits for it to go.
    QPointer<frmMessageBox2> gone(w);
    QTRY_VERIFY(gone.isNull());
}

// Unlike frmMessTemplate, whose shortcuts work while a button receives the key, this form leaves
// Ctrl+C on its button unanswered.
void tst_frmMessageBox2::ctrlCCloses()
{
    gStatusMessageText = "done";
    auto *w = Forms::get<frmMessageBox2>();
    w->FinalMessage();
    w->cmdOk->setFocus();
    QTest::keyClick(w->cmdOk, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(IsFormLoaded("frmMessageBox2"));   // only the window itself takes it
    w->setFocus();
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!IsFormLoaded("frmMessageBox2"));
}

void tst_frmMessageBox2::fading()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    auto *w = Forms::get<frmMessageBox2>();
    frmMessageBox2::TranslucentForm(w, 128);
    // The form counts opacity from 0 to 255 and Qt from 0.0 to 1.0, so 128 becomes about 0.502 and
    // is rounded back for the comparison.
    QCOMPARE(qRound(w->windowOpacity() * 255), 128);
    frmMessageBox2::DoFade(w, false);
    // The fade ends fully transparent after 30 pauses, yet the form stays enabled and loaded;
    // fading does not unload it.
    QCOMPARE(w->windowOpacity(), 0.0);
    QCOMPARE(clock.pauses().size(), 30);
    QVERIFY(w->isEnabled());
    QVERIFY(IsFormLoaded("frmMessageBox2"));
}

// A result line for each of many addresses grows the box past the work area's
// foot: it moves up, no taller than the work area holds, its OK button on it.
void tst_frmMessageBox2::longResultsKeepTheFrameOnTheWorkArea()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    const ScreenFit::FramedScreen framed(QSize(1024, 640));
    QStringList lines;
    for (int k = 1; k <= 20; ++k)
        lines << QStringLiteral("customer%1@example.com: Sent").arg(k);
    gStatusMessageText = lines.mid(0, 8).join(QStringLiteral("\r\n"));
    auto *w = Forms::get<frmMessageBox2>();
    w->Reload(false);
    QVERIFY(w->isVisible());
    QStringList off = ScreenFit::offScreen(w, framed.area);
    QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("reloaded: ") + off.join(QLatin1Char('\n'))));
    // The same window grows twice more, to 14 lines through Reload and to 20 through FinalMessage.
    for (int more : {14, 20}) {
        gStatusMessageText = lines.mid(0, more).join(QStringLiteral("\r\n"));
        if (more == 14)
            w->Reload(false);
        else
            w->FinalMessage();
        // Entries begin with a widget's name, and here only those for the frame and OK count; with
        // 8 lines, above, no entry at all was accepted.
        off = ScreenFit::offScreen(w, framed.area).filter(QRegularExpression(QStringLiteral("^(frame|cmdOk) ")));
        QVERIFY2(off.isEmpty(), qPrintable(QString::number(more) + QStringLiteral(": ") + off.join(QLatin1Char('\n'))));
    }
    QVERIFY(w->cmdOk->isVisible());
}

TEGWELL_TEST_MAIN(tst_frmMessageBox2)
#include "tst_frmMessageBox2.moc"
