/*
 * Checks frmMessageBox, a modal box shown when the proposal price and the total bid price differ:
 * its texts in each pricing mode and the number each way of leaving it returns. The prices come
 * from a function stored in priceSource(), the mode from the global gDetailPricingMode.
 * MessageAction() opens the box and returns its answer once it closes, so the clicks are queued
 * beforehand with whenModalOpens.
 */
#include "ui/frmMessageBox.h"
#include "support/AppMain.h"

#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/forms.h"
#include "support/ModalDriver.h"
#include "ui/ScriptedPrompts.h"

#include <QtTest>

class tst_frmMessageBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void wording_data();
    void wording();
    void answers_data();
    void answers();
    void script();
};

void tst_frmMessageBox::init()
{
    // Runs before each test and each data row, so the source that wording() installs does not
    // reach later tests. The prices are, in order, the proposal, the total in detail pricing and
    // the total in job cost.
    frmMessageBox::priceSource() = [] {
        return frmMessageBox::Prices{"$12,000.00", "$11,500.00", "$11,900.00"};
    };
}

void tst_frmMessageBox::wording_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // These trailing spaces belong to the message and the comparison is exact, so their number
    // matters.
    const QString blanks(14, ' ');
    const QString end = "\r\nTo continue using different prices, click OK\r\nTo cancel, click Cancel";
    // The two totals differ, 11,500 against 11,900, so a box that read the wrong one for its mode
    // would fail.
    QTest::newRow("detail pricing")
        << true << "$12,000.00" << "Detail Price and Proposal Price Mismatch" << "Use Detail Cost"
        << "This Proposal Price is different than the Detail Bid Price" + blanks
               + "\r\n\r\nThis Proposal price: $12,000.00\r\nTotal Bid Price in Detail Pricing: "
                 "$11,500.00\r\nTo use the Total Bid Price in Detail Price, Click Detail Cost "
                 "Price" + end;
    QTest::newRow("job-cost pricing")
        << false << "$12,000.00" << " Prices are different in Proposal and Job Cost !"
        << "Job Cost Price"
        << "This Proposal Price is different than the Total Bid Price" + blanks
               + "\r\n\r\nThis Proposal price: $12,000.00\r\nThe Total Bid Price in Job Cost: "
                 "$11,900.00\r\nTo use the Total Bid Price in Job Cost Click Job Cost Price" + end;
    QTest::newRow("empty proposal cell")
        << false << "" << " Prices are different in Proposal and Job Cost !" << "Job Cost Price"
        << "This Proposal Price is different than the Total Bid Price" + blanks
               + "\r\n\r\nThis Proposal price: \r\nThe Total Bid Price in Job Cost: "
                 "$11,900.00\r\nTo use the Total Bid Price in Job Cost Click Job Cost Price" + end;
}

void tst_frmMessageBox::wording()
{
    QFETCH(bool, detail);
    QFETCH(QString, proposal);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    QFETCH(QString, message);
    gDetailPricingMode = detail;
    // The price is captured by value because the stored function outlives this call.
    frmMessageBox::priceSource() = [proposal] {
        return frmMessageBox::Prices{proposal, "$11,500.00", "$11,900.00"};
    };
    whenModalOpens<frmMessageBox>([&](frmMessageBox *w) {
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->cmdUseJobCost->Caption(), button);
        QCOMPARE(w->lblMessage->Caption(), message);
        QCOMPARE(w->size(), QSize(455, 196));
        QCOMPARE(w->cmdOk->ToolTipText(), QString("Use the price entered"));
        QCOMPARE(w->cmdOk->TipTitle(), QString("Information"));
        QCOMPARE(w->cmdOk->TipStyle(), 1);
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    });
    QCOMPARE(frmMessageBox::MessageAction(), 1);
    // init() resets the prices but not this global; left true, it would carry the detail wording
    // into later tests.
    gDetailPricingMode = false;
}

void tst_frmMessageBox::answers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << "cmdOk" << 1;
    QTest::newRow("use total") << "cmdUseJobCost" << 2;
    QTest::newRow("cancel") << "cmdCancel" << 3;
    // An empty name selects close() in answers(). That way out returns 0, distinct from the 3 of
    // Cancel.
    QTest::newRow("close box") << "" << 0;
}

void tst_frmMessageBox::answers()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    whenModalOpens<frmMessageBox>([&](frmMessageBox *w) {
        if (button.isEmpty())
            w->close();
        else
            QTest::mouseClick(w->findChild<ClikpadButton *>(button), Qt::LeftButton);
    });
    QCOMPARE(frmMessageBox::MessageAction(), answer);
    QVERIFY(!IsFormLoaded("frmMessageBox"));
}

void tst_frmMessageBox::script()
{
    ScriptedPrompts script({2});
    QCOMPARE(frmMessageBox::MessageAction(), 2);
    // What the script records as the prompt is the proposal price from priceSource(), not the
    // message text.
    QCOMPARE(script.asked().first().prompt, QString("$12,000.00"));
    QString text;
    frmMessageBox::mymessage(text);
    // The text is returned through the argument. It has four line breaks, where the messages
    // compared in wording() have six.
    QCOMPARE(text.count("\r\n"), 4);
}

TEGWELL_TEST_MAIN(tst_frmMessageBox)
#include "tst_frmMessageBox.moc"
