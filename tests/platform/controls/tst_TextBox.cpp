#include "platform/controls/TextBox.h"

#include <QPlainTextEdit>
#include <QtTest>

class tst_TextBox : public QObject {
    Q_OBJECT
private slots:
    void multiLineTextEndsLinesWithCrLf();
    void multiLineTypingRunsKeyRulesAndChange();
    void doubleClickRaisesDblClick();
};

namespace {

bool activate(QWidget &form)
{
    form.resize(300, 200);
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

} // namespace

void tst_TextBox::multiLineTextEndsLinesWithCrLf()
{
    TextBox box;
    box.setText("kept");
    box.setMultiLine(true);
    QVERIFY(box.MultiLine());
    QCOMPARE(box.Text(), QString("kept"));
    int changes = 0;
    connect(&box, &TextBox::Change, [&] { ++changes; });
    box.setText("one\r\ntwo\r\n\r\nfour");
    QCOMPARE(changes, 1);
    QCOMPARE(box.findChild<QPlainTextEdit *>()->blockCount(), 4);
    QCOMPARE(box.Text(), QString("one\r\ntwo\r\n\r\nfour"));
    box.setText("one\r\ntwo\r\n\r\nfour");
    QCOMPARE(changes, 1);
}

void tst_TextBox::multiLineTypingRunsKeyRulesAndChange()
{
    QWidget form;
    auto *box = new TextBox(&form);
    box->setMultiLine(true);
    box->setGeometry(0, 0, 200, 100);
    QVERIFY(activate(form));
    box->SetFocus();
    int changes = 0;
    connect(box, &TextBox::Change, [&] { ++changes; });
    connect(box, &TextBox::KeyPress, [](int &KeyAscii) {
        if (KeyAscii == '?')
            KeyAscii = 0;
        else if (KeyAscii == 'x')
            KeyAscii = 'X';
    });
    QTest::keyClicks(QApplication::focusWidget(), "a?x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "b");
    QCOMPARE(box->Text(), QString("aX\r\nb"));
    QCOMPARE(changes, 4);
}

void tst_TextBox::doubleClickRaisesDblClick()
{
    QWidget form;
    auto *single = new TextBox(&form);
    single->setText(QStringLiteral("two words"));
    auto *multi = new TextBox(&form);
    multi->setMultiLine(true);
    multi->setGeometry(0, 40, 200, 100);
    QVERIFY(activate(form));
    int singleClicks = 0, multiClicks = 0;
    connect(single, &TextBox::DblClick, [&] { ++singleClicks; });
    connect(multi, &TextBox::DblClick, [&] { ++multiClicks; });
    QTest::mouseDClick(single, Qt::LeftButton);
    QTest::mouseDClick(multi->findChild<QPlainTextEdit *>()->viewport(), Qt::LeftButton);
    QCOMPARE(singleClicks, 1);
    QCOMPARE(multiClicks, 1);
    // only the left button, and the text stays
    QTest::mouseDClick(single, Qt::RightButton);
    QCOMPARE(singleClicks, 1);
    QCOMPARE(single->Text(), QStringLiteral("two words"));
}

QTEST_MAIN(tst_TextBox)
#include "tst_TextBox.moc"
