// The data files the writer, the designer, the spell checker and the Quick
// Start guide read, reached as a user reaches them from the estimate
// window: a file of 4 GB (sparse) is measured before it is read, so the
// window opens at once, holds no more than the file's bound, and names the
// file in one box; a named pipe in a file's place is named in one box too.
// Before, the sentence list and the guide were read whole, the libraries
// hashed whole and the word list read whole, for half a minute and
// gigabytes; the guide and the word list that were pipes were not told.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/ActiveWindow.h"
#include "support/AppMain.h"
#include "support/MemoryUse.h"
#include "support/MenuClicks.h"
#include "support/Sanitized.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"
#include "support/WriterFolder.h"
#include "ui/ScriptedPrompts.h"

#include <QDir>
#include <QtTest>

#include <sys/resource.h>

class tst_DocumentDataFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fileOfFourGigabytesIsNamedAtOnce_data();
    void fileOfFourGigabytesIsNamedAtOnce();
    void pipeIsNamedOnce_data();
    void pipeIsNamedOnce();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
    std::unique_ptr<Net::FakeConnectionProbe> m_offline;
    TEGDESK *openDesk();
    // Does what a user does to have the file read; false when the window
    // that reads it did not come up.
    bool read(TEGDESK *desk, const QString &file);
    QStringList naming(const ScriptedMessageBoxes &boxes, const QString &path) const;
};

void tst_DocumentDataFiles::init()
{
    QVERIFY(m_dir.reset());
    useWriterFolder(m_dir.path());
    gToolTipsOn = false;
    gDocNeedsSaving = false;
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
    m_offline = std::make_unique<Net::FakeConnectionProbe>(false);
    for (const auto &file : basNewFileName::DefaultDataFiles())
        basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
}

void tst_DocumentDataFiles::cleanup()
{
    ScriptedPrompts prompts;
    gDocWindowMayClose = true;
    unloadAllAnsweringNo();
    TEGDESK::setModalRunner({});
    m_offline.reset();
    m_clock.reset();
    m_screen.reset();
}

TEGDESK *tst_DocumentDataFiles::openDesk()
{
    gFirstRun = false;
    gSaveByMode = 1;
    TEGDESK::setModalRunner([](QDialog *) {});
    TEGDESK *desk = Forms::get<TEGDESK>();
    return showActive(desk) ? desk : nullptr;
}

bool tst_DocumentDataFiles::read(TEGDESK *desk, const QString &file)
{
    if (file == QLatin1String("rtfTemp.rtf")) {
        if (!clickMenu(desk, "xxmnuHelp", "xxmnuQuickStart"))
            return false;
        QWidget *guide = Forms::find(QStringLiteral("frmQuickStart"));
        return guide && guide->isVisible();
    }
    if (file == QLatin1String("Headings.rtf")) {
        QTest::keyClick(desk, Qt::Key_D, Qt::ControlModifier);
        QWidget *designer = Forms::find(QStringLiteral("frmHeadFoot"));
        return designer && designer->isVisible();
    }
    QTest::keyClick(desk, Qt::Key_Z, Qt::ControlModifier);
    auto *writer = qobject_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText")));
    if (!writer || !writer->isVisible())
        return false;
    if (file == QLatin1String("Dictionary.txt")) {
        QTest::keyClicks(writer->myrtf1, "Flash the chimny");
        QTest::mouseClick(writer->cmdToolButton[11], Qt::LeftButton);
    }
    return true;
}

QStringList tst_DocumentDataFiles::naming(const ScriptedMessageBoxes &boxes, const QString &path) const
{
    QStringList out;
    for (const AskedBox &b : boxes.asked())
        if (b.prompt.contains(path) || b.prompt.contains(QDir::toNativeSeparators(path)))
            out << b.prompt;
    return out;
}

void tst_DocumentDataFiles::fileOfFourGigabytesIsNamedAtOnce_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"Sentences.dat", "Paragraphs.rtf", "Headings.rtf", "rtfTemp.rtf", "Dictionary.txt"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void tst_DocumentDataFiles::fileOfFourGigabytesIsNamedAtOnce()
{
#ifdef TEGWELL_SANITIZED
    QSKIP("the sanitizer's shadow memory takes the address space the bound leaves");
#endif
    QFETCH(QString, file);
    const QString path = m_dir.filePath(file);
    const qint64 size = qint64(4) << 30;
    {
        QFile f(path);
        QVERIFY(f.resize(size));
    }
    const QDateTime written = QFileInfo(path).lastModified();
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    TEGDESK *desk = openDesk();
    QVERIFY(desk);
    // Memory a reading of the whole file would take is refused, not taken
    // from the machine.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit bound = saved;
    bound.rlim_cur = rlim_t(statusKiB("VmSize:") + 1024 * 1024) * 1024;
    QCOMPARE(setrlimit(RLIMIT_AS, &bound), 0);
    const long before = startMemoryMeasure();
    bool opened = false;
    {
        StepDeadline deadline("a data file of 4 GB read as the user reads it", 4000);
        opened = read(desk, file);
    }
    const long grown = peakMemoryKiB() - before;
    setrlimit(RLIMIT_AS, &saved);
    QVERIFY(opened);
    QVERIFY2(grown < 200 * 1024, qPrintable(QString::number(grown)));
    const QStringList told = naming(boxes, path);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("too large to open (4096 MB; at most ")), qPrintable(told[0]));
    QVERIFY2(told[0].contains(QStringLiteral("It was left unchanged.")), qPrintable(told[0]));
    if (file == QLatin1String("Sentences.dat")) {
        // The empty list shown is not saved over the file.
        auto *writer = qobject_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText")));
        QVERIFY(writer && writer->mEditMode);
        writer->Combo1->setFocus();
        QTest::keyClicks(writer->Combo1, "Install new gutters");
        QTest::mouseClick(writer->cmdSaveWords, Qt::LeftButton);
        const QStringList saving = naming(boxes, path);
        QCOMPARE(saving.size(), 2);
        QVERIFY2(saving[1].contains(QStringLiteral("could not be read, so nothing was saved over it")),
                 qPrintable(saving[1]));
        QCOMPARE(writer->Combo1->Text(), QStringLiteral("Install new gutters"));
    }
    QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(QFileInfo(path).lastModified(), written);
}

void tst_DocumentDataFiles::pipeIsNamedOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    for (const char *file : {"Headings.rtf", "rtfTemp.rtf", "Dictionary.txt"})
        for (const char *kind : {"pipe", "link into /proc"})
            QTest::addRow("%s, %s", file, kind) << QString::fromLatin1(file) << QString::fromLatin1(kind);
}

// One box that names the pipe, or the link into /proc (stated as empty, it
// reads on for gigabytes), in the words every refused file is named with;
// the window stays usable and the file stays what it was.
void tst_DocumentDataFiles::pipeIsNamedOnce()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    const QString path = m_dir.filePath(file);
    QVERIFY(QFile::remove(path));
    QCOMPARE(SpecialFiles::make(kind, path), path);
    const auto before = SpecialFiles::node(path);
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    TEGDESK *desk = openDesk();
    QVERIFY(desk);
    {
        StepDeadline deadline("a data file that is a pipe read as the user reads it", 4000);
        QVERIFY(read(desk, file));
    }
    const QStringList told = naming(boxes, path);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(RegularFile::refusal(path)), qPrintable(told[0]));
    QVERIFY2(!told[0].contains(QStringLiteral("..")), qPrintable(told[0]));
    QCOMPARE(SpecialFiles::node(path), before);
}

TEGWELL_TEST_MAIN(tst_DocumentDataFiles)
#include "tst_DocumentDataFiles.moc"
