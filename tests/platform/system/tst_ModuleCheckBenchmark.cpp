#include "options/SignatureModule.h"
#include "platform/printer/PrintModule.h"
#include "platform/system/KeyringModule.h"
#include "platform/system/LazyModule.h"
#include "platform/system/ModuleFile.h"
#include "platform/system/NetworkModule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

// What the loader's check of a module's bytes (its shape and its SHA-256
// against the digest the build wrote) adds to the feature's first use: the
// check at that use against the whole first load, the check included. It
// prints the figures side by side and asserts none: times vary with the
// machine and its load.
class tst_ModuleCheckBenchmark : public QObject {
    Q_OBJECT
private slots:
    void checkAgainstFirstLoad_data();
    void checkAgainstFirstLoad();
};

void tst_ModuleCheckBenchmark::checkAgainstFirstLoad_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QByteArray>("symbol");
    QTest::newRow("print") << QByteArray(PrintModule::Name) << QByteArray(PrintModule::SystemDeviceSymbol);
    QTest::newRow("network") << QByteArray(NetworkModule::Name) << QByteArray(NetworkModule::ConnectedSymbol);
    QTest::newRow("keyring") << QByteArray(KeyringModule::Name) << QByteArray(KeyringModule::RunSymbol);
    QTest::newRow("signature") << QByteArray(SignatureModule::Name) << QByteArray(SignatureModule::VerifySymbol);
}

void tst_ModuleCheckBenchmark::checkAgainstFirstLoad()
{
    QFETCH(QByteArray, module);
    QFETCH(QByteArray, symbol);
    const QString path = QFileInfo(QStringLiteral(TEGWELL_CORE_LIBRARY)).dir().filePath(
        QStringLiteral("lib%1.so").arg(QString::fromLatin1(module)));
    QVERIFY(!LazyModule::isLoaded(module));
    QElapsedTimer clock;
    clock.start();
    const QString damage = ModuleFile::damage(path);
    const qint64 checkNs = clock.nsecsElapsed();
    QVERIFY2(damage.isEmpty(), qPrintable(damage));
    QString error;
    clock.restart();
    QVERIFY2(LazyModule::resolve(module, symbol, &error), qPrintable(error));
    const qint64 loadNs = clock.nsecsElapsed();
    qInfo("%-10s %8lld bytes: check %7.2f ms, first load with its check %7.2f ms", module.constData(),
          QFileInfo(path).size(), checkNs / 1e6, loadNs / 1e6);
}

QTEST_GUILESS_MAIN(tst_ModuleCheckBenchmark)

#include "tst_ModuleCheckBenchmark.moc"
