/*
 * Tests the CommonDialog object and the colour dialog helpers. Scripted dialogs and message boxes
 * stand in for the user: they hand back a prepared answer and record what was asked, so both the
 * start values and the results can be checked. Only the last test opens a real QColorDialog, which
 * a timer inspects and closes from within its modal loop.
 */
#include "platform/runtime/AppError.h"
#include "support/AppMain.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "platform/controls/screen.h"
#include "ui/CommonDialog.h"
#include "ui/basColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Dialogs;

class tst_CommonDialog : public QObject {
    Q_OBJECT
private slots:
    void fontStartValuesAndChoice();
    void cancelKeepsEverything();
    void cancelErrorRaises32755();
    void iconSize();
    void aboutWithEmptyName();
    void colourDialogPosition_data();
    void colourDialogPosition();
    void colourHookRenamesAndCentres();
};

void tst_CommonDialog::fontStartValuesAndChoice()
{
    // After name and size the flags are bold, italic, underline and strike-through, in that order.
    // They differ from the start values, so a result that was not copied back would show.
    ScriptedDialogs script({Answer::fontChoice({"Tahoma", 10.5, true, false, true, false, QColor(0, 0, 255)})});
    CommonDialog d;
    d.setFontName("Arial");
    d.setFontSize(12);
    d.setItalic(true);
    d.setFlags(259); // stored only
    // Red is the lowest byte: 255 asks for pure red, and the chosen blue comes back as 0xFF0000.
    d.setrgbResult(255);
    d.ShowFont();
    const FontChoice asked = script.asked()[0].font.font;
    QCOMPARE(asked.name, QString("Arial"));
    QCOMPARE(asked.size, 12.0);
    QVERIFY(asked.italic && !asked.bold);
    QCOMPARE(asked.color, QColor(255, 0, 0));
    QCOMPARE(d.FontName(), QString("Tahoma"));
    // The size is held as a whole number, so the chosen 10.5 reads back as 10.
    QCOMPARE(d.FontSize(), 10);
    QVERIFY(d.Bold() && !d.Italic() && d.Underline() && !d.StrikeThru());
    QCOMPARE(d.rgbResult(), 0xFF0000);
    QCOMPARE(d.Flags(), 259);
}

void tst_CommonDialog::cancelKeepsEverything()
{
    // A script without answers acts as a cancelled dialog.
    ScriptedDialogs script;
    CommonDialog d;
    d.setFontName("Arial");
    d.setFontSize(9);
    d.setBold(true);
    d.ShowFont();
    // Shows that the dialog was really asked for, so the unchanged values come from the cancel and
    // not from a call that did nothing.
    QCOMPARE(script.asked().size(), 1);
    QCOMPARE(d.FontName(), QString("Arial"));
    QCOMPARE(d.FontSize(), 9);
    QVERIFY(d.Bold());
}

void tst_CommonDialog::cancelErrorRaises32755()
{
    ScriptedDialogs script;
    CommonDialog d;
    d.setCancelError(true);
    try {
        d.ShowFont();
        // Reached only if ShowFont returns normally; with CancelError set, a cancel must leave by
        // exception.
        QFAIL("no error");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 32755);
    }
}

void tst_CommonDialog::iconSize()
{
    CommonDialog d;
    QCOMPARE(d.IconSize(), 32);
    d.setIconSize(24);
    // A size of 24 leaves the default of 32 in place, while 16 is taken.
    QCOMPARE(d.IconSize(), 32);
    d.setIconSize(16);
    QCOMPARE(d.IconSize(), 16);
}

void tst_CommonDialog::aboutWithEmptyName()
{
    ScriptedMessageBoxes boxes;
    CommonDialog d;
    d.setDialogPrompt("Roofing");
    d.ShowAbout();
    // The name was not set, and afterwards it holds a single null character: a string of length 1,
    // not an empty one.
    QCOMPARE(d.AppName(), QString(QChar(0)));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QString("Roofing"));
}

void tst_CommonDialog::colourDialogPosition_data()
{
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("even") << QSize(400, 300) << QPoint(312, 234);
    // An odd remainder is cut down: (1024 - 401) / 2 = 311.5 becomes 311.
    QTest::newRow("odd width") << QSize(401, 300) << QPoint(311, 234);
}

void tst_CommonDialog::colourDialogPosition()
{
    QFETCH(QSize, dialog);
    QFETCH(QPoint, at);
    QCOMPARE(basColorDialog::ColorDialogPosition(QSize(1024, 768), dialog), at);
}

void tst_CommonDialog::colourHookRenamesAndCentres()
{
    // The two rectangles differ in height, 768 and 738, so the check below shows that centring
    // uses the full 768.
    Screen::FakeScreen screen(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 738));
    ColorRequest r;
    r.color = QColor(10, 20, 30);
    r.prepare = FnPtr(&ColorDialogHookProc);
    QString title, ok, add;
    QPoint where, expected;
    // Must be queued before chooseColor, which does not return until the dialog closes; the timer
    // fires inside the dialog's own event loop. The findings go into locals by reference and are
    // compared after the call returns.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        title = d->windowTitle();
        ok = d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->text();
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->text() == "Add as a new color")
                add = b->text();
        where = d->pos();
        // The frame size is known only while the dialog stands, so the expected place is worked
        // out here.
        expected = basColorDialog::ColorDialogPosition(QSize(1024, 768), d->frameGeometry().size());
        // Ends the modal loop with the start colour untouched, so that same colour must be
        // returned.
        d->accept();
    });
    const auto c = chooseColor(r);
    QCOMPARE(title, QString("Choose a Color"));
    QCOMPARE(ok, QString("Apply"));
    QCOMPARE(add, QString("Add as a new color"));
    QCOMPARE(where, expected);
    QCOMPARE(c, std::optional<QColor>(QColor(10, 20, 30)));
}

TEGWELL_TEST_MAIN(tst_CommonDialog)
#include "tst_CommonDialog.moc"
