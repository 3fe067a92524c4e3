/*
 * Shows the address book window on screens of chosen sizes and measures what came out: whether
 * texts fit, where the frame and the bottom buttons lie, and which box Tab reaches next. The
 * checks read the real widgets of a window opened through ShowFrom or Load, so fonts and style
 * count too. Init gives each run an empty book folder and a blank caller, and cleanup unloads the
 * window, so no test sees a form laid out by another.
 */
#include "addressbook/frmPhone.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Frame.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/system/net.h"
#include "support/AddressBookFolder.h"
#include "support/TempFiles.h"
#include "support/TextRoom.h"

#include <QStyleOptionGroupBox>
#include <QtTest>

class tst_frmPhone_layout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noTextIsCut_data();
    void noTextIsCut();
    void viewFrameKeepsItsCaptionClear();
    void bottomButtonsShareOneRow();
    void tabGoesDownTheCard();

private:
    TempFolder m_dir;
    // Lives as long as the test object, so it answers "no connection" in every test and row.
    Net::FakeConnectionProbe m_offline{false};
};

void tst_frmPhone_layout::init()
{
    // Qt Test calls init before each data row, so every row starts from a reset folder.
    QVERIFY(m_dir.reset());
    useAddressBookFolder(m_dir.path());
    gAddressBookCaller.clear();
}

void tst_frmPhone_layout::cleanup()
{
    // Runs after a failed check as well, so a window left open by an early return does not reach
    // the next row.
    Forms::unloadAll();
}

void tst_frmPhone_layout::noTextIsCut_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("longest");
    for (const QSize size : {QSize(1024, 768), QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)}) {
        const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        QTest::newRow(name + " typical") << size << false;
        QTest::newRow(name + " longest") << size << true;
    }
}

// A contact typed in whole: every caption, box and button shows its text.
void tst_frmPhone_layout::noTextIsCut()
{
    QFETCH(QSize, screen);
    QFETCH(bool, longest);
    // The usable area is 40 pixels shorter than the screen, so 1024x768 leaves 1024x728. The fake
    // has to exist before ShowFrom, or the window would be laid out without this size.
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), QRect(QPoint(0, 0), screen - QSize(0, 40)));
    frmPhone *w = frmPhone::ShowFrom("TEGDESK");
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QList<QPair<TextBox *, QString>> typed{
        {w->txtDate, "12/14/2026"}, {w->txtCompany, longest ? "Vanderbilt Roofing Co" : "Acme Roofing"},
        {w->txtLastName, longest ? "Vanderbilt-Smith" : "Smith"}, {w->txtFirstName, longest ? "Christopher" : "Ann"},
        {w->txtStreet, longest ? "12345 Maple Ave Apt 6" : "1 Oak St"}, {w->txtCity, longest ? "Springfield" : "Salem"},
        {w->txtState, "MA"}, {w->txtZip, "01103-4567"}, {w->txtPhone, "(617) 555-0142"},
        {w->txtWPhone, "(617) 555-0199"}, {w->txtCell, "(617) 555-0123"}, {w->txtPager, "(617) 555-0100"},
        {w->txtFax, "(617) 555-0111"}, {w->txtEmail, longest ? "chris.v@acmeroof.com" : "ann@acme.com"},
        {w->txtFind, longest ? "Vanderbilt-Smith" : "Smith"}};
    for (const auto &[box, text] : typed)
        box->setText(text);
    // Pending layout and text events have to run before the widgets are measured.
    QCoreApplication::processEvents();
    const QStringList cut = TextRoom::cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// The view options and their pictures lie inside the frame, under its caption
// and its top line.
void tst_frmPhone_layout::viewFrameKeepsItsCaptionClear()
{
    frmPhone *w = frmPhone::ShowFrom("TEGDESK");
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    Frame *frame = w->Frame1;
    // The option is filled by hand because QGroupBox keeps its own initStyleOption protected. The
    // style derives both rectangles from this text and these subcontrols, so they must match what
    // the frame draws.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    const QRect box = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
    QVERIFY2(frame->fontMetrics().horizontalAdvance(frame->title().trimmed()) <= label.width(),
             qPrintable(QStringLiteral("%1 in %2").arg(frame->fontMetrics().horizontalAdvance(frame->title().trimmed())).arg(label.width())));
    const QList<QWidget *> contents = frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The exact count keeps the loop below from passing over an empty frame. A widget added to the
    // frame changes this number.
    QCOMPARE(contents.size(), 8);
    for (QWidget *c : contents) {
        // Children's positions, label and box are all in the frame's coordinates and compare
        // directly. bottom() is the label's last pixel row, so "greater" means wholly below it.
        QVERIFY2(c->y() > label.bottom() && c->y() > box.top(), qPrintable(c->objectName()));
        QVERIFY2(box.contains(c->geometry()), qPrintable(c->objectName()));
    }
    // The frame still ends above the separator.
    QVERIFY(frame->geometry().bottom() < w->Line1->y());
}

void tst_frmPhone_layout::bottomButtonsShareOneRow()
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        Screen::FakeScreen fake(QRect(QPoint(0, 0), size), QRect(QPoint(0, 0), size - QSize(0, 40)));
        frmPhone *w = frmPhone::Load();
        QVERIFY(w);
        for (ClikpadButton *b : {w->cmdDelete, w->cmdNew, w->cmdSave, w->cmdExit}) {
            QCOMPARE(b->y(), w->cmdHelp->y());
            QCOMPARE(b->height(), w->cmdHelp->height());
        }
        QVERIFY(w->cmdHelp->y() > w->Line1->y());
        // Without this the second pass could get the form already laid out for 1024x768.
        Forms::unloadAll();
    }
}

void tst_frmPhone_layout::tabGoesDownTheCard()
{
    frmPhone *w = frmPhone::ShowFrom("TEGDESK");
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QList<QWidget *> expected{w->txtDate, w->txtCompany, w->txtLastName, w->txtFirstName, w->txtStreet,
                                    w->txtCity,  w->txtState,   w->txtZip,      w->txtPhone,     w->txtWPhone,
                                    w->txtCell,  w->txtPager,   w->txtFax,      w->txtEmail};
    w->txtDate->setFocus();
    QCoreApplication::processEvents();
    for (int i = 1; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus. That is expected[i - 1], since the check
        // below ends the test at the first wrong stop.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(expected[i]->hasFocus(), qPrintable(QStringLiteral("after %1: %2").arg(expected[i - 1]->objectName(),
                                                     QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())));
    }
}

TEGWELL_TEST_MAIN(tst_frmPhone_layout)
#include "tst_frmPhone_layout.moc"
