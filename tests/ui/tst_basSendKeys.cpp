/*
 * Checks the key-string parser by itself, then the whole path from string to control. The parser
 * turns a string into key records, which the tests flatten to short text and compare. The sending
 * tests put a real control on screen, give it the focus, send keys and run the event loop, because
 * nothing reaches the control before that.
 */
#include "platform/controls/ComboBox.h"
#include "support/AppMain.h"
#include "platform/controls/TextBox.h"
#include "ui/basSendKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

using namespace basSendKeys;

namespace {
// "16d 9d 9u 16u": code, d(own) or u(p), x when extended.
QString describe(const QList<KeyInput> &keys)
{
    QStringList out;
    // The parts follow a fixed order: code, direction, then x, so an extended Down press reads
    // 40dx.
    for (const KeyInput &k : keys)
        out << QString::number(k.vk) + (k.up ? "u" : "d") + (k.extended ? "x" : "");
    return out.join(' ');
}
} // namespace

// Qt Test feeds each test from the slot of the same name ending in _data. Q_OBJECT in a .cpp file
// needs the .moc include at the end.
class tst_basSendKeys : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void typesIntoFocusedTextBox_data();
    void typesIntoFocusedTextBox();
    void f4DropsDownComboList();
    void nothingWithoutFocus();
};

void tst_basSendKeys::parse_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("records");
    QTest::newRow("shift tab") << "+{TAB}" << "16d 9d 9u 16u";
    QTest::newRow("capital needs shift") << "A" << "16d 65d 65u 16u";
    QTest::newRow("small letter") << "a" << "65d 65u";
    // The count repeats the whole press and release, not one long press.
    QTest::newRow("down twice extended") << "{DOWN 2}" << "40dx 40ux 40dx 40ux";
    QTest::newRow("names any case") << "{down}{Delete}{Right}" << "40dx 40ux 46dx 46ux 39dx 39ux";
    QTest::newRow("end and f4") << "{END}{F4}" << "35dx 35ux 115d 115u";
    QTest::newRow("tilde alone types tilde") << "~" << "16d 192d 192u 16u";
    QTest::newRow("tilde in braces is enter") << "{~}" << "13d 13u";
    // Only the opening mark of an empty group is dropped. What follows is typed as plain
    // characters, so both closing braces arrive here, and one closing bracket in the next row.
    QTest::newRow("empty braces skipped") << "{}}" << "16d 221d 221u 16u 16d 221d 221u 16u";
    QTest::newRow("empty brackets skipped") << "()" << "16d 48d 48u 16u";
    QTest::newRow("lone bracket skipped") << "(abc" << "65d 65u 66d 66u 67d 67u";
    QTest::newRow("count zero is one") << "{DOWN 0}" << "40dx 40ux";
    QTest::newRow("count not a number is one") << "{DOWN x}" << "40dx 40ux";
    QTest::newRow("alt group") << "%(fe)" << "18d 70d 70u 69d 69u 18u";
    // Modifiers are released in the reverse of the order they were pressed.
    QTest::newRow("nested modifiers") << "+^a" << "16d 17d 65d 65u 17u 16u";
    QTest::newRow("held shift adds none") << "+A" << "16d 65d 65u 16u";
    // The count still applies when the name is unknown, so x is typed three times.
    QTest::newRow("unknown name first character") << "{xyz 3}" << "88d 88u 88d 88u 88d 88u";
    QTest::newRow("plus in brackets is plain") << "(+)" << "16d 187d 187u 16u";
    QTest::newRow("lone brace skipped") << "{ab" << "65d 65u 66d 66u";
    QTest::newRow("empty") << "" << "";
}

void tst_basSendKeys::parse()
{
    QFETCH(QString, keys);
    QFETCH(QString, records);
    QCOMPARE(describe(ParseKeys(keys)), records);
}

void tst_basSendKeys::typesIntoFocusedTextBox_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    // Left puts the caret between b and c, backspace removes b, and X lands before c.
    QTest::newRow("type and edit") << "abc{LEFT}{BS}X" << "aXc";
    QTest::newRow("select to end and delete") << "roof{HOME}{RIGHT}+{END}{DEL}" << "r";
    QTest::newRow("punctuation") << "a+b=(c)!" << "aB=c!";
}

void tst_basSendKeys::typesIntoFocusedTextBox()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    TextBox box;
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    // Keys go to the focused widget, so the test stops here if the focus was not gained.
    QCOMPARE(QApplication::focusWidget(), &box);
    int keyPresses = 0;
    connect(&box, &TextBox::KeyPress, [&](int &) { ++keyPresses; });
    SendKeysInput(keys, true);
    QCOMPARE(box.Text(), QString()); // nothing arrives before the event loop runs
    QCoreApplication::processEvents();
    QCOMPARE(box.Text(), text);
    // Right text alone would not show that the control raised its own key event.
    QVERIFY(keyPresses > 0);
}

void tst_basSendKeys::f4DropsDownComboList()
{
    ComboBox combo(nullptr, false);
    combo.AddItem("4/12");
    combo.AddItem("6/12");
    combo.show();
    QApplication::setActiveWindow(&combo);
    combo.setFocus();
    SendKeysInput("{F4}");
    QCoreApplication::processEvents();
    QVERIFY(combo.view()->isVisible());
    combo.hidePopup();
}

void tst_basSendKeys::nothingWithoutFocus()
{
    // This box is never shown or focused, so the keys have no receiver.
    TextBox box;
    SendKeysInput("abc");
    QCoreApplication::processEvents();
    QCOMPARE(box.Text(), QString());
}

TEGWELL_TEST_MAIN(tst_basSendKeys)
#include "tst_basSendKeys.moc"
