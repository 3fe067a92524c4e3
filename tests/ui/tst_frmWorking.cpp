/*
 * Checks the text frmWorking takes from its static mMsg, and that unloading the form leaves no
 * frmMessageBox2 loaded. The statics are set before Forms::get loads the form.
 */
#include "ui/frmWorking.h"
#include "support/AppMain.h"

#include "platform/controls/Label.h"
#include "platform/controls/forms.h"

#include <QtTest>

class tst_frmWorking : public QObject {
    Q_OBJECT
private slots:
    void shortMessageKeepsDesignText();
    void messageShownAndUnloadFlagCleared();
};

void tst_frmWorking::shortMessageKeepsDesignText()
{
    // Eight characters are too few to replace the designed text; the twelve of "Sending mail" in
    // the next test do replace it.
    frmWorking::mMsg = "12345678";
    auto *w = Forms::get<frmWorking>();
    w->show();
    QCOMPARE(w->lblWorking->Caption(), QString("Processing Please Wait..."));
    QCOMPARE(w->windowTitle(), QString("Processing..."));
    QCOMPARE(w->size(), QSize(408, 163));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    Forms::unload(w);
    // Unloading opened and closed the processing notice at once.
    QVERIFY(!IsFormLoaded("frmMessageBox2"));
    QVERIFY(!IsFormLoaded("frmWorking"));
}

void tst_frmWorking::messageShownAndUnloadFlagCleared()
{
    frmWorking::mMsg = "Sending mail";
    frmWorking::mDoNotOpenMessage = true;
    auto *w = Forms::get<frmWorking>();
    QCOMPARE(w->lblWorking->Caption(), QString("Sending mail"));
    Forms::unload(w);
    // The flag serves for one unload: the form clears it itself.
    QVERIFY(!frmWorking::mDoNotOpenMessage);
    QVERIFY(!IsFormLoaded("frmMessageBox2"));
}

TEGWELL_TEST_MAIN(tst_frmWorking)
#include "tst_frmWorking.moc"
