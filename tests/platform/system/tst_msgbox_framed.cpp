// The platform's boxes under a real window manager, which offers to minimise
// every window it frames and takes the window a box belongs to along: the
// program would run on with nothing on the screen.
#include "platform/system/msgbox.h"
#include "support/AppMain.h"

#include "support/BoxOnScreen.h"
#include "support/WindowManagerSync.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

class tst_msgbox_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void minimisedBoxComesBackWithItsWindow_data();
    void minimisedBoxComesBackWithItsWindow();

private:
    WindowManagerSync::Openbox m_windowManager;
};

void tst_msgbox_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
}

void tst_msgbox_framed::cleanupTestCase()
{
    m_windowManager.stop();
}

void tst_msgbox_framed::minimisedBoxComesBackWithItsWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("overWindow"); // asked from a window the user works in
    for (bool over : {true, false}) {
        const QByteArray where = over ? " over a window" : " alone";
        QTest::newRow("number too large" + where) << QStringLiteral("exclamation") << over;
        QTest::newRow("question" + where) << QStringLiteral("yes no cancel") << over;
        QTest::newRow("help" + where) << QStringLiteral("help") << over;
        QTest::newRow("system modal" + where) << QStringLiteral("system modal") << over;
        QTest::newRow("input" + where) << QStringLiteral("input") << over;
    }
}

// Each box as the program asks it; minimised as its title bar's button does,
// by asking the window manager.
void tst_msgbox_framed::minimisedBoxComesBackWithItsWindow()
{
    QFETCH(QString, kind);
    QFETCH(bool, overWindow);
    QWidget estimate;
    if (overWindow) {
        estimate.resize(400, 300);
        estimate.show();
        estimate.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&estimate, 60000));
    }
    QStringList faults;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box) {
            faults << QStringLiteral("no box");
            return;
        }
        faults = BoxOnScreen::faultsAfterMinimising(box, overWindow ? &estimate : nullptr);
        // The box still answers.
        if (box->isVisible())
            box->reject();
        answered = true;
    });
    if (kind == QLatin1String("input")) {
        InputBox(QStringLiteral("Enter the width in inches for column 3"), QString(), QStringLiteral("1"));
    } else {
        int style = MsgBoxStyle::vbOKOnly;
        if (kind == QLatin1String("exclamation"))
            style = MsgBoxStyle::vbExclamation;
        else if (kind == QLatin1String("yes no cancel"))
            style = MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion;
        else if (kind == QLatin1String("help"))
            style = MsgBoxStyle::vbCritical | MsgBoxStyle::vbMsgBoxHelpButton;
        else if (kind == QLatin1String("system modal"))
            style = MsgBoxStyle::vbSystemModal | MsgBoxStyle::vbInformation;
        MsgBox(QStringLiteral("Too large."), style, QStringLiteral("Number too large"));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    QVERIFY(answered);
}

TEGWELL_TEST_MAIN(tst_msgbox_framed)
#include "tst_msgbox_framed.moc"
