// The quick grid is kept in QuickGrid.dat, 8-bit text: its cell editor
// refuses a letter the file has no byte for, typed or pasted, and Save
// writes no "?" under its notice.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"

#include <QtTest>

class tst_TEGDESK_letters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void quickBidRefusesTheLetter();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
};

void tst_TEGDESK_letters::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("JCGrid.ini") || file.name == QLatin1String("QuickGrid.dat"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    gFirstRun = false;
    gAutoFlashDataUpdates = false;
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
}

void tst_TEGDESK_letters::cleanup()
{
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

void tst_TEGDESK_letters::quickBidRefusesTheLetter()
{
    const QString path = gMyPath + QStringLiteral("/QuickGrid.dat");
    const QByteArray shipped = fileBytes(path);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    const qint64 lost = codepage::substitutions();
    desk->PicQuickBid->setVisible(true);
    FlexGrid *g = desk->GridQuick;
    TextBox *editor = desk->txtQuickBid;
    clickCell(g, 8, 1);
    QCoreApplication::processEvents();
    QVERIFY(editor->hasFocus());
    QToolTip::hideText();
    typeLetters(editor, QStringLiteral("\u017Bupek boot"));
    QTRY_COMPARE(QToolTip::text(), CodePageGuard::tip(QStringLiteral("\u017B")));
    QVERIFY(pasteIsRefused(editor, QStringLiteral(" \u0142"), QStringLiteral("\u0142")));
    QCOMPARE(editor->Text(), QStringLiteral("upek boot"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("12.35"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
    QCOMPARE(desk->lblMsg->Caption(), QStringLiteral("Quick Grid updated "));
    const QByteArray saved = fileBytes(path);
    QVERIFY2(saved.contains("upek boot\t12.35"), saved.constData());
    QCOMPARE(saved.count('?'), shipped.count('?'));
    QCOMPARE(codepage::substitutions(), lost);
}

QTEST_MAIN(tst_TEGDESK_letters)
#include "tst_TEGDESK_letters.moc"
