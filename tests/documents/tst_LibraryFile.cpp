// The template and paragraph library files as the designer and the writer
// read and write them: a damaged or oversized file is named once and left
// as it is, and a write the disk refuses says so in the error boxes' form.
#include "app/TegwellApplication.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "documents/LibraryFile.h"
#include "editor/EditorFrame.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/Bench.h"
#include "support/ActiveWindow.h"
#include "support/FullDisk.h"
#include "support/JobPhotos.h"
#include "support/MemoryUse.h"
#include "support/ProcessorTimer.h"
#include "support/Sanitized.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"
#include "ui/ScriptedPrompts.h"

#include <QDir>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/resource.h>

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
    void oneDamagedByteReadsNothing_data();
    void oneDamagedByteReadsNothing();
    void emptyTemplatesFileGetsTheDefault();
    void emptyParagraphLibraryIsAnEmptyLibrary();
    void oversizedLibraryIsNotRead_data();
    void oversizedLibraryIsNotRead();
    void phonePhotoSavesAndOpensAgain_data();
    void phonePhotoSavesAndOpensAgain();
    void photoPastTheLibrarysRoomIsRefusedWhenPutIn_data();
    void photoPastTheLibrarysRoomIsRefusedWhenPutIn();
    void libraryWithoutMemoryEnoughIsNotRead_data();
    void libraryWithoutMemoryEnoughIsNotRead();
    void fullDiskBoxHasTheErrorLine_data();
    void fullDiskBoxHasTheErrorLine();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
    std::unique_ptr<Net::FakeConnectionProbe> m_offline;
    // The list the window shows of the file, the window loaded as a user opens it.
    ComboBox *openOn(const QString &file);
    // The estimate window as the program starts it, and the library's window
    // opened from it by its key (Ctrl+D the designer, Ctrl+Z the writer).
    TEGDESK *openDesk();
    ComboBox *openByKey(TEGDESK *desk, const QString &file);
};

namespace {

int resourceOf(const QString &file)
{
    return file == QLatin1String("Headings.rtf") ? 115 : 121;
}

// The library's names as a box reads them from the file.
QStringList namesIn(const QString &path)
{
    RichTextBox box;
    box.LoadFile(path);
    const QString text = box.Text();
    QStringList names;
    for (qsizetype at = text.indexOf("xxEnd of "); at >= 0; at = text.indexOf("xxEnd of ", at + 1))
        names << text.mid(at + 9, text.indexOf('\r', at) - at - 9).trimmed();
    return names;
}

// The shipped library with one brace lost, or one put in after a paragraph.
QByteArray damaged(const QByteArray &shipped, const QByteArray &damage)
{
    QByteArray bytes = shipped;
    const int marker = damage.right(1).toInt();
    if (damage == "header {")
        return bytes.remove(bytes.indexOf("{\\fonttbl"), 1);
    if (damage == "last }")
        return bytes.remove(bytes.lastIndexOf('}'), 1);
    // A stray brace after the paragraph whose marker is the given one.
    qsizetype at = -1;
    for (int k = 0; k < marker; ++k)
        at = bytes.indexOf("xxEnd of ", at + 1);
    return bytes.insert(bytes.indexOf("\\par", at) + 4, '}');
}

// The shipped library grown to size bytes before its last brace: with
// paragraph breaks, the most a box makes of a byte, or with a group that
// the reader passes over.
QByteArray grown(const QByteArray &shipped, qint64 size, bool breaks)
{
    const qsizetype last = shipped.lastIndexOf('}');
    const qint64 room = size - shipped.size();
    QByteArray fill;
    if (breaks) {
        fill = QByteArray("\\par\r\n").repeated(room / 6);
        fill += QByteArray(room - fill.size(), ' ');
    } else {
        fill = "{\\*\\tegwellpad " + QByteArray(room - 16, 'x') + '}';
    }
    return shipped.left(last) + fill + shipped.mid(last);
}

// Insert a picture clicked in the window, the file chosen.
void insertPictureFile(EditorFrame *editor, const QString &path)
{
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(path)});
    QTest::mouseClick(editor->cmdToolButton[12], Qt::LeftButton);
}

// The box the library's window edits an entry in.
RichTextBox *documentBox(ComboBox *list)
{
    if (auto *designer = qobject_cast<frmHeadFoot *>(list->window()))
        return designer->rftHeaderFooter;
    return qobject_cast<frmRichText *>(list->window())->myrtf1;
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
    TEGDESK::setModalRunner({});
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

TEGDESK *tst_LibraryFile::openDesk()
{
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (!QFile::exists(m_dir.filePath(file.name)) && !file.name.endsWith(QLatin1String(".rtf")))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    gFirstRun = false;
    gSaveByMode = 1;
    TEGDESK::setModalRunner([](QDialog *) {});
    TEGDESK *desk = Forms::get<TEGDESK>();
    return showActive(desk) ? desk : nullptr;
}

ComboBox *tst_LibraryFile::openByKey(TEGDESK *desk, const QString &file)
{
    const bool designer = file == QLatin1String("Headings.rtf");
    QTest::keyClick(desk, designer ? Qt::Key_D : Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    if (designer) {
        auto *w = qobject_cast<frmHeadFoot *>(Forms::find(QStringLiteral("frmHeadFoot")));
        return w && w->isVisible() ? w->cboHeader : nullptr;
    }
    auto *w = qobject_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText")));
    return w && w->isVisible() ? w->cboProposal : nullptr;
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
    QTest::newRow("blanks, line ends and NULs after it") << QByteArray("{\\rtf1 a}\r\n \t\0\0", 16) << true;
    QTest::newRow("text after it") << QByteArray("{\\rtf1 a}b\\par}") << false;
    QTest::newRow("a group after it") << QByteArray("{\\rtf1 a}{\\b b}") << false;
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
    QTest::addColumn<QString>("where"); // where the box says reading stopped
    for (const char *file : {"Headings.rtf", "Paragraphs.rtf"}) {
        const QByteArray shipped = basNewFileName::ResourceBytes(resourceOf(file));
        QVERIFY(shipped.size() > 100);
        QTest::addRow("%s cut short", file) << QString(file) << shipped.left(shipped.size() * 2 / 3)
                                            << QStringLiteral("it is cut short: it ends at byte %L1 (line ")
                                                   .arg(shipped.size() * 2 / 3);
        QTest::addRow("%s garbage", file) << QString(file)
                                          << QByteArray("\x89PNG\r\n\x1a\n\x00\x01xxEnd of Letter\r\n\xff\xfe", 30)
                                          << QStringLiteral("it does not start as rich text (\"{\\rtf\"): reading "
                                                            "stopped at byte 1 (line 1)");
    }
    QTest::newRow("Headings.rtf cut at half")
        << QStringLiteral("Headings.rtf") << basNewFileName::ResourceBytes(resourceOf("Headings.rtf")).left(3578)
        << QStringLiteral("it is cut short: it ends at byte 3,578 (line 58), in the part after \"xxEnd of "
                          "Invoice\"");
    QTest::newRow("Paragraphs.rtf cut at half")
        << QStringLiteral("Paragraphs.rtf") << basNewFileName::ResourceBytes(resourceOf("Paragraphs.rtf")).left(1226)
        << QStringLiteral("it is cut short: it ends at byte 1,226 (line 14), in the part after \"xxEnd of Example Comp with "
                          "tear-off and OSB\"");
}

void tst_LibraryFile::damagedFileIsNamedOnceAndLeftAsItIs()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    const QString path = m_dir.filePath(file);
    putFile(path, bytes);
    ScriptedMessageBoxes boxes;
    ComboBox *list = openOn(file);
    QVERIFY(list);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.contains("\"" + QDir::toNativeSeparators(path) + "\" cannot be read: the file is damaged or "
                                                                       "incomplete: " + where),
             qPrintable(prompt));
    QVERIFY2(prompt.contains("It was left unchanged."), qPrintable(prompt));
    QCOMPARE(list->ListCount(), 0);
    QCOMPARE(fileBytes(path), bytes);
    // The window loaded again: nothing more is said of the same file, and
    // it is still not touched.
    unloadAllAnsweringNo();
    list = openOn(file);
    QVERIFY(list);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(fileBytes(path), bytes);
    // Damaged otherwise, it is said once more.
    putFile(path, bytes + "x");
    unloadAllAnsweringNo();
    list = openOn(file);
    QVERIFY(list);
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY2(boxes.asked()[1].prompt.contains("\"" + QDir::toNativeSeparators(path) + "\" cannot be read"),
             qPrintable(boxes.asked()[1].prompt));
    QCOMPARE(fileBytes(path), bytes + "x");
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

void tst_LibraryFile::oneDamagedByteReadsNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("damage");
    for (const char *file : {"Headings.rtf", "Paragraphs.rtf"}) {
        QTest::addRow("%s sound", file) << QString(file) << QByteArray();
        QTest::addRow("%s, the font table's { lost", file) << QString(file) << QByteArray("header {");
        QTest::addRow("%s, the last } lost", file) << QString(file) << QByteArray("last }");
        QTest::addRow("%s, a stray } after the first paragraph", file) << QString(file) << QByteArray("after 1");
        QTest::addRow("%s, a stray } in the middle", file) << QString(file) << QByteArray("after 2");
        QTest::addRow("%s, a stray } before the last paragraph", file) << QString(file) << QByteArray("after 4");
    }
}

// One byte lost or added closes the document early: what was read up to it
// must not be listed, nor saved in place of the whole.
void tst_LibraryFile::oneDamagedByteReadsNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, damage);
    const QString path = m_dir.filePath(file);
    const QByteArray shipped = basNewFileName::ResourceBytes(resourceOf(file));
    putFile(path, shipped);
    const QStringList held = namesIn(path);
    QCOMPARE(held.size(), 5);
    const QByteArray bytes = damage.isEmpty() ? shipped : damaged(shipped, damage);
    QCOMPARE(bytes.size(), shipped.size() + (damage.startsWith("after") ? 1 : -1) * !damage.isEmpty());
    putFile(path, bytes);
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    TEGDESK *desk = openDesk();
    QVERIFY(desk);
    ComboBox *list = openByKey(desk, file);
    QVERIFY(list);
    QCOMPARE(boxes.asked().size(), damage.isEmpty() ? 0 : 1);
    if (!damage.isEmpty())
        QVERIFY2(boxes.asked()[0].prompt.contains("is damaged or incomplete"), qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(list->ListCount(), damage.isEmpty() ? 5 : 0);
    // A save, as the user makes one: a new paragraph, or an edited template.
    if (file == QLatin1String("Paragraphs.rtf")) {
        auto *w = Forms::get<frmRichText>();
        QTest::keyClicks(w->myrtf1, "Flash the chimney.");
        typeName(w, "Chimney");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    } else if (list->ListCount() > 0) {
        auto *w = Forms::get<frmHeadFoot>();
        list->setListIndex(3);
        w->rftHeaderFooter->setSelStart(0);
        QTest::keyClicks(w->rftHeaderFooter, "Dear ");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    } else {
        QVERIFY(!Forms::get<frmHeadFoot>()->cmdSave->isEnabled());
    }
    QCOMPARE(boxes.asked().size(), damage.isEmpty() ? 0 : 1 + (file == QLatin1String("Paragraphs.rtf")));
    if (damage.isEmpty()) {
        const QStringList now = namesIn(path);
        for (const QString &name : held)
            QVERIFY2(now.contains(name), qPrintable(name));
    } else {
        QCOMPARE(fileBytes(path), bytes);
    }
}

// An empty templates file holds nothing to lose: the designer writes the
// shipped one, as for a missing file, and lists it.
void tst_LibraryFile::emptyTemplatesFileGetsTheDefault()
{
    const QString path = m_dir.filePath("Headings.rtf");
    putFile(path, QByteArray());
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = openDesk();
    QVERIFY(desk);
    ComboBox *list = openByKey(desk, "Headings.rtf");
    QVERIFY(list);
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(list->ListCount(), 5);
    QCOMPARE(fileBytes(path), basNewFileName::ResourceBytes(115));
}

// An empty paragraph library holds nothing to lose: it opens as a library
// without paragraphs, unasked, and the first paragraph saved goes into it.
void tst_LibraryFile::emptyParagraphLibraryIsAnEmptyLibrary()
{
    const QString path = m_dir.filePath("Paragraphs.rtf");
    putFile(path, QByteArray());
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    TEGDESK *desk = openDesk();
    QVERIFY(desk);
    ComboBox *list = openByKey(desk, "Paragraphs.rtf");
    QVERIFY(list);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(list->ListCount(), 0);
    QCOMPARE(fileBytes(path), QByteArray());
    auto *w = Forms::get<frmRichText>();
    QTest::keyClicks(w->myrtf1, "Flash the chimney.");
    typeName(w, "Chimney");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(namesIn(path), QStringList{QStringLiteral("Chimney")});
    unloadAllAnsweringNo();
    list = openByKey(openDesk(), "Paragraphs.rtf");
    QVERIFY(list);
    QCOMPARE(list->ListCount(), 1);
    QVERIFY(boxes.asked().isEmpty());
}

void tst_LibraryFile::oversizedLibraryIsNotRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("breaks");
    QTest::addColumn<QString>("figures"); // as the box says them: never two that read alike
    constexpr qint64 most = LibraryFile::kMaxBytes;
    for (const char *file : {"Headings.rtf", "Paragraphs.rtf"}) {
        QTest::addRow("%s of 50 MB of paragraph breaks", file)
            << QString(file) << qint64(50) * 1024 * 1024 << true << QStringLiteral("50 MB; at most 41 MB");
        QTest::addRow("%s one byte over the bound", file)
            << QString(file) << most + 1 << false << QStringLiteral("42,991,617 bytes; at most 42,991,616 bytes");
        QTest::addRow("%s at the bound", file) << QString(file) << most << false << QString();
    }
}

// A library too large to open is said so in one box before it is read: the
// window opens at once with nothing listed, the file is not touched, and
// the estimate comes back as it was when the window closes.
void tst_LibraryFile::oversizedLibraryIsNotRead()
{
    QFETCH(QString, file);
    QFETCH(qint64, size);
    QFETCH(bool, breaks);
    const QString path = m_dir.filePath(file);
    const QByteArray bytes = grown(basNewFileName::ResourceBytes(resourceOf(file)), size, breaks);
    QCOMPARE(bytes.size(), size);
    QVERIFY(LibraryFile::isWhole(bytes));
    putFile(path, bytes);
    const bool opens = size <= LibraryFile::kMaxBytes;
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    TEGDESK *desk = openDesk();
    QVERIFY(desk);
    QTest::keyClicks(desk->txtLname, "Whitfield");
    ProcessorTimer took;
    took.start();
    ComboBox *list = openByKey(desk, file);
    QVERIFY(list);
    QVERIFY(!desk->isVisible());
    QCOMPARE(list->ListCount(), opens ? 5 : 0);
    QCOMPARE(boxes.asked().size(), opens ? 0 : 1);
    if (!opens) {
        const QString prompt = boxes.asked()[0].prompt;
        QVERIFY2(prompt.contains("\"" + QDir::toNativeSeparators(path) + "\" cannot be read: it is too large to open ("),
                 qPrintable(prompt));
        QFETCH(QString, figures);
        QVERIFY2(prompt.contains("(" + figures + "). It was left unchanged."), qPrintable(prompt));
        PROCESSOR_GUARD("the refusal of a file too large", took.elapsed(), sanitizedRoom(5000));
        QVERIFY(!QGuiApplication::overrideCursor());
    }
    // Whatever the writer's save tries, the file stays as it is.
    if (file == QLatin1String("Paragraphs.rtf") && !opens) {
        auto *w = Forms::get<frmRichText>();
        QTest::keyClicks(w->myrtf1, "Flash the chimney.");
        typeName(w, "Chimney");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 2);
        // The paragraph saved nowhere is asked about at the close; No drops it.
        boxes.push(MsgBoxResult::No);
    }
    QCOMPARE(fileBytes(path), bytes);
    // Closed, the window gives the estimate back with what was typed in it.
    QWidget *window = list->window();
    window->close();
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), file == QLatin1String("Paragraphs.rtf") && !opens ? 3 : opens ? 0 : 1);
    QVERIFY(desk->isVisible());
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Whitfield"));
}

void tst_LibraryFile::phonePhotoSavesAndOpensAgain_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Headings.rtf") << "Headings.rtf";
    QTest::newRow("Paragraphs.rtf") << "Paragraphs.rtf";
}

// A template or a paragraph holding a 12-megapixel phone photo, put in by
// Insert a picture and saved, opens again in a fresh load with the photo's
// own bytes, and its file reads the same to any reader.
void tst_LibraryFile::phonePhotoSavesAndOpensAgain()
{
    QFETCH(QString, file);
    const QString path = m_dir.filePath(file);
    putFile(path, basNewFileName::ResourceBytes(resourceOf(file)));
    const QByteArray jpeg = JobPhotos::photo(12, 21);
    QVERIFY(jpeg.size() > 3 * 1024 * 1024);
    const QString picture = m_dir.filePath("roof.jpg");
    putFile(picture, jpeg);
    const int entry = file == QLatin1String("Paragraphs.rtf") ? 1 : 3;
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    TEGDESK *desk = openDesk();
    QVERIFY(desk);
    ComboBox *list = openByKey(desk, file);
    QVERIFY(list);
    list->setListIndex(entry);
    auto *editor = qobject_cast<EditorFrame *>(list->window());
    QVERIFY(editor);
    insertPictureFile(editor, picture);
    const QList<QByteArray> inBox = JobPhotos::picturesOf(documentBox(list)->TextRTFBytes());
    QCOMPARE(inBox.count(jpeg), 1);
    QTest::mouseClick(editor->findChild<ClikpadButton *>(QStringLiteral("cmdSave")), Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 0);
    // Plain RTF, as any editor reads it: the photo as hex digits.
    QVERIFY(!fileBytes(path).contains("\\bin"));
    QCOMPARE(JobPhotos::picturesOf(fileBytes(path)).count(jpeg), 1);

    list->window()->close();
    unloadAllAnsweringNo();
    desk = openDesk();
    QVERIFY(desk);
    list = openByKey(desk, file);
    QVERIFY(list);
    QCOMPARE(list->ListCount(), 5);
    list->setListIndex(entry);
    QCOMPARE(JobPhotos::picturesOf(documentBox(list)->TextRTFBytes()), inBox);
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_LibraryFile::photoPastTheLibrarysRoomIsRefusedWhenPutIn_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("place");
    QTest::newRow("Headings.rtf") << "Headings.rtf" << "the templates file";
    QTest::newRow("Paragraphs.rtf") << "Paragraphs.rtf" << "the paragraph library";
}

// The pictures of a library share its room: with a photo saved in one
// entry, a picture that would take the whole past the room is refused in
// another when it is inserted or pasted, with how much and what to do, and
// nothing changes; the same picture alone would have fitted.
void tst_LibraryFile::photoPastTheLibrarysRoomIsRefusedWhenPutIn()
{
    QFETCH(QString, file);
    QFETCH(QString, place);
    const QString path = m_dir.filePath(file);
    putFile(path, basNewFileName::ResourceBytes(resourceOf(file)));
    const QByteArray saved = JobPhotos::photo(12, 22);
    QByteArray padded = JobPhotos::photo(2, 23); // a JPEG with trailing bytes
    padded.resize(LibraryFile::kMaxPictureBytes - saved.size() + 1024 * 1024, '\0');
    QVERIFY(padded.size() < LibraryFile::kMaxPictureBytes);
    putFile(m_dir.filePath("saved.jpg"), saved);
    const QString large = m_dir.filePath("large.jpg");
    putFile(large, padded);
    // Noise does not compress: as copied it holds 4 bytes a pixel.
    QImage copied(2000, 1700, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < copied.height(); ++y)
        for (int x = 0; x < copied.width(); ++x)
            copied.setPixel(x, y, noise.generate() | 0xff000000u);
    QVERIFY(copied.sizeInBytes() + saved.size() > LibraryFile::kMaxPictureBytes);
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    TEGDESK *desk = openDesk();
    QVERIFY(desk);
    ComboBox *list = openByKey(desk, file);
    QVERIFY(list);
    auto *editor = qobject_cast<EditorFrame *>(list->window());
    QVERIFY(editor);
    list->setListIndex(1);
    insertPictureFile(editor, m_dir.filePath("saved.jpg"));
    QTest::mouseClick(editor->findChild<ClikpadButton *>(QStringLiteral("cmdSave")), Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 0);
    const QByteArray written = fileBytes(path);

    list->setListIndex(2);
    RichTextBox *box = documentBox(list);
    const QByteArray before = box->TextRTFBytes();
    insertPictureFile(editor, large);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.startsWith(QStringLiteral("The picture \"%1\" (").arg(QDir::toNativeSeparators(large))),
             qPrintable(prompt));
    QVERIFY2(prompt.contains(QStringLiteral(") does not fit: the pictures of %1 would come to ").arg(place)),
             qPrintable(prompt));
    QVERIFY2(prompt.contains(QLatin1String(", where at most 16 MB fit (")), qPrintable(prompt));
    QVERIFY2(prompt.contains(QLatin1String("Remove pictures that are no longer needed")), qPrintable(prompt));
    QCOMPARE(box->TextRTFBytes(), before);

    QApplication::clipboard()->setImage(copied);
    editor->findChild<QAction *>(QStringLiteral("xxxmnuPaste"))->trigger();
    QApplication::clipboard()->clear();
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY2(boxes.asked()[1].prompt.startsWith(QStringLiteral("The copied picture (")), qPrintable(boxes.asked()[1].prompt));
    QCOMPARE(box->TextRTFBytes(), before);
    QCOMPARE(fileBytes(path), written);
}

void tst_LibraryFile::libraryWithoutMemoryEnoughIsNotRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Headings.rtf") << "Headings.rtf";
    QTest::newRow("Paragraphs.rtf") << "Paragraphs.rtf";
}

// A library within the bound on a machine that has not the memory it
// takes (here an address space kept small): the reading fails, and that
// is said as for a file too large, not left to the last resort with the
// window half built.
void tst_LibraryFile::libraryWithoutMemoryEnoughIsNotRead()
{
#ifdef TEGWELL_SANITIZED
    QSKIP("the sanitizer's allocator ends the program where an allocation fails, and its shadow memory "
          "takes the address space a limit would leave");
#endif
    QFETCH(QString, file);
    const QString path = m_dir.filePath(file);
    const QByteArray bytes = grown(basNewFileName::ResourceBytes(resourceOf(file)), LibraryFile::kMaxBytes, true);
    putFile(path, bytes);
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    TEGDESK *desk = openDesk();
    QVERIFY(desk);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = rlim_t(statusKiB("VmSize:") + 300 * 1024) * 1024;
    QCOMPARE(setrlimit(RLIMIT_AS, &small), 0);
    ComboBox *list = openByKey(desk, file);
    setrlimit(RLIMIT_AS, &saved);
    QVERIFY(list);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.startsWith("Error: 7\r\n"), qPrintable(prompt));
    QVERIFY2(prompt.contains("cannot be read: there was not enough memory to open it (41 MB). It was left unchanged."),
             qPrintable(prompt));
    QCOMPARE(list->ListCount(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(fileBytes(path), bytes);
    list->window()->close();
    QCoreApplication::processEvents();
    QVERIFY(desk->isVisible());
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
    TegwellApplication app(argc, argv);
    tst_LibraryFile t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_LibraryFile.moc"
