// The end of the run: every window still loaded runs its unload code (its
// settings written, its opener shown) without a question, and a window the
// user already closed does not run it a second time.
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "mail/frmCamera.h"
#include "mail/frmMain.h"
#include "options/frmOptions.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/SecretStore.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A window loaded and changed as a user leaves it, and what its unload
// code leaves behind.
struct Window {
    // Leaves the window loaded and in a changed state, and returns it so that the caller can close
    // or unload it.
    std::function<QWidget *()> open;
    // True once the unload code has left its trace. It must answer false while the window is
    // merely open, or the trace would prove nothing.
    std::function<bool()> unloadCodeRan;
    // Takes away what the unload code left, so that a second run shows.
    std::function<void()> forget;
};

// Built from gMyPath at each call, so the path follows whichever folder is in use at that moment.
QString settingsFile()
{
    return gMyPath + QStringLiteral("/Appsettings.ini");
}

QByteArray settings()
{
    return fileBytes(settingsFile());
}

// The CRLF after the line pins the end of its value: "Top=450" is found in "Top=450\r\n" but not
// in "Top=4500\r\n". A file with bare line feeds matches nothing.
bool settingsHold(const QByteArray &section, const QByteArray &line)
{
    const QByteArray text = settings();
    return text.contains("[" + section + "]\r\n") && text.contains(line + "\r\n");
}

// QFile::remove just returns false when there is no file, so this may be called whether or not
// settings were written.
void removeSettings()
{
    QFile::remove(settingsFile());
}

} // namespace

class tst_endRun : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void unloadCodeRunsOnceWhateverEndsTheRun_data();
    void unloadCodeRunsOnceWhateverEndsTheRun();
    void designerBehindMainIsAskedOnceAtTheEstimatesExit();

private:
    TempFolder m_dir;
    // Lives from init() until cleanup() has ended the run, so windows unloaded there still meet
    // the fake store.
    std::unique_ptr<SecretStore::Fake> m_keyring;
    QHash<QString, Window> windows();
};

// Runs before each data row as well as each plain test. It resets the globals and the options'
// state, which outlive any one window, so no row inherits what the row before it left.
void tst_endRun::init()
{
    QVERIFY(useAppFolder(m_dir, {"Headings.rtf"}));
    gAutoFlashDataUpdates = false;
    gSavingEstimate = false;
    gDocWindowMayClose = false;
    gEmailCallingForm = QStringLiteral("Tegdesk");
    gAddressBookCaller.clear();
    frmOptions::state() = {};
    m_keyring = std::make_unique<SecretStore::Fake>();
}

void tst_endRun::cleanup()
{
    // A test that failed halfway can leave changed windows loaded. The scripted No is in place
    // before the run ends, so a question they ask does not wait for a user.
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    Forms::endRun();
    // Cleared after the windows are gone, because the frmPhone row's forget puts "frmMain" back
    // here.
    gAddressBookCaller.clear();
    m_keyring.reset();
}

QHash<QString, Window> tst_endRun::windows()
{
    QHash<QString, Window> w;
    // The ruler choice gives the designer a setting to write. The key is searched for with a CRLF
    // in front, so it only counts at the start of a line.
    w.insert(QStringLiteral("frmHeadFoot"),
             {[] {
                  auto *designer = Forms::get<frmHeadFoot>();
                  designer->show();
                  designer->xxmnuSideInches->trigger();
                  return designer;
              },
              [] { return settings().contains("[frmHeadFoot]\r\n") && settings().contains("\r\nSideRulerInches="); },
              removeSettings});
    w.insert(QStringLiteral("frmRichText"),
             {[] {
                  auto *writer = Forms::get<frmRichText>();
                  writer->show();
                  writer->resize(700, 500);
                  return writer;
              },
              [] { return settings().contains("[frmRichText]\r\n"); }, removeSettings});
    // Positions are stored in twips, 15 to a pixel here: move(20, 30) gives Left = 20 * 15 = 300
    // and Top = 30 * 15 = 450.
    w.insert(QStringLiteral("frmCamera"),
             {[] {
                  auto *camera = Forms::get<frmCamera>();
                  camera->OpenFromTegdesk();
                  camera->move(20, 30);
                  return camera;
              },
              [] { return settingsHold("CameraPosition", "Top=450") && settingsHold("CameraPosition", "Left=300"); },
              removeSettings});
    w.insert(QStringLiteral("frmMain"),
             {[] {
                  frmMain *email = frmMain::Load();
                  email->show();
                  // The text typed here is looked for under the key txtServer, which differs from
                  // the field's name.
                  email->textServer->setText(QStringLiteral("mail.example.test"));
                  return email;
              },
              [] { return settingsHold("EmailSettings", "txtServer=mail.example.test"); }, removeSettings});
    // The address book's unload code hands the window that opened it back.
    w.insert(QStringLiteral("frmPhone"),
             {[] { return frmPhone::ShowFrom(QStringLiteral("frmMain")); },
              [] { return gAddressBookCaller.isEmpty(); },
              [] { gAddressBookCaller = QStringLiteral("frmMain"); }});
    // The options' unload code forgets the changes asked about and shows the
    // estimate.
    w.insert(QStringLiteral("frmOptions"),
             {[] {
                  auto *options = Forms::get<frmOptions>();
                  options->show();
                  // Set after the window is shown, so that the flag is still true when the test
                  // first checks that the unload code has not run.
                  frmOptions::state().mPayrollSaved = true;
                  return options;
              },
              [] { return !frmOptions::state().mPayrollSaved; },
              [] { frmOptions::state().mPayrollSaved = true; }});
    return w;
}

void tst_endRun::unloadCodeRunsOnceWhateverEndsTheRun_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("path");   // what unloads it before the run ends
    // Six windows by three paths make 18 rows, named like "frmPhone, close box". Each window name
    // must be a key in windows(), and each path one of the texts the test compares with.
    for (const char *window : {"frmHeadFoot", "frmRichText", "frmCamera", "frmMain", "frmPhone", "frmOptions"})
        for (const char *path : {"nothing", "close box", "Forms::unload"})
            QTest::addRow("%s, %s", window, path) << QString::fromLatin1(window) << QString::fromLatin1(path);
}

void tst_endRun::unloadCodeRunsOnceWhateverEndsTheRun()
{
    QFETCH(QString, window);
    QFETCH(QString, path);
    // An unknown name would give a Window with empty functions, and calling one of those throws.
    const Window w = windows().value(window);
    QWidget *form = w.open();
    QVERIFY(form);
    QVERIFY(IsFormLoaded(window));
    // Opening a window may already write settings. They are removed here so that a trace found
    // later can only come from the unload code.
    removeSettings();
    QVERIFY(!w.unloadCodeRan());
    // No answers are scripted: none of these windows may ask anything, and the list of asked boxes
    // is checked at the end.
    ScriptedMessageBoxes boxes;
    if (path == QLatin1String("close box")) {
        QVERIFY(form->close());
    } else if (path == QLatin1String("Forms::unload")) {
        Forms::unload(form);
        QVERIFY(!IsFormLoaded(window));
    }
    // The window has already been unloaded on these two paths, so the trace must be there before
    // the run ends. It is then wiped, which makes a second run of the unload code visible.
    if (path != QLatin1String("nothing")) {
        QVERIFY(w.unloadCodeRan());
        w.forget();
    }
    // The run ends before a closed window's deletion came round.
    Forms::endRun();
    QVERIFY(Forms::loaded().isEmpty());
    // With "nothing", endRun() has to run the unload code and the trace is present. With the other
    // two paths the trace was wiped above and must stay absent.
    QCOMPARE(w.unloadCodeRan(), path == QLatin1String("nothing"));
    QVERIFY(boxes.asked().isEmpty());
}

// The estimate's Exit asks the designer's one question; the designer's
// unload code that follows writes its settings and asks nothing more.
void tst_endRun::designerBehindMainIsAskedOnceAtTheEstimatesExit()
{
    QVERIFY(useAppFolder(m_dir, {"Headings.rtf", "JCGrid.ini", "rtfTemp.rtf"}));
    gFirstRun = false;
    gSaveByMode = 1;
    const QString headings = gMyPath + QStringLiteral("/Headings.rtf");
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk));
    QVERIFY(clickMenu(desk, "xxmnuView", "xxmnuDocumentDesigner"));
    auto *designer = qobject_cast<frmHeadFoot *>(Forms::find(QStringLiteral("frmHeadFoot")));
    QVERIFY(designer && designer->isVisible());
    // Taken after the designer has opened and before anything is typed, so the comparison at the
    // end covers just the edit and the exit.
    const QByteArray before = fileBytes(headings);
    designer->cboHeader->setListIndex(1);
    designer->rftHeaderFooter->setSelStart(0);
    // Typing gives the designer an unsaved change, the reason for its question at the exit.
    QTest::keyClicks(designer->rftHeaderFooter, "Paid in full ");
    QMenu *file = designer->menuBar()->actions().first()->menu();
    // Going back to the main window hides the designer but leaves it loaded with its change, so
    // the question is still open when the estimate exits.
    QVERIFY(clickMenu(designer, file, designer->findChild<QAction *>(QStringLiteral("mainForm"))));
    QVERIFY(!designer->isVisible());
    // Clears settings written so far, so that the [frmHeadFoot] section found at the end was
    // written during the exit.
    removeSettings();

    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuExit"));
    // Follows the Exit click on purpose: anything still loaded is unloaded here, and a second
    // question would raise the count above one.
    Forms::endRun();
    QVERIFY(Forms::loaded().isEmpty());
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Tegwell - Save?"));
    // The answer was No, so the typed words must not have reached the file.
    QCOMPARE(fileBytes(headings), before);
    QVERIFY(settings().contains("[frmHeadFoot]\r\n"));
    gDocWindowMayClose = false;
}

TEGWELL_TEST_MAIN(tst_endRun)

#include "tst_endRun.moc"
