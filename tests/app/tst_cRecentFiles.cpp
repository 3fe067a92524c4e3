/*
 * Follows the list of recently used files both in memory and in the section of the ini file that
 * mirrors it. Propose moves or inserts a path at the front, then deletes the section and writes it
 * anew, one line for each path with a running number as its value. The folder comes from the
 * global gMyPath, which therefore has to be set before the object is used.
 */
#include "app/cRecentFiles.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"

#include <QtTest>

class tst_cRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void firstProposalWritesOneLine();
    void proposingTheFirstAgainChangesNothing();
    void movesAndInsertsKeepingTheNumbering();
    void fileNameBounds();
    void loadFromMissingFile();
    void counterOverflowIsReportedByTheRewrite();
    void refusedWriteStillChangesTheList();

private:
    TempFolder m_dir;
    QString m_path;
};

void tst_cRecentFiles::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    m_path = m_dir.filePath(QStringLiteral("Recent Files.ini"));
}

void tst_cRecentFiles::firstProposalWritesOneLine()
{
    cRecentFiles recent;
    // Blanks around the path are trimmed before it is listed and stored.
    QVERIFY(recent.Propose(QStringLiteral("  /jobs/Smith.job ")));
    QCOMPARE(recent.list(), QStringList{"/jobs/Smith.job"});
    QCOMPARE(fileBytes(m_path), QByteArray("[Recent file list]\r\n/jobs/Smith.job=1\r\n"));
    QVERIFY(recent.success());
}

void tst_cRecentFiles::proposingTheFirstAgainChangesNothing()
{
    const QByteArray before = "[Recent file list]\r\n/jobs/Smith.job=7\r\n/jobs/b.job=8\r\n";
    putFile(m_path, before);
    cRecentFiles recent;
    recent.LoadRecentFromFile();
    // The path differs from the first entry only in blanks and case, so it counts as the same one.
    // The result is false and the numbers 7 and 8 stay, which shows that nothing was rewritten.
    QVERIFY(!recent.Propose(QStringLiteral(" /JOBS/smith.JOB ")));
    QCOMPARE(fileBytes(m_path), before);
}

void tst_cRecentFiles::movesAndInsertsKeepingTheNumbering()
{
    putFile(m_path, "; kept\r\n[Recent file list]\r\n/a=9\r\n/b=9\r\n/c=9\r\n/d=9\r\n[Other]\r\nx=1\r\n");
    cRecentFiles recent;
    // The result is the last entry read, and the key is left standing on it.
    QCOMPARE(recent.LoadRecentFromFile(), QVariant(QStringLiteral("/d")));
    QCOMPARE(recent.Key(), QStringLiteral("/d"));

    // The entry keeps its stored spelling "/c". Numbering starts at 1 whatever the file held, and
    // the section moves behind [Other] because it is deleted first.
    QVERIFY(recent.Propose(QStringLiteral("/C")));
    QCOMPARE(recent.list(), (QStringList{"/c", "/a", "/b", "/d"}));
    QCOMPARE(fileBytes(m_path), QByteArray("; kept\r\n[Other]\r\nx=1\r\n[Recent file list]\r\n"
                                           "/c=1\r\n/a=2\r\n/b=3\r\n/d=4\r\n"));

    // The same object goes on counting: after 1 to 4 the five lines get 5 to 9.
    QVERIFY(recent.Propose(QStringLiteral("/new")));
    QCOMPARE(recent.list(), (QStringList{"/new", "/c", "/a", "/b", "/d"}));
    QCOMPARE(fileBytes(m_path), QByteArray("; kept\r\n[Other]\r\nx=1\r\n[Recent file list]\r\n"
                                           "/new=5\r\n/c=6\r\n/a=7\r\n/b=8\r\n/d=9\r\n"));
}

void tst_cRecentFiles::fileNameBounds()
{
    cRecentFiles recent;
    recent.Propose(QStringLiteral("/old"));
    recent.Propose(QStringLiteral("/new"));
    QCOMPARE(recent.FileName(1), QStringLiteral("/new"));
    QCOMPARE(recent.FileName(2), QStringLiteral("/old"));
    // Positions start at 1, so with two entries these are the nearest ones outside either end.
    for (int position : {0, 3}) {
        try {
            recent.FileName(position);
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), 6001);
            QCOMPARE(e.description(), QStringLiteral("Index out of bounds."));
        }
    }
}

void tst_cRecentFiles::loadFromMissingFile()
{
    cRecentFiles recent;
    // An invalid QVariant tells that there was no entry to return.
    QVERIFY(!recent.LoadRecentFromFile().isValid());
    QVERIFY(recent.list().isEmpty());
    QCOMPARE(recent.Path(), m_path);
    QCOMPARE(recent.Section(), QStringLiteral("Recent file list"));
}

void tst_cRecentFiles::counterOverflowIsReportedByTheRewrite()
{
    ScriptedMessageBoxes boxes;
    cRecentFiles recent;
    // 32767 is the largest signed 16-bit number. The object's counter stands there afterwards, so
    // the next rewrite overflows on its first line.
    recent.WriteToIni(QStringLiteral("/a"), 32767);
    QCOMPARE(fileBytes(m_path), QByteArray("[Recent file list]\r\n/a=32767\r\n"));
    // Still true, since the result tells that the list changed and not that it was stored.
    QVERIFY(recent.Propose(QStringLiteral("/b")));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral(" WriteToReg 6 Overflow"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbOKOnly);
    QCOMPARE(fileBytes(m_path), QByteArray()); // the section went before the failure
}

void tst_cRecentFiles::refusedWriteStillChangesTheList()
{
    ScriptedMessageBoxes boxes;
    gMyPath = m_dir.filePath(QStringLiteral("missing folder"));
    cRecentFiles recent;
    QVERIFY(recent.Propose(QStringLiteral("/a")));
    QCOMPARE(recent.list(), QStringList{"/a"});
    // A refused write raises no box, unlike the overflow; success() is the only sign of it.
    QVERIFY(!recent.success());
    QVERIFY(boxes.asked().isEmpty());
}

QTEST_GUILESS_MAIN(tst_cRecentFiles)
#include "tst_cRecentFiles.moc"
