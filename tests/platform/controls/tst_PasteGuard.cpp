// Pastes on a real X server. Its clipboard, before anything was copied or
// after the program that copied ended, has no owner: Qt then hands a text
// editor data with no formats, and Qt 6.4's own paste crashes on that.
#include "addressbook/CustomerFile.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "editor/frmFormatText.h"
#include "editor/frmHeadFoot.h"
#include "mail/HtmlEditor.h"
#include "mail/frmMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/PasteGuard.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/clipboard.h"
#include "platform/system/SecretStore.h"
#include "platform/system/net.h"
#include "support/AddressBookFolder.h"
#include "support/AppMain.h"
#include "support/ModalDriver.h"
#include "support/TempFiles.h"
#include "support/TiedProcess.h"
#include "support/UnloadAll.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextEdit>
#include <QtTest>

#include <functional>

namespace {

const QString kTyped = QStringLiteral("kept");
const QString kCopied = QStringLiteral("Shingles");

// A real key or click brings this program the X server's time, and a
// clipboard owner serves only requests made after it took the clipboard.
// QTest's events carry no time: a property of one of this program's windows
// is changed instead, and its notice read, so that requests carry the time.
std::unique_ptr<QWidget> g_clock;

void catchUpWithTheServer()
{
    if (!g_clock) {
        g_clock = std::make_unique<QWidget>();
        g_clock->setGeometry(0, 0, 1, 1);
        g_clock->show();
    }
    g_clock->setWindowTitle(QString::number(g_clock->windowTitle().toInt() + 1));
    QGuiApplication::sync();
}

bool waitForText(QClipboard::Mode mode, const QString &text)
{
    QDeadlineTimer deadline(120000);
    while (QGuiApplication::clipboard()->text(mode) != text) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The other program on the display (ClipboardPeer): it copies, and ends.
class Peer {
public:
    bool own(const QString &text)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tieToTest(m_process);
        m_process.start(QStringLiteral(CLIPBOARD_PEER), {QStringLiteral("own"), text});
        if (!m_process.waitForReadyRead(120000) || m_process.readLine().trimmed() != "owned")
            return false;
        catchUpWithTheServer();
        // This program learns of the new owner from the server's notices: on
        // a busy machine they may come after the paste would have asked.
        return waitForText(QClipboard::Clipboard, text)
            && (!QGuiApplication::clipboard()->supportsSelection() || waitForText(QClipboard::Selection, text));
    }
    bool end()
    {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(120000) && m_process.exitStatus() == QProcess::NormalExit;
    }
    ~Peer()
    {
        if (m_process.state() != QProcess::NotRunning)
            end();
    }

private:
    QProcess m_process;
};

// Nothing copied: this program gives up the clipboard and the selection,
// which are then without an owner, as on a fresh X session.
void forgetClipboard()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
}

QString textOf(const QWidget *box)
{
    if (auto *t = qobject_cast<const QTextEdit *>(box))
        return t->toPlainText();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(box))
        return p->toPlainText();
    return qobject_cast<const QLineEdit *>(box)->text();
}

// Where the mouse acts on a box: a text editor's viewport, or the line itself.
QWidget *surfaceOf(QWidget *box)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(box);
    return area ? area->viewport() : box;
}

// A text editor's menu names its entries; a line edit's has only their texts.
QAction *pasteEntryOf(const QMenu *menu)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == "edit-paste" || a->text().startsWith(QLatin1String("&Paste")))
            return a;
    return nullptr;
}

// Right click: the box's own menu pops up (and the event returns); its
// Paste is clicked, and the menu closed if that chose nothing. whileOpen
// runs first, with the entry as the menu showed it.
void pasteFromMenu(QWidget *box, const std::function<void(QAction *)> &whileOpen = {})
{
    QWidget *surface = surfaceOf(box);
    const QPoint center = surface->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, center, surface->mapToGlobal(center));
    QApplication::sendEvent(surface, &event);
    QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY2(menu, "no menu opened");
    QAction *paste = pasteEntryOf(menu);
    QVERIFY2(paste, "no Paste in the menu");
    if (whileOpen)
        whileOpen(paste);
    // The menu takes a release as a choice only once the pointer moved.
    const QPoint at = menu->actionGeometry(paste).center();
    for (int dy = -2; dy <= 2; ++dy)
        QTest::mouseMove(menu, at + QPoint(0, dy));
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    if (menu && menu->isVisible())
        menu->close();
}

// A drag from elsewhere, let go over the box.
void dropOn(QWidget *box, const QMimeData *data)
{
    QWidget *surface = surfaceOf(box);
    const QPoint at = surface->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(surface, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(surface, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(surface, &drop);
}

// One paste by the user's hand. A drop brings its own data.
void paste(QWidget *box, const QString &path, const QMimeData *dropped)
{
    if (path == "Ctrl+V")
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    else if (path == "Shift+Insert")
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    else if (path == "menu Paste")
        pasteFromMenu(box);
    else if (path == "middle click")
        QTest::mouseClick(surfaceOf(box), Qt::MiddleButton, {}, surfaceOf(box)->rect().center());
    else if (path == "drop")
        dropOn(box, dropped);
    else
        QFAIL(qPrintable("no such path: " + path));
}

QPlainTextEdit *linesOf(TextBox *box)
{
    return box->findChild<QPlainTextEdit *>();
}

} // namespace

class tst_PasteGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { g_clock.reset(); }
    void init();
    void cleanup();

    void bareTextEditCrashesHere();
    void emptyPasteDoesNothing_data();
    void emptyPasteDoesNothing();
    void copiedTextLands_data();
    void copiedTextLands();
    void everyEmptyClipboardIsRefused_data();
    void everyEmptyClipboardIsRefused();
    void menuPasteAfterTheOwnerEnded();
    void newContactIsSavedAfterAnEmptyPaste();

private:
    // Opens the named window (or a box on its own), types kTyped into its
    // text box and hands the box to act; the window closes in cleanup.
    void inBox(const QString &where, const std::function<void(QWidget *)> &act);
    static void addRows();

    TempFolder m_dir;
    std::unique_ptr<Net::FakeConnectionProbe> m_online;
    std::unique_ptr<SecretStore::Fake> m_keyring;
    std::unique_ptr<QWidget> m_host;
};

void tst_PasteGuard::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    m_online = std::make_unique<Net::FakeConnectionProbe>(true);
}

void tst_PasteGuard::init()
{
    QVERIFY(m_dir.reset());
    useAddressBookFolder(m_dir.path());
    gAddressBookCaller.clear();
    gEmailCallingForm = QStringLiteral("Tegdesk");
    gDocumentType.clear();
    gTextImageText.clear();
    m_keyring = std::make_unique<SecretStore::Fake>();
    forgetClipboard();
}

void tst_PasteGuard::cleanup()
{
    m_host.reset();
    unloadAllAnsweringNo();
    m_keyring.reset();
}

void tst_PasteGuard::inBox(const QString &where, const std::function<void(QWidget *)> &act)
{
    const auto typedThen = [&](QWidget *box) {
        QTest::keyClicks(box, kTyped);
        QCOMPARE(textOf(box), kTyped);
        act(box);
    };
    if (where == "e-mail body") {
        frmMain *w = frmMain::Load();
        QVERIFY(w);
        w->show();
        typedThen(w->htmlEditor);
    } else if (where == "address book notes") {
        frmPhone *w = frmPhone::ShowFrom(QStringLiteral("TEGDESK"));
        QVERIFY(w);
        QTest::mouseClick(w->cmdNew, Qt::LeftButton);
        typedThen(linesOf(w->txtNotes));
    } else if (where == "text to image") {
        auto *designer = Forms::get<frmHeadFoot>();
        designer->show();
        designer->cboHeader->AddItem(QStringLiteral("Proposal"));
        designer->cboHeader->setListIndex(0);
        bool ran = false;
        whenModalOpens<frmFormatText>([&](frmFormatText *d) {
            typedThen(d->txtFormatText);
            ran = true;
            d->close();
        });
        QTest::mouseClick(designer->cmdToolButton[13], Qt::LeftButton);
        QVERIFY(ran);
    } else {
        m_host = std::make_unique<QWidget>();
        m_host->resize(400, 200);
        QWidget *box = nullptr;
        if (where == "multi-line text box") {
            auto *t = new TextBox(m_host.get());
            t->setMultiLine(true);
            t->setGeometry(10, 10, 300, 120);
            box = linesOf(t);
        } else if (where == "one-line text box") {
            box = new TextBox(m_host.get());
            box->setGeometry(10, 10, 300, 24);
        } else if (where == "combo box") {
            auto *c = new ComboBox(m_host.get());
            c->setGeometry(10, 10, 300, 24);
            box = c->lineEdit();
        }
        QVERIFY2(box, qPrintable(where));
        m_host->show();
        typedThen(box);
    }
}

void tst_PasteGuard::addRows()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("path");
    const char *const boxes[] = {"e-mail body",       "address book notes", "text to image",
                                 "multi-line text box", "one-line text box", "combo box"};
    const char *const paths[] = {"Ctrl+V", "Shift+Insert", "menu Paste", "middle click", "drop"};
    for (const char *where : boxes)
        for (const char *path : paths)
            QTest::addRow("%s, %s", where, path) << QString::fromLatin1(where) << QString::fromLatin1(path);
}

// The distribution's Qt itself: a plain QTextEdit, in a program without the
// guard, dies on Ctrl+V with the clipboard as a fresh session has it. This
// is what every other test here would do unguarded.
void tst_PasteGuard::bareTextEditCrashesHere()
{
    QProcess bare;
    tieToTest(bare);
    bare.start(QStringLiteral(CLIPBOARD_PEER), {QStringLiteral("bare")});
    QVERIFY(bare.waitForFinished(120000));
    if (bare.exitStatus() == QProcess::NormalExit && bare.readAllStandardOutput().contains("survived"))
        QSKIP("This Qt's own paste survives an ownerless clipboard");
    QCOMPARE(bare.exitStatus(), QProcess::CrashExit);
}

void tst_PasteGuard::emptyPasteDoesNothing_data()
{
    addRows();
}

// Nothing copied: no way of pasting changes the text, and the program lives.
void tst_PasteGuard::emptyPasteDoesNothing()
{
    QFETCH(QString, where);
    QFETCH(QString, path);
    const QMimeData *board = QGuiApplication::clipboard()->mimeData();
    QVERIFY(board && board->formats().isEmpty());   // what Qt's paste cannot take
    const QMimeData nothing;
    inBox(where, [&](QWidget *box) {
        paste(box, path, &nothing);
        QCOMPARE(textOf(box), kTyped);
        QTest::keyClicks(box, QStringLiteral("!"));
        QVERIFY(textOf(box).contains(QStringLiteral("!")));
    });
}

void tst_PasteGuard::copiedTextLands_data()
{
    addRows();
}

// Text copied in another program, still running, is pasted by every way;
// a drop brings the same text.
void tst_PasteGuard::copiedTextLands()
{
    QFETCH(QString, where);
    QFETCH(QString, path);
    Peer peer;
    QVERIFY(peer.own(kCopied));
    QMimeData dragged;
    dragged.setText(kCopied);
    inBox(where, [&](QWidget *box) {
        paste(box, path, &dragged);
        QVERIFY2(textOf(box).contains(kCopied), qPrintable(textOf(box)));
        QVERIFY(textOf(box).contains(kTyped));
    });
}

void tst_PasteGuard::everyEmptyClipboardIsRefused_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("path");
    for (const char *clipboard : {"never copied", "copier ended", "emptied here"})
        for (const char *path : {"Ctrl+V", "middle click"})
            QTest::addRow("%s, %s", clipboard, path) << QString::fromLatin1(clipboard) << QString::fromLatin1(path);
}

// The clipboard of a program that copied and ended has no owner either, and
// the program's own Clear leaves one that holds no format at all.
void tst_PasteGuard::everyEmptyClipboardIsRefused()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, path);
    if (clipboard == "copier ended") {
        Peer peer;
        QVERIFY(peer.own(kCopied));
        QVERIFY(QGuiApplication::clipboard()->text().contains(kCopied));
        QVERIFY(peer.end());
    } else if (clipboard == "emptied here") {
        Clipboard::Clear();
        QGuiApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Selection);
    }
    QVERIFY(PasteGuard::clipboardHoldsNothing(QClipboard::Clipboard));
    QVERIFY(PasteGuard::clipboardHoldsNothing(QClipboard::Selection));
    inBox(QStringLiteral("e-mail body"), [&](QWidget *box) {
        paste(box, path, nullptr);
        QCOMPARE(textOf(box), kTyped);
    });
}

// The menu opened while a program held copied text; that program ended
// before Paste was clicked.
void tst_PasteGuard::menuPasteAfterTheOwnerEnded()
{
    inBox(QStringLiteral("e-mail body"), [&](QWidget *box) {
        Peer peer;
        QVERIFY(peer.own(kCopied));
        bool enabledWhenOpened = false;
        pasteFromMenu(box, [&](QAction *paste) {
            enabledWhenOpened = paste->isEnabled();
            QVERIFY(peer.end());
        });
        QVERIFY(enabledWhenOpened);
        QCOMPARE(textOf(box), kTyped);
    });
}

// The address book's own story: a new contact's notes, Ctrl+V with nothing
// copied, and Save still writes the contact with its notes.
void tst_PasteGuard::newContactIsSavedAfterAnEmptyPaste()
{
    frmPhone *w = frmPhone::ShowFrom(QStringLiteral("TEGDESK"));
    QVERIFY(w);
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    QTest::keyClicks(w->txtLastName, QStringLiteral("Carver"));
    QTest::keyClicks(linesOf(w->txtNotes), QStringLiteral("ridge vent"));
    QTest::keyClick(linesOf(w->txtNotes), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(linesOf(w->txtNotes), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    const CustomerFile book;
    QVERIFY(book.RecordCount() >= 1);
    const CustomerRecord stored = book.Read(book.RecordCount());
    QCOMPARE(stored.LastName.trimmed(), QStringLiteral("Carver"));
    QCOMPARE(stored.Notes.trimmed(), QStringLiteral("ridge vent"));
}

TEGWELL_TEST_MAIN(tst_PasteGuard)
#include "tst_PasteGuard.moc"
