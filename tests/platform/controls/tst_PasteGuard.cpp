// Pastes on a real X server. Its clipboard, before anything was copied or
// after the program that copied ended, has no owner: Qt then hands a text
// editor data with no formats, and Qt 6.4's own paste crashes on that.
#include "addressbook/CustomerFile.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "editor/frmFormatText.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "mail/HtmlEditor.h"
#include "mail/frmMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/PasteGuard.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/FileSize.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/clipboard.h"
#include "platform/system/SecretStore.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/Bench.h"
#include "support/AddressBookFolder.h"
#include "support/AppMain.h"
#include "support/ClipboardPeer.h"
#include "support/KeyedBoxes.h"
#include "support/MenuClicks.h"
#include "support/ModalDriver.h"
#include "support/ProcessorTimer.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"
#include "support/TiedProcess.h"
#include "support/UnloadAll.h"
#include "support/WriterFolder.h"

#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QtTest>

#include <functional>

namespace {

const QString kTyped = QStringLiteral("kept");
const QString kCopied = QStringLiteral("Shingles");

// Nothing copied: this program gives up the clipboard and the selection,
// which are then without an owner, as on a fresh X session.
void forgetClipboard()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
}

QString textOf(const QWidget *box)
{
    if (auto *c = qobject_cast<const QComboBox *>(box))
        return c->currentText();
    if (auto *t = qobject_cast<const QTextEdit *>(box))
        return t->toPlainText();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(box))
        return p->toPlainText();
    return qobject_cast<const QLineEdit *>(box)->text();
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
    else if (path == "menu Paste" && qobject_cast<RichTextBox *>(box))
        QVERIFY(clickMenu(qobject_cast<QMainWindow *>(box->window()), "xxxmnuEdit", "xxxmnuPaste"));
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

// Text of n characters in lines, as a long copied text comes; a box that
// saves a line break as two characters gets one line.
QString filler(qsizetype n, bool lines = true)
{
    const QString line = QStringLiteral("Tear off one layer and haul it away, then lay new felt.%1")
                             .arg(lines ? QStringLiteral("\n") : QStringLiteral(" "));
    QString text;
    text.reserve(n + line.size());
    while (text.size() < n)
        text += line;
    text.truncate(n);
    return text;
}

// Rich text of about the given size: plain paragraphs, as another program copies them.
QByteArray rtfOfSize(qint64 bytes)
{
    QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    const QByteArray line("Tear off one layer and haul it away, then lay new felt.\\par\r\n");
    rtf.reserve(bytes + line.size());
    while (rtf.size() < bytes)
        rtf += line;
    return rtf + '}';
}

// The most each box holds, and whether its line breaks count twice.
struct Room {
    qsizetype holds;
    bool lines;
};

Room roomOf(const QString &where)
{
    if (where == "address book notes")
        return {250, false};
    if (where == "writer's sentences")
        return {32767, true};
    return {PasteGuard::kMaxChars, true};
}

} // namespace

class tst_PasteGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase()
    {
        QVERIFY(m_peer.end());
        serverClock().reset();
    }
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
    void pasteOfNothingKeepsTheSelection_data();
    void pasteOfNothingKeepsTheSelection();
    void newContactIsSavedAfterAnEmptyPaste();
    void tooLongIsRefusedWhole_data();
    void tooLongIsRefusedWhole();
    void whatFitsLandsWhole_data();
    void whatFitsLandsWhole();
    void unbrokenRunLandsWithinSeconds_data();
    void unbrokenRunLandsWithinSeconds();
    void refusedPasteLeavesTheWriterUnchanged_data();
    void refusedPasteLeavesTheWriterUnchanged();
    void writerRefusesADocumentTooLarge();
    void writerTakesAPasteThatFits();

private:
    // Opens the named window (or a box on its own), types kTyped into its
    // text box and hands the box to act; the window closes in cleanup.
    void inBox(const QString &where, const std::function<void(QWidget *)> &act);
    static void addRows();

    TempFolder m_dir;
    // The other program, which copies each row's text or file.
    Peer m_peer;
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
    } else if (where == "writer" || where == "writer's sentences") {
        useWriterFolder(m_dir.path());
        auto *w = Forms::get<frmRichText>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        typedThen(where == "writer" ? static_cast<QWidget *>(w->myrtf1) : w->Combo1);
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
        } else if (where == "number box") {
            // A box with a key filter types what it pastes through it.
            auto *t = new TextBox(m_host.get());
            QObject::connect(t, &TextBox::KeyPress, t, [](int &) {});
            t->setGeometry(10, 10, 300, 24);
            box = t;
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
    for (const char *path : {"Ctrl+V", "Shift+Insert", "menu Paste", "middle click", "drop"})
        QTest::addRow("number box, %s", path) << QStringLiteral("number box") << QString::fromLatin1(path);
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
    QVERIFY(m_peer.own(kCopied));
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

void tst_PasteGuard::pasteOfNothingKeepsTheSelection_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("clipboard");
    for (const char *where : {"one-line text box", "number box", "combo box", "multi-line text box", "e-mail body"})
        for (const char *path : {"Ctrl+V", "Shift+Insert", "menu Paste"})
            for (const char *clipboard : kNothingCopied)
                QTest::addRow("%s, %s, %s", where, path, clipboard)
                    << QString::fromLatin1(where) << QString::fromLatin1(path) << QString::fromLatin1(clipboard);
}

// The text selected whole, then a paste of nothing: an empty text copied,
// or the program that copied ended. Nothing is put over the selection.
void tst_PasteGuard::pasteOfNothingKeepsTheSelection()
{
    QFETCH(QString, where);
    QFETCH(QString, path);
    QFETCH(QString, clipboard);
    QVERIFY(holdNothing(clipboard));
    inBox(where, [&](QWidget *box) {
        QVERIFY(QMetaObject::invokeMethod(box, "selectAll"));
        paste(box, path, nullptr);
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

void tst_PasteGuard::tooLongIsRefusedWhole_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("path");
    for (const char *where : {"e-mail body", "address book notes", "writer's sentences", "writer"})
        for (const char *path : {"Ctrl+V", "Shift+Insert", "menu Paste", "middle click", "drop"})
            if (QLatin1String(where) != "writer" || QLatin1String(path) != "drop") // it takes dropped files only
                QTest::addRow("%s, %s", where, path) << QString::fromLatin1(where) << QString::fromLatin1(path);
}

// Copied in another program: one character more than the box holds with
// what was typed. Every way of pasting it says what the box holds, and the
// box keeps what it had, none of the copy.
void tst_PasteGuard::tooLongIsRefusedWhole()
{
    QFETCH(QString, where);
    QFETCH(QString, path);
    const Room room = roomOf(where);
    const QString text = filler(room.holds - kTyped.size() + 1, room.lines);
    const QString copied = m_dir.filePath(QStringLiteral("copied.txt"));
    putFile(copied, text.toUtf8());
    QVERIFY(m_peer.ownFile(copied));
    const auto dragged = std::make_unique<QMimeData>();
    dragged->setText(text);
    inBox(where, [&](QWidget *box) {
        KeyedBoxes boxes({Qt::Key_Return});
        {
            const StepDeadline step("a paste too long", 60000);
            paste(box, path, dragged.get());
            QTRY_COMPARE(boxes.seen().size(), 1); // a drop is answered first, then told
        }
        QCOMPARE(boxes.prompts().first(),
                 QStringLiteral("This box holds at most %1 characters: the %2 text does not fit.\r\n"
                                "Nothing was changed.")
                     .arg(QLocale().toString(qlonglong(room.holds)),
                          path == "drop" ? QStringLiteral("dropped") : QStringLiteral("pasted")));
        QCOMPARE(textOf(box), kTyped);
        QTest::keyClicks(box, QStringLiteral("!"));
        QCOMPARE(textOf(box), kTyped + "!");
        QCOMPARE(boxes.seen().size(), 1);
    });
}

void tst_PasteGuard::whatFitsLandsWhole_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("lineBreak");
    for (const char *where : {"e-mail body", "address book notes", "writer's sentences", "writer"})
        for (const char *path : {"Ctrl+V", "menu Paste"})
            QTest::addRow("%s, %s", where, path) << QString::fromLatin1(where) << QString::fromLatin1(path) << false;
    // saved as CR LF: two of the 250
    QTest::addRow("address book notes, a line break") << QStringLiteral("address book notes") << QStringLiteral("Ctrl+V") << true;
}

// Exactly what the box holds, with what was typed: it all lands, unasked.
void tst_PasteGuard::whatFitsLandsWhole()
{
    QFETCH(QString, where);
    QFETCH(QString, path);
    QFETCH(bool, lineBreak);
    const Room room = roomOf(where);
    QString text = filler(room.holds - kTyped.size() - (lineBreak ? 2 : 0), room.lines);
    if (lineBreak)
        text.insert(10, QLatin1Char('\n'));
    const QString copied = m_dir.filePath(QStringLiteral("copied.txt"));
    putFile(copied, text.toUtf8());
    QVERIFY(m_peer.ownFile(copied));
    inBox(where, [&](QWidget *box) {
        KeyedBoxes boxes({});
        {
            const StepDeadline step("a paste that fits", 60000);
            paste(box, path, nullptr);
        }
        QVERIFY(boxes.seen().isEmpty());
        QCOMPARE(textOf(box).size(), kTyped.size() + text.size());
        QVERIFY(textOf(box).startsWith(kTyped));
    });
}

void tst_PasteGuard::unbrokenRunLandsWithinSeconds_data()
{
    QTest::addColumn<QString>("where");
    for (const char *where : {"e-mail body", "writer", "multi-line text box"})
        QTest::addRow("%s", where) << QString::fromLatin1(where);
}

// As much as the box holds, as one run with no blank or line break (an
// encoded picture, a long address): it lands, is laid out and shown within
// a few seconds, and the window answers again.
void tst_PasteGuard::unbrokenRunLandsWithinSeconds()
{
    QFETCH(QString, where);
    const QString text(roomOf(where).holds - kTyped.size(), QLatin1Char('x'));
    const QString copied = m_dir.filePath(QStringLiteral("copied.txt"));
    putFile(copied, text.toUtf8());
    QVERIFY(m_peer.ownFile(copied));
    inBox(where, [&](QWidget *box) {
        KeyedBoxes boxes({});
        QElapsedTimer took;
        took.start();
        {
            const StepDeadline step("a paste of one unbroken run", 5000);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            auto *rich = qobject_cast<QTextEdit *>(box);
            auto *plain = qobject_cast<QPlainTextEdit *>(box);
            QTextDocument *doc = rich ? rich->document() : plain->document();
            doc->documentLayout()->documentSize(); // all of it laid out
            surfaceOf(box)->repaint();
            QCoreApplication::processEvents();
        }
        qInfo("%s: pasted, laid out and shown in %lld ms", qPrintable(where), took.elapsed());
        QVERIFY(boxes.seen().isEmpty());
        QCOMPARE(textOf(box).size(), roomOf(where).holds);
        QTest::keyClicks(box, QStringLiteral(" ok"));
        QVERIFY(textOf(box).endsWith(QLatin1String("x ok")));
    });
}

void tst_PasteGuard::refusedPasteLeavesTheWriterUnchanged_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("path");
    for (const char *copied : {"text too long", "rich text too large"})
        for (const char *path : {"Ctrl+V", "Shift+Insert", "menu Paste", "middle click"})
            QTest::addRow("%s, %s", copied, path) << QString::fromLatin1(copied) << QString::fromLatin1(path);
}

// A draft the writer holds, unchanged; a paste too large is refused by
// every way with a message that says what was refused, and closing the
// writer asks nothing.
void tst_PasteGuard::refusedPasteLeavesTheWriterUnchanged()
{
    QFETCH(QString, copied);
    QFETCH(QString, path);
    const bool rich = copied == "rich text too large";
    if (rich) {
        // Rich text past the bound is a box's whole room of photos as hex
        // digits, 576 MB: copied in this program, as the X server would take
        // minutes to hand it over from another one.
        static const QByteArray tooLarge = rtfOfSize(RichTextBox::kMaxPasteBytes + 1);
        for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            auto *data = new QMimeData;
            data->setData(QStringLiteral("text/rtf"), tooLarge);
            QGuiApplication::clipboard()->setMimeData(data, mode);
        }
    } else {
        const QString file = m_dir.filePath(QStringLiteral("copied.txt"));
        putFile(file, filler(PasteGuard::kMaxChars).toUtf8());
        QVERIFY(m_peer.ownFile(file));
    }
    useWriterFolder(m_dir.path());
    auto *w = Forms::get<frmRichText>();
    w->myrtf1->setText(QStringLiteral("All valleys get ice shield."));
    gParagraphsChanged = gDocChanged = false;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->myrtf1->setFocus();
    QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
    {
        KeyedBoxes boxes({Qt::Key_Return});
        const StepDeadline step("a paste too large for the writer", 60000);
        paste(w->myrtf1, path, nullptr);
        QTRY_COMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.prompts().first(),
                 rich ? QStringLiteral("The copied rich text is too large to paste: it holds %1.\r\n"
                                       "Nothing was changed.")
                            .arg(FileSize::pastLimit(RichTextBox::kMaxPasteBytes))
                      : QStringLiteral("This box holds at most 500,000 characters: the pasted text does not fit.\r\n"
                                       "Nothing was changed."));
    }
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("All valleys get ice shield."));
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QVERIFY(w->close());
    QCOMPARE(boxes.asked().size(), 0);
}

// The writer holds a document of six million characters (opened, not
// pasted), and as much again is copied elsewhere. Laying out both froze
// the window for minutes: the paste, by key and by menu, is refused at
// once and the document stays as it was.
void tst_PasteGuard::writerRefusesADocumentTooLarge()
{
    const QByteArray rtf = rtfOfSize(6'700'000);
    const QString copied = m_dir.filePath(QStringLiteral("copied.rtf"));
    putFile(copied, rtf);
    QVERIFY(m_peer.ownFile(copied));
    useWriterFolder(m_dir.path());
    auto *w = Forms::get<frmRichText>();
    RichTextBox *box = w->myrtf1;
    box->setTextRTFBytes(rtf);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const int before = box->richDocument()->characterCount();
    QVERIFY(before > 6'000'000);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    KeyedBoxes boxes({Qt::Key_Return, Qt::Key_Return});
    for (const QString path : {QStringLiteral("Ctrl+V"), QStringLiteral("menu Paste")}) {
        const int told = int(boxes.seen().size());
        ProcessorTimer took;
        took.start();
        {
            const StepDeadline step("a paste of six million characters into as many", 60000);
            paste(box, path, nullptr);
            QTRY_COMPARE(boxes.seen().size(), told + 1);
        }
        PROCESSOR_GUARD(path + ": a paste of six million characters refused", took.elapsed(), sanitizedRoom(30'000));
        QVERIFY(boxes.prompts().last().contains(QLocale().toString(qlonglong(PasteGuard::kMaxChars))));
        QVERIFY(boxes.prompts().last().endsWith(QLatin1String("Nothing was changed.")));
        QCOMPARE(box->richDocument()->characterCount(), before);
    }
    // Nor does the next edit bring it in late.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("x"));
    QCOMPARE(box->richDocument()->characterCount(), before + 1);
    QCOMPARE(boxes.seen().size(), 2);
}

// A paste that makes a document just under the bound comes in whole, as
// rich text, within a few seconds, the busy pointer up while it runs.
void tst_PasteGuard::writerTakesAPasteThatFits()
{
    const QByteArray rtf = rtfOfSize(PasteGuard::kMaxChars / 2);
    const QString copied = m_dir.filePath(QStringLiteral("copied.rtf"));
    putFile(copied, rtf);
    QVERIFY(m_peer.ownFile(copied));
    useWriterFolder(m_dir.path());
    auto *w = Forms::get<frmRichText>();
    RichTextBox *box = w->myrtf1;
    box->setTextRTFBytes(rtfOfSize(PasteGuard::kMaxChars / 3));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const int before = box->richDocument()->characterCount();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    bool busy = false;
    // The watch ends with this test: the writer outlives it and changes again.
    QObject watch;
    connect(box, &RichTextBox::Change, &watch, [&] {
        busy = busy || (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    KeyedBoxes boxes({});
    {
        const StepDeadline step("a paste that makes a document under the bound", 60000);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    QVERIFY(boxes.seen().isEmpty());
    QVERIFY(busy);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(box->richDocument()->characterCount() > before + PasteGuard::kMaxChars / 3);
    QVERIFY(box->richDocument()->characterCount() - 1 <= PasteGuard::kMaxChars);
}

TEGWELL_TEST_MAIN(tst_PasteGuard)
#include "tst_PasteGuard.moc"
