#include "platform/runtime/clock.h"
#include "platform/controls/forms.h"
#include "platform/controls/UnloadQuery.h"

#include <QDialog>
#include <QtTest>

class frmSample : public QDialog {
    Q_OBJECT
};

// Answers the unload question as told and counts the questions.
class frmAsking : public QDialog, public Forms::UnloadQuery {
    Q_OBJECT
public:
    bool answer = true;
    int asked = 0;
    bool queryUnloadByCode() override
    {
        ++asked;
        return answer;
    }
};

class tst_forms : public QObject {
    Q_OBJECT
private slots:
    void formsAreSingleInstancesFoundByAnyCase();
    void unloadDeletesAndForgets();
    void unloadByCodeAsksTheWindowFirst();
    void unloadAllStopsAtARefusal();
    void fixedClockMakesPausesInstant();
};

void tst_forms::formsAreSingleInstancesFoundByAnyCase()
{
    frmSample *a = Forms::get<frmSample>();
    QCOMPARE(Forms::get<frmSample>(), a);
    QCOMPARE(a->objectName(), QStringLiteral("frmSample"));
    QVERIFY(IsFormLoaded("FRMSAMPLE"));
    QVERIFY(!IsFormLoaded("frmOther"));
    Forms::unloadAll();
}

void tst_forms::unloadDeletesAndForgets()
{
    QPointer<frmSample> a = Forms::get<frmSample>();
    Forms::unload(a);
    QVERIFY(a.isNull());
    QVERIFY(!IsFormLoaded("frmSample"));
    // A window deleted by other means is forgotten too.
    QPointer<frmSample> b = Forms::get<frmSample>();
    delete b.data();
    QVERIFY(!IsFormLoaded("frmSample"));
}

void tst_forms::unloadByCodeAsksTheWindowFirst()
{
    QPointer<frmAsking> a = Forms::get<frmAsking>();
    a->answer = false;
    QVERIFY(!Forms::tryUnload(a));
    QVERIFY(a);
    QCOMPARE(a->asked, 1);
    QVERIFY(IsFormLoaded("frmAsking"));
    a->answer = true;
    QVERIFY(Forms::tryUnload(a));
    QVERIFY(a.isNull());
    QVERIFY(!IsFormLoaded("frmAsking"));
}

void tst_forms::unloadAllStopsAtARefusal()
{
    QPointer<frmSample> older = Forms::get<frmSample>();
    QPointer<frmAsking> newer = Forms::get<frmAsking>();
    newer->answer = false;
    QVERIFY(!Forms::tryUnloadAll());
    // The newest refused first: nothing older went either.
    QVERIFY(newer);
    QVERIFY(older);
    newer->answer = true;
    Forms::unloadAll();
    QVERIFY(newer.isNull());
    QVERIFY(older.isNull());
}

void tst_forms::fixedClockMakesPausesInstant()
{
    const QDateTime at(QDate(2026, 3, 4), QTime(9, 15));
    Clock::FixedClock clock(at);
    QElapsedTimer t;
    t.start();
    // Far longer than any loaded machine could take to return.
    Clock::pause(600000);
    QVERIFY(t.elapsed() < 300000);
    QCOMPARE(clock.pauses(), QList<int>{600000});
    QCOMPARE(Clock::now(), at.addMSecs(600000));
}

QTEST_MAIN(tst_forms)
#include "tst_forms.moc"
