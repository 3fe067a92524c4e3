// A named pipe, socket, device or folder named where the estimate window
// opens or saves a job: typed into the real Open or Save As dialog, or
// standing where a recent file was. Opening a pipe waited for good; now the
// user is told once which file it is and that it is no regular file, and
// the estimate and the file stay as they were.
#include "app/globals.h"
#include "support/AppMain.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/RegularFile.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/MenuClicks.h"
#include "support/ModalDriver.h"
#include "support/SpecialFiles.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

// Both tests run once per row, and the row's kind string does two jobs: it tells
// SpecialFiles::make what to put on disk, and through kindName it gives the words the message must
// use.
class tst_TEGDESK_specialFile : public QObject {
    Q_OBJECT
private slots:
    void typedIntoTheDialogIsRefused_data();
    void typedIntoTheDialogIsRefused();
    void recentFileIsRefused_data();
    void recentFileIsRefused();
};

namespace {
// The first string of a pair names the kind to SpecialFiles::make, the second is the phrase
// expected in the message. A pair added here becomes a row of the recent file test by itself,
// while the dialog test keeps its own list of kinds.
const QString kindNames[][2] = {{"pipe", "a named pipe"}, {"socket", "a socket"}, {"device", "a device"},
                                {"folder", "a folder"}, {"link into /proc", "a file the system makes as it is read"}};

QString kindName(const QString &kind)
{
    for (const auto &k : kindNames)
        if (k[0] == kind)
            return k[1];
    // A kind missing from the table gives a null string, so an expected prompt would end in "but
    // ." and the comparison would show the gap.
    return QString();
}

// The person and address a save needs, and no unsaved change.
TEGDESK *keptJob()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    w->show();
    w->txtFname->setText(QStringLiteral("Ann"));
    w->txtLname->setText(QStringLiteral("Kept"));
    w->txtAddress->setText(QStringLiteral("1 Elm St"));
    // Cleared after the three texts are set, so a mark left by filling them in cannot be taken for
    // a change made by the refused file.
    w->mIsDirty = false;
    return w;
}
} // namespace

void tst_TEGDESK_specialFile::typedIntoTheDialogIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("save"); // Save As, else Open
    for (const char *kind : {"pipe", "socket", "device"}) {
        QTest::addRow("Open, %s", kind) << kind << false;
        QTest::addRow("Save As, %s", kind) << kind << true;
    }
}

void tst_TEGDESK_specialFile::typedIntoTheDialogIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, save);
    DeskFixture desk;
    gDataRoot = desk.path(QStringLiteral("jobs"));
    QVERIFY(QDir().mkpath(gDataRoot));
    const QString path = SpecialFiles::make(kind, gDataRoot + QStringLiteral("/Jones 4 Pine Rd.bid"));
    QVERIFY(!path.isEmpty());
    TEGDESK *w = keptJob();
    ScriptedMessageBoxes boxes;
    QStringList qtBoxes;
    bool stayedOpen = false;
    // Set up before the menu click below, because the click does not return while the modal dialog
    // runs. The lambda works on this function's locals by reference.
    whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        // Has to be waiting before Return is pressed, since a box opened by that key would hold up
        // keyClick. It closes Qt's own box and keeps its text, so the list staying empty shows
        // that only the application's message appeared.
        whenModalOpens<QMessageBox>([&](QMessageBox *box) {
            qtBoxes << box->text();
            box->close();
        });
        QTest::keyClick(name, Qt::Key_Return);
        // Read before reject(), which hides the dialog and would make the answer false every time.
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    {
        StepDeadline deadline(save ? "Save As onto a special file" : "Open of a special file");
        QVERIFY(clickMenu(w, "xxmnuFile", save ? "xxmnuSaveAs" : "xxmnuOpen"));
    }
    // Starts out false, so this also fails if the dialog never opened and the lambda never ran.
    QVERIFY(stayedOpen);
    QCOMPARE(qtBoxes, QStringList());
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, path + QStringLiteral("\r\nThis is not a regular file, but ") + kindName(kind)
                                          + QLatin1Char('.'));
    QCOMPARE(boxes.asked()[0].title, save ? QStringLiteral("Select a Bid File to save")
                                          : QStringLiteral("Select a Bid File to Open"));
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Kept"));
    QVERIFY(!w->mIsDirty);
    // The path must still be the same kind of file: a Save As that had put a regular job file in
    // its place would be caught here.
    QCOMPARE(RegularFile::kindName(RegularFile::kindOf(path)), kindName(kind));
    // QDir lists pipes and sockets only with the System filter, and Hidden brings in any dot file
    // left behind by a save. The device row expects an empty folder, as its path lies outside
    // gDataRoot.
    QCOMPARE(QDir(gDataRoot).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             kind == QLatin1String("device") ? QStringList() : QStringList{QStringLiteral("Jones 4 Pine Rd.bid")});
}

void tst_TEGDESK_specialFile::recentFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    for (const auto &k : kindNames)
        QTest::newRow(qPrintable(k[0])) << k[0];
}

// The list keeps the name of a job that a pipe replaced since.
void tst_TEGDESK_specialFile::recentFileIsRefused()
{
    QFETCH(QString, kind);
    DeskFixture desk;
    const QString job = desk.smallJob(QString());
    // The job has to go first, so that the special file can take over exactly the name the job
    // had.
    QVERIFY(QFile::remove(job));
    const QString path = SpecialFiles::make(kind, job);
    QVERIFY(!path.isEmpty());
    TEGDESK *w = keptJob();
    w->AddToRecentFileList(path);
    ScriptedMessageBoxes boxes;
    // Records any file dialog that is asked for; the count of 0 below shows that the refusal does
    // not fall back to asking for another file.
    Dialogs::ScriptedDialogs noDialog;
    {
        StepDeadline deadline("a recent file that is a special file");
        w->mnuRecentFiles[1]->trigger();
    }
    QCOMPARE(noDialog.asked().size(), 0);
    QCOMPARE(boxes.asked().size(), 1);
    // Looks for the sentence inside the prompt, so other text may stand around it. Passing both
    // values to one arg() call fills them in together, so a "%2" within the path would not be
    // replaced.
    QVERIFY2(boxes.asked()[0].prompt.contains(
                 QStringLiteral("The job file \"%1\" cannot be opened: it is not a regular file, but %2. The "
                                "estimate was not changed.")
                     .arg(path, kindName(kind))),
             qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Kept"));
    QVERIFY(!w->mIsDirty);
}

TEGWELL_TEST_MAIN(tst_TEGDESK_specialFile)
#include "tst_TEGDESK_specialFile.moc"
