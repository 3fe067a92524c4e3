// Recent.ini, damaged or edited by hand, through the estimate window as the
// user starts it: reading changes nothing, what the list cannot read is
// named once with the file, a job saved adds that job and changes nothing
// else, and a fresh run reads the same. A data folder whose path the 8-bit
// file cannot hold as it is still gets its jobs listed.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/FreshRun.h"
#include "support/MenuClicks.h"
#include "support/ReadOnlyFile.h"
#include "platform/files/FileLock.h"
#include "support/TempFiles.h"

#include <QAction>
#include <QMenu>
#include <QStringEncoder>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kJob = QStringLiteral("Delgado 41 Quarry Rd.bid");

// text with "~" standing for the folder of the jobs.
QByteArray at(const QString &folder, const char *text)
{
    return QString::fromLatin1(text).replace(u'~', folder).toUtf8();
}

} // namespace

class tst_DamagedRecentIni : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keepsWhatTheListCannotRead_data();
    void keepsWhatTheListCannotRead();
    void readOnlyFileIsNamedOnce_data();
    void readOnlyFileIsNamedOnce();
    void entryThatNamesNoFileIsKeptAndNamed_data();
    void entryThatNamesNoFileIsKeptAndNamed();
    void folderOutsideTheCodePageIsListed_data();
    void folderOutsideTheCodePageIsListed();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString recentIni() const { return gMyPath + QStringLiteral("/Recent.ini"); }
    TEGDESK *start();
    // The job typed and saved with Ctrl+S; its path.
    QString saveJob(TEGDESK *w);
    QStringList listed(TEGDESK *w);
    bool pickRecent(TEGDESK *w, int index);
};

void tst_DamagedRecentIni::init()
{
    startFreshRun();
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
}

void tst_DamagedRecentIni::cleanup()
{
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        d->mIsDirty = false;
    unloadAllAnsweringNo();
    m_clock.reset();
}

TEGDESK *tst_DamagedRecentIni::start()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        qWarning("estimate window not active");
    return w;
}

QString tst_DamagedRecentIni::saveJob(TEGDESK *w)
{
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    return gDataRoot + u'/' + kJob;
}

// The paths the Recent Files menu offers, top first.
QStringList tst_DamagedRecentIni::listed(TEGDESK *w)
{
    QStringList out;
    for (int i = 1; i <= 8; ++i)
        if (w->mnuRecentFiles[i]->isVisible() && !w->mnuRecentFiles[i]->data().toString().isEmpty())
            out << w->mnuRecentFiles[i]->data().toString();
    return out;
}

// File > Recent Files, then the entry, by mouse.
bool tst_DamagedRecentIni::pickRecent(TEGDESK *w, int index)
{
    auto *file = w->findChild<QMenu *>(QStringLiteral("xxmnuFile"));
    auto *recent = w->findChild<QMenu *>(QStringLiteral("xxmnuRFilesRecent"));
    if (!clickMenu(w, file, recent->menuAction()))
        return false;
    if (!QTest::qWaitFor([recent] { return recent->isVisible(); }, 20000))
        return false;
    const QPoint point = recent->actionGeometry(w->mnuRecentFiles[index]).center();
    for (int dy = -2; dy <= 2; ++dy)
        QTest::mouseMove(recent, point + QPoint(0, dy));
    QTest::mouseClick(recent, Qt::LeftButton, {}, point);
    return true;
}

void tst_DamagedRecentIni::keepsWhatTheListCannotRead_data()
{
    QTest::addColumn<QString>("encoding");  // UTF-16 without a mark; empty: the code page
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown"); // job names, top first
    QTest::addColumn<QString>("told");      // in the one message; empty: none
    QTest::addColumn<QByteArray>("saved");  // the file once the job is saved; N its path
    const char *eight = "[Recent]\r\nFile1=~/A.bid\r\nFile2=~/B.bid\r\nFile3=~/C.bid\r\nFile4=~/D.bid\r\n"
                        "File5=~/E.bid\r\nFile6=~/F.bid\r\nFile7=~/G.bid\r\nFile8=~/H.bid\r\n";
    const QStringList all{"A", "B", "C", "D", "E", "F", "G", "H"};
    QTest::newRow("File2 twice") << QString()
        << QByteArray("[Recent]\r\nFile1=~/A.bid\r\nFile2=~/B.bid\r\nFile2=~/B2.bid\r\nFile3=~/C.bid\r\n")
        << QStringList{"A", "B", "C"} << "\"File2=~/B2.bid\", a second File2"
        << QByteArray("[Recent]\r\nFile1=N\r\nFile2=~/A.bid\r\nFile2=~/B2.bid\r\nFile3=~/B.bid\r\nFile4=~/C.bid\r\n"
                      "File5=\r\nFile6=\r\nFile7=\r\nFile8=\r\n");
    QTest::newRow("File9 added") << QString() << QByteArray(eight) + "File9=~/I.bid\r\n" << all
                                 << "\"File9=~/I.bid\", past the 8 files the list holds"
                                 << QByteArray("[Recent]\r\nFile1=N\r\nFile2=~/A.bid\r\nFile3=~/B.bid\r\nFile4=~/C.bid\r\n"
                                               "File5=~/D.bid\r\nFile6=~/E.bid\r\nFile7=~/F.bid\r\nFile8=~/G.bid\r\n"
                                               "File9=~/I.bid\r\n");
    QTest::newRow("tab for =") << QString()
        << QByteArray("[Recent]\r\nFile1=~/A.bid\r\nFile2\t~/B.bid\r\nFile3=~/C.bid\r\n") << QStringList{"A", "C"}
        << "\"File2 ~/B.bid\""
        << QByteArray("[Recent]\r\nFile1=N\r\nFile2\t~/B.bid\r\nFile3=~/C.bid\r\nFile2=~/A.bid\r\nFile4=\r\n"
                      "File5=\r\nFile6=\r\nFile7=\r\nFile8=\r\n");
    QTest::newRow("misspelt key") << QString()
        << QByteArray("[Recent]\r\nFile1=~/A.bid\r\nFiel2=~/B.bid\r\n") << QStringList{"A"} << "\"Fiel2=~/B.bid\""
        << QByteArray("[Recent]\r\nFile1=N\r\nFiel2=~/B.bid\r\nFile2=~/A.bid\r\nFile3=\r\nFile4=\r\nFile5=\r\n"
                      "File6=\r\nFile7=\r\nFile8=\r\n");
    QTest::newRow("header lost its [") << QString()
        << QByteArray("Recent]\r\nFile1=~/A.bid\r\n") << QStringList{}
        << "\"Recent]\" before the [Recent] section; \"File1=~/A.bid\" before the [Recent] section"
        << QByteArray("Recent]\r\nFile1=~/A.bid\r\n[Recent]\r\nFile1=N\r\nFile2=\r\nFile3=\r\nFile4=\r\nFile5=\r\n"
                      "File6=\r\nFile7=\r\nFile8=\r\n");
    QTest::newRow("second [Recent]") << QString()
        << QByteArray("[Recent]\r\nFile1=~/A.bid\r\n[Recent]\r\nFile1=~/B.bid\r\n") << QStringList{"A"}
        << "a second [Recent] section"
        << QByteArray("[Recent]\r\nFile1=N\r\nFile2=~/A.bid\r\nFile3=\r\nFile4=\r\nFile5=\r\nFile6=\r\nFile7=\r\n"
                      "File8=\r\n[Recent]\r\nFile1=~/B.bid\r\n");
    QTest::newRow("other section") << QString()
        << QByteArray("[Recent]\r\nFile1=~/A.bid\r\n[Jobs]\r\nLast=~/A.bid\r\n") << QStringList{"A"}
        << "the section [Jobs], which the list does not read"
        << QByteArray("[Recent]\r\nFile1=N\r\nFile2=~/A.bid\r\nFile3=\r\nFile4=\r\nFile5=\r\nFile6=\r\nFile7=\r\n"
                      "File8=\r\n[Jobs]\r\nLast=~/A.bid\r\n");
    QTest::newRow("comment and blank line") << QString()
        << QByteArray("; my jobs\r\n[Recent]\r\n\r\nFile1=~/A.bid\r\n") << QStringList{"A"} << QString()
        << QByteArray("; my jobs\r\n[Recent]\r\n\r\nFile1=N\r\nFile2=~/A.bid\r\nFile3=\r\nFile4=\r\nFile5=\r\n"
                      "File6=\r\nFile7=\r\nFile8=\r\n");
    QTest::newRow("gap in the numbers") << QString()
        << QByteArray("[Recent]\r\nFile1=~/A.bid\r\nFile3=~/C.bid\r\n") << QStringList{"A", "C"} << QString()
        << QByteArray("[Recent]\r\nFile1=N\r\nFile3=~/C.bid\r\nFile2=~/A.bid\r\nFile4=\r\nFile5=\r\nFile6=\r\n"
                      "File7=\r\nFile8=\r\n");
    QTest::newRow("empty file") << QString() << QByteArray() << QStringList{} << QString()
                                << QByteArray("[Recent]\r\nFile1=N\r\nFile2=\r\nFile3=\r\nFile4=\r\nFile5=\r\n"
                                              "File6=\r\nFile7=\r\nFile8=\r\n");
    // Saved by an editor in UTF-16 without a mark: told by its NULs, and
    // the job written in it in UTF-16 still without one.
    for (const char *encoding : {"UTF-16LE", "UTF-16BE"})
        QTest::addRow("%s without a mark", encoding)
            << QString::fromLatin1(encoding) << QByteArray("; my jobs\r\n[Recent]\r\nFile1=~/A.bid\r\n")
            << QStringList{"A"} << QString()
            << QByteArray("; my jobs\r\n[Recent]\r\nFile1=N\r\nFile2=~/A.bid\r\nFile3=\r\nFile4=\r\nFile5=\r\n"
                          "File6=\r\nFile7=\r\nFile8=\r\n");
}

// Started, the menu lists what the file gives and the file stays as it is;
// a job saved: the file is the input with the list moved down one and that
// job on top, and nothing else; a fresh run lists the same.
void tst_DamagedRecentIni::keepsWhatTheListCannotRead()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    QFETCH(QString, told);
    QFETCH(QByteArray, saved);
    const auto inEncoding = [&](const QByteArray &utf8) {
        if (encoding.isEmpty())
            return utf8;
        QStringEncoder encoder(encoding == QLatin1String("UTF-16LE") ? QStringConverter::Utf16LE
                                                                     : QStringConverter::Utf16BE);
        return QByteArray(encoder.encode(QString::fromUtf8(utf8)));
    };
    const QString jobs = gDataRoot;
    const QByteArray input = inEncoding(at(jobs, file.constData()));
    putFile(recentIni(), input);
    ScriptedMessageBoxes boxes;
    TEGDESK *w = start();
    QCOMPARE(fileBytes(recentIni()), input);
    QStringList expected;
    for (const QString &name : shown)
        expected << jobs + u'/' + name + QStringLiteral(".bid");
    QCOMPARE(listed(w), expected);
    if (told.isEmpty()) {
        QCOMPARE(boxes.asked().size(), 0);
    } else {
        QCOMPARE(boxes.asked().size(), 1);
        const QString prompt = boxes.asked()[0].prompt;
        QVERIFY2(prompt.contains(recentIni()) && prompt.contains(QString(told).replace(u'~', jobs))
                     && prompt.contains("kept in the file"),
                 qPrintable(prompt));
    }

    const QString job = saveJob(w);
    QVERIFY(QFile::exists(job));
    QByteArray after = at(jobs, saved.constData());
    after.replace("File1=N\r\n", "File1=" + job.toUtf8() + "\r\n");
    after = inEncoding(after);
    QCOMPARE(fileBytes(recentIni()), after);
    QCOMPARE(listed(w), QStringList{job} + expected.mid(0, 7));
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);

    startFreshRun();
    w = start();
    QCOMPARE(fileBytes(recentIni()), after);
    QCOMPARE(listed(w), QStringList{job} + expected.mid(0, 7));
}

void tst_DamagedRecentIni::readOnlyFileIsNamedOnce_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("the list's own") << QByteArray("[Recent]\r\nFile1=~/Lee.bid\r\n");
    QTest::newRow("with a line the list does not read") << QByteArray("; mine\r\n[Recent]\r\nFile1=~/Lee.bid\r\n");
}

// A Recent.ini that may not be written: two saves of a job (the second
// under the name its new address gives) name it once, saying the
// recent-files list was not updated; the file keeps every byte and the
// menu lists both.
void tst_DamagedRecentIni::readOnlyFileIsNamedOnce()
{
    QFETCH(QByteArray, file);
    const QByteArray input = at(gDataRoot, file.constData());
    putFile(recentIni(), input);
    ReadOnlyFile readOnly(recentIni());
    if (!readOnly.holds())
        QSKIP("nothing stops this user's writes");
    ScriptedMessageBoxes boxes;
    TEGDESK *w = start();
    QCOMPARE(boxes.asked().size(), 0);
    // The box waits with no lock held: another copy could take Recent.ini's.
    bool lockFreeWhileAsked = false;
    boxes.setMeanwhile([&](const AskedBox &) {
        const QFileInfo info(recentIni());
        const int fd = ::open(QFile::encodeName(info.absolutePath() + "/." + info.fileName() + ".lock").constData(),
                              O_RDWR);
        lockFreeWhileAsked = !savefile::FileLock::anyHeld() && (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0);
        if (fd >= 0)
            ::close(fd);
    });
    const QString job = saveJob(w);
    QVERIFY(QFile::exists(job));
    QTest::keyClicks(w->txtAddress, " East");
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.contains(recentIni() + " could not be written")
                 && prompt.contains("The recent-files list was not updated"),
             qPrintable(prompt));
    QVERIFY(lockFreeWhileAsked);
    QCOMPARE(fileBytes(recentIni()), input);
    QCOMPARE(listed(w).size(), 3);
    QCOMPARE(listed(w).mid(1), (QStringList{job, gDataRoot + "/Lee.bid"}));
}

void tst_DamagedRecentIni::entryThatNamesNoFileIsKeptAndNamed_data()
{
    QTest::addColumn<QByteArray>("file");  // "~" the folder of the jobs, "|" a NUL
    QTest::addColumn<QString>("entry");    // the path the menu offers first, "|" a NUL
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("saved"); // the file once a job is saved, N its path; empty: not compared
    QTest::newRow("NUL, the list's own file")
        << QByteArray("[Recent]\r\nFile1=~/Lee|Ann.bid\r\nFile2=~/Kent.bid\r\nFile3=\r\nFile4=\r\nFile5=\r\nFile6=\r\n"
                      "File7=\r\nFile8=\r\n")
        << "~/Lee|Ann.bid" << "a NUL, which no file name holds"
        << QByteArray("[Recent]\r\nFile1=N\r\nFile2=~/Lee|Ann.bid\r\nFile3=~/Kent.bid\r\nFile4=\r\nFile5=\r\nFile6=\r\n"
                      "File7=\r\nFile8=\r\n");
    QTest::newRow("UTF-8 with a bad byte")
        << QByteArray("\xEF\xBB\xBF[Recent]\r\nFile1=~/Caf\xE9.bid\r\nFile2=~/Kent.bid\r\n") << QStringLiteral("~/Caf\uFFFD.bid")
        << "a byte that is no character of the file's encoding (shown as \uFFFD)" << QByteArray();
}

// An entry no file can have, clicked in Recent Files: a box names the entry
// and why it cannot be opened, and the open dialog follows as for a file
// gone. A job saved moves it down one as the file held it. Before, a NUL
// was written back as a file: address, and the bad byte was told as a file
// deleted, renamed or moved.
void tst_DamagedRecentIni::entryThatNamesNoFileIsKeptAndNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    QFETCH(QByteArray, saved);
    const QString jobs = gDataRoot;
    const auto withNul = [&](QByteArray bytes) { return bytes.replace('~', jobs.toUtf8()).replace('|', '\0'); };
    putFile(recentIni(), withNul(file));
    ScriptedMessageBoxes boxes;
    TEGDESK *w = start();
    const QString path = entry.replace(u'~', jobs).replace(u'|', QChar(u'\0'));
    QCOMPARE(listed(w).value(0), path);
    QCOMPARE(listed(w).value(1), jobs + QStringLiteral("/Kent.bid"));
    const qsizetype before = boxes.asked().size();
    {
        Dialogs::ScriptedDialogs cancelled;
        QVERIFY(pickRecent(w, 1));
        QTRY_COMPARE(cancelled.asked().size(), 1);
    }
    QCOMPARE(boxes.asked().size(), before + 1);
    // The byte reads as the sign; the file keeps it.
    const QString shownPath = QString(path).replace(QChar(u'\0'), QChar(0x2400));
    QCOMPARE(boxes.asked().last().prompt, shownPath + QStringLiteral("\r\nThis entry of ")
                                              + recentIni() + QStringLiteral(" cannot be opened: it holds ") + reason
                                              + QStringLiteral(". The file keeps it as it is."));
    QCOMPARE(fileBytes(recentIni()), withNul(file));
    if (saved.isEmpty())
        return;

    const QString job = saveJob(w);
    QVERIFY(QFile::exists(job));
    const QByteArray after = withNul(saved).replace("File1=N\r\n", "File1=" + job.toUtf8() + "\r\n");
    QCOMPARE(fileBytes(recentIni()), after);
    startFreshRun();
    w = start();
    QCOMPARE(listed(w), (QStringList{job, path, jobs + QStringLiteral("/Kent.bid")}));
}

void tst_DamagedRecentIni::folderOutsideTheCodePageIsListed_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("stored"); // the folder as Recent.ini holds it; empty: not checked
    QTest::newRow("Japanese") << QStringLiteral("ドキュメント")
                              << QByteArray("%E3%83%89%E3%82%AD%E3%83%A5%E3%83%A1%E3%83%B3%E3%83%88");
    QTest::newRow("Greek") << QStringLiteral("Έγγραφα") << QByteArray();
    QTest::newRow("Cyrillic") << QStringLiteral("Документы") << QByteArray();
    QTest::newRow("Arabic") << QStringLiteral("المستندات") << QByteArray();
    QTest::newRow("Hindi") << QStringLiteral("दस्तावेज़") << QByteArray();
    QTest::newRow("with a % and a #") << QStringLiteral("Документы 100% #2") << QByteArray();
}

// The data folder inside the desktop's documents folder, named in another
// script: a job saved is listed, its entry comes back in a fresh run, and
// picking it opens the job.
void tst_DamagedRecentIni::folderOutsideTheCodePageIsListed()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, stored);
    gDataRoot = m_dir.path() + u'/' + folder + QStringLiteral("/Tegwell");
    gMyPath = gDataRoot + QStringLiteral("/AppFolder");
    QVERIFY(QDir().mkpath(gMyPath));
    for (const auto &f : basNewFileName::DefaultDataFiles())
        if (QStringList{"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}.contains(f.name))
            basNewFileName::UnPackFileFromResource(f.name, f.resourceId);
    ScriptedMessageBoxes boxes;
    TEGDESK *w = start();
    const QString job = saveJob(w);
    QVERIFY(QFile::exists(job));
    QCOMPARE(listed(w), QStringList{job});
    QCOMPARE(w->mnuRecentFiles[1]->text(), QStringLiteral("Tegwell/") + kJob);
    const QByteArray written = fileBytes(recentIni());
    QVERIFY2(written.startsWith("[Recent]\r\nFile1=file://") && written.endsWith("\r\nFile2=\r\nFile3=\r\nFile4=\r\n"
                                                                                  "File5=\r\nFile6=\r\nFile7=\r\nFile8=\r\n"),
             written.constData());
    for (char c : written)
        QVERIFY2(c > 0, written.constData()); // plain ASCII, which every code page holds
    if (!stored.isEmpty())
        QCOMPARE(written, "[Recent]\r\nFile1=" + QUrl::fromLocalFile(m_dir.path()).toEncoded() + '/' + stored
                              + "/Tegwell/Delgado%2041%20Quarry%20Rd.bid\r\nFile2=\r\nFile3=\r\nFile4=\r\nFile5=\r\n"
                                "File6=\r\nFile7=\r\nFile8=\r\n");
    QCOMPARE(boxes.asked().size(), 0);

    startFreshRun();
    w = start();
    QCOMPARE(fileBytes(recentIni()), written);
    QCOMPARE(listed(w), QStringList{job});
    QVERIFY(pickRecent(w, 1));
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Delgado"));
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(fileBytes(recentIni()), written);
}

int main(int argc, char **argv)
{
    // A bind mount makes a file read-only for root too.
    FullDisk::enterOwnMountNamespace(argc, argv);
    TegwellApplication app(argc, argv);
    tst_DamagedRecentIni t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_DamagedRecentIni.moc"
