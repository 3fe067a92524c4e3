/*
 * Checks the line and caret arithmetic over a RichTextBox against offsets worked out by hand.
 * Offsets run from 0 and count a line break as two characters, while MoveCaretToLine numbers lines
 * from 1 and GetCaretInfo reports the caret's line from 0. Each test sets the text and caret of
 * the box that init has just built, calls the function and reads back the position or the value
 * for a numbered selector.
 */
#include "editor/basGetCurserInfo.h"
#include "support/AppMain.h"
#include "platform/richtext/RichTextBox.h"

#include <QtTest>

class tst_basGetCurserInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void moveCaretToLine_data();
    void moveCaretToLine();
    void caretInfo();
    void emptyBox();
    void longLinesAndSelections();

private:
    // The window owns the box as its parent, so replacing the window in init deletes the old box
    // too; m_box is valid until then.
    std::unique_ptr<QWidget> m_window;
    RichTextBox *m_box = nullptr;
};

void tst_basGetCurserInfo::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 600);
    m_box = new RichTextBox(m_window.get());
    m_box->setGeometry(0, 0, 900, 600);
    // Without wrapping, a line of the text is one row on screen, so the 300-character line counts
    // as a single line.
    m_box->setLineWrapMode(QTextEdit::NoWrap);
    m_window->show();
}

void tst_basGetCurserInfo::moveCaretToLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("caret");
    const QString roof = QStringLiteral("Roof\r\nRidge cap\r\n\r\nValley");
    QTest::newRow("0") << roof << 0 << 0;
    QTest::newRow("negative") << roof << -3 << 0;
    QTest::newRow("1") << roof << 1 << 0;
    QTest::newRow("2") << roof << 2 << 6;
    QTest::newRow("3 empty line") << roof << 3 << 17;
    QTest::newRow("4") << roof << 4 << 19;
    QTest::newRow("past the last") << roof << 5 << 25;
    QTest::newRow("ab cd ef") << QStringLiteral("ab\r\ncd\r\nef") << 3 << 8;
    QTest::newRow("empty last line") << QStringLiteral("ab\r\ncd\r\n") << 3 << 8;
}

void tst_basGetCurserInfo::moveCaretToLine()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, caret);
    m_box->setText(text);
    // A selection is made first so that the final length of 0 proves the move collapses it.
    m_box->setSelStart(1);
    m_box->setSelLength(2);
    MoveCaretToLine(line, *m_box);
    QCOMPARE(m_box->SelStart(), caret);
    QCOMPARE(m_box->SelLength(), 0);
}

void tst_basGetCurserInfo::caretInfo()
{
    m_box->setText(QStringLiteral("Roof\r\nRidge cap\r\n\r\nValley"));
    m_box->setSelStart(10);
    // Offset 10 lies in "Ridge cap": line index 1, start 6, length 9 without the break. Selector 7
    // gives 4 for the four lines of the text, and 1 for the empty box in emptyBox.
    QCOMPARE(GetCaretInfo(*m_box, 3).toInt(), 1);
    QCOMPARE(GetCaretInfo(*m_box, 5).toInt(), 6);
    QCOMPARE(GetCaretInfo(*m_box, 6).toInt(), 9);
    QCOMPARE(GetCaretInfo(*m_box, 7).toInt(), 4);
    QCOMPARE(GetCaretInfo(*m_box, 8).toString(), QStringLiteral("Ridge cap"));
    QCOMPARE(GetCaretInfo(*m_box, 2).toInt(), 0);
    // The whole text is visible: the last line's number.
    QCOMPARE(GetCaretInfo(*m_box, 1).toInt(), 3);
    for (int selector : {0, 9})
        QCOMPARE(GetCaretInfo(*m_box, selector).toString(), QStringLiteral("This should not happen!! Try Again!!"));
    m_box->setSelStart(2);
    m_box->setSelLength(8);
    // Selector 4 gives the end of the selection, 2+8 = 10; with a bare caret it is the caret
    // itself.
    QCOMPARE(GetCaretInfo(*m_box, 4).toInt(), 10);
}

void tst_basGetCurserInfo::emptyBox()
{
    m_box->setText(QString());
    MoveCaretToLine(3, *m_box);
    QCOMPARE(m_box->SelStart(), 0);
    QCOMPARE(GetCaretInfo(*m_box, 3).toInt(), 0);
    QCOMPARE(GetCaretInfo(*m_box, 5).toInt(), 0);
    QCOMPARE(GetCaretInfo(*m_box, 6).toInt(), 0);
    QCOMPARE(GetCaretInfo(*m_box, 7).toInt(), 1);
    QCOMPARE(GetCaretInfo(*m_box, 8).toString(), QString());
}

void tst_basGetCurserInfo::longLinesAndSelections()
{
    const QString line300(300, QLatin1Char('x'));
    QString text = line300;
    for (int i = 0; i < 1500; ++i)
        text += QStringLiteral("\r\nshingle row ") + QString::number(i) + QStringLiteral(" laid straight");
    m_box->setText(text);
    m_box->setSelStart(5);
    QCOMPARE(GetCaretInfo(*m_box, 6).toInt(), 300);
    QCOMPARE(GetCaretInfo(*m_box, 8).toString(), line300);
    // The offset lies beyond 32767, the largest signed 16-bit value, and still inside the text of
    // about 47000 characters.
    m_box->setSelStart(40010);
    QCOMPARE(GetCaretInfo(*m_box, 4).toInt(), 40010);
    // More lines than the box shows: the lines that fit, less one.
    const int visible = GetVisibleLineCount(*m_box);
    // The bounds are loose because the number of rows that fit in 600 pixels depends on the font.
    QVERIFY(visible > 5 && visible < 100);
}

TEGWELL_TEST_MAIN(tst_basGetCurserInfo)
#include "tst_basGetCurserInfo.moc"
