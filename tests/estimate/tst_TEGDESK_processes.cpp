// Two running programs at one data folder saving jobs at the same moment:
// the recent-files list keeps every job either of them saved, and one job
// open in both is never written by both unasked. The other program is this
// test program run again.
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/ChildProgram.h"
#include "support/FreshRun.h"
#include "support/JobRecord.h"
#include "support/TempFiles.h"

#include <QtTest>

#include <cstdio>

#include <sys/stat.h>

namespace {

constexpr int kRounds = 12;
constexpr int kEach = 4; // two programs' four make the list's eight

QString jobName(const QString &who, int round, int i)
{
    return QStringLiteral("%1 %2-%3.bid").arg(who).arg(round).arg(i);
}

TEGDESK *startIn(const QString &folder)
{
    startFreshRun();
    gDataRoot = folder;
    gMyPath = folder + QStringLiteral("/AppFolder");
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        qWarning("estimate window not active");
    return w;
}

void saveFour(TEGDESK *w, const QString &who, int round)
{
    for (int i = 0; i < kEach; ++i)
        w->AddToRecentFileList(gDataRoot + u'/' + jobName(who, round, i));
}

// Each round, once told to go, it saves its four jobs and says so.
const QString kJob = QStringLiteral("Able 1 Elm St.bid");

bool readLineIn(char *line, int size)
{
    return std::fgets(line, size, stdin) != nullptr;
}

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

void openJob(TEGDESK *w)
{
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(gDataRoot + u'/' + kJob)});
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
}

// What a Save did: the boxes it showed, and whether it wrote.
struct Saved {
    qsizetype boxes = 0;
    bool wrote = false;
    bool unasked() const { return boxes == 0 && wrote; }
};

// The job's Save as the user makes it, the same answer to every question;
// typed (when given) into box first.
Saved saveAnswering(TEGDESK *w, TextBox *box, const QString &typed, MsgBoxResult answer)
{
    if (box)
        box->setText(typed);
    ScriptedMessageBoxes boxes({answer, answer, answer});
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    return {boxes.asked().size(), gLastSaveSucceeded};
}

bool saveUnasked(TEGDESK *w, TextBox *box, const QString &typed)
{
    return saveAnswering(w, box, typed, MsgBoxResult::No).unasked();
}

// Told "open", it opens the job; then told "go", it saves a note in it, No
// to any question; "yes", the same with Yes; "same", it saves it
// unchanged. It says whether it wrote unasked ("wrote"), or how many
// questions it asked and whether it wrote then ("asked 1 wrote").
int otherSavingTheJob(const QStringList &arguments)
{
    TEGDESK *w = startIn(arguments.value(1));
    say("ready");
    char line[16];
    for (int round = 0; readLineIn(line, sizeof line) && QByteArray(line).startsWith("open"); ++round) {
        openJob(w);
        say("opened");
        if (!readLineIn(line, sizeof line))
            return 1;
        const QByteArray told(line);
        const bool same = told.startsWith("same");
        const Saved saved = saveAnswering(w, same ? nullptr : w->txtNotes, QStringLiteral("Note %1").arg(round),
                                          told.startsWith("yes") ? MsgBoxResult::Yes : MsgBoxResult::No);
        if (saved.unasked())
            say("wrote");
        else
            say(QByteArray("asked " + QByteArray::number(saved.boxes) + (saved.wrote ? " wrote" : "")).constData());
    }
    return 0;
}

int other(const QStringList &arguments)
{
    TEGDESK *w = startIn(arguments.value(1));
    std::puts("ready");
    std::fflush(stdout);
    for (int round = 0; round < kRounds; ++round) {
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 1;
        saveFour(w, QStringLiteral("Other"), round);
        std::puts("saved");
        std::fflush(stdout);
    }
    return 0;
}

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

basRtfRandom::BidRecord recordOfJob(const QString &path)
{
    basRtfRandom::BidRecord r;
    QString quick, documents, costing;
    basRtfRandom::ReadJobFileStrings(path, r, quick, documents, costing);
    return r;
}

QStringList listedNames(const QString &recentIni)
{
    QStringList names;
    for (const QByteArray &line : fileBytes(recentIni).split('\n'))
        if (line.startsWith("File") && line.contains(".bid"))
            names << QFileInfo(QString::fromLatin1(line.mid(line.indexOf('=') + 1).trimmed())).fileName();
    names.sort();
    return names;
}

// The data folder in dir, with Able's job saved in it.
bool useJobFolder(TempFolder &dir)
{
    if (!useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}))
        return false;
    basRtfRandom::BidRecord able =
        jobRecordFor(QStringLiteral("Able"), QStringLiteral("Ann"), QStringLiteral("1 Elm St"));
    basRtfRandom::WriteJobFileStrings(dir.path() + u'/' + kJob, able, QString(), QString(), QString());
    return true;
}

} // namespace

class tst_TEGDESK_processes : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { unloadAllAnsweringNo(); }
    void jobsSavedAtOnceAreAllListed();
    void oneJobSavedAtOnceIsAskedAbout();
    void oneJobSavedAtOnceAsksEachQuestionOnce();
    void jobSavedUnchangedByTheOtherIsNotAskedAbout_data();
    void jobSavedUnchangedByTheOtherIsNotAskedAbout();

private:
    TempFolder m_dir;
};

// Round by round both programs save at the same moment; after each round
// the list holds the eight jobs of that round, however the saves met.
void tst_TEGDESK_processes::jobsSavedAtOnceAreAllListed()
{
    QVERIFY(useAppFolder(m_dir, {}));
    ChildProgram child(QStringLiteral("other"), {m_dir.path()});
    QCOMPARE(child.readLine(), QByteArray("ready"));
    TEGDESK *w = startIn(m_dir.path());
    const QString recentIni = w->RecentIniPath();
    QStringList lost;
    for (int round = 0; round < kRounds; ++round) {
        child.say("go");
        saveFour(w, QStringLiteral("This"), round);
        QCOMPARE(child.readLine(), QByteArray("saved"));
        QStringList expected;
        for (int i = 0; i < kEach; ++i)
            expected << jobName(QStringLiteral("This"), round, i) << jobName(QStringLiteral("Other"), round, i);
        expected.sort();
        if (const QStringList listed = listedNames(recentIni); listed != expected)
            lost << QStringLiteral("round %1: %2").arg(round).arg(listed.join(", "));
    }
    QVERIFY(child.finished());
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join("\n")));
}

// Round by round both programs open the job and save their own change of
// it at the same moment: one writes, the other is asked (and says No), or
// the second reads after the first wrote. Never both unasked.
void tst_TEGDESK_processes::oneJobSavedAtOnceIsAskedAbout()
{
    QVERIFY(useJobFolder(m_dir));
    ChildProgram child(QStringLiteral("save job"), {m_dir.path()});
    QCOMPARE(child.readLine(), QByteArray("ready"));
    TEGDESK *w = startIn(m_dir.path());
    QStringList both;
    for (int round = 0; round < kRounds; ++round) {
        child.say("open");
        QCOMPARE(child.readLine(), QByteArray("opened"));
        openJob(w);
        QCOMPARE(w->txtLname->Text(), QStringLiteral("Able"));
        child.say("go");
        const bool wrote = saveUnasked(w, w->txtCity, QStringLiteral("City %1").arg(round));
        const QByteArray theirs = child.readLine();
        QVERIFY(theirs == "wrote" || theirs.startsWith("asked"));
        if (wrote && theirs == "wrote")
            both << QString::number(round);
    }
    child.say("end");
    QVERIFY(child.finished());
    QVERIFY2(both.isEmpty(), qPrintable(QStringLiteral("both wrote unasked in rounds ") + both.join(", ")));
}

// Both programs open the job and save their change at the same moment,
// Yes to any question: whichever loses the race asks once, about the
// file the winner wrote, and then writes; the winner asks nothing.
void tst_TEGDESK_processes::oneJobSavedAtOnceAsksEachQuestionOnce()
{
    QVERIFY(useJobFolder(m_dir));
    ChildProgram child(QStringLiteral("save job"), {m_dir.path()});
    QCOMPARE(child.readLine(), QByteArray("ready"));
    TEGDESK *w = startIn(m_dir.path());
    QStringList faults;
    for (int round = 0; round < kRounds; ++round) {
        child.say("open");
        QCOMPARE(child.readLine(), QByteArray("opened"));
        openJob(w);
        child.say("yes");
        const Saved mine = saveAnswering(w, w->txtCity, QStringLiteral("City %1").arg(round), MsgBoxResult::Yes);
        const QByteArray theirs = child.readLine();
        QVERIFY2(mine.wrote, qPrintable(QString::number(round)));
        if (mine.boxes > 1 || !(theirs == "wrote" || theirs == "asked 1 wrote") || (mine.boxes == 0 && theirs == "wrote"))
            faults << QStringLiteral("round %1: this asked %2, the other said %3")
                          .arg(round)
                          .arg(mine.boxes)
                          .arg(QString::fromLatin1(theirs));
    }
    child.say("end");
    QVERIFY(child.finished());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

void tst_TEGDESK_processes::jobSavedUnchangedByTheOtherIsNotAskedAbout_data()
{
    QTest::addColumn<bool>("opened"); // this program opened the job; else it saved it first
    QTest::newRow("since Open") << true;
    QTest::newRow("since its own Save") << false;
}

// The other program opens the job this one has open and saves it without
// a change: the same bytes under new times and a new inode. This program's
// Save writes its change unasked.
void tst_TEGDESK_processes::jobSavedUnchangedByTheOtherIsNotAskedAbout()
{
    QFETCH(bool, opened);
    QVERIFY(useJobFolder(m_dir));
    const QString path = m_dir.path() + u'/' + kJob;
    ChildProgram child(QStringLiteral("save job"), {m_dir.path()});
    QCOMPARE(child.readLine(), QByteArray("ready"));
    const auto otherSavesItUnchanged = [&] {
        child.say("open");
        QCOMPARE(child.readLine(), QByteArray("opened"));
        child.say("same");
        QCOMPARE(child.readLine(), QByteArray("wrote"));
    };
    // The job as the program saves it, which its next Save leaves as it is.
    otherSavesItUnchanged();
    TEGDESK *w = startIn(m_dir.path());
    openJob(w);
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Able"));
    if (!opened)
        QVERIFY(saveUnasked(w, w->txtCity, QStringLiteral("Boise")));
    const QByteArray ours = fileBytes(path);
    const ino_t inode = inodeOf(path);
    otherSavesItUnchanged();
    QCOMPARE(fileBytes(path), ours);
    QVERIFY(inodeOf(path) != inode);
    QVERIFY(saveUnasked(w, w->txtCity, QStringLiteral("Nampa")));
    QCOMPARE(recordOfJob(path).City.value_or(QString()).trimmed(), QStringLiteral("Nampa"));
    child.say("end");
    QVERIFY(child.finished());
}

int main(int argc, char **argv)
{
    const QString role = ChildProgram::role();
    QApplication app(argc, argv);
    if (role == QLatin1String("other"))
        return other(app.arguments());
    if (role == QLatin1String("save job"))
        return otherSavingTheJob(app.arguments());
    tst_TEGDESK_processes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_TEGDESK_processes.moc"
