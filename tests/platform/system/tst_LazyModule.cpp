#include "options/SignatureModule.h"
#include "options/UpdateManifest.h"
#include "platform/printer/PrintModule.h"
#include "platform/runtime/AppError.h"
#include "platform/system/KeyringModule.h"
#include "platform/system/LazyModule.h"
#include "platform/system/ModuleFile.h"
#include "platform/system/NetworkModule.h"
#include "platform/system/SecretStore.h"
#include "platform/system/smtp.h"
#include "support/ChildOnCore.h"
#include "support/DamagedLibrary.h"
#include "support/SwapAtLoad.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Modules beside the core library, loaded on first use.
class tst_LazyModule : public QObject {
    Q_OBJECT
private slots:
    void modulesLoadOnFirstUse_data();
    void modulesLoadOnFirstUse();
    void missingModuleOrFunctionIsToldNotFatal();
    void damagedModuleIsToldThenPutBackWorks_data();
    void damagedModuleIsToldThenPutBackWorks();
    void builtModulesCarryTheirDigest_data();
    void builtModulesCarryTheirDigest();
    void moduleWithoutItsWholeDigestIsRefused();
    void moduleReplacedAtTheLoadIsNotRun_data();
    void moduleReplacedAtTheLoadIsNotRun();
};

namespace {

bool mapped(const QByteArray &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part);
}

} // namespace

void tst_LazyModule::modulesLoadOnFirstUse_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<QByteArray>("library");
    QTest::newRow("keyring") << QByteArray(KeyringModule::Name) << QByteArray(KeyringModule::RunSymbol)
                             << QByteArray("libqt6keychain");
    QTest::newRow("signature") << QByteArray(SignatureModule::Name) << QByteArray(SignatureModule::VerifySymbol)
                               << QByteArray("libcrypto");
    QTest::newRow("network") << QByteArray(NetworkModule::Name) << QByteArray(NetworkModule::ConnectedSymbol)
                             << QByteArray("libQt6Network");
}

void tst_LazyModule::modulesLoadOnFirstUse()
{
    QFETCH(QByteArray, module);
    QFETCH(QByteArray, symbol);
    QFETCH(QByteArray, library);
    QVERIFY(!mapped(library));
    QVERIFY(!LazyModule::isLoaded(module));
    QString error;
    QVERIFY2(LazyModule::resolve(module, symbol, &error), qPrintable(error));
    QVERIFY(LazyModule::isLoaded(module));
    QVERIFY(mapped(library));
    // Named so that another process, a debugger above all, reads the module
    // by the name the loader keeps.
    const QFunctionPointer function = LazyModule::resolve(module, symbol);
    QFile built(QFileInfo(QStringLiteral(TEGWELL_CORE_LIBRARY)).dir().filePath(QStringLiteral("lib%1.so").arg(QLatin1String(module))));
    QVERIFY(built.open(QIODevice::ReadOnly));
    QVERIFY2(mappedFileBytesElsewhere(reinterpret_cast<const void *>(function)) == built.readAll(),
             "another process does not read the module by the loader's name for it");
    // Asked again, the same function from the module already loaded.
    QVERIFY(LazyModule::resolve(module, symbol) == LazyModule::resolve(module, symbol));
}

void tst_LazyModule::missingModuleOrFunctionIsToldNotFatal()
{
    QString error;
    QVERIFY(!LazyModule::resolve("tegwell_nosuchmodule", "f", &error));
    QVERIFY(error.contains(QLatin1String("tegwell_nosuchmodule")));
    QVERIFY(!LazyModule::isLoaded("tegwell_nosuchmodule"));
    error.clear();
    QVERIFY(!LazyModule::resolve(KeyringModule::Name, "tegwell_no_such_function", &error));
    QVERIFY(!error.isEmpty());
}

namespace {

constexpr char kDamageRole[] = "use a damaged module, then the one put back";

// What one use of the feature a module serves told: "works", or "told "
// and the words the user would read.
QString useOnce(const QString &feature)
{
    if (feature == QLatin1String("print")) {
        try {
            return PrintModule::systemPrinters() ? QStringLiteral("works") : QStringLiteral("no printers");
        } catch (const AppError &e) {
            return QStringLiteral("told ") + e.description();
        }
    }
    if (feature == QLatin1String("mail")) {
        // Port 9 refuses: a mail that gets as far as that reached the network.
        SmtpClient client;
        SmtpClient::Settings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = 9;
        client.setSettings(settings);
        MailMessage message;
        message.from = QStringLiteral("office@example.test");
        message.to = {QStringLiteral("client@example.test")};
        message.subject = QStringLiteral("Estimate 1042");
        message.setText(QStringLiteral("Attached."));
        client.sendAndWait(message, 60000);
        return client.lastErrorText().contains(QLatin1String("network support"))
                   ? QStringLiteral("told ") + client.lastErrorText()
                   : QStringLiteral("works");
    }
    if (feature == QLatin1String("keyring")) {
        // Without a keyring on the test's bus the module answers for itself.
        SecretStore::Keyring keyring(5000);
        QString secret;
        keyring.read(QStringLiteral("probe"), &secret);
        return SecretStore::lastErrorText().contains(QLatin1String("could not be reached"))
                   ? QStringLiteral("told ") + SecretStore::lastErrorText()
                   : QStringLiteral("works");
    }
    // A manifest signed once by a throwaway key; the test links no libcrypto
    // of its own, so that the module is seen to bring it.
    const QByteArray manifest("version=9.1\n");
    const QByteArray signature("WRTHZSPdroi44oAjv8hhVvcY2Z+aRs3XDLGindsTl4Is3LgEhMm7v5vLa1TkOyPXHZZLxWrsA7TFWVlKO4HxAg==");
    const QString key = QStringLiteral("WAYhj19ZMpQ3tit3l2SwbfJry77nAqiwRJ2znRtiwi8=");
    QString reason;
    return UpdateManifest::VerifySignature(manifest, signature, key, &reason)
               ? QStringLiteral("works")
               : QStringLiteral("told ") + reason;
}

// The child's part: its core library stands alone in a folder; the module
// is put there damaged in each way in turn and used, then put back whole
// and used again, all in one run.
int useDamagedThenPutBack(const QString &feature, const QString &module, const QString &whole)
{
    QTextStream out(stdout);
    QFile source(whole);
    if (!source.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray bytes = source.readAll();
    for (const LibraryDamage &damage : libraryDamages()) {
        if (!placeDamaged(module, damage, bytes))
            return 4;
        out << damage.name << ": " << useOnce(feature).simplified() << Qt::endl;
    }
    if (!placeWhole(module, bytes))
        return 5;
    out << "put back: " << useOnce(feature) << Qt::endl;
    return 0;
}

} // namespace

void tst_LazyModule::damagedModuleIsToldThenPutBackWorks_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("told");     // how the feature's words begin
    QTest::newRow("print") << "print" << "tegwell_print" << "Printing could not be started: ";
    QTest::newRow("mail") << "mail" << "tegwell_net" << "The network support could not be loaded (";
    QTest::newRow("keyring") << "keyring" << "tegwell_keyring" << "The system keyring could not be reached: ";
    QTest::newRow("signature") << "signature" << "tegwell_signature" << "The signature check could not be loaded: ";
}

// On the old code a module cut at 1,000, 4,096 or 20,000 bytes ended the
// program with a bus error in the loader, and a module put back stayed
// failed until a restart; the words named Qt's last guess at the file. A
// module of the right size with zeros inside its code passed the check and
// ended the program at its first use; one for another machine was told as
// "No such file or directory".
void tst_LazyModule::damagedModuleIsToldThenPutBackWorks()
{
    QFETCH(QString, feature);
    QFETCH(QString, module);
    QFETCH(QString, told);
    QTemporaryDir beside;
    const QString core = QStringLiteral(TEGWELL_CORE_LIBRARY);
    const QString file = QStringLiteral("lib%1.so").arg(module);
    const QString at = beside.filePath(file);
    const auto started = childOnCoreIn(beside.path(), core, QString::fromLatin1(kDamageRole),
                                       {feature, at, QFileInfo(core).dir().filePath(file)});
    QVERIFY(started);
    ChildProgram &child = *started;

    for (const LibraryDamage &damage : libraryDamages()) {
        const QString line = QString::fromLocal8Bit(child.readLine());
        const QString expected = damage.name + QLatin1String(": told ") + told + QLatin1String("Cannot load library ") + at;
        QVERIFY2(line.startsWith(expected) && line.contains(damage.reason), qPrintable(line));
    }
    QCOMPARE(child.readLine(), QByteArray("put back: works"));
    QVERIFY(child.finished());
}

void tst_LazyModule::builtModulesCarryTheirDigest_data()
{
    QTest::addColumn<QString>("module");
    for (const char *module : {"libtegwell_print.so", "libtegwell_net.so", "libtegwell_keyring.so",
                               "libtegwell_signature.so", "components/libwirebox.so", "components/libwirebox_net.so"})
        QTest::newRow(module) << QString::fromLatin1(module);
}

// The build's record in the form the loader reads, the tests' copies
// write and sha256sum -c checks.
void tst_LazyModule::builtModulesCarryTheirDigest()
{
    QFETCH(QString, module);
    const QString path = QFileInfo(QStringLiteral(TEGWELL_CORE_LIBRARY)).dir().filePath(module);
    QFile library(path);
    QVERIFY(library.open(QIODevice::ReadOnly));
    const QByteArray whole = library.readAll();
    QFile recorded(path + QStringLiteral(".sha256"));
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), recordedDigest(path, whole));
    QVERIFY(ModuleFile::damage(path).isEmpty());
}

// A module copied without its digest, or beside a digest cut short, cannot
// be told whole and is not loaded.
void tst_LazyModule::moduleWithoutItsWholeDigestIsRefused()
{
    QTemporaryDir folder;
    const QString built = QFileInfo(QStringLiteral(TEGWELL_CORE_LIBRARY)).dir().filePath(QStringLiteral("libtegwell_keyring.so"));
    const QString path = folder.filePath(QStringLiteral("libtegwell_keyring.so"));
    QVERIFY(QFile::copy(built, path));
    QCOMPARE(ModuleFile::damage(path),
             QStringLiteral("the file cannot be told whole: its digest libtegwell_keyring.so.sha256 is missing"));
    QFile digest(path + QStringLiteral(".sha256"));
    QVERIFY(digest.open(QIODevice::WriteOnly));
    QVERIFY(digest.write("4a5b") == 4);
    digest.close();
    QCOMPARE(ModuleFile::damage(path),
             QStringLiteral("the file cannot be told whole: its digest libtegwell_keyring.so.sha256 is damaged"));
    QString error;
    QVERIFY(!ModuleFile::open(path, &error));
    QVERIFY(error.startsWith(QStringLiteral("Cannot load library ") + path + QStringLiteral(": the file cannot be told whole")));
}

void tst_LazyModule::moduleReplacedAtTheLoadIsNotRun_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<QString>("swapped");    // what replaces the file at the load
    QTest::addColumn<bool>("inPlace");       // written over, else renamed into place
    QTest::addColumn<int>("pathBytes");      // at least; 0 for a temporary folder's
    const QByteArray run(KeyringModule::RunSymbol), verify(SignatureModule::VerifySymbol);
    const QByteArray connected(NetworkModule::ConnectedSymbol);
    const QString keyring = QStringLiteral("libtegwell_keyring.so"), signature = QStringLiteral("libtegwell_signature.so");
    QTest::newRow("keyring, another module") << keyring << run << signature << false << 0;
    QTest::newRow("keyring, zeroed code") << keyring << run << "zeroed" << false << 0;
    QTest::newRow("signature, another module") << signature << verify << keyring << false << 0;
    QTest::newRow("network, zeroed code") << "libtegwell_net.so" << connected << "zeroed" << false << 0;
    // A path longer than a sealed copy's name takes.
    QTest::newRow("long path, written over") << keyring << run << signature << true << 300;
    QTest::newRow("long path, renamed into place") << signature << verify << keyring << false << 600;
    QTest::newRow("written over") << signature << verify << keyring << true << 0;
}

// On the old code the file was checked through one open and loaded by its
// path again: what was renamed into place between the two ran unchecked;
// and a path too long to name a copy was loaded from the file itself, so
// what was written into it after the check ran.
void tst_LazyModule::moduleReplacedAtTheLoadIsNotRun()
{
    QFETCH(QString, module);
    QFETCH(QByteArray, symbol);
    QFETCH(QString, swapped);
    QFETCH(bool, inPlace);
    QFETCH(int, pathBytes);
    const QDir built = QFileInfo(QStringLiteral(TEGWELL_CORE_LIBRARY)).dir();
    QFile source(built.filePath(module));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    QTemporaryDir temporary;
    QString folderPath = temporary.path();
    while (QFile::encodeName(folderPath + QLatin1Char('/') + module).size() < pathBytes)
        folderPath += QLatin1Char('/') + QString(40, QLatin1Char('d'));
    QVERIFY(QDir().mkpath(folderPath));
    const QDir folder(folderPath);
    const QString path = folder.filePath(module);
    const QString other = folder.filePath(QStringLiteral("incoming"));
    QVERIFY(placeWhole(path, whole));
    if (swapped == QLatin1String("zeroed")) {
        const LibraryDamage zeroed{QStringLiteral("zeroed"), LibraryDamage::ZeroedCode};
        QVERIFY(placeDamaged(other, zeroed, whole));
    } else {
        QVERIFY(QFile::copy(built.filePath(swapped), other));
    }
    const QByteArray incoming = [&] { QFile f(other); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }();

    if (inPlace) {
        swapAtNextLoad() = [&] {
            QFile over(path);
            if (over.open(QIODevice::ReadWrite | QIODevice::Truncate))
                over.write(incoming);
        };
    } else {
        renameAtNextLoad(other, path);
    }
    QString error;
    void *library = ModuleFile::open(path, &error);
    QVERIFY2(library, qPrintable(error));
    QVERIFY(!swapAtNextLoad());
    QFile atPath(path);
    QVERIFY(atPath.open(QIODevice::ReadOnly));
    QCOMPARE(atPath.readAll(), incoming);        // the swap took place
    void *function = ModuleFile::function(library, symbol.constData(), path, &error);
    QVERIFY2(function, qPrintable(error));
    QVERIFY(mappedFileBytes(function) == whole);   // and what runs is what was checked
    QVERIFY(mappedFileBytesElsewhere(function) == whole);
    QCOMPARE(ModuleFile::folderOf(function), folder.path());
}

int main(int argc, char **argv)
{
    if (ChildProgram::role() == QLatin1String(kDamageRole)) {
        QApplication app(argc, argv);
        const QStringList args = app.arguments();
        return useDamagedThenPutBack(args.value(1), args.value(2), args.value(3));
    }
    QCoreApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_LazyModule t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_LazyModule.moc"
