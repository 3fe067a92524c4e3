// The job file and Recent.ini, each written by another copy of the program
// on the same data folder between this window's read and its Save. The
// job's own file changed since it was opened or saved is asked about
// before the Save writes over it: No writes nothing and keeps the job on
// screen unsaved, Yes writes it. Recent files are merged: the other copy's
// entries stay, under this run's newest.
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/FreshRun.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"
#include "support/JobRecord.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QtTest>

namespace {

// What the other copy, a backup tool or the user did to the job's file
// (the other copy saving it unchanged: tst_TEGDESK_processes).
const QString kNote = QStringLiteral("saved it with a note");
const QString kSame = QStringLiteral("wrote the same bytes in place");
const QString kCopiedOver = QStringLiteral("copied the same bytes over it");
const QString kTouchedForward = QStringLiteral("touched it a day ahead");
const QString kTouchedBack = QStringLiteral("touched it a year back");
const QString kChmod = QStringLiteral("made it read-only for others");
const QString kRemoved = QStringLiteral("removed it");

const QString kJob = QStringLiteral("Able 1 Elm St.bid");

basRtfRandom::BidRecord ableRecord()
{
    return jobRecordFor(QStringLiteral("Able"), QStringLiteral("Ann"), QStringLiteral("1 Elm St"));
}

// The job file as the other copy's Save leaves it: read, the note typed, written.
void otherCopySavesANote(const QString &path)
{
    basRtfRandom::BidRecord r;
    QString quick, documents, costing;
    basRtfRandom::ReadJobFileStrings(path, r, quick, documents, costing);
    r.Notes = QStringLiteral("Call before noon");
    basRtfRandom::WriteJobFileStrings(path, r, quick, documents, costing);
}

// What the row's change does to the file at path; false when it could not.
bool actOn(const QString &path, const QString &what)
{
    QFile f(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    if (what == kNote)
        otherCopySavesANote(path);
    else if (what == kSame)
        putFile(path, fileBytes(path));
    else if (what == kCopiedOver) {
        // Beside it, then renamed over it, as a backup or sync tool restores it.
        const QString copy = path + QStringLiteral(".copy");
        if (!QFile::copy(path, copy) || !QFile::remove(path) || !QFile::rename(copy, path))
            return false;
    } else if (what == kTouchedForward || what == kTouchedBack)
        return f.open(QIODevice::ReadWrite)
               && f.setFileTime(what == kTouchedForward ? modified.addDays(1) : modified.addYears(-1),
                                QFileDevice::FileModificationTime);
    else if (what == kChmod)
        return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        return QFile::remove(path);
    return true;
}

basRtfRandom::BidRecord recordOf(const QString &path)
{
    basRtfRandom::BidRecord r;
    QString quick, documents, costing;
    basRtfRandom::ReadJobFileStrings(path, r, quick, documents, costing);
    return r;
}

QString text(const basRtfRandom::RecordText &t)
{
    return t.value_or(QString()).trimmed();
}

QString checkChangedQuestion(const QList<AskedBox> &asked, const QString &path)
{
    if (asked.size() != 1)
        return QStringLiteral("%1 boxes").arg(asked.size());
    const AskedBox &box = asked[0];
    const QString words =
        QStringLiteral("The file \"%1\" has changed since this job was opened or saved (another program may have "
                       "saved it): what it holds now is not shown here, and saving writes the job as shown over it."
                       "\r\n\r\nSave the job anyway? No leaves the file as it is, and the job unsaved.")
            .arg(QDir::toNativeSeparators(path));
    if (box.prompt != words)
        return QStringLiteral("asked: %1").arg(box.prompt);
    if (!(box.style & MsgBoxStyle::vbYesNo) || !(box.style & MsgBoxStyle::vbDefaultButton2))
        return QStringLiteral("not Yes/No with No by default: %1").arg(box.style);
    return QString();
}

// Recent.ini as the list writes it whole: File1 to File8, blanks after the
// last file.
QByteArray recentText(const QStringList &paths)
{
    QByteArray out("[Recent]\r\n");
    for (int i = 0; i < 8; ++i)
        out += "File" + QByteArray::number(i + 1) + '=' + paths.value(i).toUtf8() + "\r\n";
    return out;
}

} // namespace

class tst_TEGDESK_changedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void jobFileChangedElsewhere_data();
    void jobFileChangedElsewhere();
    void closeKeepsTheJobWhenItsFileChangedElsewhere();
    void changeLandingWhileTheSavesOtherQuestionIsOpen_data();
    void changeLandingWhileTheSavesOtherQuestionIsOpen();
    void recentFilesAreMerged_data();
    void recentFilesAreMerged();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString recentIni() const { return gMyPath + QStringLiteral("/Recent.ini"); }
    QString job(const QString &name) const { return gDataRoot + u'/' + name; }
    TEGDESK *start();
    void save(TEGDESK *w);
    QStringList listed(TEGDESK *w);
};

void tst_TEGDESK_changedElsewhere::init()
{
    startFreshRun();
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
}

void tst_TEGDESK_changedElsewhere::cleanup()
{
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        d->mIsDirty = false;
    unloadAllAnsweringNo();
    m_clock.reset();
}

TEGDESK *tst_TEGDESK_changedElsewhere::start()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        qWarning("estimate window not active");
    return w;
}

// Ctrl+S, as the user saves.
void tst_TEGDESK_changedElsewhere::save(TEGDESK *w)
{
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
}

QStringList tst_TEGDESK_changedElsewhere::listed(TEGDESK *w)
{
    QStringList out;
    for (int i = 1; i <= 8; ++i)
        if (w->mnuRecentFiles[i]->isVisible() && !w->mnuRecentFiles[i]->data().toString().isEmpty())
            out << w->mnuRecentFiles[i]->data().toString();
    return out;
}

void tst_TEGDESK_changedElsewhere::jobFileChangedElsewhere_data()
{
    QTest::addColumn<bool>("opened"); // the job open since Open; else since its own Save
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("yes");
    for (const bool opened : {false, true})
        for (const QString &change : {kNote, kSame, kCopiedOver, kTouchedForward, kTouchedBack, kChmod})
            for (const bool yes : {false, true})
                QTest::addRow("since %s, %s, %s", opened ? "Open" : "its own Save", qPrintable(change),
                              yes ? "Yes" : "No")
                    << opened << change << yes;
    QTest::addRow("since its own Save, %s", qPrintable(kRemoved)) << false << kRemoved << true;
}

// The job open in this copy (opened, or saved by it); the other copy saves
// the same job; this copy types a city and saves.
void tst_TEGDESK_changedElsewhere::jobFileChangedElsewhere()
{
    QFETCH(bool, opened);
    QFETCH(QString, change);
    QFETCH(bool, yes);
    const QString path = job(kJob);
    ScriptedMessageBoxes boxes;
    TEGDESK *w = start();
    if (opened) {
        basRtfRandom::BidRecord r = ableRecord();
        basRtfRandom::WriteJobFileStrings(path, r, QString(), QString(), QString());
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(path)});
        QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w->txtLname->Text(), QStringLiteral("Able"));
    } else {
        QTest::keyClicks(w->txtFname, "Ann");
        QTest::keyClicks(w->txtLname, "Able");
        QTest::keyClicks(w->txtAddress, "1 Elm St");
        save(w);
    }
    QVERIFY(QFile::exists(path));
    QVERIFY(!w->mIsDirty);
    const QByteArray recent = fileBytes(recentIni());

    const QByteArray before = fileBytes(path);
    QVERIFY(actOn(path, change));
    const QByteArray theirs = fileBytes(path);
    // Only the note is other bytes: times, mode and inode alone are no change.
    const bool changed = change == kNote;
    QCOMPARE(theirs != before, changed || change == kRemoved);

    QTest::keyClicks(w->txtCity, "Boise");
    QVERIFY(w->mIsDirty);
    if (yes)
        boxes.push(MsgBoxResult::Yes);
    // The estimate stands behind the question: it draws while it is asked.
    bool undrawn = false;
    boxes.setMeanwhile([w, &undrawn](const AskedBox &) { undrawn = undrawn || !w->updatesEnabled(); });
    save(w);
    QVERIFY(!undrawn);
    // A file removed is written anew; one whose bytes are the job's as it
    // was read or saved is written unasked.
    if (changed) {
        const QString fault = checkChangedQuestion(boxes.asked(), path);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    } else {
        QCOMPARE(boxes.asked().size(), 0);
    }
    // The window shows its own job either way.
    QCOMPARE(w->txtCity->Text(), QStringLiteral("Boise"));
    QCOMPARE(w->txtNotes->Text(), QString());
    if (changed && !yes) {
        QCOMPARE(fileBytes(path), theirs);
        QCOMPARE(fileBytes(recentIni()), recent);
        QVERIFY(w->mIsDirty);
        QVERIFY(!gLastSaveSucceeded);
        QCOMPARE(w->JobFilePath(), path);
        return;
    }
    QVERIFY(gLastSaveSucceeded);
    QVERIFY(!w->mIsDirty);
    const basRtfRandom::BidRecord written = recordOf(path);
    QCOMPARE(text(written.City), QStringLiteral("Boise"));
    QCOMPARE(text(written.Notes), QString());
    QCOMPARE(text(written.LastName), QStringLiteral("Able"));
    // The file as this Save wrote it is the job's now: the next Save asks nothing.
    const QByteArray ours = fileBytes(path);
    QVERIFY(ours != theirs);
    w->txtCity->setText(QStringLiteral("Boise"));
    save(w);
    QCOMPARE(boxes.asked().size(), changed ? 1 : 0);
    QCOMPARE(fileBytes(path), ours);
}

// The close box: Yes to saving the changes, then No (the default) at the
// changed file: the window stays with the typed city, the file keeps the
// other copy's note; a second close asks again.
void tst_TEGDESK_changedElsewhere::closeKeepsTheJobWhenItsFileChangedElsewhere()
{
    const QString path = job(kJob);
    ScriptedMessageBoxes boxes;
    TEGDESK *w = start();
    QTest::keyClicks(w->txtFname, "Ann");
    QTest::keyClicks(w->txtLname, "Able");
    QTest::keyClicks(w->txtAddress, "1 Elm St");
    save(w);
    QVERIFY(QFile::exists(path));
    otherCopySavesANote(path);
    const QByteArray theirs = fileBytes(path);
    QTest::keyClicks(w->txtCity, "Boise");

    boxes.push(MsgBoxResult::Yes);
    QVERIFY(!w->close());
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY(boxes.asked()[0].prompt.contains("Do you want to save changes?"));
    const QString fault = checkChangedQuestion(boxes.asked().mid(1), path);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(w->isVisible());
    QCOMPARE(Forms::find("TEGDESK"), w);
    QCOMPARE(w->txtCity->Text(), QStringLiteral("Boise"));
    QVERIFY(w->mIsDirty);
    QCOMPARE(fileBytes(path), theirs);
}

void tst_TEGDESK_changedElsewhere::changeLandingWhileTheSavesOtherQuestionIsOpen_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// A job read with documents that are not rich text: its Save first asks
// whether to write it so. While that question is open, the other copy
// saves the job; Yes there, and the changed file is asked about next.
void tst_TEGDESK_changedElsewhere::changeLandingWhileTheSavesOtherQuestionIsOpen()
{
    QFETCH(bool, yes);
    const QString path = job(kJob);
    basRtfRandom::BidRecord r = ableRecord();
    basRtfRandom::WriteJobFileStrings(path, r, QString(), QStringLiteral("plain words"), QString());
    TEGDESK *w = start();
    {
        ScriptedMessageBoxes told;
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(path)});
        QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(told.asked().size(), 1);
    }
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Able"));
    QTest::keyClicks(w->txtCity, "Boise");

    KeyedBoxes boxes({Qt::Key_Y, yes ? Qt::Key_Y : Qt::Key_Return});
    QString openWhenItLanded;
    QByteArray theirs;
    QTimer::singleShot(0, w, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            openWhenItLanded = box->text();
        otherCopySavesANote(path);
        theirs = fileBytes(path);
    });
    save(w);
    QVERIFY2(openWhenItLanded.endsWith("Save the job anyway?"), qPrintable(openWhenItLanded));
    QCOMPARE(boxes.seen().size(), 2);
    QVERIFY(boxes.seen()[1].text.contains(QDir::toNativeSeparators(path)));
    QVERIFY(boxes.seen()[1].text.contains("has changed since this job was opened or saved"));
    QCOMPARE(w->txtCity->Text(), QStringLiteral("Boise"));
    if (!yes) {
        QCOMPARE(fileBytes(path), theirs);
        QVERIFY(w->mIsDirty);
        return;
    }
    QVERIFY(!w->mIsDirty);
    const basRtfRandom::BidRecord written = recordOf(path);
    QCOMPARE(text(written.City), QStringLiteral("Boise"));
    QCOMPARE(text(written.Notes), QString());
}

void tst_TEGDESK_changedElsewhere::recentFilesAreMerged_data()
{
    QTest::addColumn<QStringList>("before");     // Recent.ini at the start, by job name
    QTest::addColumn<QStringList>("theirs");     // what the other copy writes; empty: nothing
    QTest::addColumn<int>("theirsAfter");        // after this many of this run's saves
    QTest::addColumn<QStringList>("saved");      // this run's jobs, saved in order (last name)
    QTest::addColumn<QStringList>("merged");     // Recent.ini at the end
    QTest::newRow("no other copy") << QStringList{"A", "B"} << QStringList{} << 0 << QStringList{"Kim"}
                                   << QStringList{"Kim", "A", "B"};
    QTest::newRow("the other copy listed a job") << QStringList{"A", "B"} << QStringList{"X", "A", "B"} << 0
                                                 << QStringList{"Kim"} << QStringList{"Kim", "X", "A", "B"};
    QTest::newRow("the other copy moved a job up") << QStringList{"A", "B", "C"} << QStringList{"C", "A", "B"} << 0
                                                   << QStringList{"Kim"} << QStringList{"Kim", "C", "A", "B"};
    QTest::newRow("the other copy listed this run's job too")
        << QStringList{"A"} << QStringList{"Kim", "X", "A"} << 0 << QStringList{"Kim"}
        << QStringList{"Kim", "X", "A"};
    QTest::newRow("a full list, two saves")
        << QStringList{"A", "B", "C", "D", "E", "F", "G", "H"} << QStringList{"X", "Y", "A", "B", "C", "D", "E", "F"}
        << 0 << QStringList{"Kim", "Lee"} << QStringList{"Lee", "Kim", "X", "Y", "A", "B", "C", "D"};
    QTest::newRow("the other copy's job came after this run's first")
        << QStringList{"A"} << QStringList{"X", "Kim", "A"} << 1 << QStringList{"Kim", "Lee"}
        << QStringList{"Lee", "X", "Kim", "A"};
}

void tst_TEGDESK_changedElsewhere::recentFilesAreMerged()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, theirs);
    QFETCH(int, theirsAfter);
    QFETCH(QStringList, saved);
    QFETCH(QStringList, merged);
    // A job by name: this run's are saved under last name and street.
    const auto pathOf = [&](const QString &name) {
        return job(name.size() == 1 ? name + QStringLiteral(".bid") : name + QStringLiteral(" 1 Elm St.bid"));
    };
    const auto pathsOf = [&](const QStringList &names) {
        QStringList out;
        for (const QString &name : names)
            out << pathOf(name);
        return out;
    };
    putFile(recentIni(), recentText(pathsOf(before)));
    ScriptedMessageBoxes boxes;
    TEGDESK *w = start();
    QCOMPARE(listed(w), pathsOf(before));
    for (int i = 0; i < saved.size(); ++i) {
        if (i == theirsAfter && !theirs.isEmpty())
            putFile(recentIni(), recentText(pathsOf(theirs)));
        w->txtFname->setText(QStringLiteral("Ann"));
        w->txtLname->setText(saved[i]);
        w->txtAddress->setText(QStringLiteral("1 Elm St"));
        save(w);
        QVERIFY(QFile::exists(pathOf(saved[i])));
    }
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(fileBytes(recentIni()), recentText(pathsOf(merged)));
    QCOMPARE(listed(w), pathsOf(merged));

    startFreshRun();
    w = start();
    QCOMPARE(listed(w), pathsOf(merged));
    QCOMPARE(fileBytes(recentIni()), recentText(pathsOf(merged)));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_changedElsewhere)
#include "tst_TEGDESK_changedElsewhere.moc"
