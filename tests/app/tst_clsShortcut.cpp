/*
 * Checks the plain values a clsShortcut is built from, the packing of a modifier and a key into
 * one 16-bit hot key, and the search for the system information program. The shortcut tests need
 * nothing from the system. The search goes through PATH, so that test changes the variable for its
 * own duration.
 */
#include "app/basSysInfo.h"
#include "support/AppMain.h"
#include "app/clsShortcut.h"

#include <QtTest>

class tst_clsShortcut : public QObject {
    Q_OBJECT
private slots:
    void textsEndAtTheirFirstNul();
    void hotKeyPacksModifierAndKey_data();
    void hotKeyPacksModifierAndKey();
    void msInfoPathIsTheInstalledProgramOrEmpty();
};

void tst_clsShortcut::textsEndAtTheirFirstNul()
{
    const QChar nul(0);
    // The texts carry nuls and leftovers behind them, as fixed buffers do. The arguments begin
    // with a nul, so they come out empty although an "x" follows.
    const clsShortcut s(QStringLiteral("/usr/bin/tegwell") + nul + QStringLiteral("junk"), QString(nul) + "x",
                        QStringLiteral("/home/ann"), QStringLiteral("Roof estimates") + nul + nul,
                        QStringLiteral("/usr/share/icons/t.png") + nul, 3, 7, 0);
    QCOMPARE(s.ExeName(), QStringLiteral("/usr/bin/tegwell"));
    QCOMPARE(s.ExeArgs(), QString());
    QCOMPARE(s.WorkingDir(), QStringLiteral("/home/ann"));
    QCOMPARE(s.Description(), QStringLiteral("Roof estimates"));
    QCOMPARE(s.IconFile(), QStringLiteral("/usr/share/icons/t.png"));
    QCOMPARE(s.IconIndex(), 3);
    QCOMPARE(s.ShowCommand(), 7);
    const clsShortcut empty;
    QCOMPARE(empty.ExeName(), QString());
    QCOMPARE(empty.IconIndex(), 0);
}

void tst_clsShortcut::hotKeyPacksModifierAndKey_data()
{
    QTest::addColumn<int>("modifier");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("packed");
    QTest::addColumn<int>("keyBack");
    // The modifier fills the high byte and the key the low one: 6 times 256 plus 0x54 is 0x0654.
    QTest::newRow("Ctrl+Alt+T") << 6 << 0x54 << 0x0654 << 0x54;
    QTest::newRow("no modifier") << 0 << 0x70 << 0x0070 << 0x70;
    QTest::newRow("only the key's low byte counts") << 2 << 0x1241 << 0x0241 << 0x41;
    // The low byte of -1 is 0xFF, and its other bits must not spill into the modifier.
    QTest::newRow("negative key") << 1 << -1 << 0x01FF << 0xFF;
    // 0x8041 is 32833, which as a signed 16-bit number is 32833 - 65536 = -32703. Unpacking still
    // has to return 0x80.
    QTest::newRow("high modifier fills the sign bit") << 0x80 << 0x41 << -32703 << 0x41;
    QTest::newRow("all bits") << 0xFF << 0xFF << -1 << 0xFF;
}

void tst_clsShortcut::hotKeyPacksModifierAndKey()
{
    QFETCH(int, modifier);
    QFETCH(int, key);
    QFETCH(int, packed);
    QFETCH(int, keyBack);
    const qint16 hotKey = clsShortcut::MakeHotKey(quint8(modifier), key);
    QCOMPARE(int(hotKey), packed);
    const clsShortcut s({}, {}, {}, {}, {}, 0, 0, hotKey);
    // Starting values that no row expects show that both outputs are really written.
    quint8 m = 0xAA, k = 0xAA;
    s.GetHotKeyInfo(m, k);
    QCOMPARE(int(m), modifier);
    QCOMPARE(int(k), keyBack);
}

void tst_clsShortcut::msInfoPathIsTheInstalledProgramOrEmpty()
{
    const QByteArray oldPath = qgetenv("PATH");
    // A failed check returns from the function at once, so only a scope guard makes sure that
    // later code gets the old PATH back.
    const auto restore = qScopeGuard([&] { qputenv("PATH", oldPath); });
    QTemporaryDir dir;
    // With this empty folder as the whole path, a copy installed on the machine cannot be found.
    qputenv("PATH", dir.path().toLocal8Bit());
    QCOMPARE(GetMsInfoPath(), QString());

    QFile program(dir.path() + "/kinfocenter");
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    QCOMPARE(GetMsInfoPath(), QString());        // not executable: not a program
    // The same file now counts, which shows that the permission decided and not the name alone.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    QCOMPARE(GetMsInfoPath(), dir.path() + "/kinfocenter");
}

TEGWELL_TEST_MAIN(tst_clsShortcut)
#include "tst_clsShortcut.moc"
