// The writer opened from the Document Manager on an X server with a real
// window manager, which frames a window only after it is shown.
#include "estimate/DeskFixture.h"

#include "editor/frmRichText.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/ScreenFit.h"
#include "support/WindowManagerSync.h"

#include <QWindow>
#include <QtTest>

class tst_frmRichText_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void letterFromTheDocumentManagerOpensOnTheWorkArea();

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

QTEST_MAIN(tst_frmRichText_framed)
#include "tst_frmRichText_framed.moc"
