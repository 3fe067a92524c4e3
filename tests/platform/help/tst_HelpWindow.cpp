/*
 * Drives the help window the way a user does, with clicks and keys, and the way a calling program
 * does, through HelpViewer::HtmlHelp. Both reach the same shared HelpWindow, so cleanup closes it
 * after each test. The pages come from a small fixture archive in which topic 15 is b.html, titled
 * Beta. Widgets are found by object name, so renaming one in the window breaks these tests.
 * Outside links and message boxes go to recorders, which the tests then read.
 */
#include "platform/help/HelpWindow.h"
#include "support/AppMain.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "platform/system/shell.h"
#include "platform/help/helppopup.h"
#include "platform/help/helpviewer.h"
#include "platform/system/msgbox.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>
#include <QWindow>

class tst_HelpWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensByTopicAndPath();
    void opensWithItsFrameOnTheScreen_data();
    void opensWithItsFrameOnTheScreen();
    void contentsTreeOpensPages();
    void indexLookupOpensPage();
    void searchFindsPage();
    void linksNavigateInsideAndOpenOutside();
    void viewerKeepsOneWindow();
    void viewerRefusesMalformedFile();
    void viewerLookupsAndPopups();

private:
    HelpWindow *openTiny();
    // Records the addresses handed to the shell. It is new for each test, so opened() starts out
    // empty.
    std::unique_ptr<Shell::RecordingShell> m_shell;
};

namespace {
const QString Tiny = QStringLiteral(TEGWELL_FIXTURES "/help/tiny.chm");

// Where the link with this address is drawn in the browser's viewport.
QPoint linkPoint(QTextBrowser *browser, const QString &href)
{
    // Walks the text in order and stops at the first run with this address. The point holds for
    // the current page, size and scroll position, so ask again after one of them changes. The
    // result (-1, -1) means there is no such link.
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().anchorHref() != href) continue;
            QTextCursor c(browser->document());
            // One character in, so the point lies within the link and not on its left edge, where
            // a click could miss.
            c.setPosition(f.position() + 1);
            return browser->cursorRect(c).center();
        }
    }
    return {-1, -1};
}
} // namespace

void tst_HelpWindow::init()
{
    m_shell = std::make_unique<Shell::RecordingShell>();
}

void tst_HelpWindow::cleanup()
{
    // The windows go before the recorder, so that it is still there while they close.
    HelpWindow::closeAll();
    HelpPopup::closeCurrent();
    m_shell.reset();
}

HelpWindow *tst_HelpWindow::openTiny()
{
    HelpWindow *w = HelpWindow::instance();
    QString error;
    // A failed open just warns and the window is returned all the same, so the failure shows up in
    // the caller's own checks.
    if (!w->openFile(Tiny, &error)) qWarning() << error;
    return w;
}

void tst_HelpWindow::opensByTopicAndPath()
{
    HelpWindow *w = openTiny();
    QVERIFY(w->showTopic(15));
    QVERIFY(w->isVisible());
    QCOMPARE(w->currentPage(), QStringLiteral("b.html"));
    QVERIFY(w->findChild<QTextBrowser *>("browser")->toPlainText().contains("Pitch factor."));
    QVERIFY(!w->showTopic(99));
    QCOMPARE(w->currentPage(), QStringLiteral("b.html"));
    QVERIFY(w->showPage("A.HTML"));
    QCOMPARE(w->currentPage(), QStringLiteral("a.html"));
    QVERIFY(!w->showPage("missing.html"));
}

void tst_HelpWindow::opensWithItsFrameOnTheScreen_data()
{
    QTest::addColumn<QRect>("area");
    QTest::newRow("1600x1000") << QRect(0, 0, 1600, 970);
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 738);
    QTest::newRow("smaller than the window") << QRect(0, 30, 800, 570);
}

void tst_HelpWindow::opensWithItsFrameOnTheScreen()
{
    QFETCH(QRect, area);
    // bottom() is top + height - 1, so the screen ends 30 pixels below the area: for 1600x970 it
    // is 969 + 31 = 1000 high.
    Screen::FakeScreen screen(QRect(0, 0, area.width(), area.bottom() + 31), area);
    WindowFrame::FakeFrame frame(QMargins(4, 28, 4, 4));
    HelpWindow *w = openTiny();
    QVERIFY(w->showTopic(15));
    // pos() is the corner of the frame, while size() leaves the frame out. The margins add 4 + 4
    // to the width and 28 + 4 to the height, so a 600x400 window takes up 608x432.
    QVERIFY(area.contains(QRect(w->pos(), w->size().grownBy(QMargins(4, 28, 4, 4)))));
}

void tst_HelpWindow::contentsTreeOpensPages()
{
    HelpWindow *w = openTiny();
    w->showContents();
    auto *tree = w->findChild<QTreeWidget *>("treeContents");
    QCOMPARE(tree->topLevelItemCount(), 2);
    // Pitch has depth 1 in the archive and so hangs below the second top entry, More. The click
    // needs that entry to be expanded, for a hidden item has an empty rectangle.
    QTreeWidgetItem *pitch = tree->topLevelItem(1)->child(0);
    QCOMPARE(pitch->text(0), QStringLiteral("Pitch"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(pitch).center());
    QCOMPARE(w->currentPage(), QStringLiteral("b.html"));
}

void tst_HelpWindow::indexLookupOpensPage()
{
    HelpWindow *w = openTiny();
    w->showIndex();
    QCOMPARE(w->findChild<QTabWidget *>("tabNavigation")->currentIndex(), 1);
    auto *box = w->findChild<QLineEdit *>("txtIndex");
    QTest::keyClicks(box, "pi");
    // Typing the start of a keyword moves the selection to a match, and Return then opens its
    // page.
    QCOMPARE(w->findChild<QListWidget *>("lstIndex")->currentItem()->text(), QStringLiteral("pitch"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w->currentPage(), QStringLiteral("b.html"));
}

void tst_HelpWindow::searchFindsPage()
{
    HelpWindow *w = openTiny();
    w->showSearch();
    QTest::keyClicks(w->findChild<QLineEdit *>("txtSearch"), "factor");
    QTest::mouseClick(w->findChild<QPushButton *>("cmdSearch"), Qt::LeftButton);
    auto *list = w->findChild<QListWidget *>("lstSearch");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Beta"));
    const QPoint first = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(w->currentPage(), QStringLiteral("b.html"));

    // keyClicks adds to the text already there, so without clearing, the search would be for
    // factorgutter.
    w->findChild<QLineEdit *>("txtSearch")->clear();
    QTest::keyClicks(w->findChild<QLineEdit *>("txtSearch"), "gutter");
    QTest::keyClick(w->findChild<QLineEdit *>("txtSearch"), Qt::Key_Return);
    QCOMPARE(list->item(0)->text(), QStringLiteral("No topics found."));
}

void tst_HelpWindow::linksNavigateInsideAndOpenOutside()
{
    HelpWindow *w = openTiny();
    w->resize(900, 600);
    QVERIFY(w->showPage("a.html"));
    auto *browser = w->findChild<QTextBrowser *>("browser");
    // The resize and the page load come first, since both move the links.
    const QPoint site = linkPoint(browser, "https://example.com/x?a=1");
    QVERIFY(site.x() >= 0);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, site);
    QCOMPARE(m_shell->opened(), QList<QUrl>{QUrl("https://example.com/x?a=1")});
    QCOMPARE(w->currentPage(), QStringLiteral("a.html"));

    const QPoint inside = linkPoint(browser, "b.html");
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, inside);
    QCOMPARE(w->currentPage(), QStringLiteral("b.html"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Beta - Tegwell Help"));
    // Still one address, from the first click: the inside link did not go to the shell.
    QCOMPARE(m_shell->opened().size(), 1);

    QTest::mouseClick(w->findChild<QPushButton *>("cmdBack"), Qt::LeftButton);
    QCOMPARE(w->currentPage(), QStringLiteral("a.html"));
    QTest::mouseClick(w->findChild<QPushButton *>("cmdForward"), Qt::LeftButton);
    QCOMPARE(w->currentPage(), QStringLiteral("b.html"));
    QTest::mouseClick(w->findChild<QPushButton *>("cmdHome"), Qt::LeftButton);
    QCOMPARE(w->currentPage(), QStringLiteral("a.html"));
}

void tst_HelpWindow::viewerKeepsOneWindow()
{
    // The call returns the same nonzero number while the window stays open, and 0 when it cannot
    // show the help. CloseAll returns 0 as well, so there the missing window is what proves
    // success.
    const quint32 first = HelpViewer::HtmlHelp(nullptr, Tiny, HelpCommand::HelpContext, quint32(15));
    QVERIFY(first != 0);
    HelpWindow *w = HelpWindow::instance(false);
    QVERIFY(w);
    QCOMPARE(w->currentPage(), QStringLiteral("b.html"));
    QCOMPARE(HelpViewer::HtmlHelp(nullptr, Tiny + ">main", HelpCommand::DisplayIndex, {}), first);
    QCOMPARE(HelpWindow::instance(false), w);
    QWidget caller;
    // Without show() the caller would have no window handle, and the parent check could pass with
    // null on both sides.
    caller.show();
    QCOMPARE(HelpViewer::HtmlHelp(&caller, Tiny, HelpCommand::DisplayTopic, QStringLiteral("a.html")), first);
    QCOMPARE(w->windowHandle()->transientParent(), caller.windowHandle());
    QCOMPARE(w->currentPage(), QStringLiteral("a.html"));
    QCOMPARE(HelpViewer::HtmlHelp(nullptr, QString(), HelpCommand::CloseAll, {}), 0u);
    QVERIFY(!HelpWindow::instance(false));
}

void tst_HelpWindow::viewerRefusesMalformedFile()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("Bad.chm");
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The length is given because the text holds zero bytes, which would end it early. The file
    // breaks off right after a page count of 0xFFFFFFFF.
    f.write("TGHA\x01\0\0\0\xff\xff\xff\xff", 12);
    f.close();
    ScriptedMessageBoxes boxes;
    QCOMPARE(HelpViewer::HtmlHelp(nullptr, bad, HelpCommand::DisplayToc, {}), 0u);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith("The help file " + bad + " cannot be shown: "));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);

    QCOMPARE(HelpViewer::HtmlHelp(nullptr, Tiny, HelpCommand::HelpContext, quint32(99)), 0u);
    QCOMPARE(boxes.asked().last().prompt, QStringLiteral("Help topic 99 is not in the help file."));
}

void tst_HelpWindow::viewerLookupsAndPopups()
{
    HelpLookup req;
    // The keywords are separated by semicolons: gutter is not in the index, but PITCH finds pitch
    // and its page b.html.
    req.keywords = QStringLiteral("gutter;PITCH");
    QVERIFY(HelpViewer::HtmlHelp(nullptr, Tiny, HelpCommand::KeywordLookup, req) != 0);
    QCOMPARE(HelpWindow::instance()->currentPage(), QStringLiteral("b.html"));
    req.keywords = QStringLiteral("gutter");
    req.url = QStringLiteral("a.html");
    HelpViewer::HtmlHelp(nullptr, Tiny, HelpCommand::ALinkLookup, req);
    QCOMPARE(HelpWindow::instance()->currentPage(), QStringLiteral("a.html"));
    // With url still set, the miss would open a.html again instead of showing the message.
    req.url.reset();
    req.msgText = QStringLiteral("No such topic");
    req.msgTitle = QStringLiteral("Lookup");
    ScriptedMessageBoxes boxes;
    QCOMPARE(HelpViewer::HtmlHelp(nullptr, Tiny, HelpCommand::KeywordLookup, req), 0u);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Lookup"));

    HelpPopupRequest pop;
    pop.idString = 8;
    QVERIFY(HelpViewer::HtmlHelp(nullptr, Tiny + "::/popups.txt", HelpCommand::DisplayTextPopup, pop) != 0);
    QVERIFY(HelpPopup::current());
    QCOMPARE(HelpPopup::current()->text(), QStringLiteral("Valley length."));
    pop.idString = 9;
    QCOMPARE(HelpViewer::HtmlHelp(nullptr, Tiny + "::/popups.txt", HelpCommand::DisplayTextPopup, pop), 0u);
    // idString is still 9, but with no file given the text comes from pop.text.
    pop.text = QStringLiteral("Plain text pop-up");
    QVERIFY(HelpViewer::HtmlHelp(nullptr, std::nullopt, HelpCommand::DisplayTextPopup, pop) != 0);
    QCOMPARE(HelpPopup::current()->text(), QStringLiteral("Plain text pop-up"));
    // The same colour for text and ground falls back to readable colours.
    QVERIFY(HelpPopup::current()->palette().color(QPalette::Window) != HelpPopup::current()->palette().color(QPalette::WindowText));
}

TEGWELL_TEST_MAIN(tst_HelpWindow)
#include "tst_HelpWindow.moc"
