// The application object as the last resort: a failure that escapes an
// event handler is written to error.log and shown once, and the program
// runs on; a window that unloads itself from its own menu is deleted only
// after the click is over.
#include "app/TegwellApplication.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"

#include <QFile>
#include <QMainWindow>
#include <QtTest>

#include <stdexcept>

// A window whose handler fails as told, with a File menu whose items count
// or unload the window.
class frmMenus : public QMainWindow {
    Q_OBJECT
public:
    int counted = 0;
    std::function<void()> failure;
    frmMenus()
    {
        QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
        file->setObjectName(QStringLiteral("xxmnuFile"));
        auto add = [&](const char *name, const QString &caption, std::function<void()> run) {
            QAction *a = file->addAction(caption);
            a->setObjectName(QLatin1String(name));
            connect(a, &QAction::triggered, this, std::move(run));
        };
        add("xxmnuCount", QStringLiteral("Count"), [this] { ++counted; });
        add("xxmnuExit", QStringLiteral("Exit"), [this] { Forms::unload(this); });
        resize(400, 300);
    }
};

class tst_TegwellApplication : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void escapedFailureIsLoggedShownAndTheProgramRunsOn_data();
    void escapedFailureIsLoggedShownAndTheProgramRunsOn();
    void failureWithNoWindowShownBringsTheEstimateBack_data();
    void failureWithNoWindowShownBringsTheEstimateBack();
    void windowGoesAfterItsOwnMenuClick();
    void writerSettingsAreWrittenWhateverEndsTheRun_data();
    void writerSettingsAreWrittenWhateverEndsTheRun();

private:
    TempFolder m_dir;
    QString log() const { return QString::fromLatin1(fileBytes(gDataRoot + QStringLiteral("/error.log"))); }
};

void tst_TegwellApplication::init()
{
    QVERIFY(m_dir.reset());
    gDataRoot = m_dir.path();
}

void tst_TegwellApplication::cleanup()
{
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_TegwellApplication::escapedFailureIsLoggedShownAndTheProgramRunsOn_data()
{
    QTest::addColumn<bool>("appError");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("description");
    QTest::newRow("AppError") << true << "11" << "Division by zero";
    QTest::newRow("other exception") << false << "51" << "vector::_M_range_check";
}

void tst_TegwellApplication::escapedFailureIsLoggedShownAndTheProgramRunsOn()
{
    QFETCH(bool, appError);
    QFETCH(QString, number);
    QFETCH(QString, description);
    frmMenus *w = Forms::get<frmMenus>();
    w->failure = [&] {
        if (appError)
            throw AppError(number.toInt(), description);
        throw std::out_of_range(description.toStdString());
    };
    w->show();
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    // A handler that the event loop runs for the window (a throw through
    // the widget classes' own frames would lose what they hold).
    QTimer::singleShot(0, w, [w] { w->failure(); });
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Warning - Error"));
    QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("Error Number    ") + number));
    QVERIFY(boxes.asked()[0].prompt.contains(description));
    QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("frmMenus")));
    const QStringList lines = log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].contains(number + QLatin1Char(' ') + description));
    // The program runs on: the window is there and its menu still works.
    QVERIFY(IsFormLoaded("frmMenus"));
    QVERIFY(w->isVisible());
    QVERIFY(clickMenuItem(w, "xxmnuFile", "xxmnuCount"));
    QCOMPARE(w->counted, 1);
}

void tst_TegwellApplication::failureWithNoWindowShownBringsTheEstimateBack_data()
{
    QTest::addColumn<bool>("windowHidden"); // by the handler, before it fails
    QTest::newRow("the window hidden, the next never shown") << true;
    QTest::newRow("the window still shown") << false;
}

// A handler that hides its window for the next one and fails before
// showing it: the estimate (hidden while the other window was up) comes
// back with its job, and the busy pointer goes.
void tst_TegwellApplication::failureWithNoWindowShownBringsTheEstimateBack()
{
    QFETCH(bool, windowHidden);
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    gFirstRun = false;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    frmMenus *w = Forms::get<frmMenus>();
    w->show();
    QVERIFY(!desk->isVisible());
    w->failure = [w, windowHidden] {
        setScreenMousePointer(11);
        if (windowHidden)
            w->hide();
        throw std::bad_alloc();
    };
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    QTimer::singleShot(0, w, [w] { w->failure(); });
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("std::bad_alloc")));
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(desk->isVisible(), windowHidden);
    QCOMPARE(w->isVisible(), !windowHidden);
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Whitfield"));
}

void tst_TegwellApplication::windowGoesAfterItsOwnMenuClick()
{
    QPointer<frmMenus> w = Forms::get<frmMenus>();
    w->show();
    QVERIFY(clickMenuItem(w, "xxmnuFile", "xxmnuExit"));
    QVERIFY(!IsFormLoaded("frmMenus"));
    QVERIFY(w && !w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
}

void tst_TegwellApplication::writerSettingsAreWrittenWhateverEndsTheRun_data()
{
    QTest::addColumn<bool>("estimateExit"); // otherwise the run just ends
    QTest::newRow("the estimate's Exit") << true;
    QTest::newRow("the run ends") << false;
}

// The writer holds the job's documents, so that closing it only hid it;
// however the run ends, its unload code writes its settings.
void tst_TegwellApplication::writerSettingsAreWrittenWhateverEndsTheRun()
{
    QFETCH(bool, estimateExit);
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    gFirstRun = false;
    gDocChanged = gDocNeedsSaving = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
    gDocWindowMayClose = false;
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    auto *writer = Forms::get<frmRichText>();
    writer->show();
    writer->rtbRoof->setText(QStringLiteral("xxEnd of Proposal\r\nxxEnd of Invoice\r\nxxEnd of Change Order\r\n"
                                            "Dear Dana,\r\nxxEnd of Letter\r\nxxEnd of Certificate"));
    QVERIFY(!writer->close());
    QVERIFY(IsFormLoaded("frmRichText"));
    const QString settings = gMyPath + QStringLiteral("/Appsettings.ini");
    QFile::remove(settings);
    if (estimateExit) {
        desk->findChild<QAction *>(QStringLiteral("xxmnuExit"))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!IsFormLoaded("frmRichText"));
        // Nothing is left on screen, so the run ends.
        QVERIFY(!desk->isVisible());
    }
    Forms::endRun();
    QVERIFY(Forms::loaded().isEmpty());
    QVERIFY(fileBytes(settings).contains("[frmRichText]\r\n"));
    gDocWindowMayClose = false;
}

TEGWELL_TEST_MAIN(tst_TegwellApplication)

#include "tst_TegwellApplication.moc"
