// Two running programs at one data folder, each saving its Options: a save
// writes only what its window changed against what it read, keeps the other
// program's change to another setting, and asks (No by default) about one
// both changed. A file another program only touched, or wrote with the same
// bytes, is never asked about. The other program is this test program run
// again.
#include "OptionsControls.h"
#include "app/TegwellApplication.h"
#include "app/globals.h"
#include "app/modText.h"
#include "options/frmOptions.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/FileLock.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/ChildProgram.h"
#include "support/HeldLock.h"
#include "support/TempFiles.h"

#include <QtTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QByteArray kSettings = "[RegCustomerSettings]\r\nFirst Name=Ann\r\nStreet=1 Elm St\r\nCity=Reno\r\n"
                             "[DetailCost]\r\nProfit=0.1\r\nDefaultCity=Sacramento\r\n";

// The tab each box of these tests stands on.
QString tabOf(const QString &box)
{
    if (box == QLatin1String("txtMapCity"))
        return QStringLiteral("cmdTab3");
    if (box == QLatin1String("txtProfit"))
        return QStringLiteral("cmdTab4");
    return QStringLiteral("cmdTab1");
}

// As the program starts on folder: its settings read.
void startOn(const QString &folder)
{
    gDataRoot = folder;
    gMyPath = folder + QStringLiteral("/Data");
    gDetailPricingMode = false;
    gToolTipsOn = false;
    frmOptions::state() = {};
    modText::LoadGlobalVariables();
}

frmOptions *openOptions()
{
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
    return w;
}

// The box's text replaced by typing, on its own tab.
void typeInto(frmOptions *w, const QString &box, const QString &text)
{
    click(child<ClikpadButton>(w, tabOf(box)));
    auto *t = child<TextBox>(w, box);
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, text);
}

// The other program: opens Options, types text into box and saves, asked
// nothing.
int other(const QStringList &arguments)
{
    startOn(arguments.value(1));
    ScriptedMessageBoxes boxes;
    frmOptions *w = openOptions();
    typeInto(w, arguments.value(2), arguments.value(3));
    click(child<ClikpadButton>(w, QStringLiteral("cmdSave")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return IsFormLoaded(QStringLiteral("frmOptions")) || !boxes.asked().isEmpty() ? 2 : 0;
}


int changedFileQuestions(const ScriptedMessageBoxes &boxes)
{
    int n = 0;
    for (const AskedBox &b : boxes.asked())
        n += b.prompt.contains(QLatin1String("has changed since your options were read"));
    return n;
}

} // namespace

class tst_frmOptions_processes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void otherProgramsSaveMeetsThisOne_data();
    void otherProgramsSaveMeetsThisOne();
    void fileTouchedOrRewrittenSameAsksNothing_data();
    void fileTouchedOrRewrittenSameAsksNothing();
    void keyTypedBackIsNeitherWrittenNorAsked_data();
    void keyTypedBackIsNeitherWrittenNorAsked();
    void saveLetGoKeepsTheWindowAndAsksOnceAfter_data();
    void saveLetGoKeepsTheWindowAndAsksOnceAfter();

private:
    TempFolder m_dir;
    QString ini() const { return m_dir.path() + QStringLiteral("/Data/Appsettings.ini"); }
    QString value(const char *section, const char *key) const
    {
        return privateprofile::GetPrivateProfileString(QLatin1String(section), QLatin1String(key),
                                                       QStringLiteral("-"), 255, ini());
    }
};

void tst_frmOptions_processes::init()
{
    QVERIFY(m_dir.reset());
    QDir().mkpath(m_dir.path() + QStringLiteral("/Data"));
    putFile(ini(), kSettings);
}

void tst_frmOptions_processes::cleanup()
{
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_frmOptions_processes::otherProgramsSaveMeetsThisOne_data()
{
    QTest::addColumn<QString>("otherBox");
    QTest::addColumn<QString>("otherText");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("openAfter"); // this program's window opened after the other's save
    QTest::addColumn<int>("answer");     // to the changed-file question; -1: none asked
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QString>("defaultCity");
    const int yes = int(MsgBoxResult::Yes), no = int(MsgBoxResult::No);
    QTest::newRow("another key, window open before") << "txtAddress" << "9 New Ave" << "txtCity2" << "Sparks"
                                                     << false << -1 << "9 New Ave" << "Sparks" << "0.1"
                                                     << "Sacramento";
    QTest::newRow("another key, program started before") << "txtAddress" << "9 New Ave" << "txtCity2" << "Sparks"
                                                         << true << -1 << "9 New Ave" << "Sparks" << "0.1"
                                                         << "Sacramento";
    QTest::newRow("another topic's key") << "txtMapCity" << "Fresno" << "txtProfit" << ".3" << false << -1
                                         << "1 Elm St" << "Reno" << "0.3" << "Fresno";
    QTest::newRow("the same key, Yes") << "txtCity2" << "Carson" << "txtCity2" << "Sparks" << false << yes
                                       << "1 Elm St" << "Sparks" << "0.1" << "Sacramento";
    QTest::newRow("the same key, No") << "txtCity2" << "Carson" << "txtCity2" << "Sparks" << false << no
                                      << "1 Elm St" << "Carson" << "0.1" << "Sacramento";
    QTest::newRow("the same key, program started before, No")
        << "txtAddress" << "9 New Ave" << "txtAddress" << "2 Oak Rd" << true << no << "9 New Ave" << "Reno"
        << "0.1" << "Sacramento";
    // A text key's letter case is the other program's change.
    QTest::newRow("the same key's case, program started before, No")
        << "txtCity2" << "RENO" << "txtCity2" << "Sparks" << true << no << "1 Elm St" << "RENO" << "0.1"
        << "Sacramento";
    QTest::newRow("the same key to the same value") << "txtCity2" << "Sparks" << "txtCity2" << "Sparks" << false
                                                    << -1 << "1 Elm St" << "Sparks" << "0.1" << "Sacramento";
    QTest::newRow("another topic's same key, No") << "txtMapCity" << "Fresno" << "txtMapCity" << "Tahoe" << false
                                                  << no << "1 Elm St" << "Reno" << "0.1" << "Fresno";
}

void tst_frmOptions_processes::otherProgramsSaveMeetsThisOne()
{
    QFETCH(QString, otherBox);
    QFETCH(QString, otherText);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, openAfter);
    QFETCH(int, answer);
    QFETCH(QString, street);
    QFETCH(QString, city);
    QFETCH(QString, profit);
    QFETCH(QString, defaultCity);
    startOn(m_dir.path());
    frmOptions *w = nullptr;
    if (!openAfter) {
        w = openOptions();
        typeInto(w, box, text);
    }
    ChildProgram otherProgram(QStringLiteral("other"), {m_dir.path(), otherBox, otherText});
    QVERIFY(otherProgram.finished());
    if (openAfter) {
        w = openOptions();
        typeInto(w, box, text);
    }
    const QByteArray theirs = fileBytes(ini());
    ScriptedMessageBoxes boxes(answer < 0 ? QList<MsgBoxResult>{} : QList<MsgBoxResult>{MsgBoxResult(answer)});
    click(child<ClikpadButton>(w, QStringLiteral("cmdSave")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(changedFileQuestions(boxes), answer < 0 ? 0 : 1);
    QCOMPARE(boxes.asked().size(), answer < 0 ? 0 : 1);
    if (answer >= 0) {
        const AskedBox &asked = boxes.asked().first();
        QVERIFY2(asked.prompt.contains(u'"' + ini() + u'"'), qPrintable(asked.prompt));
        QCOMPARE(asked.style & MsgBoxStyle::vbDefaultButton2, MsgBoxStyle::vbDefaultButton2);
    }
    if (answer == int(MsgBoxResult::No)) {
        // No writes nothing and keeps the window with what the user typed.
        QCOMPARE(fileBytes(ini()), theirs);
        QVERIFY(IsFormLoaded(QStringLiteral("frmOptions")));
        QCOMPARE(child<TextBox>(w, box)->Text(), text);
    } else {
        QVERIFY(!IsFormLoaded(QStringLiteral("frmOptions")));
    }
    QCOMPARE(value("RegCustomerSettings", "Street"), street);
    QCOMPARE(value("RegCustomerSettings", "City"), city);
    QCOMPARE(value("DetailCost", "Profit"), profit);
    QCOMPARE(value("DetailCost", "DefaultCity"), defaultCity);
    QCOMPARE(value("RegCustomerSettings", "First Name"), QStringLiteral("Ann"));
}

void tst_frmOptions_processes::fileTouchedOrRewrittenSameAsksNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("touched forward") << "forward";
    QTest::newRow("touched back") << "back";
    QTest::newRow("mode changed") << "chmod";
    QTest::newRow("the same bytes copied over") << "copy";
}

// What an editor, a backup tool or `touch` beside the program does to the
// file while the window is open: the file's bytes are the bytes read, so
// the save asks nothing and writes what the window changed.
void tst_frmOptions_processes::fileTouchedOrRewrittenSameAsksNothing()
{
    QFETCH(QString, what);
    startOn(m_dir.path());
    frmOptions *w = openOptions();
    typeInto(w, QStringLiteral("txtCity2"), QStringLiteral("Sparks"));
    const QByteArray path = QFile::encodeName(ini());
    if (what == QLatin1String("forward") || what == QLatin1String("back")) {
        const qint64 shift = what == QLatin1String("forward") ? 86400 : -86400 * 365;
        const timespec times[2] = {{time(nullptr) + shift, 0}, {time(nullptr) + shift, 0}};
        QCOMPARE(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    } else if (what == QLatin1String("chmod")) {
        QCOMPARE(::chmod(path.constData(), 0600), 0);
    } else {
        const QString copy = ini() + QStringLiteral(".copy");
        putFile(copy, kSettings);
        QCOMPARE(::rename(QFile::encodeName(copy).constData(), path.constData()), 0);
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    click(child<ClikpadButton>(w, QStringLiteral("cmdSave")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmOptions")));
    // The topic's keys the file lacked are added with it.
    QCOMPARE(fileBytes(ini()),
             QByteArray("[RegCustomerSettings]\r\nFirst Name=Ann\r\nStreet=1 Elm St\r\nCity=Sparks\r\nLast Name=\r\n"
                        "Company Name=\r\nState=\r\nZip2=\r\nFromEmail=\r\n"
                        "[DetailCost]\r\nProfit=0.1\r\nDefaultCity=Sacramento\r\n"));
}

void tst_frmOptions_processes::keyTypedBackIsNeitherWrittenNorAsked_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");  // then typed back to what the box showed
    QTest::addColumn<QString>("theirs"); // the other program's value of the same key
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("text") << "txtCity2" << "Sparks" << "Carson" << "RegCustomerSettings" << "City";
    QTest::newRow("rate") << "txtProfit" << ".3" << "0.2" << "DetailCost" << "Profit";
    QTest::newRow("another topic's text") << "txtMapCity" << "Tahoe" << "Fresno" << "DetailCost" << "DefaultCity";
}

// A key typed over and then back to the value the window read is one the
// user left: the other program's value of it stays, and nothing is asked.
void tst_frmOptions_processes::keyTypedBackIsNeitherWrittenNorAsked()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, theirs);
    QFETCH(QString, section);
    QFETCH(QString, key);
    startOn(m_dir.path());
    frmOptions *w = openOptions();
    const QString shown = child<TextBox>(w, box)->Text();
    typeInto(w, box, typed);
    typeInto(w, box, shown);
    ChildProgram otherProgram(QStringLiteral("other"), {m_dir.path(), box, theirs});
    QVERIFY(otherProgram.finished());
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    click(child<ClikpadButton>(w, QStringLiteral("cmdSave")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmOptions")));
    QCOMPARE(value(section.toLatin1().constData(), key.toLatin1().constData()), theirs);
    QCOMPARE(value("RegCustomerSettings", "Street"), QStringLiteral("1 Elm St"));
}

void tst_frmOptions_processes::saveLetGoKeepsTheWindowAndAsksOnceAfter_data()
{
    QTest::addColumn<bool>("busy"); // Cancel to the busy file's box, or No to the question
    QTest::newRow("No to the changed key") << false;
    QTest::newRow("Cancel while the file is busy") << true;
}

// A save the user lets go (No to the key both changed, Cancel while another
// copy holds the file) writes nothing and keeps the window with what was
// typed and the settings in force as they were. The next Save, after the
// other program changed another key too, asks about the clash once, and Yes
// writes this window's key and keeps the other's.
void tst_frmOptions_processes::saveLetGoKeepsTheWindowAndAsksOnceAfter()
{
    QFETCH(bool, busy);
    startOn(m_dir.path());
    frmOptions *w = openOptions();
    typeInto(w, QStringLiteral("txtCity2"), QStringLiteral("Sparks"));
    {
        ChildProgram otherProgram(QStringLiteral("other"), {m_dir.path(), QStringLiteral("txtCity2"),
                                                            QStringLiteral("Carson")});
        QVERIFY(otherProgram.finished());
    }
    const QByteArray theirs = fileBytes(ini());
    {
        std::optional<ChildProgram> holder;
        if (busy) {
            holder.emplace(QStringLiteral("hold and stop"), QStringList{ini()});
            QCOMPARE(holder->readLine(), QByteArray("held"));
        }
        Clock::FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        ScriptedMessageBoxes boxes({busy ? MsgBoxResult::Cancel : MsgBoxResult::No});
        click(child<ClikpadButton>(w, QStringLiteral("cmdSave")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(changedFileQuestions(boxes), busy ? 0 : 1);
        if (busy)
            QVERIFY2(boxes.asked()[0].prompt.contains(QStringLiteral("is in use by another program")),
                     qPrintable(boxes.asked()[0].prompt));
        if (holder)
            holder->kill();
    }
    QCOMPARE(fileBytes(ini()), theirs);
    QVERIFY(IsFormLoaded(QStringLiteral("frmOptions")));
    QCOMPARE(child<TextBox>(w, QStringLiteral("txtCity2"))->Text(), QStringLiteral("Sparks"));
    QCOMPARE(gCompanyCity, QStringLiteral("Reno"));

    {
        ChildProgram otherProgram(QStringLiteral("other"), {m_dir.path(), QStringLiteral("txtAddress"),
                                                            QStringLiteral("9 New Ave")});
        QVERIFY(otherProgram.finished());
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    click(child<ClikpadButton>(w, QStringLiteral("cmdSave")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(changedFileQuestions(boxes), 1);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmOptions")));
    QCOMPARE(value("RegCustomerSettings", "City"), QStringLiteral("Sparks"));
    QCOMPARE(value("RegCustomerSettings", "Street"), QStringLiteral("9 New Ave"));
    QCOMPARE(gCompanyCity, QStringLiteral("Sparks"));
}

int main(int argc, char **argv)
{
    const QString role = ChildProgram::role();
    TegwellApplication app(argc, argv);
    if (role == QLatin1String("other"))
        return other(app.arguments());
    if (role == QLatin1String("hold and stop"))
        return holdLockAndStop(app.arguments());
    tst_frmOptions_processes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmOptions_processes.moc"
