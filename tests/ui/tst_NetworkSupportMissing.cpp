// Every window that checks the connection, with the network library missing
// beside the core: one box that names the library, not a lost connection.
// On the old code the toolbar's e-mail button said "You don't have an active
// Internet connection!", Check for Updates "You must be connected to the
// internet", the ideas window "No enternet connection available", and the
// maps and weather asked the user to connect to the internet.
#include "addressbook/frmPhone.h"
#include "app/DeploySettings.h"
#include "app/basNewFileName.h"
#include "app/frmCopyright.h"
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/TEGDESK.h"
#include "mail/frmWishList.h"
#include "options/frmOptions.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/system/shell.h"
#include "support/AddressBookFolder.h"
#include "support/AppMain.h"
#include "support/ChildOnCore.h"
#include "support/TempFiles.h"

#include <QAction>
#include <QDialog>
#include <QTextStream>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The executable plays two parts. As the test, it starts itself as a child on a core placed alone
// in m_folder; the child uses the checks and prints one line for each. initTestCase() files those
// lines in m_told, and each data row then compares one of them.
class tst_NetworkSupportMissing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyConnectionCheckNamesTheLibrary_data();
    void everyConnectionCheckNamesTheLibrary();

private:
    // A member, because the expected text is built from this path long after the child has ended.
    QTemporaryDir m_folder;
    // Check name to the rest of the line the child printed for it.
    QHash<QString, QString> m_told;
};

namespace {

// Handed to the child at its start and compared in main(), so both sides must use this one
// constant.
constexpr char kRole[] = "every connection check without the network library";

// Only the child calls use; the parent needs just the name.
struct Check {
    const char *name;
    std::function<void()> use;
};

template <class W>
W *shown()
{
    W *w = Forms::get<W>();
    w->show();
    return w;
}

// Both processes walk this list, and the parent matches printed lines to checks by position, so
// the order must be the same in each. The windows are made inside the lambdas, so building the
// list opens none.
QList<Check> checks()
{
    return {
        {"estimate e-mail button", [] { shown<TEGDESK>()->cmdToolBar[12]->click(); }},
        {"estimate Get an online Map", [] { shown<TEGDESK>()->xxmnuMap->trigger(); }},
        {"estimate weather", [] { shown<TEGDESK>()->xxmnuWeather->trigger(); }},
        {"estimate Check for Updates", [] { shown<TEGDESK>()->xxmnuCheckForUpdates->trigger(); }},
        {"ideas Send",
         [] {
             auto *w = shown<frmWishList>();
             QTest::keyClicks(w->txtToSend, QStringLiteral("A hip calculator"));
             w->cmdSend->click();
         }},
        {"address book map", [] { shown<frmPhone>()->cmdMap->click(); }},
        {"options view map",
         [] {
             auto *w = shown<frmOptions>();
             w->findChild<OptionButton *>(QStringLiteral("OptViewMap"))->setValue(true);
             w->findChild<ClikpadButton *>(QStringLiteral("cmdView"))->click();
         }},
        {"detail costing map", [] { shown<frmDetailCost>()->cmdToolBar[1]->click(); }},
        {"detail costing weather", [] { shown<frmDetailCost>()->cmdToolBar[4]->click(); }},
        {"price per square map", [] { shown<frmPricePerSqCosting>()->cmdToolBar[3]->click(); }},
        {"price per square weather", [] { shown<frmPricePerSqCosting>()->cmdToolBar[4]->click(); }},
        {"about home page", [] { QTest::mouseClick(shown<frmCopyright>()->Label4, Qt::LeftButton); }},
    };
}

// The child's part: the core it runs is alone in a folder, without the
// network library. Each check is used once; it prints the boxes it gave.
int useEveryCheck()
{
    QTextStream out(stdout);
    TempFolder data;
    // Exit code 3 reports that the data folder could not be prepared; a full run returns 0.
    if (!data.reset())
        return 3;
    useAddressBookFolder(data.path());
    for (const auto &file : basNewFileName::DefaultDataFiles())
        basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    gFirstRun = false;
    gToolTipsOn = false;
    gMapProvider = QStringLiteral("Google");
    gWeatherProvider = QStringLiteral("Yahoo");
    // This runner returns at once, so a modal dialog opened by a click cannot leave the child
    // waiting for a user.
    TEGDESK::setModalRunner([](QDialog *) {});
    DeploySettings updates;
    updates.updateHost = QStringLiteral("https://updates.example.com");
    updates.updatePublicKey = QString::fromLatin1(QByteArray(32, 1).toBase64());
    DeploySettings::setCurrent(updates);
    // Keeps what would have been opened, so that it can be counted. The count is never reset: a 0
    // printed for the last check covers all those before it.
    Shell::RecordingShell shell;
    ScriptedMessageBoxes boxes;
    for (const Check &check : checks()) {
        // The boxes pile up over all checks, so only those added after this mark belong to the
        // current one.
        const qsizetype before = boxes.asked().size();
        check.use();
        QStringList told;
        // simplified() turns line breaks and runs of spaces into single spaces, which keeps a box
        // on the one line the parent reads.
        for (qsizetype i = before; i < boxes.asked().size(); ++i)
            told << boxes.asked()[i].title + QLatin1String(" / ") + boxes.asked()[i].prompt.simplified();
        // Qt::endl also flushes, so the line leaves the child as soon as the check is done.
        out << check.name << ": " << told.size() << " box " << told.join(QLatin1String("; ")) << "; opened "
            << shell.opened().size() << Qt::endl;
    }
    // The forms go while the two recorders still exist, so a box raised on unloading is caught as
    // well.
    Forms::unloadAll();
    return 0;
}

} // namespace

void tst_NetworkSupportMissing::initTestCase()
{
    // The child is started once for all rows. If this function fails, Qt Test skips the rows.
    const auto started = childOnCoreIn(m_folder.path(), QStringLiteral(TEGWELL_CORE_LIBRARY), QString::fromLatin1(kRole), {});
    QVERIFY(started);
    for (const Check &check : checks()) {
        const QString line = QString::fromLocal8Bit(started->readLine());
        const QString name = QString::fromLatin1(check.name) + QLatin1String(": ");
        // Checking the name catches a lost or extra line at the place where it happens, before
        // texts are filed under the wrong check.
        QVERIFY2(line.startsWith(name), qPrintable(line));
        m_told.insert(QString::fromLatin1(check.name), line.mid(name.size()));
    }
    // Asked last, after one line has been read for every check.
    QVERIFY(started->finished());
}

void tst_NetworkSupportMissing::everyConnectionCheckNamesTheLibrary_data()
{
    QTest::addColumn<QString>("check");
    for (const Check &check : checks())
        QTest::newRow(check.name) << QString::fromLatin1(check.name);
}

void tst_NetworkSupportMissing::everyConnectionCheckNamesTheLibrary()
{
    QFETCH(QString, check);
    const QString library = m_folder.filePath(QStringLiteral("libtegwell_net.so"));
    // The comparison is exact: one box, this title and text, and nothing opened. A check missing
    // from m_told gives an empty string and fails.
    QCOMPARE(m_told.value(check), QStringLiteral("1 box Tegwell / The network support could not be loaded (Cannot load "
                                                 "library %1: No such file or directory).; opened 0")
                                      .arg(library));
}

int main(int argc, char **argv)
{
    TegwellApplication app(argc, argv);
    // The role is tested before qExec(), or the child would run the tests and start a child of its
    // own. It comes after the application object, which the child's windows need too.
    if (ChildProgram::role() == QLatin1String(kRole))
        return useEveryCheck();
    QTEST_SET_MAIN_SOURCE_PATH
    tst_NetworkSupportMissing t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_NetworkSupportMissing.moc"
