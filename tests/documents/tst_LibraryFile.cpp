// The template and paragraph library files as the designer and the writer
// read and write them: a damaged file is named once and left as it is, and
// a write the disk refuses says so in the error boxes' form.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "documents/LibraryFile.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/FullDisk.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"
#include "ui/ScriptedPrompts.h"

#include <QDir>
#include <QLineEdit>
#include <QtTest>

class tst_LibraryFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wholeDocument_data();
    void wholeDocument();
    void damagedFileIsNamedOnceAndLeftAsItIs_data();
    void damagedFileIsNamedOnceAndLeftAsItIs();
    void nothingIsSavedOverADamagedLibrary();
    void fullDiskBoxHasTheErrorLine_data();
    void fullDiskBoxHasTheErrorLine();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
    std::unique_ptr<Net::FakeConnectionProbe> m_offline;
    // The list the window shows of the file, the window loaded as a user opens it.
    ComboBox *openOn(const QString &file);
};

namespace {

int resourceOf(const QString &file)
{
    return file == QLatin1String("Headings.rtf") ? 115 : 121;
}

void typeName(frmRichText *w, const QString &name)
{
    w->cboProposal->setFocus();
    w->cboProposal->lineEdit()->selectAll();
    QTest::keyClick(w->cboProposal, Qt::Key_Backspace);
    QTest::keyClicks(w->cboProposal, name);
}

} // namespace

void tst_LibraryFile::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = gDataRoot = m_dir.path();
    gAutoFlashDataUpdates = false;
    gToolTipsOn = false;
    gDocChanged = gDocNeedsSaving = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
    gDocWindowMayClose = false;
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
    m_offline = std::make_unique<Net::FakeConnectionProbe>(false);
}

void tst_LibraryFile::cleanup()
{
    ScriptedPrompts prompts;
    gDocWindowMayClose = true;
    unloadAllAnsweringNo();
    m_offline.reset();
    m_clock.reset();
    m_screen.reset();
}

ComboBox *tst_LibraryFile::openOn(const QString &file)
{
    QWidget *w = nullptr;
    ComboBox *list = nullptr;
    if (file == QLatin1String("Headings.rtf")) {
        auto *designer = Forms::get<frmHeadFoot>();
        w = designer;
        list = designer->cboHeader;
    } else {
        auto *writer = Forms::get<frmRichText>();
        w = writer;
        list = writer->cboProposal;
    }
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    return list;
}

void tst_LibraryFile::wholeDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::newRow("closed") << QByteArray("{\\rtf1 a{\\b b}\\par}") << true;
    QTest::newRow("line end after it") << QByteArray("{\\rtf1 a}\r\n") << true;
    QTest::newRow("cut inside a group") << QByteArray("{\\rtf1 a{\\b b") << false;
    QTest::newRow("cut before the last brace") << QByteArray("{\\rtf1 a{\\b b}") << false;
    QTest::newRow("escaped braces are text") << QByteArray("{\\rtf1 \\{a\\}}") << true;
    QTest::newRow("an escaped closing brace closes nothing") << QByteArray("{\\rtf1 a\\}") << false;
    QTest::newRow("escaped backslash before the brace") << QByteArray("{\\rtf1 a\\\\}") << true;
    QTest::newRow("binary data is skipped") << QByteArray("{\\rtf1 {\\pict\\bin2 }}}}") << true;
    QTest::newRow("binary data past the end") << QByteArray("{\\rtf1 {\\pict\\bin99 }}") << false;
    QTest::newRow("not RTF") << QByteArray("PK\x03\x04 xxEnd of A}") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_LibraryFile::wholeDocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QCOMPARE(LibraryFile::isWhole(bytes), whole);
}

void tst_LibraryFile::damagedFileIsNamedOnceAndLeftAsItIs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    for (const char *file : {"Headings.rtf", "Paragraphs.rtf"}) {
        const QByteArray shipped = basNewFileName::ResourceBytes(resourceOf(file));
        QVERIFY(shipped.size() > 100);
        QTest::addRow("%s cut short", file) << QString(file) << shipped.left(shipped.size() * 2 / 3);
        QTest::addRow("%s garbage", file) << QString(file)
                                          << QByteArray("\x89PNG\r\n\x1a\n\x00\x01xxEnd of Letter\r\n\xff\xfe", 30);
    }
}

void tst_LibraryFile::damagedFileIsNamedOnceAndLeftAsItIs()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(file);
    putFile(path, bytes);
    ScriptedMessageBoxes boxes;
    ComboBox *list = openOn(file);
    QVERIFY(list);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.contains("\"" + QDir::toNativeSeparators(path) + "\" cannot be read"), qPrintable(prompt));
    QVERIFY2(prompt.contains("It was left unchanged."), qPrintable(prompt));
    QCOMPARE(list->ListCount(), 0);
    QCOMPARE(fileBytes(path), bytes);
    // Opened again in a fresh run: said again, once, and still not touched.
    unloadAllAnsweringNo();
    list = openOn(file);
    QVERIFY(list);
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].prompt, prompt);
    QCOMPARE(fileBytes(path), bytes);
}

// A new paragraph typed and saved over a library that could not be read
// would put one paragraph in place of all the others.
void tst_LibraryFile::nothingIsSavedOverADamagedLibrary()
{
    const QString path = m_dir.filePath("Paragraphs.rtf");
    const QByteArray shipped = basNewFileName::ResourceBytes(121);
    const QByteArray cut = shipped.left(shipped.size() / 2);
    putFile(path, cut);
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    QVERIFY(openOn("Paragraphs.rtf"));
    auto *w = Forms::get<frmRichText>();
    QTest::keyClicks(w->myrtf1, "Flash the chimney.");
    typeName(w, "Chimney");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].prompt, boxes.asked()[0].prompt);
    QCOMPARE(fileBytes(path), cut);
    QCOMPARE(w->cboProposal->ListCount(), 0);
}

void tst_LibraryFile::fullDiskBoxHasTheErrorLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("new paragraph") << "new";
    QTest::newRow("saved paragraph") << "save";
    QTest::newRow("deleted paragraph") << "delete";
}

void tst_LibraryFile::fullDiskBoxHasTheErrorLine()
{
    QFETCH(QString, command);
    FullDisk::Volume disk(0);
    QVERIFY(disk.isValid());
    gMyPath = gDataRoot = disk.path();
    basNewFileName::UnPackFileFromResource(QStringLiteral("Paragraphs.rtf"), 121);
    const QString path = disk.filePath("Paragraphs.rtf");
    const QByteArray old = fileBytes(path);
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts({QString("Yes")});
    ComboBox *list = openOn("Paragraphs.rtf");
    QVERIFY(list);
    QVERIFY(list->ListCount() > 1);
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(disk.fill());
    auto *w = Forms::get<frmRichText>();
    if (command == "new") {
        QTest::keyClicks(w->myrtf1, "Revised ");
        typeName(w, "Chimney");
    } else {
        list->setListIndex(1);
        QTest::keyClicks(w->myrtf1, "Revised ");
        if (command == "delete") {
            boxes.push(MsgBoxResult::Yes);
            w->cboProposal->setFocus();
            w->cboProposal->setText(QString());
        }
    }
    const int before = int(boxes.asked().size());
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), before + (command == "delete" ? 2 : 1));
    const QString prompt = boxes.asked().last().prompt;
    QVERIFY2(prompt.startsWith("Error: 61\r\n" + QDir::toNativeSeparators(path) + " could not be written"),
             qPrintable(prompt));
    QVERIFY2(prompt.endsWith("\r\nThe paragraph library Paragraphs.rtf was not changed."), qPrintable(prompt));
    QCOMPARE(fileBytes(path), old);
}

int main(int argc, char **argv)
{
    FullDisk::enterOwnMountNamespace(argc, argv);
    QApplication app(argc, argv);
    tst_LibraryFile t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_LibraryFile.moc"
