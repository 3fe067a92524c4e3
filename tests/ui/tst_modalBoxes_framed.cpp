// The program's own question boxes under a real window manager, which offers
// to minimise every window it frames: a modal box minimised would leave the
// program showing windows that take no input, and nothing to answer.
#include "ui/frmMessButtons.h"
#include "support/AppMain.h"

#include "platform/controls/forms.h"
#include "support/BoxOnScreen.h"
#include "support/WindowManagerSync.h"
#include "ui/frmMessTemplate.h"
#include "ui/frmMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

class tst_modalBoxes_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void minimisedBoxComesBack_data();
    void minimisedBoxComesBack();

private:
    WindowManagerSync::Openbox m_windowManager;
};

void tst_modalBoxes_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
}

void tst_modalBoxes_framed::cleanupTestCase()
{
    m_windowManager.stop();
}

void tst_modalBoxes_framed::minimisedBoxComesBack_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("prices differ") << QStringLiteral("frmMessageBox");
    QTest::newRow("save as new or rename") << QStringLiteral("frmMessButtons");
    QTest::newRow("action confirmation") << QStringLiteral("frmMessTemplate");
}

// Each box as the program shows it, minimised as its title bar's button
// does, by asking the window manager; then answered from its close box.
void tst_modalBoxes_framed::minimisedBoxComesBack()
{
    QFETCH(QString, box);
    QStringList faults;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto *shown = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!shown || shown->objectName() != box) {
            faults << QStringLiteral("no box");
            return;
        }
        faults = BoxOnScreen::faultsAfterMinimising(shown, nullptr);
        if (shown->isVisible())
            shown->reject();
        answered = true;
    });
    if (box == QLatin1String("frmMessageBox")) {
        frmMessageBox::MessageAction();
    } else if (box == QLatin1String("frmMessButtons")) {
        frmMessButtons::NewMessage(QStringLiteral("Save it?"), QStringLiteral("Save as New or Rename"), 2, 0,
                                   QString(), 0, 2, QString());
    } else {
        frmMessTemplate::gOldName = QStringLiteral("Metal");
        frmMessTemplate::gNewName = QStringLiteral("Metal roof");
        frmMessTemplate::ShowModal();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    QVERIFY(answered);
    QVERIFY(!IsFormLoaded(box));
}

TEGWELL_TEST_MAIN(tst_modalBoxes_framed)
#include "tst_modalBoxes_framed.moc"
