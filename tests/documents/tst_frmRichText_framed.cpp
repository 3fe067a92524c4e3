// The writer opened from the Document Manager on an X server with a real
// window manager, which frames a window only after it is shown.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/ScreenFit.h"
#include "support/WindowManagerSync.h"

#include <QTimer>
#include <QWindow>
#include <QtTest>

class tst_frmRichText_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void letterFromTheDocumentManagerOpensOnTheWorkArea();
    void paragraphNoticeShowsWhole();

private:
    WindowManagerSync::Openbox m_windowManager;
};

void tst_frmRichText_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
}

void tst_frmRichText_framed::cleanupTestCase()
{
    m_windowManager.stop();
}

// Its frame, title bar and close box included, settles inside the work area,
// though the estimate hides before the writer shows.
void tst_frmRichText_framed::letterFromTheDocumentManagerOpensOnTheWorkArea()
{
    DeskFixture fixture;
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("Headings.rtf") || file.name == QLatin1String("Sentences.dat"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    TEGDESK *desk = Forms::get<TEGDESK>();
    // A key reaches the window the user works in, once it is the active one.
    QVERIFY(showActive(desk));
    // Loaded, as a job's opening loads it, while the estimate is in front.
    Forms::get<frmRichText>();
    QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(desk->PicCreateDocuments->isVisible());
    clickCell(desk->DocGrid, 4, 4);
    frmRichText *writer = Forms::get<frmRichText>();
    QVERIFY(writer->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(writer, 60000));
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    // Framed, and placed again for the real frame; the window manager's
    // answers to earlier moves may still be coming after a good place is seen.
    const auto inside = [&] {
        return writer->frameGeometry() != writer->geometry() && area.contains(writer->frameGeometry());
    };
    static_cast<void>(QTest::qWaitFor(inside, 60000)); // told by the check below
    QVERIFY(WindowManagerSync::settled(writer));
    const QRect frame = writer->frameGeometry();
    QVERIFY2(inside(), qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                    .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                    .arg(area.width()).arg(area.height())));
    // Every control lies inside the window: the document ends above its
    // bottom edge, the ruler's margin shade at its right edge.
    const QStringList off = ScreenFit::offScreen(writer, area);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    const QRect box(writer->myrtf1->mapTo(writer, QPoint(0, 0)), writer->myrtf1->size());
    QVERIFY2(box.bottom() < writer->height(),
             qPrintable(QStringLiteral("document ends at %1 in %2").arg(box.bottom()).arg(writer->height())));
    const QRect shade(writer->imgMargin->mapTo(writer, QPoint(0, 0)), writer->imgMargin->size());
    QCOMPARE(shade.right(), writer->width() - 1);
}

// A new paragraph saved by the panel's Save button: its notice stands whole
// inside the window and on the screen, its text below the notice's strip.
void tst_frmRichText_framed::paragraphNoticeShowsWhole()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::keyClick(desk, Qt::Key_Z, Qt::ControlModifier);
    frmRichText *writer = Forms::get<frmRichText>();
    QVERIFY(QTest::qWaitForWindowExposed(writer));
    QVERIFY(WindowManagerSync::settled(writer));
    writer->myrtf1->setFocus();
    QTest::keyClicks(writer->myrtf1, QStringLiteral("All valleys get ice shield."));
    writer->cboProposal->setFocus();
    QTest::keyClicks(writer->cboProposal, QStringLiteral("Valleys"));
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    QStringList cut;
    QString caption;
    // Looked at while it is up: the notice stays for its pause, then goes.
    QTimer::singleShot(300, writer, [&] {
        QWidget *panel = writer->picBtmMsg;
        QWidget *strip = panel->findChild<QWidget *>(QStringLiteral("picTipBorder"));
        QLabel *label = writer->lblMsg;
        caption = label->text();
        const QRect inWindow(panel->mapTo(writer, QPoint(0, 0)), panel->size());
        if (!panel->isVisible() || !writer->rect().contains(inWindow))
            cut << QStringLiteral("panel at %1,%2 %3x%4 in %5x%6").arg(inWindow.x()).arg(inWindow.y())
                       .arg(inWindow.width()).arg(inWindow.height()).arg(writer->width()).arg(writer->height());
        const QRect onScreen(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        if (!area.contains(onScreen))
            cut << QStringLiteral("panel off the work area at %1,%2").arg(onScreen.x()).arg(onScreen.y());
        const QRect text(label->mapTo(panel, QPoint(0, 0)), QSize(label->width(), label->fontMetrics().height()));
        if (!panel->rect().contains(text))
            cut << QStringLiteral("text cut by the panel's edge");
        if (strip && text.top() < strip->geometry().bottom())
            cut << QStringLiteral("text under the strip");
    });
    QTest::mouseClick(writer->cmdSave, Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Paragraphs updated "));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

TEGWELL_TEST_MAIN(tst_frmRichText_framed)
#include "tst_frmRichText_framed.moc"
