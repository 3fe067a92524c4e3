/*
 * These tests create objects by a text name from a plugin library and call their members by name.
 * Two settings carry the tests: the components folder, which is shared by the whole program, and
 * the plugin file found in it. CreateObject looks in that folder and hands back a QObject that the
 * caller must delete; CallByName then converts the arguments and runs the member. Failures arrive
 * as an AppError, and the tests compare its number, caught directly or through errorOf.
 */
#include "support/ErrorOf.h"
#include "platform/runtime/AppError.h"
#include "platform/system/components.h"
#include "support/DamagedLibrary.h"
#include "support/SwapAtLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A late-bound object of the test's own, for argument conversion.
class Adder : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE int Add(short a, int b) const { return a + b; }
    // The two parameters are converted differently: 7 must turn into text for the QString, while
    // the QVariant carries 1.5 as it is, so the result is "7" + "1.5" = "71.5".
    Q_INVOKABLE QString Join(const QString &a, const QVariant &b) const { return a + b.toString(); }
};

class tst_components : public QObject {
    Q_OBJECT
private slots:
    void init();
    void createsBothClassesFromThePlugin_data();
    void createsBothClassesFromThePlugin();
    void missingComponentIsError429_data();
    void missingComponentIsError429();
    void damagedPluginIsAMissingOneThenPutBackWorks();
    void pluginRenamedIntoPlaceAtTheLoadIsNotRun_data();
    void pluginRenamedIntoPlaceAtTheLoadIsNotRun();
    void callsMembersByName();
    void unknownMemberIsError438();
    void convertsArguments();
    void defaultFolderIsBesideTheProgram();
};

void tst_components::init()
{
    // Qt Test calls init() before each test function and each data row, so a folder set by one
    // test or row is not still in force in the next.
    components::setFolder(TEGWELL_COMPONENTS_DIR);
}

void tst_components::createsBothClassesFromThePlugin_data()
{
    QTest::addColumn<QString>("progId");
    QTest::addColumn<QString>("className");
    QTest::newRow("ErrorMail") << "Wirebox.ErrorMail" << "ErrorMail";
    QTest::newRow("SimpleHTTP") << "Wirebox.SimpleHTTP" << "SimpleHTTP";
    // The lookup ignores case, but the class keeps its own spelling in the meta-object.
    QTest::newRow("any case") << "wirebox.simplehttp" << "SimpleHTTP";
}

void tst_components::createsBothClassesFromThePlugin()
{
    QFETCH(QString, progId);
    QFETCH(QString, className);
    std::unique_ptr<QObject> object(CreateObject(progId));
    QVERIFY(object);
    QCOMPARE(QString(object->metaObject()->className()), className);
}

void tst_components::missingComponentIsError429_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("progId");
    QTest::newRow("no such folder") << "/nonexistent/components" << "Wirebox.ErrorMail";
    QTest::newRow("empty folder") << "" << "Wirebox.ErrorMail";
    QTest::newRow("unknown class") << TEGWELL_COMPONENTS_DIR << "Wirebox.Other";
    QTest::newRow("no class") << TEGWELL_COMPONENTS_DIR << "";
}

void tst_components::missingComponentIsError429()
{
    QFETCH(QString, folder);
    QFETCH(QString, progId);
    QTemporaryDir empty;
    // A row without a folder gets the temporary one, which exists but holds no plugin. Handing the
    // empty text on would choose the default folder instead, as the last test shows.
    components::setFolder(folder.isEmpty() ? empty.path() : folder);
    try {
        // The delete frees an object that was created against expectation, before QFAIL reports
        // it.
        delete CreateObject(progId);
        QFAIL("no error");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 429);
        QCOMPARE(e.description(), QString("ActiveX component can't create object"));
    }
}

// On the old code a plugin cut short ended the program when it was loaded.
void tst_components::damagedPluginIsAMissingOneThenPutBackWorks()
{
    QFile source(QDir(QStringLiteral(TEGWELL_COMPONENTS_DIR)).filePath(QStringLiteral("libwirebox.so")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    QTemporaryDir folder;
    const QString plugin = folder.filePath(QStringLiteral("libwirebox.so"));
    components::setFolder(folder.path());
    // Every kind of damage goes to the same path in the same process, and each must end in an
    // error rather than a crash.
    for (const LibraryDamage &damage : libraryDamages()) {
        QVERIFY(placeDamaged(plugin, damage, whole));
        QCOMPARE(errorOf([] { delete CreateObject(QStringLiteral("Wirebox.ErrorMail")); }), 429);
    }
    // The whole file now replaces the last damaged one at that path: an earlier refusal must not
    // be remembered, or a repaired plugin would need a restart.
    QVERIFY(placeWhole(plugin, whole));
    std::unique_ptr<QObject> object(CreateObject(QStringLiteral("Wirebox.ErrorMail")));
    QVERIFY(object);
}

void tst_components::pluginRenamedIntoPlaceAtTheLoadIsNotRun_data()
{
    QTest::addColumn<int>("pathBytes");    // at least; 0 for a temporary folder's
    QTest::newRow("short path") << 0;
    QTest::newRow("path longer than a copy's name") << 300;
}

// On the old code the plugin was checked by its path and loaded by it
// again: a damaged plugin renamed into place between the two was run; one
// in a folder of a long path was loaded from the file itself.
void tst_components::pluginRenamedIntoPlaceAtTheLoadIsNotRun()
{
    QFETCH(int, pathBytes);
    const QDir built(QStringLiteral(TEGWELL_COMPONENTS_DIR));
    QFile source(built.filePath(QStringLiteral("libwirebox.so")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    QTemporaryDir temporary;
    QString folderPath = temporary.path();
    // Each round adds a slash and 40 letters, 41 bytes. With a folder path of 26 bytes and 14 for
    // the file, 40 bytes grow to 327 after seven rounds, the first total of at least 300. Short
    // parts keep every folder name within the file system's limit for one name.
    while (QFile::encodeName(folderPath + QStringLiteral("/libwirebox.so")).size() < pathBytes)
        folderPath += QLatin1Char('/') + QString(40, QLatin1Char('c'));
    QVERIFY(QDir().mkpath(folderPath));
    const QDir folder(folderPath);
    const QString plugin = folder.filePath(QStringLiteral("libwirebox.so"));
    QVERIFY(placeWhole(plugin, whole));
    // The network library and its digest must lie beside the plugin, because the Send further down
    // has to find them there.
    QVERIFY(QFile::copy(built.filePath(QStringLiteral("libwirebox_net.so")), folder.filePath(QStringLiteral("libwirebox_net.so"))));
    QVERIFY(QFile::copy(built.filePath(QStringLiteral("libwirebox_net.so.sha256")),
                        folder.filePath(QStringLiteral("libwirebox_net.so.sha256"))));
    // Out of the components' own list, so that only the plugin is looked at.
    QVERIFY(folder.mkdir(QStringLiteral("new")));
    const QString incoming = folder.filePath(QStringLiteral("new/libwirebox.so"));
    QVERIFY(placeDamaged(incoming, {QStringLiteral("zeroed"), LibraryDamage::ZeroedCode}, whole));
    components::setFolder(folder.path());

    // Armed only once both files and the folder are in place, so that the load inside the next
    // CreateObject is the one that meets the rename.
    renameAtNextLoad(incoming, plugin);
    std::unique_ptr<QObject> object(CreateObject(QStringLiteral("Wirebox.SimpleHTTP")));
    QVERIFY(object);
    // This and the next check prove that the rename took place; without them the test could pass
    // with no swap at all.
    QVERIFY(!swapAtNextLoad());
    QVERIFY(!QFile::exists(incoming));
    // The path now holds the zeroed file, yet the bytes behind the running class must equal the
    // whole one.
    QVERIFY(mappedFileBytes(object->metaObject()) == whole);
    // The same plugin serves the next object, and finds its network part
    // beside the file it was read from.
    std::unique_ptr<QObject> next(CreateObject(QStringLiteral("Wirebox.ErrorMail")));
    QVERIFY(next);
    QVERIFY(mappedFileBytes(next->metaObject()) == whole);
    // Static because a message handler is a plain function pointer, so its lambda can capture
    // nothing.
    static QStringList told;
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        told.append(text);
    });
    // Configure has to come first: an unconfigured Send just returns 4. The result of Send is left
    // unchecked, as only the messages about loading matter here.
    CallByName(object.get(), QStringLiteral("Configure"), {QStringLiteral("127.0.0.1"), QStringLiteral("/p")});
    CallByName(object.get(), QStringLiteral("Send"), {});
    // Put back before the check, which leaves the function when it fails.
    qInstallMessageHandler(before);
    QVERIFY2(!told.join(QLatin1Char('\n')).contains(QLatin1String("did not load")), qPrintable(told.join(QLatin1Char('\n'))));
}

void tst_components::callsMembersByName()
{
    std::unique_ptr<QObject> http(CreateObject("Wirebox.SimpleHTTP"));
    // Send before Configure gives 4, the same code that ErrorToString turns into "Component not
    // configured" below.
    QCOMPARE(CallByName(http.get(), "Send"), QVariant(short(4)));
    QCOMPARE(CallByName(http.get(), "Configure", {"127.0.0.1", "/p"}), QVariant());
    QCOMPARE(CallByName(http.get(), "clear"), QVariant());
    QCOMPARE(CallByName(http.get(), "GetResponse"), QVariant(QString()));
    QCOMPARE(CallByName(http.get(), "ErrorToString", {4}), QVariant("Component not configured"));

    std::unique_ptr<QObject> mail(CreateObject("Wirebox.ErrorMail"));
    QCOMPARE(CallByName(mail.get(), "Configure", {"h", "/p", "Tegwell", "tegwell", "1.0.0", "x"}),
             QVariant());
    QCOMPARE(CallByName(mail.get(), "ErrorToString", {15}), QVariant("Server failure"));
}

void tst_components::unknownMemberIsError438()
{
    std::unique_ptr<QObject> mail(CreateObject("Wirebox.ErrorMail"));
    QCOMPARE(errorOf([&] { CallByName(mail.get(), "Send"); }), 438);
    // Slots of every object are not members of the component.
    QCOMPARE(errorOf([&] { CallByName(mail.get(), "deleteLater"); }), 438);
    // Configure takes six values, as in the test above; a known member given too few has an error
    // number of its own, apart from that of an unknown name.
    QCOMPARE(errorOf([&] { CallByName(mail.get(), "Configure", {"h"}); }), 450);
    QCOMPARE(errorOf([&] { CallByName(nullptr, "Configure"); }), 91);
}

void tst_components::convertsArguments()
{
    Adder adder;
    QCOMPARE(CallByName(&adder, "Add", {"12", 30}), QVariant(42));
    // An empty QVariant counts as 0 for a number, so 0 + 1 gives 1, whereas text that is no number
    // raises 13.
    QCOMPARE(CallByName(&adder, "Add", {QVariant(), 1}), QVariant(1));
    QCOMPARE(CallByName(&adder, "Join", {7, QVariant(1.5)}), QVariant("71.5"));
    QCOMPARE(errorOf([&] { CallByName(&adder, "Add", {"abc", 1}); }), 13);
}

void tst_components::defaultFolderIsBesideTheProgram()
{
    components::setFolder(QString());
    QCOMPARE(components::folder(), QCoreApplication::applicationDirPath() + "/components");
}

QTEST_GUILESS_MAIN(tst_components)
#include "tst_components.moc"
