/*
 * Drives the marker panel of the header and footer window with mouse events and checks its grid,
 * inserting a marker into the text, showing and hiding, dragging, and the place it remembers.
 * Before each test init() points the data paths at a temporary folder, puts up a made screen and
 * then opens the window; cleanup() takes these down in reverse. The helpers work on the shared
 * pointer w, which is good only while that window is open. Positions are in twips, while widgets
 * stand on whole pixels, so expected values go through tw() first.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"
#include "capture/FakeScreen.h"

#include <QAction>
#include <QMouseEvent>
#include <QtTest>

namespace {

// A length in twips as a widget can take it: whole pixels.
int tw(int twips)
{
    // The way there and back drops the part of a pixel. If a pixel is 15 twips, 4769 has no exact
    // match: 317 pixels are 4755 and 318 are 4770.
    return pixelsToTwips(twipsToPixels(twips));
}

// The markers a made document fills in, with the paragraph marker.
const QStringList kDocumentMarkers = {
    QStringLiteral("#date"),       QStringLiteral("#date2"),         QStringLiteral("#Name"),
    QStringLiteral("#address"),    QStringLiteral("#citystatezip"),  QStringLiteral("#jobaddress"),
    QStringLiteral("#jobcity"),    QStringLiteral("#planlotnumber"), QStringLiteral("#price"),
    QStringLiteral("#changeprice"), QStringLiteral("#newprice"),     QStringLiteral("#hphone"),
    QStringLiteral("#wphone"),     QStringLiteral("#cphone"),        QStringLiteral("#faxnumber"),
    QStringLiteral("#email"),      QStringLiteral("#paragraph_marker")};

// Hands the event straight to the widget and returns once it has been handled. `button` is the one
// that caused the event, `held` are those down at that time. The global position is worked out at
// each call, so it follows a panel that has moved.
void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class tst_frmHeadFoot_markers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gridAsDesigned();
    void clickPutsTheMarkerAtTheCaret();
    void markerBeforeAnySectionIsNeverSaved();
    void showAndHide();
    void dragMovesWithTheLeftButtonOnly();
    void dropIsClamped_data();
    void dropIsClamped();
    void placeIsKeptAcrossOpenings();

private:
    TempFolder m_dir;
    // Lives from init() to cleanup() and must outlast the window that was opened on it.
    std::unique_ptr<Screen::FakeScreen> m_screen;
    // Not owned here: the window comes from Forms::get and may be deleted once closed. After
    // closeWindow() call open() before using w or box() again.
    frmHeadFoot *w = nullptr;
    RichTextBox *box() const { return w->rftHeaderFooter; }
    // A failed QVERIFY in a helper leaves only the helper; the test is marked as failed, but its
    // next line still runs.
    void open()
    {
        w = Forms::get<frmHeadFoot>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // Answers No to a question about saving, so changed text can't hold up the close. The deferred
    // deletion is then carried out at once; otherwise it would still be pending when open() asks
    // for the window again.
    void closeWindow()
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        QVERIFY(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Aims at the middle of a row in the first column: rows are 260 twips high, so row 3 is
    // clicked at 3 * 260 + 130 = 910. Row 0 is the header. The grid must not be scrolled.
    void clickRow(int row)
    {
        const QPoint at(twipsToPixels(400), twipsToPixels(260 * row + 130));
        QTest::mouseClick(w->GridMarkers->viewport(), Qt::LeftButton, {}, at);
    }
    // Presses on the panel, moves by (dx, dy) twips holding `held`, releases.
    void drag(int dxTwips, int dyTwips, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = Qt::LeftButton)
    {
        // Coordinates are relative to the panel, not to the window.
        const QPoint start(twipsToPixels(2000), twipsToPixels(60));
        mouse(w->PicMarkers, QEvent::MouseButtonPress, start, button, held);
        // A move has no button that caused it, so it passes NoButton; only `held` tells the panel
        // whether this is a drag.
        mouse(w->PicMarkers, QEvent::MouseMove, start + QPoint(twipsToPixels(dxTwips), twipsToPixels(dyTwips)),
              Qt::NoButton, held);
        // After the move the panel stands under the pointer again.
        mouse(w->PicMarkers, QEvent::MouseButtonRelease, start, button, held & ~Qt::MouseButtons(button));
    }
};

void tst_frmHeadFoot_markers::init()
{
    QVERIFY(m_dir.reset());
    // Both paths must be set before open(), so that the window works with files in the temporary
    // folder and not with real ones.
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    gAutoFlashDataUpdates = false;
    // The usable area is 40 pixels lower than the screen, as with a task bar. A fixed size keeps
    // the results independent of the machine.
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    open();
}

void tst_frmHeadFoot_markers::cleanup()
{
    // Windows go first, while the made screen is still there. Answering No keeps a test that left
    // changed text from waiting on a question.
    unloadAllAnsweringNo();
    m_screen.reset();
}

void tst_frmHeadFoot_markers::gridAsDesigned()
{
    FlexGrid *g = w->GridMarkers;
    // One header row and the 17 entries of kDocumentMarkers.
    QCOMPARE(g->Rows(), 18);
    QCOMPARE(g->Cols(), 2);
    QCOMPARE(g->FixedRows(), 1);
    QCOMPARE(g->FixedCols(), 0);
    QCOMPARE(g->TextMatrix(0, 0), QStringLiteral("Placement Marker"));
    QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("Meaning"));
    QVERIFY(g->boldAt(0, 0) && g->boldAt(0, 1) && !g->boldAt(1, 0));
    QCOMPARE(g->alignmentAt(0, 1), int(FlexGridModel::CenterCenter));
    QCOMPARE(g->ColWidth(0), 1600);
    QCOMPARE(g->ColWidth(1), 3050);
    for (int row = 0; row < 18; ++row)
        QCOMPARE(g->RowHeight(row), 260);
    // The palette offers exactly the markers a document fills in.
    QStringList offered;
    for (int row = 1; row < 18; ++row)
        offered << g->TextMatrix(row, 0).toLower();
    QStringList expected;
    for (const QString &m : kDocumentMarkers)
        expected << m.toLower();
    // Both lists are in lower case and sorted, so neither the order nor the spelling of case
    // matters, but a missing, extra or doubled marker does.
    std::sort(offered.begin(), offered.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(offered, expected);
    // Fixes the row of this marker as well, since the click test relies on row 3 being #name.
    QCOMPARE(g->TextMatrix(3, 0), QStringLiteral("#name"));
    QCOMPARE(g->TextMatrix(4, 1), QStringLiteral("Company or customer address "));
    QCOMPARE(g->TextMatrix(9, 0), QStringLiteral("#paragraph_marker"));
    // Sizes follow the rows and columns.
    QCOMPARE(Height(g), tw(4769));
    // The two columns add up to 1600 + 3050 = 4650. The 18 rows make 4680 of the grid's 4769, so
    // they all fit without scrolling.
    QCOMPARE(Width(g), tw(4650));
    QCOMPARE(Width(w->PicMarkers), tw(4700));
    // The button's right edge lines up with that of the grid, whatever the button's own width.
    QCOMPARE(Left(w->cmdHideMarkers), tw(4650 - Width(w->cmdHideMarkers)));
    // Red is the lowest byte, then green, then blue: 255, 255, 128 is a light yellow.
    QCOMPARE(w->PicMarkers->BackColor(), 255 + 256 * 255 + 65536 * 128);
    QCOMPARE(w->PicMarkers->cursor().shape(), Qt::SizeAllCursor);
    QCOMPARE(w->lblQuickBid->text(), QStringLiteral("Placement Markers"));
    QVERIFY(w->lblQuickBid->font().bold());
    QCOMPARE(w->Label3->text(), QStringLiteral("Name used depends if bid is by customer or company"));
    QCOMPARE(w->cmdHideMarkers->ToolTipText(), QStringLiteral("Hide Placement markers form"));
}

void tst_frmHeadFoot_markers::clickPutsTheMarkerAtTheCaret()
{
    // A section has to be chosen first; without one the insertion is refused, as the next test
    // shows.
    w->cboHeader->setListIndex(3);
    box()->setText(QStringLiteral("Dear Sir,"));
    w->PicMarkers->show();
    // A selection is replaced.
    box()->setSelStart(5);
    // Characters 5 to 7 are "Sir", so the marker takes their place and the comma stays.
    box()->setSelLength(3);
    clickRow(3);
    QCOMPARE(box()->Text(), QStringLiteral("Dear #name,"));
    // The marker must remain editable. A selection of mixed protection gives no value, and
    // value_or(true) counts that as protected, so it fails too.
    QVERIFY(!box()->SelProtected().value_or(true));
    // Nothing selected: inserted at the caret.
    box()->setSelStart(0);
    clickRow(1);
    QCOMPARE(box()->Text(), QStringLiteral("#dateDear #name,"));
    // The header row inserts nothing.
    QTest::mouseClick(w->GridMarkers->viewport(), Qt::LeftButton, {}, QPoint(20, twipsToPixels(130)));
    // The click at 130 twips falls in the middle of the header row, and its caption must not end
    // up in the text.
    QCOMPARE(box()->Text(), QStringLiteral("#dateDear #name,"));
    QVERIFY(w->mTextChanged);
}

void tst_frmHeadFoot_markers::markerBeforeAnySectionIsNeverSaved()
{
    // Read before anything is clicked, to be compared byte for byte after the window has closed.
    const QByteArray before = fileBytes(m_dir.filePath(QStringLiteral("Headings.rtf")));
    QCOMPARE(w->cboHeader->ListIndex(), -1);
    w->PicMarkers->show();
    // Refused as typing is: nothing to save, and closing asks nothing.
    ScriptedMessageBoxes boxes;
    clickRow(10);
    QCOMPARE(box()->Text(), QString());
    // The one message is the refusal. The count is checked again after closing and must still be
    // 1, which shows that no question about saving came up.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("You must select a document from the drop down list"));
    QVERIFY(w->close());
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(fileBytes(m_dir.filePath(QStringLiteral("Headings.rtf"))), before);
}

void tst_frmHeadFoot_markers::showAndHide()
{
    QVERIFY(!w->PicMarkers->isVisible());
    // A double click in the text only brings the panel up; the button on the panel only hides it.
    // The menu entry does both in turn, so it is triggered twice below.
    QTest::mouseDClick(box()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(w->PicMarkers->isVisible());
    QTest::mouseClick(w->cmdHideMarkers, Qt::LeftButton);
    QVERIFY(!w->PicMarkers->isVisible());
    w->xxmnuInsertMarkers->trigger();
    QVERIFY(w->PicMarkers->isVisible());
    QCOMPARE(w->xxmnuInsertMarkers->text(), QStringLiteral("Insert Markers.."));
    w->xxmnuInsertMarkers->trigger();
    QVERIFY(!w->PicMarkers->isVisible());
}

void tst_frmHeadFoot_markers::dragMovesWithTheLeftButtonOnly()
{
    w->PicMarkers->show();
    // The start must lie well inside the limits, because the release at the end of drag() also
    // clamps. From 900, 1500 the move by 600, 300 leads to 1500, 1800.
    place(w->PicMarkers, 900, 1500, Width(w->PicMarkers), Height(w->PicMarkers));
    drag(600, 300);
    QCOMPARE(Left(w->PicMarkers), tw(1500));
    QCOMPARE(Top(w->PicMarkers), tw(1800));
    // Right button, or both held: the panel stays.
    drag(600, 300, Qt::RightButton, Qt::RightButton);
    // Holding the right button as well must stop the drag even though the left one was pressed:
    // the left button has to be the only one down.
    drag(600, 300, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(Left(w->PicMarkers), tw(1500));
    QCOMPARE(Top(w->PicMarkers), tw(1800));
}

void tst_frmHeadFoot_markers::dropIsClamped_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    // The expected places are text, because the right and lower limits depend on the window's
    // size, which is known only once it is open.
    QTest::addColumn<QString>("expectLeft");
    QTest::addColumn<QString>("expectTop");
    // The limits keep part of the panel in reach: at -3000 some 1700 of its 4700 twips still show,
    // and on the right 2000 remain inside the window.
    QTest::newRow("far left") << -9000 << 1000 << "-3000" << "1000";
    QTest::newRow("far right") << 90000 << 1000 << "width-2000" << "1000";
    QTest::newRow("above") << 1000 << -2000 << "1000" << "-300";
    QTest::newRow("below") << 1000 << 90000 << "1000" << "height-panel";
    QTest::newRow("inside") << 1200 << 900 << "1200" << "900";
}

void tst_frmHeadFoot_markers::dropIsClamped()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QString, expectLeft);
    QFETCH(QString, expectTop);
    w->PicMarkers->show();
    // Puts the panel straight at the wanted place, even far outside, so that the release alone is
    // what brings it back.
    place(w->PicMarkers, left, top, Width(w->PicMarkers), Height(w->PicMarkers));
    // Releasing any button clamps, the right one included.
    mouse(w->PicMarkers, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    // Turns the two named limits into twips from the present sizes; other entries are plain
    // numbers. The result is rounded once more below, as 2000 twips need not be whole pixels.
    auto value = [&](const QString &e) {
        if (e == QLatin1String("width-2000"))
            return Width(w) - 2000;
        if (e == QLatin1String("height-panel"))
            return Height(w) - Height(w->PicMarkers);
        return tw(e.toInt());
    };
    QCOMPARE(Left(w->PicMarkers), tw(value(expectLeft)));
    QCOMPARE(Top(w->PicMarkers), tw(value(expectTop)));
}

void tst_frmHeadFoot_markers::placeIsKeptAcrossOpenings()
{
    w->PicMarkers->show();
    place(w->PicMarkers, 1200, 900, Width(w->PicMarkers), Height(w->PicMarkers));
    // Moves the panel as a user would: 1200 + 300 is 1500 across and 900 + 150 is 1050 down.
    drag(300, 150);
    // Taken before closing, since the panel goes away with its window.
    const int left = Left(w->PicMarkers);
    const int top = Top(w->PicMarkers);
    QCOMPARE(left, tw(1500));
    closeWindow();
    // The place must be in the settings file once the window has closed, although the question
    // about saving the text was answered No.
    const QByteArray settings = fileBytes(m_dir.filePath(QStringLiteral("Appsettings.ini")));
    QVERIFY(settings.contains("PicMarkersLeft=" + QByteArray::number(left)));
    QVERIFY(settings.contains("PicMarkersTop=" + QByteArray::number(top)));
    open();
    // Only the place is remembered: the panel was showing at the close, yet it starts hidden.
    QVERIFY(!w->PicMarkers->isVisible());
    QCOMPARE(Left(w->PicMarkers), left);
    QCOMPARE(Top(w->PicMarkers), top);
}

TEGWELL_TEST_MAIN(tst_frmHeadFoot_markers)
#include "tst_frmHeadFoot_markers.moc"
