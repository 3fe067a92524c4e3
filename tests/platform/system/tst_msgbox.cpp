#include "platform/system/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_msgbox : public QObject {
    Q_OBJECT
private slots:
    void helpButtonOpensTheTopicAndKeepsTheBox();
    void scriptedBoxesRecordTheHelpTopic();
};

void tst_msgbox::helpButtonOpensTheTopicAndKeepsTheBox()
{
    QList<std::pair<QString, int>> opened;
    setMsgBoxHelpOpener([&](const QString &file, int context) { opened.append({file, context}); });
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->button(QMessageBox::Help)->click();
        QCoreApplication::processEvents();
        stayedOpen = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    const MsgBoxResult answer = MsgBox(QStringLiteral("You must be connected"),
                                       MsgBoxStyle::vbCritical | MsgBoxStyle::vbMsgBoxHelpButton, QStringLiteral("T"),
                                       QStringLiteral("/data/Tegwell.chm"), 93);
    QCOMPARE(answer, MsgBoxResult::OK);
    QVERIFY(stayedOpen);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].first, QStringLiteral("/data/Tegwell.chm"));
    QCOMPARE(opened[0].second, 93);
    setMsgBoxHelpOpener({});
}

void tst_msgbox::scriptedBoxesRecordTheHelpTopic()
{
    ScriptedMessageBoxes boxes;
    MsgBox(QStringLiteral("x"), 16400, QString(), QStringLiteral("h.chm"), 26);
    QCOMPARE(boxes.asked()[0].helpFile, QStringLiteral("h.chm"));
    QCOMPARE(boxes.asked()[0].context, 26);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Tegwell"));
}

QTEST_MAIN(tst_msgbox)
#include "tst_msgbox.moc"
