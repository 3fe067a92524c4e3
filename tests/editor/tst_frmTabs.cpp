/*
 * Tests the dialog that edits the tab stops of the selected paragraphs in the designer's text box.
 * The init function shows a designer with two short paragraphs and names it in gEditorFormName,
 * which tells the dialog whose box to work on. A test then gives the box its stops, opens the
 * dialog, works its list and buttons, and reads the stops back after OK or Cancel. The box holds
 * positions in twips, while the list holds text with a unit, sorted as text. The last test reaches
 * the dialog through the designer's menu and its tab markers.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmTabs.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/ModalDriver.h"
#include "support/TempFiles.h"
#include "capture/FakeScreen.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

class tst_frmTabs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsTheStopsAndWritesThemInListOrder_data();
    void listsTheStopsAndWritesThemInListOrder();
    void setChecksThePosition_data();
    void setChecksThePosition();
    void clearAndClearAll();
    void keysOfTheWindow();
    void mixedSelectionListsNothingAndOkRemovesAll();
    void tooManyStopsLeaveTheParagraph();
    void designerMenuAndTabMarker();

private:
    TempFolder m_dir;
    // Has to outlast the designer, so cleanup releases it after the forms are unloaded.
    std::unique_ptr<Screen::FakeScreen> m_screen;
    // Belongs to Forms; init fetches it again for each test, after cleanup has unloaded the last
    // one.
    frmHeadFoot *designer = nullptr;
    std::unique_ptr<frmTabs> w;
    RichTextBox *box() const { return designer->rftHeaderFooter; }
    // Works on the paragraphs of the current selection, so the caret has to be placed first.
    // Indexes start at 0.
    void setStops(const QList<int> &stops)
    {
        box()->setSelTabCount(int(stops.size()));
        for (int i = 0; i < stops.size(); ++i)
            box()->setSelTabs(i, stops[i]);
    }
    // Gives an empty list both for no stops and for a selection whose paragraphs differ, because a
    // missing count becomes -1 and the loop does not run. A test that must tell these apart asks
    // SelTabCount itself.
    QList<int> stops() const
    {
        QList<int> out;
        for (int i = 0; i < box()->SelTabCount().value_or(-1); ++i)
            out << box()->SelTabs(i).value_or(-1);
        return out;
    }
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < w->List1->ListCount(); ++i)
            out << w->List1->List(i);
        return out;
    }
    void open()
    {
        w = std::make_unique<frmTabs>();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // Types after whatever the box already holds. An accepted position empties the box, so calls
    // can follow one another.
    void set(const QString &typed)
    {
        w->Text1->setFocus();
        QTest::keyClicks(w->Text1, typed);
        QTest::mouseClick(w->cmdSet, Qt::LeftButton);
    }
};

void tst_frmTabs::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    designer = Forms::get<frmHeadFoot>();
    designer->show();
    QVERIFY(QTest::qWaitForWindowExposed(designer));
    gEditorFormName = QStringLiteral("frmHeadFoot");
    // 0 means inches and 1 centimetres.
    gMetricUnits = 0;
    // The caret stays in the first paragraph, so setStops changes that one; the second is there
    // for the mixed selection.
    box()->setText(QStringLiteral("Item\tQty\tPrice\r\nSecond"));
    box()->setSelStart(0);
}

void tst_frmTabs::cleanup()
{
    // The dialog goes first, since it works on the designer's box.
    w.reset();
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_screen.reset();
    gMetricUnits = 0;
}

void tst_frmTabs::listsTheStopsAndWritesThemInListOrder_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    // The stops in the order of the list, which is not always the order of their positions.
    QTest::addColumn<QList<int>>("written");
    // At 2.54 cm to 1440 twips, 720 is 1.27 cm and 2835 is shown as 5. The typed 2.5 becomes
    // 1417.3 and is stored as 1417. The zero in front makes one-digit numbers sort properly as
    // text.
    QTest::newRow("centimetres")
        << 1 << QList<int>{720, 1440, 2835} << QStringList{"01.27 cm", "02.54 cm", "05 cm"} << "2.5"
        << QStringList{"01.27 cm", "02.5 cm", "02.54 cm", "05 cm"} << QList<int>{720, 1417, 1440, 2835};
    // Inches get no zero in front, so "10" sorts before "2" and 14400 is written before 2880.
    QTest::newRow("inches in text order")
        << 0 << QList<int>{2160, 14400} << QStringList{"1.5 \"", "10 \""} << "2"
        << QStringList{"1.5 \"", "10 \"", "2 \""} << QList<int>{2160, 14400, 2880};
    // The point sorts before the digit 0, so .75 comes ahead of 0.5 and its 1080 twips are written
    // first.
    QTest::newRow("half an inch")
        << 0 << QList<int>{720} << QStringList{"0.5 \""} << ".75"
        << QStringList{".75 \"", "0.5 \""} << QList<int>{1080, 720};
    // Two digits stand before the point, so no zero is added: 12.54 / 2.54 * 1440 = 7109.3, stored
    // as 7109.
    QTest::newRow("long centimetres unpadded")
        << 1 << QList<int>{} << QStringList{} << "12.54"
        << QStringList{"12.54 cm"} << QList<int>{7109};
}

void tst_frmTabs::listsTheStopsAndWritesThemInListOrder()
{
    QFETCH(int, units);
    QFETCH(QList<int>, before);
    QFETCH(QStringList, listed);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    QFETCH(QList<int>, written);
    // Set before opening, since the entries already carry their unit when the dialog appears.
    gMetricUnits = qint16(units);
    setStops(before);
    open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tabs"));
    QCOMPARE(w->Frame1->Caption(), QStringLiteral("Tab stop positions"));
    QCOMPARE(entries(), listed);
    QCOMPARE(w->cmdClearAll->isEnabled(), !before.isEmpty());
    // The Set button stays off while the position box is empty.
    QVERIFY(!w->cmdSet->isEnabled());
    ScriptedMessageBoxes boxes;
    set(typed);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(entries(), after);
    QVERIFY(w->Text1->Text().isEmpty());
    // The box is empty and has the focus again, ready for the next position.
    QCOMPARE(w->focusWidget(), w->Text1);
    QVERIFY(w->cmdClearAll->isEnabled());
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(stops(), written);
}

void tst_frmTabs::setChecksThePosition_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // Both limits, 0.1 and 22, are accepted; the rows 0.09 and 22.5 fall outside them.
    QTest::newRow("0.1") << "0.1" << true;
    QTest::newRow("22") << "22" << true;
    QTest::newRow("0.09") << "0.09" << false;
    QTest::newRow("22.5") << "22.5" << false;
    QTest::newRow("empty, by Enter") << "" << false;
}

void tst_frmTabs::setChecksThePosition()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    open();
    ScriptedMessageBoxes boxes;
    w->Text1->setFocus();
    QTest::keyClicks(w->Text1, typed);
    QCOMPARE(w->cmdSet->isEnabled(), !typed.isEmpty());
    // Return runs the same check as the Set button, even while that button is off. The empty row
    // depends on this.
    QTest::keyClick(w->Text1, Qt::Key_Return);
    if (accepted) {
        QVERIFY(boxes.asked().isEmpty());
        QCOMPARE(entries(), QStringList{typed + QStringLiteral(" \"")});
    } else {
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, typed + QStringLiteral(" Measurement must be between 0.1 and 22."));
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Tab set error!"));
        QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbInformation);
        QVERIFY(entries().isEmpty());
        // The refused text stays in the box so that it can be corrected.
        QCOMPARE(w->Text1->Text(), typed);
    }
    QVERIFY(w->isVisible());
}

void tst_frmTabs::clearAndClearAll()
{
    setStops({720, 1440, 2160});
    open();
    QVERIFY(!w->cmdClear->isEnabled());
    // Clear is off until the list has the focus, and goes off again once the focus returns to the
    // position box.
    w->List1->setFocus();
    QVERIFY(w->cmdClear->isEnabled());
    // The second entry, 1440 twips or 1 inch.
    w->List1->setListIndex(1);
    QTest::mouseClick(w->cmdClear, Qt::LeftButton);
    QCOMPARE(entries(), (QStringList{"0.5 \"", "1.5 \""}));
    QCOMPARE(w->focusWidget(), w->Text1);
    QVERIFY(!w->cmdClear->isEnabled());
    // The same position twice is kept twice.
    set(QStringLiteral("0.5"));
    QCOMPARE(entries(), (QStringList{"0.5 \"", "0.5 \"", "1.5 \""}));
    QTest::mouseClick(w->cmdClearAll, Qt::LeftButton);
    QVERIFY(entries().isEmpty());
    QVERIFY(!w->cmdClearAll->isEnabled());
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    QCOMPARE(stops(), QList<int>{});
}

void tst_frmTabs::keysOfTheWindow()
{
    setStops({720});
    open();
    ScriptedMessageBoxes boxes;
    w->Text1->setFocus();
    QTest::keyClicks(w->Text1, QStringLiteral("1a"));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Numbers only!"));
    QCOMPARE(w->Text1->Text(), QStringLiteral("1"));
    // Ctrl+S sets the typed position; the refused letter has left a plain 1 in the box.
    QTest::keyClick(w->Text1, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(entries(), (QStringList{"0.5 \"", "1 \""}));
    // Ctrl+L on the list clears its chosen entry.
    w->List1->setFocus();
    w->List1->setListIndex(0);
    QTest::keyClick(w->List1, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(entries(), QStringList{"1 \""});
    QTest::keyClick(w->List1, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
    QCOMPARE(stops(), QList<int>{1440});

    open();
    // Ctrl+A clears the whole list here and does not select text. Since Ctrl+C then cancels, the
    // paragraph keeps its stop: the list reaches the text on OK and not before.
    QTest::keyClick(w->Text1, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(entries().isEmpty());
    QTest::keyClick(w->Text1, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
    QCOMPARE(stops(), QList<int>{1440});

    open();
    set(QStringLiteral("3"));
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    open();
    set(QStringLiteral("3"));
    QTest::keyClick(w->Text1, Qt::Key_O, Qt::ControlModifier);
    // 3 inches are 4320 twips. The position appears once although it was set in two dialogs; equal
    // positions are kept twice, so a stop written by the Escape round would show here.
    QCOMPARE(stops(), (QList<int>{1440, 4320}));
}

void tst_frmTabs::mixedSelectionListsNothingAndOkRemovesAll()
{
    setStops({720});
    // Moves to the second paragraph to give it other stops than the first.
    box()->setSelStart(int(box()->Text().indexOf(QLatin1String("Second"))));
    setStops({1440, 2880});
    box()->setSelStart(0);
    box()->setSelLength(int(box()->Text().size()));
    // The selected paragraphs disagree, so there is no common count, which is different from a
    // count of 0.
    QVERIFY(!box()->SelTabCount());
    open();
    QVERIFY(entries().isEmpty());
    QVERIFY(!w->cmdClearAll->isEnabled());
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    // Writing the empty list removed the stops of both paragraphs, so the selection has a common
    // count again.
    QCOMPARE(box()->SelTabCount(), 0);
}

void tst_frmTabs::tooManyStopsLeaveTheParagraph()
{
    setStops({720});
    open();
    // Filled directly, without the Set button. The positions run from 0.25 to 16.25 inches, all
    // within the allowed range, so their number alone is the reason for refusal.
    for (int i = 0; i < 65; ++i)
        w->List1->AddItem(frmTabs::TabEntry(QString::number(0.25 + i * 0.25)));
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    // The list is refused as a whole: the old stop remains, and no part of the 65 is written.
    QCOMPARE(stops(), QList<int>{720});
}

void tst_frmTabs::designerMenuAndTabMarker()
{
    {
        ScriptedMessageBoxes boxes;
        designer->findChild<QAction *>(QStringLiteral("xxxmnuTabs"))->trigger();
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("You must select a document from the drop down list"));
    }
    designer->cboHeader->AddItem(QStringLiteral("Proposal"));
    {
        // The text typed before any section was picked is unsaved: let it go.
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        designer->cboHeader->setListIndex(0);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Do you want to save changes?"));
    }
    box()->setText(QStringLiteral("Item\tQty"));
    // The handler has to be in place before the menu is triggered, because the trigger waits until
    // the dialog closes.
    whenModalOpens<frmTabs>([](frmTabs *d) {
        d->Text1->setText(QStringLiteral("1"));
        d->cmdSet_Click();
        d->cmdOk_Click();
    });
    designer->findChild<QAction *>(QStringLiteral("xxxmnuTabs"))->trigger();
    QCOMPARE(stops(), QList<int>{1440});
    QCOMPARE(designer->mTabMarkerCount, 1);
    // Markers are counted from 1. This one sits at the stop's 1440 twips plus a fixed offset of
    // 150.
    QCOMPARE(EditorFrame::markerLeft(designer->imgTab[1]), 1440 + 150);

    // A right press on a tab marker opens the dialog on the designer's box,
    // even when the writer named itself last.
    gEditorFormName = QStringLiteral("frmRichText");
    whenModalOpens<frmTabs>([](frmTabs *d) {
        // The single entry is the stop set through the menu, so the dialog is reading the
        // designer's box in spite of the name set above.
        QCOMPARE(d->List1->ListCount(), 1);
        d->Text1->setText(QStringLiteral("2"));
        d->cmdSet_Click();
        d->cmdOk_Click();
    });
    QTest::mouseClick(designer->imgTab[1], Qt::RightButton);
    // Lets events still queued from the right press run before the results are checked.
    QCoreApplication::processEvents();
    QCOMPARE(gEditorFormName, QStringLiteral("frmHeadFoot"));
    QCOMPARE(stops(), (QList<int>{1440, 2880}));
    QCOMPARE(designer->mTabMarkerCount, 2);
}

TEGWELL_TEST_MAIN(tst_frmTabs)
#include "tst_frmTabs.moc"
