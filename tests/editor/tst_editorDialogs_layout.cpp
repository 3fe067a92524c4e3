/*
 * Opens the editors' dialogs one at a time over a shown frmHeadFoot and searches them for texts
 * that do not fit. The data slot stores a factory for each dialog instead of the dialog itself,
 * because QtTest runs that slot before init; the windows are therefore built in dialogs, once the
 * fake screen and the fixed clock are in place. The date dialog depends on that clock for its
 * longest texts.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmCalendar.h"
#include "editor/frmDateTime.h"
#include "editor/frmFormatText.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmParagraph.h"
#include "editor/frmSymbols.h"
#include "editor/frmTables.h"
#include "editor/frmTabs.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"
#include "support/TextRoom.h"
#include "support/UnloadAll.h"

#include <QtTest>
#include <functional>

using Factory = std::function<QWidget *(QWidget *editor)>;
// Makes the function type known to Qt's meta-type system, through which a data column stores its
// values and QFETCH reads them.
Q_DECLARE_METATYPE(Factory)

// The editors' small dialogs, loaded beside the designer as its commands
// load them: each shows every caption, box and button whole and has a fixed
// border with a close button only.
class tst_editorDialogs_layout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dialogs_data();
    void dialogs();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
};

void tst_editorDialogs_layout::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAutoFlashDataUpdates = false;
    gCalendarFromMainWindow = false;
    gEditorFormName = QStringLiteral("frmHeadFoot");
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728));
    // The longest date texts: a Wednesday in September.
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 9, 30), QTime(23, 59, 58)));
}

void tst_editorDialogs_layout::cleanup()
{
    // Windows go before the clock and the screen, so nothing still open falls back to the real
    // ones while it unloads.
    unloadAllAnsweringNo();
    m_clock.reset();
    m_screen.reset();
}

void tst_editorDialogs_layout::dialogs_data()
{
    QTest::addColumn<Factory>("make");
    // False for the one dialog whose border is not held to a fixed size; the text check applies to
    // it all the same.
    QTest::addColumn<bool>("fixed");
    QTest::newRow("Calendar") << Factory([](QWidget *e) { return new frmCalendar(e); }) << true;
    QTest::newRow("Symbols") << Factory([](QWidget *e) { return new frmSymbols(e); }) << true;
    QTest::newRow("Date and time") << Factory([](QWidget *e) { return new frmDateTime(e); }) << true;
    QTest::newRow("Tables") << Factory([](QWidget *e) { return new frmTables(e); }) << true;
    QTest::newRow("Paragraph") << Factory([](QWidget *e) { return new frmParagraph(e); }) << true;
    QTest::newRow("Tabs") << Factory([](QWidget *e) { return new frmTabs(e); }) << true;
    // The cast holds because dialogs passes the frmHeadFoot it opened; a factory called with
    // another kind of editor would break it.
    QTest::newRow("Text to image") << Factory([](QWidget *e) {
        return new frmFormatText(static_cast<frmHeadFoot *>(e), e);
    }) << false;
}

void tst_editorDialogs_layout::dialogs()
{
    QFETCH(Factory, make);
    QFETCH(bool, fixed);
    frmHeadFoot *designer = Forms::get<frmHeadFoot>();
    designer->show();
    QVERIFY(QTest::qWaitForWindowExposed(designer));
    QWidget *d = make(designer);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // Lets pending layout and paint events run before the texts are measured.
    QCoreApplication::processEvents();
    QStringList cut = TextRoom::cutTexts(d);
    // The window's own cut: the symbols grid scrolls through its 23 rows.
    cut.removeIf([](const QString &entry) { return entry.startsWith(QLatin1String("Grid1: \"last row\"")); });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    if (fixed) {
        const Qt::WindowFlags flags = d->windowFlags();
        // CustomizeWindowHint switches off the default title bar set, so the window gets just the
        // buttons named beside it.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes are what stop the user from resizing the window.
        QCOMPARE(d->minimumSize(), d->maximumSize());
    }
    d->close();
}

TEGWELL_TEST_MAIN(tst_editorDialogs_layout)
#include "tst_editorDialogs_layout.moc"
