// A named pipe, socket or folder reaching the writer: dropped on it,
// chosen (or only pointed at) in its Insert Picture dialog, or standing
// where a library file is read. Opening a pipe waited for good; now the
// user is told once which file it is, and the document stays as it was.
#include "app/globals.h"
#include "support/AppMain.h"
#include "documents/LibraryFile.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ModalDriver.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

class tst_frmRichTextSpecialFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void droppedSpecialFileIsRefused_data();
    void droppedSpecialFileIsRefused();
    void pictureDialogNeverOpensAPipe();
    void libraryThatIsAPipeIsRefused();
    void saveAsOntoAPipeIsRefused();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    frmRichText *w = nullptr;
};

void tst_frmRichTextSpecialFiles::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAutoFlashDataUpdates = false;
    gDocChanged = gDocNeedsSaving = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
    gEditorFileName = QStringLiteral("Untitled");
    gDocumentType = QStringLiteral("Proposal");
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->myrtf1->setText(QStringLiteral("Dear Ann"));
    w->myrtf1->setDataChanged(false);
}

void tst_frmRichTextSpecialFiles::cleanup()
{
    ScriptedMessageBoxes boxes;
    gDocChanged = gDocNeedsSaving = gParagraphsChanged = false;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_screen.reset();
}

void tst_frmRichTextSpecialFiles::droppedSpecialFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("pipe") << "pipe" << "a named pipe";
    QTest::newRow("socket") << "socket" << "a socket";
    QTest::newRow("folder") << "folder" << "a folder";
}

void tst_frmRichTextSpecialFiles::droppedSpecialFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    const QString path = SpecialFiles::make(kind, m_dir.filePath(QStringLiteral("Letter.rtf")));
    QVERIFY(!path.isEmpty());
    ScriptedMessageBoxes boxes;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    int effect = 1;
    {
        StepDeadline deadline("a special file dropped on the writer");
        emit w->myrtf1->OLEDragDrop(&data, effect, 1, 0, 10, 10);
    }
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, path + QStringLiteral("\r\nThis is not a regular file, but ") + told + '.');
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("WordPad Drag/Drop Error"));
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Dear Ann"));
    QCOMPARE(gEditorFileName, QStringLiteral("Untitled"));
}

// The dialog shows what the pointed-at file holds: a pipe with a picture's
// name is left unshown, and choosing it is refused by name.
void tst_frmRichTextSpecialFiles::pictureDialogNeverOpensAPipe()
{
    const QString pipe = m_dir.filePath(QStringLiteral("Roof.gif"));
    QVERIFY(SpecialFiles::makeFifo(pipe));
    ScriptedMessageBoxes boxes;
    bool stayedOpen = false;
    whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
        emit dialog->currentChanged(pipe);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(pipe);
        QTest::keyClick(name, Qt::Key_Return);
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    {
        StepDeadline deadline("a pipe pointed at in the Insert Picture dialog");
        QTest::mouseClick(w->cmdToolButton[12], Qt::LeftButton);
    }
    QVERIFY(stayedOpen);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, pipe + QStringLiteral("\r\nThis is not a regular file, but a named pipe."));
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Dear Ann"));
    QVERIFY(SpecialFiles::isFifo(pipe));
}

// A library is read through the box's own load, which names the pipe.
void tst_frmRichTextSpecialFiles::libraryThatIsAPipeIsRefused()
{
    const QString pipe = m_dir.filePath(QStringLiteral("Paragraphs.rtf"));
    QVERIFY(SpecialFiles::makeFifo(pipe));
    StepDeadline deadline("a library that is a pipe");
    try {
        LibraryFile::load(w->myrtf1, pipe, QStringLiteral("paragraph library"), QStringLiteral("Sub Form_Load"));
        QFAIL("loaded");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 75);
        QCOMPARE(e.description(), pipe + QStringLiteral("\r\nThis is not a regular file, but a named pipe."));
    }
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Dear Ann"));
}

// A changed document is saved before a dropped one replaces it: the name
// typed, with the ".rtf" the writer adds, is a pipe. Refused by name, the
// drop does not go on, and the document stays.
void tst_frmRichTextSpecialFiles::saveAsOntoAPipeIsRefused()
{
    const QString pipe = m_dir.filePath(QStringLiteral("Letter.rtf"));
    QVERIFY(SpecialFiles::makeFifo(pipe));
    const QString dropped = m_dir.filePath(QStringLiteral("Other.rtf"));
    putFile(dropped, "{\\rtf1 Other}");
    w->myrtf1->setDataChanged(true);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(m_dir.filePath(QStringLiteral("Letter")))});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    int effect = 1;
    {
        StepDeadline deadline("a document saved onto a pipe");
        emit w->myrtf1->OLEDragDrop(&data, effect, 1, 0, 10, 10);
    }
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].prompt, pipe + QStringLiteral("\r\nThis is not a regular file, but a named pipe."));
    QCOMPARE(boxes.asked()[1].title, QStringLiteral("File not saved!"));
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Dear Ann"));
    QVERIFY(w->myrtf1->DataChanged());
    QCOMPARE(gEditorFileName, QStringLiteral("Untitled"));
    QVERIFY(SpecialFiles::isFifo(pipe));
}

TEGWELL_TEST_MAIN(tst_frmRichTextSpecialFiles)
#include "tst_frmRichTextSpecialFiles.moc"
