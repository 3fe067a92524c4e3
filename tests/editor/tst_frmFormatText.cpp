/*
 * Types text into the Text to Image dialog and checks the picture that reaches the header and
 * footer designer. The text and its style travel through globals: the dialog writes gTextImageText
 * and the style flags, and the designer draws the text in the font of the dialog's box. One test
 * opens the dialog from the designer's toolbar; the others build it on the stack and use it
 * directly. A document has to be chosen in the designer first, which init does.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmFormatText.h"
#include "editor/frmHeadFoot.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ModalDriver.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QApplication>
#include <QClipboard>
#include <QTextEdit>
#include <QtTest>

class tst_frmFormatText : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void transferFromTheDesigner();
    void enterAtTheEndIsDropped_data();
    void enterAtTheEndIsDropped();
    void stylesAndColour();
    void pictureFollowsTheFont();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    frmHeadFoot *w = nullptr;
};

void tst_frmFormatText::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    // These globals outlive the dialog, so a style or text left by one test would show up in the
    // next.
    gTextImageBold = gTextImageItalic = gTextImageUnderline = false;
    gTextImageText.clear();
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    w = Forms::get<frmHeadFoot>();
    w->show();
    w->cboHeader->AddItem(QStringLiteral("Proposal"));
    w->cboHeader->setListIndex(0);
}

void tst_frmFormatText::cleanup()
{
    unloadAllAnsweringNo();
    m_screen.reset();
}

void tst_frmFormatText::transferFromTheDesigner()
{
    bool ran = false;
    whenModalOpens<frmFormatText>([&](frmFormatText *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("  Text to Image"));
        // Transfer is hidden when the dialog opens and visible once text and Enter have been
        // given. The Tab and the closing Enter leave nothing in the handed text, which is plain
        // "Roof".
        QVERIFY(!d->cmdInsert->isVisible());
        QTest::keyClicks(d->txtFormatText, "Roof");
        QTest::keyClick(d->txtFormatText, Qt::Key_Tab);
        QTest::keyClick(d->txtFormatText, Qt::Key_Return);
        QVERIFY(d->cmdInsert->isVisible());
        QTest::mouseClick(d->cmdInsert, Qt::LeftButton);
        QCOMPARE(gTextImageText, QStringLiteral("Roof"));
        // The dialog stays for another transfer; Esc closes it.
        QVERIFY(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
        ran = true;
    });
    w->rftHeaderFooter->setText(QStringLiteral("ab"));
    w->rftHeaderFooter->setSelStart(1);
    QTest::mouseClick(w->cmdToolButton[13], Qt::LeftButton);
    QVERIFY(ran);
    // The picture counts as one character: the two letters and the picture make three.
    QCOMPARE(w->rftHeaderFooter->Text().size(), 3);
    QVERIFY(w->rftHeaderFooter->TextRTF().contains(QLatin1String("\\pict")));
    QVERIFY(!QApplication::clipboard()->image().isNull());
}

void tst_frmFormatText::enterAtTheEndIsDropped_data()
{
    // In this column "\n" stands for the Enter key and "\b" for Backspace; other strings are typed
    // as they are.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("handed");
    QTest::newRow("Roof Enter") << QStringList{"Roof", "\n"} << QStringLiteral("Roof");
    // An Enter with text after it is kept and becomes a carriage return and line feed; one at the
    // very end is dropped.
    QTest::newRow("Roof Enter Ridge") << QStringList{"Roof", "\n", "Ridge"} << QStringLiteral("Roof\r\nRidge");
    QTest::newRow("Enter then deleted") << QStringList{"R", "\n", "\b", "\b"} << QString();
}

void tst_frmFormatText::enterAtTheEndIsDropped()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, handed);
    frmFormatText d(w);
    d.show();
    for (const QString &k : keys) {
        if (k == QLatin1String("\n"))
            QTest::keyClick(d.txtFormatText, Qt::Key_Return);
        else if (k == QLatin1String("\b"))
            QTest::keyClick(d.txtFormatText, Qt::Key_Backspace);
        else
            QTest::keyClicks(d.txtFormatText, k);
    }
    // The size before the transfer is the reference: a picture adds one character, an empty text
    // none.
    const int before = w->rftHeaderFooter->Text().size();
    d.cmdInsert_Click();
    QCOMPARE(gTextImageText, handed);
    // An empty text inserts nothing.
    QCOMPARE(w->rftHeaderFooter->Text().size(), before + (handed.isEmpty() ? 0 : 1));
}

void tst_frmFormatText::stylesAndColour()
{
    frmFormatText d(w);
    d.show();
    // Six toolbar buttons and Transfer, each a picture, none blank.
    for (ClikpadButton *b : {d.cmdToolBar[9], d.cmdToolBar[10], d.cmdToolBar[11], d.cmdToolBar[15], d.cmdToolBar[16],
                             d.cmdToolBar[20], d.cmdInsert}) {
        QVERIFY2(!b->Picture().isNull(), qPrintable(b->objectName()));
        QVERIFY(b->iconSize().height() < b->height());
    }
    QCOMPARE(d.cmdInsert->ToolTipText(), QStringLiteral("Transfer"));
    QTest::mouseClick(d.cmdToolBar[9], Qt::LeftButton);
    QVERIFY(gTextImageBold && d.txtFormatText->font().bold());
    // Ctrl+B switches the same state as button 9, so the second action undoes the first in both
    // the global and the box.
    QTest::keyClick(d.txtFormatText, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!gTextImageBold && !d.txtFormatText->font().bold());
    QTest::keyClick(d.txtFormatText, Qt::Key_U, Qt::ControlModifier);
    QVERIFY(gTextImageUnderline);
    // Bold from the font dialog shows in the box but leaves the global.
    Dialogs::FontChoice f;
    f.name = QStringLiteral("Arial");
    f.size = 20;
    f.bold = true;
    QPalette pal = w->lblFillColor->palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    w->lblFillColor->setPalette(pal);
    // The answers are used up in order: the font, then red, then a cancel. asked() keeps the
    // requests under the same numbers, so asked()[1] is the first colour dialog.
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::fontChoice(f), Dialogs::Answer::colour(Qt::red),
                                      Dialogs::Answer::cancel()});
    QTest::mouseClick(d.cmdToolBar[16], Qt::LeftButton);
    QVERIFY(d.txtFormatText->font().bold());
    QVERIFY(!gTextImageBold);
    QCOMPARE(d.txtFormatText->font().pointSize(), 20);
    // A black box opens the colour dialog on the designer's fill colour.
    QTest::keyClick(d.txtFormatText, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(dialogs.asked()[1].color.color, QColor(Qt::yellow));
    QCOMPARE(d.TextColor(), QColor(Qt::red));
    // The dialog now starts on the box's own red instead of the fill colour, and cancelling it
    // keeps that red.
    QTest::mouseClick(d.cmdToolBar[15], Qt::LeftButton);
    QCOMPARE(dialogs.asked()[2].color.color, QColor(Qt::red));
    QCOMPARE(d.TextColor(), QColor(Qt::red));
}

void tst_frmFormatText::pictureFollowsTheFont()
{
    frmFormatText d(w);
    // The designer takes the font from the dialog this pointer names. It is set by hand because
    // the dialog was not opened from the toolbar.
    w->textImageDialog = &d;
    w->rftHeaderFooter->setBackColor(Qt::white);
    QString one = QStringLiteral("Ridge");
    const QImage single = w->ConvertTextToImage(one);
    const QFontMetrics m(d.txtFormatText->font());
    QCOMPARE(single.size(), QSize(m.horizontalAdvance(one), m.height()));
    QCOMPARE(single.pixelColor(0, single.height() - 1), QColor(Qt::white));
    QString two = QStringLiteral("Ridge\r\nValley flashing");
    const QImage twoLines = w->ConvertTextToImage(two);
    // Two lines give the width of the longer one and twice the line height; the line break itself
    // takes no width.
    QCOMPARE(twoLines.size(), QSize(m.horizontalAdvance(QStringLiteral("Valley flashing")), 2 * m.height()));
    gTextImageBold = true;
    QFont bold = d.txtFormatText->font();
    bold.setBold(true);
    // The global flag alone makes the text bold: the box's own font is not changed, yet the
    // picture has the bold width.
    QCOMPARE(w->ConvertTextToImage(one).width(), QFontMetrics(bold).horizontalAdvance(one));
}

TEGWELL_TEST_MAIN(tst_frmFormatText)
#include "tst_frmFormatText.moc"
