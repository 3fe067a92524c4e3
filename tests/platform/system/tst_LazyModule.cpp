#include "options/SignatureModule.h"
#include "platform/system/KeyringModule.h"
#include "platform/system/LazyModule.h"
#include "platform/system/NetworkModule.h"

#include <QFile>
#include <QtTest>

// Modules beside the core library, loaded on first use.
class tst_LazyModule : public QObject {
    Q_OBJECT
private slots:
    void modulesLoadOnFirstUse_data();
    void modulesLoadOnFirstUse();
    void missingModuleOrFunctionIsToldNotFatal();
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

QTEST_GUILESS_MAIN(tst_LazyModule)
#include "tst_LazyModule.moc"
