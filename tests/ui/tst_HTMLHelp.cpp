/*
 * Drives HTMLHelp through its public calls and checks what comes out at the far side: help calls
 * held by RecordingHelpViewer, message boxes held by ScriptedMessageBoxes, and the registration
 * store read back as bytes. init() points the global gMyPath at a new temporary folder, which is
 * where bare file names resolve, and cleanup() takes both away again. Where the viewer is only a
 * recorder, empty files are enough, because just their names and existence are looked at. The last
 * test works without a recorder and opens a real HelpWindow on the archive from the program's
 * resources.
 */
#include "ui/HTMLHelp.h"
#include "support/AppMain.h"

#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/help/HelpWindow.h"
#include "ui/helpregistration.h"
#include "platform/system/msgbox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWhatsThis>

class tst_HTMLHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bareNameResolvesToDataFolder();
    void missingFileWarnsAndShowsNothing();
    void wrongExtensionWarns();
    void displayOperations_data();
    void displayOperations();
    void windowTypeAndOwner();
    void keywordAndLinkLookups();
    void popups();
    void popupFromFileChecksItsName();
    void handleAndHelpFileChoices();
    void registrationStore();
    void registeredBareNameResolves();
    void whatsThisMode();
    void indexOpensTheShippedHelpFile();

private:
    void touch(const QString &path);
    // Owned by the fixture: made in init(), deleted in cleanup(). Deleting it also removes the
    // folder from disk.
    QTemporaryDir *m_dir = nullptr;
};

namespace {
const QString Caption = QStringLiteral("HTML Help Class");
const QString RegisteredNote = QStringLiteral("HHRegister will not be run as no action need be taken.");

// Opens without the Text flag, so the store's "\r\n" line ends arrive unchanged and can be
// compared. A missing file gives the same empty array as an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void tst_HTMLHelp::init()
{
    // Qt Test runs init() before each test function and each data row, so files and registrations
    // from one run never reach the next.
    m_dir = new QTemporaryDir;
    gMyPath = m_dir->path();
}

void tst_HTMLHelp::cleanup()
{
    // The help window does not belong to the HTMLHelp object and can outlive it, so it is closed
    // here, before the folder holding its file goes.
    HelpWindow::closeAll();
    delete m_dir;
    gMyPath.clear();
}

// Creates an empty file, or empties an existing one; the handle closes when f goes out of scope. A
// failed QVERIFY returns from this helper only: the calling test is marked as failed but runs on.
void tst_HTMLHelp::touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void tst_HTMLHelp::bareNameResolvesToDataFolder()
{
    touch(gMyPath + "/Tegwell.chm");
    RecordingHelpViewer viewer;
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    h.setCHMFile("Tegwell.chm");
    h.HHDisplayIndex(nullptr);
    // After a display, CHMFile() gives the full path that was found and no longer the bare name
    // that was set.
    QCOMPARE(h.CHMFile(), gMyPath + "/Tegwell.chm");
    QCOMPARE(viewer.calls().size(), 1);
    QCOMPARE(viewer.calls()[0].file, std::optional<QString>(gMyPath + "/Tegwell.chm"));
    QVERIFY(boxes.asked().isEmpty());
}

void tst_HTMLHelp::missingFileWarnsAndShowsNothing()
{
    RecordingHelpViewer viewer;
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    h.setCHMFile(gMyPath + "/Gone.chm");
    h.HHDisplaySearch(nullptr);
    QVERIFY(viewer.calls().isEmpty());
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, "The file " + gMyPath + "/Gone.chm does not exist.\n"
                                      "Please make sure the correct path and file name have been specified.");
    QCOMPARE(boxes.asked()[0].title, Caption);
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);
    // Nothing was shown, so there is no handle: the call returns 0 and raises a box of its own,
    // which makes the second one counted below.
    QCOMPARE(h.HHWndHandle(), 0u);
    QCOMPARE(boxes.asked().size(), 2);
}

void tst_HTMLHelp::wrongExtensionWarns()
{
    touch(gMyPath + "/page.htm");
    RecordingHelpViewer viewer;
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    h.setCHMFile(gMyPath + "/page.htm");
    h.HHDisplayContents(nullptr);
    QVERIFY(viewer.calls().isEmpty());
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, gMyPath + "/page.htm is not a valid HTML Help file.");
    // Only the last three letters count.
    touch(gMyPath + "/helpCHM");
    // The name has no dot and ends in capitals: "helpCHM" passes on its last three letters "CHM",
    // and the display goes through on the same object that was refused before.
    h.setCHMFile(gMyPath + "/helpCHM");
    h.HHDisplayContents(nullptr);
    QCOMPARE(viewer.calls().size(), 1);
}

void tst_HTMLHelp::displayOperations_data()
{
    // The operation number picks the case in the switch of displayOperations(), so the two lists
    // must stay in step; command is what the viewer should then receive.
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("command");
    QTest::newRow("topic by path") << 0 << HelpCommand::DisplayTopic;
    QTest::newRow("topic by number") << 1 << HelpCommand::HelpContext;
    QTest::newRow("search") << 2 << HelpCommand::DisplaySearch;
    QTest::newRow("index") << 3 << HelpCommand::DisplayIndex;
    QTest::newRow("contents") << 4 << HelpCommand::DisplayToc;
}

void tst_HTMLHelp::displayOperations()
{
    QFETCH(int, operation);
    QFETCH(int, command);
    touch(gMyPath + "/Tegwell.chm");
    // 77 is the window handle the recorder answers with; HHWndHandle() must hand back the same
    // number after the display.
    RecordingHelpViewer viewer(77);
    HTMLHelp h;
    h.setCHMFile(gMyPath + "/Tegwell.chm");
    // Topic path and topic number are both set in every row, so each operation has to pick its
    // own: row 0 sends "pitch.html", row 1 sends 15, and index and contents send neither.
    h.setHHTopicURL("pitch.html");
    h.setHHTopicID(15);
    switch (operation) {
    case 0: h.HHDisplayTopicURL(nullptr); break;
    case 1: h.HHDisplayTopicID(nullptr); break;
    case 2: h.HHDisplaySearch(nullptr); break;
    case 3: h.HHDisplayIndex(nullptr); break;
    default: h.HHDisplayContents(nullptr);
    }
    QCOMPARE(viewer.calls().size(), 1);
    const HelpCall &c = viewer.calls()[0];
    QCOMPARE(c.command, command);
    QCOMPARE(h.HHWndHandle(), 77u);
    // std::get throws when the variant holds another type, so these lines check the kind of data
    // as well as its value.
    if (operation == 0) QCOMPARE(std::get<QString>(c.data), QStringLiteral("pitch.html"));
    if (operation == 1) QCOMPARE(std::get<quint32>(c.data), 15u);
    if (operation == 2) {
        const auto q = std::get<HelpFtsQuery>(c.data);
        // A search is sent with execute on but with an empty query, window and title filter.
        QVERIFY(q.execute && q.searchQuery.isEmpty() && q.window.isEmpty() && !q.titleOnly);
    }
    if (operation >= 3) QVERIFY(std::holds_alternative<std::monostate>(c.data));
}

void tst_HTMLHelp::windowTypeAndOwner()
{
    touch(gMyPath + "/Tegwell.chm");
    RecordingHelpViewer viewer;
    QWidget caller;
    HTMLHelp h;
    h.setCHMFile(gMyPath + "/Tegwell.chm");
    // A window name made only of spaces counts as none, so the first call carries the plain file
    // path.
    h.setHHWindow("   ");
    h.HHDisplayIndex(&caller);
    // The name is joined on after ">" with its leading space kept: "Tegwell.chm" and " main"
    // become "Tegwell.chm> main".
    h.setHHWindow(" main");
    // The caller is passed to both displays, but it becomes the owner only once this is on; the
    // first call has a null owner.
    h.setHHShowOnTop(true);
    h.HHDisplayIndex(&caller);
    QCOMPARE(viewer.calls()[0].file, std::optional<QString>(gMyPath + "/Tegwell.chm"));
    QCOMPARE(viewer.calls()[0].owner, nullptr);
    QCOMPARE(viewer.calls()[1].file, std::optional<QString>(gMyPath + "/Tegwell.chm> main"));
    QCOMPARE(viewer.calls()[1].owner, &caller);
}

void tst_HTMLHelp::keywordAndLinkLookups()
{
    touch(gMyPath + "/Tegwell.chm");
    RecordingHelpViewer viewer;
    HTMLHelp h;
    h.setCHMFile(gMyPath + "/Tegwell.chm");
    h.setHHKeyword("pitch");
    h.HHDisplayKeyword(nullptr);
    // The first lookup makes two calls, a DisplayTopic and then the lookup itself. The later
    // HHDisplayALink() on the same object adds just one, which gives three in all.
    QCOMPARE(viewer.calls().size(), 2);
    QCOMPARE(viewer.calls()[0].command, HelpCommand::DisplayTopic);
    QCOMPARE(viewer.calls()[1].command, HelpCommand::KeywordLookup);
    auto req = std::get<HelpLookup>(viewer.calls()[1].data);
    QCOMPARE(req.keywords, QStringLiteral("pitch"));
    // Settings that were never made travel as absent optionals, not as empty strings.
    QVERIFY(!req.url && !req.msgText && !req.msgTitle && !req.window && !req.indexOnFail);

    h.setHHALink("roofing");
    h.setHHDefaultURL("start.html");
    h.setHHMsgText("Not found");
    h.setHHWindow("main");
    h.HHDisplayALink(nullptr);
    QCOMPARE(viewer.calls().size(), 3);
    QCOMPARE(viewer.calls()[2].command, HelpCommand::ALinkLookup);
    // Unlike in the display calls, the window name is not added to the file here; it travels in
    // the request's window field.
    QCOMPARE(viewer.calls()[2].file, std::optional<QString>(gMyPath + "/Tegwell.chm"));
    req = std::get<HelpLookup>(viewer.calls()[2].data);
    QCOMPARE(req.keywords, QStringLiteral("roofing"));
    QCOMPARE(req.url, std::optional<QString>("start.html"));
    QCOMPARE(req.msgText, std::optional<QString>("Not found"));
    QVERIFY(!req.msgTitle);
    QCOMPARE(req.window, std::optional<QString>("main"));
}

void tst_HTMLHelp::popups()
{
    RecordingHelpViewer viewer;
    HTMLHelp h;
    h.setHHPopupTextFont("Courier");
    h.setHHPopupTextBold(true);
    // Types 0 and 3, and then type 4 without text, send nothing to the viewer. The font settings
    // made above survive these attempts, since only a popup that is shown resets them.
    h.setHHPopupType(0);
    h.HHDisplayPopup(nullptr);
    h.setHHPopupType(3);
    h.HHDisplayPopup(nullptr);
    h.setHHPopupType(4);
    h.HHDisplayPopup(nullptr); // empty text
    QVERIFY(viewer.calls().isEmpty());
    QCOMPARE(h.HHPopupTextFont(), QStringLiteral("Courier"));
    QVERIFY(h.HHPopupTextBold());

    h.setHHPopupText("Hip length");
    h.setHHPopupTextColor(0xFF);
    h.setHHPopupCustomTextColor(0x10);
    h.setHHPopupCustomBackColor(0x20);
    // With custom colors on, the pair 0x10 and 0x20 is sent and the plain text color 0xFF is
    // passed over.
    h.setHHPopupCustomColors(true);
    h.setHHPopupTextItalic(true);
    h.setHHPopupTextUnderline(true);
    h.HHDisplayPopup(nullptr);
    QCOMPARE(viewer.calls().size(), 1);
    const HelpCall &c = viewer.calls()[0];
    QCOMPARE(c.command, HelpCommand::DisplayTextPopup);
    QVERIFY(!c.file);
    const auto req = std::get<HelpPopupRequest>(c.data);
    QCOMPARE(req.text, std::optional<QString>("Hip length"));
    QCOMPARE(req.idString, 0);
    QCOMPARE(req.foreground, 0x10u);
    QCOMPARE(req.background, 0x20u);
    // The font travels as one string: face, size, character set, then the styles joined by spaces.
    // The size 10 was never set here and is the default.
    QCOMPARE(req.font, QStringLiteral("Courier, 10, ascii, Bold Italic Underline"));
    QCOMPARE(req.margins[0], -1);
    // Showing a popup puts colors, font, size and styles back to their defaults, while the custom
    // color switch and the popup type stay as they were.
    QCOMPARE(h.HHPopupTextColor(), 0u);
    QCOMPARE(h.HHPopupCustomTextColor(), 0u);
    QCOMPARE(h.HHPopupCustomBackColor(), 0u);
    QCOMPARE(h.HHPopupTextFont(), QStringLiteral("Arial"));
    QCOMPARE(h.HHPopupTextSize(), QStringLiteral("10"));
    QVERIFY(!h.HHPopupTextBold() && !h.HHPopupTextItalic() && !h.HHPopupTextUnderline());
    QVERIFY(h.HHPopupCustomColors());
    QCOMPARE(h.HHPopupType(), 4);

    // The text is kept too: type 4 with empty text would send nothing, yet this second call
    // arrives. With no styles left, the font string ends in ", ".
    h.HHDisplayPopup(nullptr);
    QCOMPARE(std::get<HelpPopupRequest>(viewer.calls()[1].data).font, QStringLiteral("Arial, 10, ascii, "));

    // The program has no string table: the failure reaches the caller.
    h.setHHPopupType(2);
    h.setHHPopupID(5);
    try {
        h.HHDisplayPopup(nullptr);
        QFAIL("no failure");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), ErrNo::ResourceNotFound);
    }
    // The failed string lookup stopped the popup before the viewer was called, so the count is
    // still 2.
    QCOMPARE(viewer.calls().size(), 2);
}

void tst_HTMLHelp::popupFromFileChecksItsName()
{
    touch(gMyPath + "/Tegwell.chm");
    RecordingHelpViewer viewer;
    ScriptedMessageBoxes boxes;
    QWidget caller;
    HTMLHelp h;
    h.setCHMFile("Tegwell.chm");
    h.setHHPopupType(1);
    h.setHHPopupID(7);
    h.setHHPopupFile("popups.htm");
    h.HHDisplayPopup(&caller);
    QVERIFY(viewer.calls().isEmpty());
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("The file specified as the text popup source, 'popups.htm', is not a valid popup file."));
    // Same name with another ending: "popups.htm" was refused with a box, "popups.txt" is
    // accepted.
    h.setHHPopupFile("popups.txt");
    h.HHDisplayPopup(&caller);
    QCOMPARE(viewer.calls().size(), 1);
    // The text file is addressed inside the archive: the resolved archive path, then "::/", then
    // the file name.
    QCOMPARE(viewer.calls()[0].file, std::optional<QString>(gMyPath + "/Tegwell.chm::/popups.txt"));
    // A popup takes the caller as owner without HHShowOnTop being set, which the display calls
    // need.
    QCOMPARE(viewer.calls()[0].owner, &caller);
    QCOMPARE(std::get<HelpPopupRequest>(viewer.calls()[0].data).idString, 7);
    QVERIFY(!std::get<HelpPopupRequest>(viewer.calls()[0].data).text);
}

void tst_HTMLHelp::handleAndHelpFileChoices()
{
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    QCOMPARE(h.HHWndHandle(), 0u);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("No HTML Help window handle to retrieve."));
    // Choice 1 gives a full path in the data folder and choice 2 a bare name; the neighbours 0 and
    // 3 give an empty string.
    QCOMPARE(h.HHSetHelpFile(1), gMyPath + "/Library.chm");
    QCOMPARE(h.HHSetHelpFile(2), QStringLiteral("Library.txt"));
    QCOMPARE(h.HHSetHelpFile(0), QString());
    QCOMPARE(h.HHSetHelpFile(3), QString());

    RecordingHelpViewer viewer;
    h.HHClose();
    QCOMPARE(viewer.calls().size(), 1);
    QCOMPARE(viewer.calls()[0].command, HelpCommand::CloseAll);
    // Closing sends a file that is present but empty, which differs from the absent file of a text
    // popup. It is sent although this object never showed anything.
    QCOMPARE(viewer.calls()[0].file, std::optional<QString>(QString()));
}

void tst_HTMLHelp::registrationStore()
{
    // The closing slash matters: the folder is stored and returned exactly in this form, slash
    // included.
    const QString folder = gMyPath + "/Help/";
    QVERIFY(QDir().mkpath(folder));
    touch(folder + "Guide.chm");
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    h.HHRegister(folder + "Guide.chm");
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(fileBytes(HelpRegistration::storePath()), ("[HTML Help]\r\nGuide.chm=" + folder + "\r\n").toUtf8());

    // The lookup ignores case and returns the stored spelling, so "guide.chm" finds "Guide.chm".
    h.HHCheckRegistry("guide.chm");
    QCOMPARE(h.HHRegFileName(), QStringLiteral("Guide.chm"));
    QCOMPARE(h.HHRegFilePath(), folder);
    QVERIFY(h.HHRegFileExists());

    // Only Guide.chm was created, but the capitals match the registration, and the answer is the
    // "already registered" box rather than the one for a missing file.
    h.HHRegister(folder + "GUIDE.CHM");
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, "The file " + folder + "GUIDE.CHM is already registered.  " + RegisteredNote);
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbInformation);

    // An empty name changes nothing.
    h.HHCheckRegistry(QString());
    QVERIFY(h.HHRegFileExists());

    // Unregistering goes by the file name within the path. It also clears what the last
    // HHCheckRegistry() found, and it leaves the section header in the store.
    h.HHUnRegister(folder + "Guide.chm");
    QVERIFY(h.HHRegFileName().isEmpty() && h.HHRegFilePath().isEmpty() && !h.HHRegFileExists());
    QCOMPARE(fileBytes(HelpRegistration::storePath()), QByteArray("[HTML Help]\r\n"));
    h.HHUnRegister("Guide.chm");
    QCOMPARE(boxes.asked().last().prompt,
             QStringLiteral("The file Guide.chm is not registered.  HHUnRegister will not be run as no action need be taken."));

    // A bare name: found in the data folder but without a path to register.
    touch(gMyPath + "/Local.chm");
    // Existence comes first: Local.chm is found in the data folder and then refused for its
    // missing path, while Nowhere.chm already fails as a missing file. Neither changes the store.
    h.HHRegister("Local.chm");
    QCOMPARE(boxes.asked().last().prompt, QStringLiteral("Cannot register Local.chm without having a supplied path.\""));
    h.HHRegister("Nowhere.chm");
    QVERIFY(boxes.asked().last().prompt.startsWith("The file " + gMyPath + "/Nowhere.chm does not exist."));
    QCOMPARE(fileBytes(HelpRegistration::storePath()), QByteArray("[HTML Help]\r\n"));
}

void tst_HTMLHelp::registeredBareNameResolves()
{
    const QString folder = gMyPath + "/elsewhere/";
    QVERIFY(QDir().mkpath(folder));
    touch(folder + "Guide.chm");
    QVERIFY(HelpRegistration::set("Guide.chm", folder));
    RecordingHelpViewer viewer;
    HTMLHelp h;
    // The data folder has no such file, so the registered folder is used, along with the
    // registered spelling "Guide.chm".
    h.setCHMFile("guide.chm");
    h.HHDisplayContents(nullptr);
    QCOMPARE(h.CHMFile(), folder + "Guide.chm");

    // Lines outside the section are no registrations, and stay as they were.
    QFile f(HelpRegistration::storePath());
    // WriteOnly empties the store, so the registration made above is gone and the only line left
    // stands before any section.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Guide.chm=/x/\r\n");
    f.close();
    QVERIFY(!HelpRegistration::find("Guide.chm"));
    QVERIFY(HelpRegistration::set("Other.chm", "/y/"));
    QCOMPARE(fileBytes(HelpRegistration::storePath()),
             QByteArray("Guide.chm=/x/\r\n[HTML Help]\r\nOther.chm=/y/\r\n"));

    // Without a data folder there is no store to write.
    gMyPath.clear();
    QVERIFY(!HelpRegistration::set("Guide.chm", folder));
}

void tst_HTMLHelp::whatsThisMode()
{
    QWidget caller;
    HTMLHelp h;
    h.HHInvokeWhatsThisHelp(&caller);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // What's This mode belongs to the whole application, so it is ended here before it can swallow
    // clicks in a later test.
    QWhatsThis::leaveWhatsThisMode();
    h.HHDeleteJumpURLSysMenu(&caller);
}

void tst_HTMLHelp::indexOpensTheShippedHelpFile()
{
    // QFile::copy() does not overwrite; the fresh folder from init() guarantees that the target is
    // free.
    QFile::copy(":/custom/119", gMyPath + "/Tegwell.chm");
    gHelpFile = gMyPath + "/Tegwell.chm";
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    h.setCHMFile(gHelpFile);
    h.setHHWindow(QString());
    h.HHDisplayIndex(nullptr);
    HelpWindow *w = HelpWindow::instance(false);
    QVERIFY(w && w->isVisible());
    QCOMPARE(h.HHWndHandle(), w->handle());
    h.setHHTopicID(122);
    h.HHDisplayTopicID(nullptr);
    // Topic number 122 leads to this page in the archive, and the window that is already open
    // moves to it.
    QCOMPARE(w->currentPage(), QStringLiteral("price-list-sections.html"));
    h.HHClose();
    // After HHClose() there is no window to be had, so w must not be used from here on.
    QVERIFY(!HelpWindow::instance(false));
    QVERIFY(boxes.asked().isEmpty());
}

TEGWELL_TEST_MAIN(tst_HTMLHelp)
#include "tst_HTMLHelp.moc"
