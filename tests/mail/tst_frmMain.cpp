#include "addressbook/CustomerFile.h"
#include "support/AppMain.h"
#include "addressbook/frmPhone.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "mail/HtmlEditor.h"
#include "mail/frmMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextLimits.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/clock.h"
#include "platform/system/SecretStore.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "estimate/DeskFixture.h"
#include "support/ActiveWindow.h"
#include "support/AddressBookFolder.h"
#include "support/CaptionRoom.h"
#include "support/GradientPhotos.h"
#include "support/Sanitized.h"
#include "support/MemoryUse.h"
#include "support/MenuClicks.h"
#include "support/KeyedBoxes.h"
#include "support/ModalDriver.h"
#include "support/ScriptedSmtpPeer.h"
#include "support/SmtpTestServer.h"
#include "support/TempFiles.h"
#include "support/ScreenFit.h"
#include "support/OrientedPhotos.h"
#include "support/StatedSizePictures.h"
#include "support/TextRoom.h"
#include "support/TiedProcess.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QMimeData>
#include <QTextBlock>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMessageBox>
#include <QWindow>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <ctime>

namespace {

// Compared whole with the text of the box, so the CR LF between the two sentences and the final
// question mark are part of what is checked.
const QString kUnsentQuestion = QStringLiteral("The message you typed has not been sent.\r\nKeep it?");

const QString crlf = QStringLiteral("\r\n");

// Processor time used by the calling thread so far, in milliseconds: 2 s and 500,000,000 ns give
// 2500.0. Time spent waiting or taken by other processes is not counted, so just the difference of
// two calls on the same thread means something.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Returns the whole file, not one section of it. Latin-1 maps a byte to a character one to one, so
// no byte can be lost in decoding and a search for a password's text is reliable.
QString iniSection(const QString &path)
{
    return QString::fromLatin1(fileBytes(path));
}

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Collects the picture formats in document order by walking blocks and, inside them, fragments.
// The format carries the shown width and height and the resource name under which the decoded
// picture can be fetched from the document.
QList<QTextImageFormat> picturesIn(const QTextDocument *doc)
{
    QList<QTextImageFormat> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out << it.fragment().charFormat().toImageFormat();
    return out;
}

// The bytes of a message's part with this Content-ID, base64 decoded.
QByteArray partOf(const QByteArray &message, const QByteArray &contentId)
{
    // The search runs on the raw message text, so the id has to be given without its angle
    // brackets.
    const qsizetype header = message.indexOf("Content-ID: <" + contentId + ">");
    if (header < 0)
        return {};
    // The blank line after the part's headers marks the start of the body; the 4 steps over its CR
    // LF CR LF. The part must have such a blank line and be followed by a boundary.
    const qsizetype body = message.indexOf("\r\n\r\n", header) + 4;
    // A boundary line starts with CR LF and two hyphens. Base64 text contains no hyphen, so the
    // first match after the body's start is the end of this part.
    const qsizetype end = message.indexOf("\r\n--", body);
    // The body is wrapped into lines; fromBase64() in its default mode skips the line breaks, so
    // they need no removal first.
    return QByteArray::fromBase64(message.mid(body, end - body));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and calls a slot ending in
// _data first to fill the table for the slot of the same name. init() and cleanup() run around
// each table row, so rows share no files, keyring entries or windows.
class tst_frmMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addressParsing_data();
    void addressParsing();
    void addressList_data();
    void addressList();
    void messageHtmlAndLogLine();
    void firstOpenHasTheDefaults();
    void settingsAreWrittenInOrderWithoutThePassword();
    void legacyPasswordMovesToTheKeyring();
    void withoutKeyringThePasswordIsKeptForItsOwnerOnly();
    void withoutKeyringAnOldPasswordStaysInTheFile();
    void smtpPanelSlides();
    void everyCaptionHasRoom();
    void priceLines_data();
    void priceLines();
    void editorFormatsInsertsAndSendsOnlyItsPictures();
    void photoShowsFittedAndGoesOutAsItsOwnBytes_data();
    void photoShowsFittedAndGoesOutAsItsOwnBytes();
    void turnedPhotoOfALetterIsMailedUpright();
    void sendsToALocalServerOneMessageEach();
    void cancelMidSendStopsAndClosesAfterwards();
    void silentServerFailsThatAddress();
    void unusableServerAddressFails_data();
    void unusableServerAddressFails();
    void missingAttachmentStopsBeforeSending();
    void namedServerIsTriedWhateverTheCheckSays();
    void officeServerOnANetworkWithNoWayOut();
    void typedMessageIsDroppedOnlyAfterANo_data();
    void typedMessageIsDroppedOnlyAfterANo();
    void mailReadsAsAReaderShowsIt();
    void stalledServerShowsSendingStill();
    void closingWhileSendingAsksAboutTheMessage_data();
    void closingWhileSendingAsksAboutTheMessage();
    void textTypedWhileSendingIsAskedAbout();
    void largeAttachmentKeepsTheWindowServed();
    void ctrlCCopiesInABoxAndCancelsElsewhere();
    void addressListViewsCopyAndFind();
    void copyOfAContactWithoutAddressKeepsTheBox_data();
    void copyOfAContactWithoutAddressKeepsTheBox();
    void openedFromTheEstimateWindow();
    void closingShowsTheOpener_data();
    void closingShowsTheOpener();
    void programEndAsksAboutTheTypedMessage_data();
    void programEndAsksAboutTheTypedMessage();
    void viewSwitchBenchmark();
    void layoutByScreen_data();
    void layoutByScreen();
    void fitsTheScreenAndCutsNothing_data();
    void fitsTheScreenAndCutsNothing();

private:
    // Holds Appsettings.ini, EmailError.log, the customer file and the pictures and attachments
    // that tests write. Emptied by init(), so a test may rely on a file being absent until it
    // creates it.
    TempFolder m_dir;
    // Made once for the run and answering that there is a connection. Tests that need another
    // answer put a second probe in front of it for their own scope, or drop this one.
    std::unique_ptr<Net::FakeConnectionProbe> m_online;
    // Replaced for each test. Tests read its entries to see what was stored, and switch its
    // available flag to play a desktop without a keyring.
    std::unique_ptr<SecretStore::Fake> m_keyring;
    // Returns null when the window refuses to load, as it does on a screen that is too small.
    frmMain *open();
    // Fills in the sender and server boxes and the client's settings. It leaves the recipients,
    // subject and text alone, so a test that types none of them has no unsent message.
    void configure(frmMain *w, quint16 port, bool startTls);
};

void tst_frmMain::initTestCase()
{
    m_online = std::make_unique<Net::FakeConnectionProbe>(true);
}

void tst_frmMain::init()
{
    // The folder is emptied before the address book is pointed at it, so that a window loaded
    // later finds neither settings nor contacts of an earlier test.
    QVERIFY(m_dir.reset());
    useAddressBookFolder(m_dir.path());
    // These globals outlive the windows. An empty document type gives a test no preset subject,
    // and the calling form decides which window is shown again when the e-mail window closes.
    gDocumentType.clear();
    gEmailCallingForm = QStringLiteral("Tegdesk");
    gDocWindowMayClose = false;     // a test before may have ended the run
    m_keyring = std::make_unique<SecretStore::Fake>();
}

void tst_frmMain::cleanup()
{
    // Windows go first: closing one saves its settings, password included, and that has to meet
    // the fake keyring while it is still installed.
    Forms::unloadAll();
    m_keyring.reset();
}

frmMain *tst_frmMain::open()
{
    // Load() can return null on a small screen, hence the check before show(). Callers that use
    // the result straight away rely on a screen large enough for the window.
    frmMain *w = frmMain::Load();
    if (w)
        w->show();
    return w;
}

void tst_frmMain::configure(frmMain *w, quint16 port, bool startTls)
{
    // Starts from default settings and replaces whatever the client had. A test that wants a
    // shorter timeout reads the settings back after this call and changes that one field.
    SmtpClient::Settings s;
    // The local server's own certificate is given as an authority, so that the STARTTLS handshake
    // with it can be verified.
    s.caCertificates = {SmtpTestServer::certificatePem()};
    // Two minutes, far beyond a normal local exchange: a slow machine shall not turn a delivery
    // into a timeout.
    s.timeoutMs = 120000;
    w->smtpClient()->setSettings(s);
    w->txtFromEmail->setText(QStringLiteral(" me@example.test "));
    w->textServer->setText(QStringLiteral("127.0.0.1"));
    w->txtPort->setText(QString::number(port));
    // The box takes text, not a tick: 1 asks for STARTTLS and 0 leaves the connection plain, which
    // the scripted peer needs.
    w->txtStarttlis->setText(startTls ? QStringLiteral("1") : QStringLiteral("0"));
}

void tst_frmMain::addressParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("one") << "a@x.com" << QStringList{"a@x.com"};
    QTest::newRow("trailing comma") << "a@x.com," << QStringList{"a@x.com"};
    // Splitting does not trim. The blank after the comma stays on the second part, and whoever
    // uses the parts has to remove it with fnTrim().
    QTest::newRow("blank after comma kept") << "a@x.com, b@y.com"
                                            << QStringList{"a@x.com", " b@y.com"};
    // A comma between double quotes belongs to the name, so three commas in sight can still mean
    // two addresses; here the one after Doe does not split.
    QTest::newRow("quoted comma") << "\"Doe, J\" <j@x.com>, k@y.com"
                                  << QStringList{"\"Doe, J\" <j@x.com>", " k@y.com"};
    QTest::newRow("semicolon separates nothing") << "a@x.com;b@y.com"
                                                 << QStringList{"a@x.com;b@y.com"};
    QTest::newRow("empty parts dropped") << ",,a,,b," << QStringList{"a", "b"};
    // An opening quote without its partner protects the rest of the text: the comma between b and
    // c no longer separates, which gives two parts and not three.
    QTest::newRow("unmatched quote") << "a,\"b,c" << QStringList{"a", "\"b,c"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void tst_frmMain::addressParsing()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QCOMPARE(frmMain::SplitEx(text, QStringLiteral(",")), parts);
    // Positions count from 1 and 0 means not found. In "ab,c" the comma is character 3; a search
    // starting at 4 sees just the c, and one starting at 9 lies past the end, and both give 0.
    QCOMPARE(frmMain::strpbrk(QStringLiteral("ab,c"), 1, QStringLiteral(",")), 3);
    QCOMPARE(frmMain::strpbrk(QStringLiteral("ab,c"), 4, QStringLiteral(",")), 0);
    QCOMPARE(frmMain::strpbrk(QStringLiteral("ab,c"), 9, QStringLiteral(",")), 0);
    QString t = QStringLiteral(" ,;a b;, ");
    // The second argument is a set of characters, not a word: any of them is stripped from both
    // ends of the string in place, in whatever order they stand. The blank inside "a b" is not at
    // an end and stays.
    frmMain::fnTrim(t, QStringLiteral(" ,;"));
    QCOMPARE(t, QStringLiteral("a b"));
    // A text made up of nothing but stripped characters ends empty, without running past either
    // end.
    t = QStringLiteral(",,,");
    frmMain::fnTrim(t, QStringLiteral(","));
    QVERIFY(t.isEmpty());
}

void tst_frmMain::addressList_data()
{
    // Recipients are expected in the order To, Cc, Bcc and then the sender's copy. The worked
    // example yields four of them although the To box holds three commas' worth of text, since the
    // comma in the name is quoted.
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QString>("bcc");
    QTest::addColumn<bool>("ccToSender");
    QTest::addColumn<QStringList>("recipients");
    const QString sender = QStringLiteral(" me@a.com ");
    Q_UNUSED(sender)
    QTest::newRow("worked example")
        << "\"Doe, J\" <j@x.com>, k@y.com" << "" << "m@z.com" << true
        << QStringList{"\"Doe, J\" <j@x.com>", "k@y.com", "m@z.com", "me@a.com"};
    // With no recipient left after trimming, the list falls back on the sender even though no copy
    // was asked for.
    QTest::newRow("blanks only, no copy") << "   " << "" << "" << false
                                          << QStringList{"me@a.com"};
    // The fallback and the requested copy both name the sender, yet the address appears once, so
    // the sender does not get the mail twice.
    QTest::newRow("all empty, copy") << "" << "" << "" << true << QStringList{"me@a.com"};
    QTest::newRow("to and copy") << "t@x.com" << "" << "" << true
                                 << QStringList{"t@x.com", "me@a.com"};
    QTest::newRow("cc and bcc") << "" << "c@x.com" << "b@x.com" << false
                                << QStringList{"c@x.com", "b@x.com"};
}

void tst_frmMain::addressList()
{
    QFETCH(QString, to);
    QFETCH(QString, cc);
    QFETCH(QString, bcc);
    QFETCH(bool, ccToSender);
    QFETCH(QStringList, recipients);
    const QString list = frmMain::AddressList(to, cc, bcc, QStringLiteral(" me@a.com "), ccToSender);
    QStringList got;
    // The joined list is taken apart with the window's own splitter and trimmer, so the comparison
    // is about who is on it and in which order, not about separators or blanks between the
    // addresses.
    for (QString part : frmMain::SplitEx(list, QStringLiteral(","))) {
        frmMain::fnTrim(part, QStringLiteral(" ,;"));
        if (!part.isEmpty())
            got << part;
    }
    QCOMPARE(got, recipients);
}

void tst_frmMain::messageHtmlAndLogLine()
{
    // The wrapper is pinned character by character, with the title taken from the subject and the
    // body inserted as it is given.
    QCOMPARE(frmMain::MessageHtml(QStringLiteral("Your Proposal"), QStringLiteral("<p>Hi</p>")),
             QStringLiteral("<html><title>Your Proposal</title><meta HTTP-EQUIV=\"Content-Type\" "
                            "Content=\"text-html; charset=utf-8\"><META content=\"MSHTML "
                            "6.00.2900.2769\" name=GENERATOR><body><p>Hi</p></body></html>"));
    // Day 25 cannot be a month, so the expected 25-12-2010 also proves that the day comes first.
    // The single-digit minute and second show the padding: 14:03:07.
    Clock::FixedClock clock(QDateTime(QDate(2010, 12, 25), QTime(14, 3, 7)));
    frmMain::WriteToErrorLog(QStringLiteral("535 Authentication failed"));
    // A line feed inside a server's answer becomes a blank, so an error takes exactly one line in
    // the log. Other tests count lines to count failures and depend on this.
    frmMain::WriteToErrorLog(QStringLiteral("550 two\nlines"));
    QCOMPARE(fileBytes(m_dir.filePath(QStringLiteral("EmailError.log"))),
             QByteArray("25-12-2010 14:03:07 Error Description: 535 Authentication failed\r\n"
                        "25-12-2010 14:03:07 Error Description: 550 two lines\r\n"));
}

void tst_frmMain::firstOpenHasTheDefaults()
{
    // Set before the window opens, because the subject is prefilled from it while loading.
    gDocumentType = QStringLiteral("Invoice");
    frmMain *w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Send Email"));
    // The folder has no settings file, so the values seen here are the window's own defaults and
    // not something read back.
    for (TextBox *box : {w->txtFromEmail, w->txtFromName, w->txtReplyTo, w->textServer,
                         w->textUser, w->textPassword})
        QVERIFY2(box->Text().isEmpty(), qPrintable(box->objectName()));
    QCOMPARE(w->ckCcToSender->Value(), 0);
    QCOMPARE(w->chkAuth->Value(), 0);
    // User name and password belong to authentication; the user box stays disabled until that tick
    // is set.
    QVERIFY(!w->textUser->isEnabled());
    QCOMPARE(w->chkSSL->Value(), 0);
    QCOMPARE(w->txtPort->Text(), QStringLiteral("25"));
    QCOMPARE(w->txtStarttlis->Text(), QStringLiteral("1"));
    QCOMPARE(w->txtSubject->Text(), QStringLiteral("Your Invoice"));
    QVERIFY(w->txtAttach->Locked());
    // With nothing attached the list still has one entry, an empty string. Code that counts
    // attachments has to allow for that.
    QCOMPARE(w->mAttachmentList, QStringList{QString()});
    for (const frmMain::Tip &tip : w->Tips()) {
        if (tip.control != w->txtBcc)
            continue;
        // The title is padded with 43 blanks, and below the first line with 19. They are part of
        // the expected text, so trimming either string breaks the comparison.
        QCOMPARE(tip.title, QStringLiteral("Information") + QString(43, QLatin1Char(' ')));
        QCOMPARE(tip.text, QStringLiteral("Email address to send a blind copy")
                               + QString(19, QLatin1Char(' ')) + crlf
                               + QStringLiteral("Blind copy cannot be seen by other receipents"));
    }
}

void tst_frmMain::settingsAreWrittenInOrderWithoutThePassword()
{
    // One setting is a word and the other a number, to show that the tick is read as a number:
    // "yes" counts as 0 and "1" as 1.
    putFile(m_dir.filePath(QStringLiteral("Appsettings.ini")),
            "[EmailSettings]\r\nckAuthenicate=yes\r\nCheckSSL=1\r\n");
    frmMain *w = open();
    QVERIFY(w);
    QCOMPARE(w->chkAuth->Value(), 0);     // a word is no tick
    QCOMPARE(w->chkSSL->Value(), 1);
    w->close();
    // Closing has written the file again. Removing it lets the second half start without old keys,
    // which would otherwise take part in the comparison with the golden file. The check on
    // remove() also proves that close() wrote one.
    QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("Appsettings.ini"))));
    w = open();
    // The tick comes first because it enables the user box, as the next line confirms.
    w->chkAuth->setValue(1);
    QVERIFY(w->textUser->isEnabled());
    // Blanks are put around most values to see that they do not reach the keyring: the entry is
    // later looked up under the trimmed server and user, with a trimmed password.
    w->txtFromEmail->setText(QStringLiteral(" me@a.com "));
    w->txtFromName->setText(QStringLiteral(" Me "));
    w->ckCcToSender->setValue(1);
    w->txtReplyTo->setText(QStringLiteral(" r@a.com "));
    w->textServer->setText(QStringLiteral(" smtp.a.com "));
    w->textUser->setText(QStringLiteral(" me "));
    w->textPassword->setText(QStringLiteral(" secret "));
    w->txtPort->setText(QStringLiteral("587x"));
    w->txtStarttlis->setText(QStringLiteral("1"));
    w->close();
    // The comparison is byte for byte, so the order of the keys, the line ends and the absence of
    // a password are all covered by one check. A new or moved setting needs a change in the golden
    // file too.
    QFile golden(QStringLiteral(TEGWELL_FIXTURES "/mail/EmailSettings.ini"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(fileBytes(m_dir.filePath(QStringLiteral("Appsettings.ini"))), golden.readAll());
    // The entry's name is built from server and user, smtp:server/user. A change of either
    // therefore leads to another entry, and the old password is not found under the new name.
    QCOMPARE(m_keyring->entries.value(QStringLiteral("smtp:smtp.a.com/me")),
             QStringLiteral("secret"));

    frmMain *again = open();     // the password comes back from the keyring
    QCOMPARE(again->textPassword->Text(), QStringLiteral("secret"));
    QCOMPARE(again->textServer->Text(), QStringLiteral("smtp.a.com"));
    QCOMPARE(again->textUser->Text().trimmed(), QStringLiteral("me"));
}

void tst_frmMain::legacyPasswordMovesToTheKeyring()
{
    // A settings file that still has the password in plain text, next to the server and user that
    // name its keyring entry.
    putFile(m_dir.filePath(QStringLiteral("Appsettings.ini")),
            "[EmailSettings]\r\ntxtServer=smtp.a.com\r\nUserName=me\r\nTextPassWord=old pw\r\n");
    frmMain *w = open();
    // The user sees the old password at once; no save or close is needed for the move, as the next
    // two checks run while the window is still open.
    QCOMPARE(w->textPassword->Text(), QStringLiteral("old pw"));
    QCOMPARE(m_keyring->entries.value(QStringLiteral("smtp:smtp.a.com/me")),
             QStringLiteral("old pw"));
    // The file is searched for the password's text, not for its key, so a leftover under any key
    // would be found.
    QVERIFY(!iniSection(m_dir.filePath(QStringLiteral("Appsettings.ini"))).contains("old pw"));
}

// A password typed while no keyring answers is kept where the settings are,
// in a file only its owner can read, and the window says so while it is
// open; the next run has it, and a keyring that answers later takes it.
void tst_frmMain::withoutKeyringThePasswordIsKeptForItsOwnerOnly()
{
    const QString settings = m_dir.filePath(QStringLiteral("Appsettings.ini"));
    // Switched off before the window loads, since the window already asks the keyring while
    // opening.
    m_keyring->available = false;
    frmMain *w = open();
    // The test depends on focus changes, and these reach the boxes reliably just in an active
    // window.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Authentication has to be ticked first: keys typed into a disabled user box would be lost.
    click(w->chkAuth);
    QCOMPARE(w->chkAuth->Value(), 1);
    QTest::keyClicks(w->textServer, QStringLiteral("smtp.b.com"));
    QTest::keyClicks(w->textUser, QStringLiteral("u"));
    w->textPassword->setFocus();
    QTest::keyClicks(w->textPassword, QStringLiteral("typed pw"));
    w->txtSubject->setFocus();    // the password box is left
    // Leaving the password box is what stores the password, without any close or save. The label
    // is polled because the notice may appear after the focus event has been handled.
    QTRY_VERIFY_WITH_TIMEOUT(w->lblStatus->Caption().contains(QStringLiteral("stays in Appsettings.ini")), 120000);
    QVERIFY(iniSection(settings).contains("TextPassWord=typed pw"));
    // Qt keeps the rights in four hex digits for owner, user, group and others. Read and write for
    // owner and user is 0x6600; a right for the group or others would set a bit in the last two
    // digits and fail the comparison. The mask drops flags outside these digits.
    QCOMPARE(QFileInfo(settings).permissions() & 0x7777,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Another window's settings written later leave the file as narrow.
    cInifile other;
    // Another part of the program writes its own section to the same file. Writing must not put
    // the file back to default rights, since the password is still in it.
    other.setPath(settings);
    other.setSection(QStringLiteral("Options"));
    other.setKey(QStringLiteral("Other"));
    other.setValue(QStringLiteral("1"));
    QCOMPARE(QFileInfo(settings).permissions() & 0x7777,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    w->close();
    // Closing alone may leave the window loaded. Unloading makes the next open() read the file
    // again instead of showing the boxes as they were.
    Forms::unloadAll();
    QVERIFY(iniSection(settings).contains("TextPassWord=typed pw"));

    frmMain *again = open();     // a fresh window, as in the next run
    QCOMPARE(again->textPassword->Text(), QStringLiteral("typed pw"));
    QVERIFY(again->lblStatus->Caption().contains(QStringLiteral("readable by you only")));
    // The caption is measured in the label's own font, so the notice is known to fit on one line
    // and not to be cut at the right edge.
    QVERIFY(again->lblStatus->fontMetrics().horizontalAdvance(again->lblStatus->Caption())
            <= again->lblStatus->contentsRect().width());
    again->close();
    Forms::unloadAll();

    m_keyring->available = true;
    frmMain *later = open();
    QCOMPARE(later->textPassword->Text(), QStringLiteral("typed pw"));
    // An empty label says that the password is no longer kept in the file: the notice depends on
    // where the password is, not on how it was typed.
    QCOMPARE(later->lblStatus->Caption(), QString());
    QCOMPARE(m_keyring->entries.value(QStringLiteral("smtp:smtp.b.com/u")), QStringLiteral("typed pw"));
    // Opening with a working keyring is enough to move the password; the file must lose it in the
    // same step.
    QVERIFY(!iniSection(settings).contains("typed pw"));
}

// A start without a keyring: the password an older version kept in the
// file stays there (and the window says so) until a keyring takes it, through
// a save and a restart; then it leaves the file.
void tst_frmMain::withoutKeyringAnOldPasswordStaysInTheFile()
{
    const QString settings = m_dir.filePath(QStringLiteral("Appsettings.ini"));
    putFile(settings, "[EmailSettings]\r\ntxtServer=smtp.a.com\r\nUserName=me\r\nTextPassWord=old pw\r\n");
    m_keyring->available = false;
    // The second pass reads what the first one left behind, so a password dropped or damaged by
    // saving and closing would show up there.
    for (int run = 0; run < 2; ++run) {
        frmMain *w = open();
        QCOMPARE(w->textPassword->Text(), QStringLiteral("old pw"));
        QVERIFY(w->lblStatus->Caption().contains(QStringLiteral("stays in Appsettings.ini")));
        QVERIFY(w->lblStatus->fontMetrics().horizontalAdvance(w->lblStatus->Caption())
                <= w->lblStatus->contentsRect().width());
        // An explicit save writes the other settings over the file. Without a keyring the password
        // has to survive that, or the sole copy would be gone.
        w->SaveSettingValues();
        QVERIFY(w->lblStatus->Caption().contains(QStringLiteral("stays in Appsettings.ini")));
        w->close();
        Forms::unloadAll();
        QVERIFY(iniSection(settings).contains("TextPassWord=old pw"));
    }
    m_keyring->available = true;
    frmMain *w = open();
    QCOMPARE(w->textPassword->Text(), QStringLiteral("old pw"));
    QCOMPARE(w->lblStatus->Caption(), QString());
    QCOMPARE(m_keyring->entries.value(QStringLiteral("smtp:smtp.a.com/me")), QStringLiteral("old pw"));
    // Once the keyring has the entry, the copy in the file is removed, so the password is not kept
    // in two places.
    QVERIFY(!iniSection(settings).contains("old pw"));
}

void tst_frmMain::smtpPanelSlides()
{
    frmMain *w = open();
    // Calls the timer's handler directly instead of waiting for it, which makes the number of
    // steps exact and independent of the machine. The handler stops its own timer at the end of
    // the slide; the limit of 100 ends the loop if it does not.
    auto run = [w](QTimer *timer, void (frmMain::*tick)()) {
        int steps = 0;
        while (timer->isActive() && steps < 100) {
            (w->*tick)();
            ++steps;
        }
        return steps;
    };
    click(w->cmdSMTP);
    QVERIFY(w->Timer2->isActive());
    // The first opening finishes in one step, while a later one after hiding takes 19. The three
    // counts together pin the panel's start position, step size and end positions.
    QCOMPARE(run(w->Timer2, &frmMain::Timer2_Timer), 1);
    QVERIFY(w->PicSMTP->isVisible());
    click(w->cmdSMTP);
    // Hiding takes 20 steps, one more than the following opening, and the panel becomes invisible
    // at the end of them.
    QCOMPARE(run(w->Timer1, &frmMain::Timer1_Timer), 20);
    QVERIFY(!w->PicSMTP->isVisible());
    click(w->cmdSMTP);
    QCOMPARE(run(w->Timer2, &frmMain::Timer2_Timer), 19);
    // Starting one slide stops the other.
    click(w->cmdSMTP);
    QVERIFY(w->Timer1->isActive());
    click(w->cmdSMTP);
    // The two checks are joined by an inequality: exactly one of the timers may run, otherwise the
    // panel would be pushed both ways at once.
    QVERIFY(w->Timer2->isActive() != w->Timer1->isActive());
}

void tst_frmMain::everyCaptionHasRoom()
{
    frmMain *w = open();
    checkCaptions(w);
    // The panel's captions are measured after it has slid out. Its timer is stepped by hand until
    // it stops, so the check does not depend on real time.
    w->cmdSMTP_Click();
    while (w->Timer2->isActive())
        w->Timer2_Timer();
    QVERIFY(w->PicSMTP->isVisible());
    checkCaptions(w->PicSMTP);
}

void tst_frmMain::priceLines_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QStringList>("cells");   // row:col=text
    QTest::addColumn<QString>("html");
    // In the per-square grid the name is in column 4 and the price in column 2. Rows 13 and 15 are
    // filled, and two breaks stand between their lines.
    QTest::newRow("per square")
        << false
        << QStringList{"13:4=30yr Architectural", "13:2=$12,480.00", "15:4=Ridge Vent",
                       "15:2=$480.00"}
        << "<br>30yr Architectural:  $12,480.00<br><br>Ridge Vent:  $480.00";
    // In the recap one row makes one line: the name from column 1, the price from column 2 and,
    // after a tab, the note from column 3.
    QTest::newRow("detail, total only")
        << true << QStringList{"7:1=Total Price", "7:2=$9,850.00", "7:3=Tax incl."}
        << "<br>Total Price:  $9,850.00\tTax incl.";
    // Cell text becomes HTML, so & and angle brackets have to be escaped; unescaped, "<Tile>"
    // would be taken for a tag and vanish from the mail.
    QTest::newRow("escaped") << false << QStringList{"13:4=Slate & <Tile>", "13:2=$1.00"}
                             << "<br>Slate &amp; &lt;Tile&gt;:  $1.00";
    // A name without a price gives no line at all, and the button then reports that prices are
    // missing.
    QTest::newRow("no price") << true << QStringList{"7:1=Total Price"} << "";
}

void tst_frmMain::priceLines()
{
    QFETCH(bool, detail);
    QFETCH(QStringList, cells);
    QFETCH(QString, html);
    DeskFixture fixture;
    TEGDESK *estimate = Forms::get<TEGDESK>();
    // The recap has its rows once detail pricing was chosen.
    if (detail)
        estimate->OrderGridMainRecap();
    // The pricing mode decides which grid is read, and gDetailPricingMode is set to the same value
    // further down, before the lines are built.
    FlexGrid *grid = detail ? estimate->gridMainRecap : estimate->Grid;
    // Rows 7 to 15 are cleared from column 1 on, as far as the grid reaches, so texts that the
    // form put there itself do not end up in the expected lines.
    for (int r = 7; r <= 15 && r < grid->Rows(); ++r)
        for (int c = 1; c < grid->Cols(); ++c)
            grid->setTextMatrix(r, c, QString());
    // "13:4=30yr Architectural" is cut into row 13, column 4 and the text. The last cut keeps
    // everything after the first equals sign, so a cell's text may contain colons and further
    // equals signs.
    for (const QString &cell : cells) {
        const int row = cell.section(':', 0, 0).toInt();
        const int col = cell.section(':', 1).section('=', 0, 0).toInt();
        grid->setTextMatrix(row, col, cell.section('=', 1));
    }
    gDetailPricingMode = detail;
    QCOMPARE(frmMain::PriceLinesHtml(), html);

    frmMain *w = open();
    ScriptedMessageBoxes boxes;
    // Text already in the editor must survive the button in both outcomes: in front of the
    // inserted lines, or alone when there are none.
    QTest::keyClicks(w->htmlEditor, QStringLiteral("Typed first. "));
    click(w->cmdAddPrices);
    if (html.isEmpty()) {
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked().at(0).title, QStringLiteral("Price(s) missing"));
        QCOMPARE(w->htmlEditor->toPlainText(), QStringLiteral("Typed first. "));
    } else {
        QVERIFY(boxes.asked().isEmpty());
        QVERIFY(w->htmlEditor->toPlainText().startsWith(QStringLiteral("Typed first. ")));
        // Plain text shows the cell as it was typed: "Slate & <Tile>" is expected here without the
        // escapes that the HTML has.
        QVERIFY(w->htmlEditor->toPlainText().contains(cells.value(0).section('=', 1)));
    }
}

void tst_frmMain::editorFormatsInsertsAndSendsOnlyItsPictures()
{
    frmMain *w = open();
    // Small and not square, so that swapped sides would be noticed when the size is checked in the
    // outgoing picture.
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = m_dir.filePath(QStringLiteral("Tmp.bmp"));
    QVERIFY(red.save(picture));
    QTest::keyClicks(w->htmlEditor, QStringLiteral("Hi "));
    // Bold is switched on with the cursor between two words. It applies to what is typed next, and
    // the font-weight looked for later comes from that.
    click(w->cmdBold);
    QTest::keyClicks(w->htmlEditor, QStringLiteral("there"));
    // InsertImage() takes its file from this member, which the picture button would normally fill
    // from its dialog.
    w->mfName = picture;
    w->InsertImage();
    QTest::keyClicks(w->htmlEditor, QStringLiteral("!"));      // after the picture
    QVERIFY(w->htmlEditor->toPlainText().endsWith(QStringLiteral("!")));
    // A remote picture pasted in is never fetched nor sent.
    w->htmlEditor->textCursor().insertHtml(
        QStringLiteral("<img src=\"http://tracker.example/x.png\">"));
    QVERIFY(w->htmlEditor->bodyHtml().contains(QStringLiteral("font-weight")));
    // sendableBodyHtml() both returns the HTML and fills this list. The two belong together: the
    // HTML refers to a picture by cid: and the id in its list entry.
    QList<MailInlineImage> images;
    const QString sent = w->htmlEditor->sendableBodyHtml(&images);
    // Two pictures are in the text but one goes out. The remote one is neither in the list nor
    // named in the HTML.
    QCOMPARE(images.size(), 1);
    QCOMPARE(QImage::fromData(images.at(0).data).size(), QSize(4, 3));
    QVERIFY(sent.contains(QStringLiteral("src=\"cid:") + images.at(0).contentId));
    QVERIFY(!sent.contains(QStringLiteral("tracker.example")));
    // A file that cannot be read is reported by the return value.
    QVERIFY(!w->htmlEditor->insertImageFile(m_dir.filePath(QStringLiteral("none.bmp"))));

    // Sizes, colours and the colour dialog's cancel.
    QCOMPARE(HtmlEditor::pointSizeOf(1), 8);
    // The editor's sizes run from 1 to 7 and stand for 8 to 36 points. A size outside that range,
    // such as the 9 tried at the end, is refused by execCommand().
    QCOMPARE(HtmlEditor::pointSizeOf(7), 36);
    QCOMPARE(frmMain::ColorToHexString(QColor(255, 0, 0)), QStringLiteral("#FF0000"));
    // Each colour part takes two digits, so 1, 2, 3 has to become 010203 and not 123.
    QCOMPARE(frmMain::ColorToHexString(QColor(1, 2, 3)), QStringLiteral("#010203"));
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::cancel()});
    // The HTML before the dialog is the reference: a cancelled colour dialog must leave the
    // formatting as it is, not apply a default colour.
    const QString before = w->htmlEditor->toHtml();
    click(w->cmdColor);
    QCOMPARE(w->htmlEditor->toHtml(), before);
    QVERIFY(!w->htmlEditor->execCommand(QStringLiteral("fontsize"), false, QStringLiteral("9")));
}

void tst_frmMain::photoShowsFittedAndGoesOutAsItsOwnBytes_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("way");
    // The pixel counts are 12,000,000, 48,000,000, 49,939,200 and 240,000,000. The last one is
    // meant to exceed the limit, the other three to stay within it.
    const QList<std::pair<const char *, QSize>> photos{{"12 MP", QSize(4000, 3000)},
                                                       {"48 MP", QSize(8000, 6000)},
                                                       {"50 MP", QSize(8160, 6120)},
                                                       {"stated 240 MP", QSize(20000, 12000)}};
    // Four photos times four ways in give 16 rows, so the size rules are known to hold whichever
    // way a picture arrives.
    for (const auto &[name, pixels] : photos)
        for (const char *way :
             {"picture dialog", "paste of the writer's copy", "paste from another program", "drop from another program"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(way))))
                << pixels << QString::fromLatin1(way);
}

void tst_frmMain::photoShowsFittedAndGoesOutAsItsOwnBytes()
{
    QFETCH(QSize, pixels);
    QFETCH(QString, way);
    // The width is widened before multiplying, so the product is formed in 64 bits. The expected
    // outcome follows the shared limit, but the refusal branch below names 20000 x 12000, so a
    // changed limit needs a look at the table too.
    const bool refused = qint64(pixels.width()) * pixels.height() > RichTextLimits::kMaxPicturePixels;
    // The refused picture just states its size in its header; there is no need to make 240 million
    // real pixels. The others are real photos that can be decoded.
    const QByteArray photo = refused ? StatedSizePictures::jpeg(quint16(pixels.width()), quint16(pixels.height()))
                                     : GradientPhotos::jpeg(pixels);
    ScriptedPeer peer;
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    frmMain *w = open();
    configure(w, peer.port(), false);
    w->txtTo->setText(QStringLiteral("a@x.example"));
    QTest::keyClicks(w->htmlEditor, QStringLiteral("Roof: "));
    const QString path = m_dir.filePath(QStringLiteral("roof.jpg"));
    putFile(path, photo);
    // The clipboard is filled before memory is measured, so the cost of preparing the copy is not
    // charged to the paste.
    if (way == QLatin1String("paste of the writer's copy")) {
        // For the refused size the writer's clipboard content is put together by hand: the photo's
        // bytes in an RTF picture group, as a copy would carry them.
        if (refused) {
            QGuiApplication::clipboard()->setMimeData(Clipboard::richTextMime(
                "{\\rtf1\\ansi " + StatedSizePictures::pict(photo, "jpegblip") + "}", QString()));
        } else {
            RichTextBox writer;
            QVERIFY(writer.insertPicture(*rtf::RtfPicture::fromFileBytes(photo), QStringLiteral("roof.jpg")));
            // A picture takes up one character in the box, so a selection of length 1 from the
            // start covers it.
            writer.setSelStart(0);
            writer.setSelLength(1);
            writer.Copy();
        }
    } else if (way == QLatin1String("paste from another program")) {
        // Allocated without an owner because setMimeData() hands the object over to the clipboard,
        // which deletes it.
        auto *copied = new QMimeData;
        copied->setData(QStringLiteral("image/jpeg"), photo);
        QGuiApplication::clipboard()->setMimeData(copied);
    }

    ScriptedMessageBoxes boxes;
    // Both baselines are taken with the photo's bytes and the clipboard already in memory. What is
    // added afterwards comes from inserting the picture.
    const qint64 heap = heapInUse();
    const long resident = startMemoryMeasure();
    if (way == QLatin1String("picture dialog")) {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(path)});
        click(w->cmdInserPic);
    } else if (way == QLatin1String("drop from another program")) {
        // Stays on the stack and is owned by the test: the events hold a pointer to it, so it has
        // to live until the drop has been handled.
        QMimeData dropped;
        dropped.setData(QStringLiteral("image/jpeg"), photo);
        QWidget *area = w->htmlEditor->viewport();
        // The lower right corner of the visible area lies past the typed text, so the drop lands
        // behind "Roof: ".
        const QPoint end(area->width() - 2, area->height() - 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        // A drop is preceded by an enter event in real use, and the editor decides there whether
        // it takes the data.
        QApplication::sendEvent(area, &enter);
        QDropEvent drop(QPointF(end), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        QVERIFY(drop.isAccepted());
    } else {
        w->htmlEditor->setFocus();
        QTest::keyClick(w->htmlEditor, Qt::Key_V, Qt::ControlModifier);
    }
    // Read before the checks below, which allocate memory themselves. The heap difference shows
    // what is kept, and the peak what was needed for a moment, converted from KiB to bytes.
    const qint64 grown = heapInUse() - heap;
    const qint64 peak = (peakMemoryKiB() - resident) * 1024;
    const QList<QTextImageFormat> shown = picturesIn(w->htmlEditor->document());
    // Refusing leaves no trace: one box that states the size, no picture in the text, no decoded
    // bytes held and the typed text unchanged.
    if (refused) {
        QCOMPARE(boxes.asked().size(), 1);
        const QString prompt = boxes.asked()[0].prompt;
        QVERIFY2(prompt.startsWith(QLatin1String("Picture Error!\r\n\r\n")), qPrintable(prompt));
        QVERIFY2(prompt.contains(QLatin1String("20000 x 12000 pixels")), qPrintable(prompt));
        QVERIFY(shown.isEmpty());
        QCOMPARE(w->htmlEditor->heldPictureBytes(), 0);
        QCOMPARE(w->htmlEditor->toPlainText(), QStringLiteral("Roof: "));
        return;
    }
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    QCOMPARE(shown.size(), 1);
    // Fitted to the editor, its proportions kept.
    const QSize at(qRound(shown[0].width()), qRound(shown[0].height()));
    // The lower bound catches a picture shrunk to a speck, the upper one a picture wider than the
    // visible part of the editor.
    QVERIFY2(at.width() > 100 && at.width() <= w->htmlEditor->viewport()->width(), qPrintable(QString::number(at.width())));
    // Compares the proportions without dividing: the height may be off by one pixel through
    // rounding. For 4000 x 3000 shown 400 wide, 300 high gives a difference of 0 and 301 gives
    // 4000, which is just allowed; 302 gives 8000 and fails.
    QVERIFY(qAbs(qint64(at.width()) * pixels.height() - qint64(at.height()) * pixels.width()) <= pixels.width());
    // Decoded no larger than it is shown, not even for a moment: a
    // 50-megapixel photo whole is 200 MB, a 12-megapixel one 48 MB.
    const QImage image = qvariant_cast<QImage>(
        w->htmlEditor->document()->resource(QTextDocument::ImageResource, QUrl(shown[0].name())));
    // The decoded size is the shown size times the screen's pixel ratio: at a ratio of 2, a
    // picture shown 400 x 300 is held as 800 x 600.
    QCOMPARE(image.size(), (QSizeF(at) * w->htmlEditor->devicePixelRatioF()).toSize());
    QCOMPARE(w->htmlEditor->heldPictureBytes(), image.sizeInBytes());
    // The allowance grows with the encoded file, not with the pixel count. A copy or two of the
    // file and a fitted picture fit in it; a 48-megapixel photo decoded whole, at 4 bytes a pixel
    // 192 MB, does not.
    QVERIFY2(grown < 3 * photo.size() + 16'000'000, qPrintable(QString::number(grown)));
    QVERIFY2(peak < 3 * photo.size() + 24'000'000, qPrintable(QString::number(peak)));

    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 60000);
    QCOMPARE(peer.messages.size(), 1);
    const QByteArray &sent = peer.messages[0];
    QVERIFY(sent.contains("Content-Type: image/jpeg"));
    // Although the editor shows a reduced picture, the mail carries the original file. QVERIFY is
    // used on the comparison so that a failure does not print the photo.
    QVERIFY(partOf(sent, "image1@tegwell") == photo);     // byte for byte
}

// A phone photo stored sideways in the letter: upright in the mail, and
// sent as its own bytes, which tell the reader's program to turn it.
void tst_frmMain::turnedPhotoOfALetterIsMailedUpright()
{
    const QByteArray photo = OrientedPhotos::jpeg(6, true, false);
    frmMain *w = open();
    // Built as the letter writer would hold it, so the picture reaches the editor through the same
    // clipboard format as in the program.
    RichTextBox writer;
    QVERIFY(writer.insertPicture(*rtf::RtfPicture::fromFileBytes(photo), QStringLiteral("roof.jpg")));
    writer.setSelStart(0);
    writer.setSelLength(1);
    writer.Copy();
    w->htmlEditor->setFocus();
    QTest::keyClick(w->htmlEditor, Qt::Key_V, Qt::ControlModifier);
    const QList<QTextImageFormat> shown = picturesIn(w->htmlEditor->document());
    QCOMPARE(shown.size(), 1);
    // The shown size is that of the upright picture, so the turn stored in the photo has been
    // applied to the layout as well as to the pixels.
    QCOMPARE(QSizeF(shown[0].width(), shown[0].height()), QSizeF(OrientedPhotos::kWidth, OrientedPhotos::kHeight));
    const QImage image = qvariant_cast<QImage>(
        w->htmlEditor->document()->resource(QTextDocument::ImageResource, QUrl(shown[0].name())));
    QCOMPARE(OrientedPhotos::redCorner(image, image.rect()), 0);
    QList<MailInlineImage> images;
    w->htmlEditor->sendableBodyHtml(&images);
    QCOMPARE(images.size(), 1);
    // The bytes are compared with the original file: turning the picture for display must not
    // re-encode what is sent.
    QVERIFY(images.at(0).data == photo);
}

void tst_frmMain::sendsToALocalServerOneMessageEach()
{
    SmtpTestServer server;
    QVERIFY(server.start(SmtpTestServer::Mode::StartTls, QStringLiteral("me:pw"),
                         {QStringLiteral("k@y.example")}));
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    frmMain *w = open();
    configure(w, server.port(), true);
    w->chkAuth->setValue(1);
    w->textUser->setText(QStringLiteral("me"));
    w->textPassword->setText(QStringLiteral("pw"));
    // Two addresses in To, one of them with a quoted comma, and one in Bcc make three recipients
    // and therefore three separate deliveries.
    w->txtTo->setText(QStringLiteral("\"Doe, J\" <j@x.example>, k@y.example"));
    w->txtBcc->setText(QStringLiteral("m@z.example"));
    w->txtSubject->setText(QStringLiteral("Your Proposal"));
    // keyClicks types ASCII only; the euro sign is one key with its text.
    QTest::keyClicks(w->htmlEditor, QStringLiteral("Price "));
    QTest::sendKeyEvent(QTest::Click, w->htmlEditor, Qt::Key_unknown, QStringLiteral("\u20ac"),
                        Qt::NoModifier);
    QTest::keyClicks(w->htmlEditor, QStringLiteral(" 5"));
    // The accented file name forces the encoded form of the name in the mail, which is checked
    // further down.
    const QString attachment = m_dir.filePath(QStringLiteral("N\u00e9e.rtf"));
    putFile(attachment, "{\\rtf1 Hi}");
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(attachment)});
    click(w->cmdBrowse);
    QCOMPARE(w->txtAttach->Text(), QStringLiteral("N\u00e9e.rtf; "));

    click(w->cmdSend);
    // The click has come back with the send still under way. What follows depends on the event
    // loop being turned.
    QVERIFY(w->IsSending());
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 120000);

    // After an address its result is shown for 1700 ms. The fixed clock records the pauses instead
    // of waiting and moves its time forward by them, three times for three recipients.
    QCOMPARE(clock.pauses(), QList<int>({1700, 1700, 1700}));     // three notices
    // One refused address does not turn the whole run into a failure: the label reports success,
    // and the refusal is found in the status text and the log.
    QCOMPARE(w->lblStatus->Caption(), QStringLiteral("Message(s) sent"));
    QVERIFY(gStatusMessageText.startsWith(crlf + QStringLiteral("Message was delivered to")));
    QVERIFY(gStatusMessageText.contains(QStringLiteral("Failed delivery to ") + crlf
                                        + QStringLiteral("k@y.example:")));
    // The log's one line ends with a line feed, so splitting gives the line and an empty rest, two
    // pieces.
    const QList<QByteArray> log = fileBytes(m_dir.filePath(QStringLiteral("EmailError.log")))
                                      .split('\n');
    QCOMPARE(log.size(), 2);     // one line and the end
    // Stamped when written: after the first address's notice of 1.7 s.
    QVERIFY2(log.at(0).startsWith("12-05-2011 09:00:01 Error Description: 550"),
             log.at(0).constData());

    const QList<QJsonObject> mails = server.mails();
    // The server holds one mail for each accepted address, with that address as its single
    // recipient. The refused one left none.
    QCOMPARE(mails.size(), 2);
    QCOMPARE(mails.at(0)["rcpt_tos"].toArray().toVariantList(), QVariantList{"j@x.example"});
    QCOMPARE(mails.at(1)["rcpt_tos"].toArray().toVariantList(), QVariantList{"m@z.example"});
    QCOMPARE(mails.at(0)["mail_from"].toString(), QStringLiteral("me@example.test"));
    QCOMPARE(mails.at(0)["login"].toString(), QStringLiteral("me"));
    QCOMPARE(mails.at(0)["to"].toString(), QStringLiteral("\"Doe, J\" <j@x.example>"));
    // The Bcc recipient sees the own address in the To header and nobody else's, and the To
    // recipient learns nothing of the blind copy.
    QCOMPARE(mails.at(1)["to"].toString(), QStringLiteral("m@z.example"));
    const QByteArray raw = SmtpTestServer::decoded(mails.at(0), "raw");
    QVERIFY(raw.contains("Content-Type: multipart/mixed;"));
    QVERIFY(raw.contains("Content-Type: multipart/alternative;"));
    // The name is carried as percent-encoded UTF-8: the accented e is the two bytes C3 A9.
    QVERIFY(raw.contains("filename*=utf-8''N%C3%A9e.rtf"));
    QVERIFY(raw.contains("charset=utf-8"));
    // The body is quoted-printable UTF-8: the euro sign becomes its three bytes E2 82 AC, the
    // ASCII text around it stays readable.
    QVERIFY(raw.contains("Price =E2=82=AC 5"));
    QVERIFY(!raw.contains("Bcc"));
}

void tst_frmMain::cancelMidSendStopsAndClosesAfterwards()
{
    ScriptedPeer peer;
    // The second connection gets no answer, so the send stands still at the second of three
    // addresses, with the first one already delivered.
    peer.silent = {2};
    frmMain *w = open();
    // The window deletes itself once the cancelled send has ended; w is then dangling, so the test
    // asks this guarded pointer.
    QPointer<frmMain> alive(w);
    configure(w, peer.port(), false);
    w->txtTo->setText(QStringLiteral("a@x.example, b@x.example, c@x.example"));
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(peer.connections == 2, 60000);
    QCOMPARE(peer.mails, 1);
    // Neither subject nor text was typed, so Cancel stops the send without asking about an unsent
    // message.
    click(w->cmdCancel);
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 60000);
    // The status keeps the delivery that had succeeded and adds the cancellation after it. The
    // second address is not reported as failed.
    QCOMPARE(gStatusMessageText,
             crlf + QStringLiteral("Message was delivered to") + crlf
                 + QStringLiteral("a@x.example successfully") + crlf
                 + QStringLiteral("Operation is canceled by user."));
    QCOMPARE(peer.connections, 2);     // the third address was never tried
    // Cancelling is the user's decision and not an error, so no log file comes into being.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("EmailError.log"))));
}

void tst_frmMain::silentServerFailsThatAddress()
{
    ScriptedPeer peer;
    peer.silent = {1};
    frmMain *w = open();
    configure(w, peer.port(), false);
    // The settings are read back, changed and set again, so the certificate given by configure()
    // is kept and just the timeout shrinks to 300 ms.
    SmtpClient::Settings s = w->smtpClient()->settings();
    s.timeoutMs = 300;
    w->smtpClient()->setSettings(s);
    w->txtTo->setText(QStringLiteral("a@x.example"));
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 60000);
    QCOMPARE(w->lblStatus->Caption(), QStringLiteral("Message(s) not sent"));
    QVERIFY(gStatusMessageText.contains(QStringLiteral("Failed delivery to ")));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("EmailError.log"))));
    // Back to rest after the failed send: there is nothing left to cancel and nothing typed that
    // could be dropped.
    QVERIFY(!w->cmdCancel->isEnabled());
}

void tst_frmMain::unusableServerAddressFails_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("says");
    // The third column is the reason expected in the status text. Without a server there is no
    // host or port to name, while the other reasons end with both.
    QTest::newRow("no server") << "" << "25" << "No mail server was given.";
    QTest::newRow("port 0") << "127.0.0.1" << "0"
                            << "does not lie between 1 and 65535. (mail server 127.0.0.1, port 0)";
    QTest::newRow("port too high") << "127.0.0.1" << "70000"
                                   << "does not lie between 1 and 65535. (mail server 127.0.0.1, port 70000)";
    // Listening on a port chosen by the system and closing it again yields a number on which
    // nothing listens, so the connection is refused at once rather than timing out.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString port = QString::number(closed.serverPort());
    closed.close();
    QTest::newRow("refused") << "127.0.0.1" << port
                             << "Connection refused (mail server 127.0.0.1, port " + port + ")";
}

void tst_frmMain::unusableServerAddressFails()
{
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, says);
    frmMain *w = open();
    // The boxes are filled by hand instead of through configure(), since the server and port are
    // what the rows vary.
    w->txtFromEmail->setText(QStringLiteral("me@example.test"));
    w->textServer->setText(server);
    w->txtPort->setText(port);
    w->txtTo->setText(QStringLiteral("a@x.example, b@x.example"));
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 120000);
    QCOMPARE(w->lblStatus->Caption(), QStringLiteral("Message(s) not sent"));
    // Two recipients and an unusable server give two failures: a failed address does not end the
    // run, and it is reported and logged by itself.
    QCOMPARE(gStatusMessageText.count(QStringLiteral("Failed delivery to ")), 2);
    QVERIFY2(gStatusMessageText.contains(says), qPrintable(gStatusMessageText));
    const QByteArray log = fileBytes(m_dir.filePath(QStringLiteral("EmailError.log")));
    QCOMPARE(log.count("\r\n"), 2);
    QVERIFY(log.contains(says.toUtf8()));
}

void tst_frmMain::missingAttachmentStopsBeforeSending()
{
    ScriptedPeer peer;
    frmMain *w = open();
    configure(w, peer.port(), false);
    w->txtTo->setText(QStringLiteral("a@x.example"));
    // The file is never created. Setting the name and calling AddAttachment() puts it on the list
    // as if it had been chosen and then disappeared.
    w->mAttachmentName = m_dir.filePath(QStringLiteral("gone.rtf"));
    w->AddAttachment();
    ScriptedMessageBoxes boxes;
    click(w->cmdSend);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked().at(0).prompt.contains(QStringLiteral("gone.rtf")));
    QVERIFY(!w->IsSending());
    // Gives the event loop time in which a connection wrongly started would reach the peer and be
    // counted.
    QTest::qWait(50);
    QCOMPARE(peer.connections, 0);
}

// A check that finds no connection stops no send to a server the user
// named: the attempt decides. Without a server the check still speaks.
void tst_frmMain::namedServerIsTriedWhateverTheCheckSays()
{
    // Stands in front of the run's probe for this test and answers that there is no connection.
    Net::FakeConnectionProbe offline(false);
    ScriptedPeer peer;
    frmMain *w = open();
    configure(w, peer.port(), false);
    w->txtTo->setText(QStringLiteral("a@x.example"));
    QTest::keyClicks(w->txtSubject, QStringLiteral("Roof"));
    ScriptedMessageBoxes boxes;
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 60000);
    QCOMPARE(peer.mails, 1);
    QCOMPARE(w->lblStatus->Caption(), QStringLiteral("Message(s) sent"));
    QCOMPARE(boxes.asked().size(), 0);
    // What was sent is not lost by closing.
    QPointer<frmMain> alive(w);
    w->close();
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!w->isVisible());

    // A second window without a server name: now the offline answer leads to the message and no
    // send starts. The box list is the same one, so its count goes from 0 to 1.
    frmMain *blank = open();
    blank->textServer->setText(QString());
    blank->txtFromEmail->setText(QStringLiteral("me@example.test"));
    blank->txtTo->setText(QStringLiteral("a@x.example"));
    click(blank->cmdSend);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked().at(0).prompt.startsWith(QStringLiteral("You must be connected to the internet")));
    QVERIFY(!blank->IsSending());
}

// The office's own server on a network with no way out: in a network
// namespace of its own, with a card on a local network and no default route,
// the real check and the send both go through.
void tst_frmMain::officeServerOnANetworkWithNoWayOut()
{
    // The function runs in two roles. Without the variable it starts the test program again in a
    // network namespace and judges the result; with it, in that child, it goes on to the checks at
    // the end.
    if (!qEnvironmentVariableIsSet("TEGWELL_NO_ROUTE_OUT")) {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        const QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
        QStringList flags;
        // First tries a plain network namespace, which needs privileges, then one with the user
        // mapped to root in a new user namespace. Running "true" shows whether the system permits
        // it before anything depends on it.
        for (const QStringList &f : {QStringList{"-n"}, QStringList{"-r", "-n"}}) {
            if (!unshare.isEmpty() && QProcess::execute(unshare, f + QStringList{"true"}) == 0) {
                flags = f;
                break;
            }
        }
        if (flags.isEmpty() || ip.isEmpty())
            QSKIP("no network namespace can be made here (unshare -n and ip are needed)");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TEGWELL_NO_ROUTE_OUT"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Brings up the loopback, adds a pair of virtual cards with a local address and ends with
        // a test that no default route exists. The steps are chained, so if one fails the test
        // program is not started and the exit code tells.
        const QString setup = QStringLiteral(
            "ip link set lo up && ip link add v0 type veth peer name v1 && ip addr add 10.9.8.2/24 dev v0 && "
            "ip link set v1 up && ip link set v0 up && ! ip route | grep -q default");
        // Done before the start, so that the child is bound to this process from the beginning.
        tieToTest(child);
        // After sh -c the next arguments become $0 and $1: the program's path and the one test to
        // run. exec replaces the shell, so the exit code and the output are those of the test
        // program.
        child.start(unshare, flags + QStringList{"sh", "-c", setup + " && exec \"$0\" \"$1\"",
                                                 QCoreApplication::applicationFilePath(),
                                                 QStringLiteral("officeServerOnANetworkWithNoWayOut")});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray said = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, said.constData());
        // An exit code of 0 also results when a test is skipped, so the line that reports a pass
        // is looked for as well.
        QVERIFY2(said.contains("PASS   : tst_frmMain::officeServerOnANetworkWithNoWayOut()"), said.constData());
        return;
    }
    // Reached in the child alone, whose run consists of this one test, so no later test misses the
    // fake probe.
    m_online.reset();     // the machine's own answer
    QVERIFY(Net::probeConnection());
    ScriptedPeer peer;
    frmMain *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral(" Send Email"));
    configure(w, peer.port(), false);
    w->txtTo->setText(QStringLiteral("a@x.example"));
    ScriptedMessageBoxes boxes;
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 60000);
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(peer.mails, 1);
    QCOMPARE(w->lblStatus->Caption(), QStringLiteral("Message(s) sent"));
}

// A subject or text typed and not sent is dropped by the close box or
// Cancel only after a No; a Yes or Cancel keeps the window and the text.
void tst_frmMain::typedMessageIsDroppedOnlyAfterANo_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");   // "subject", "text" or ""
    QTest::addColumn<MsgBoxResult>("answer");
    // Three ways to close, each with two kinds of typed message and three answers plus one row
    // with nothing typed, make 21 rows.
    for (const QString way : {"close box", "Cancel", "Ctrl+C"}) {
        for (const QString typed : {"subject", "text"}) {
            QTest::addRow("%s, %s, No", qPrintable(way), qPrintable(typed)) << way << typed << MsgBoxResult::No;
            QTest::addRow("%s, %s, Yes", qPrintable(way), qPrintable(typed)) << way << typed << MsgBoxResult::Yes;
            QTest::addRow("%s, %s, Cancel", qPrintable(way), qPrintable(typed))
                << way << typed << MsgBoxResult::Cancel;
        }
        QTest::addRow("%s, nothing typed", qPrintable(way)) << way << "" << MsgBoxResult::No;
    }
}

void tst_frmMain::typedMessageIsDroppedOnlyAfterANo()
{
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(MsgBoxResult, answer);
    // Gives the subject a preset text. The rows in which nothing is typed expect no question, so
    // this preset must not count as the user's typing.
    gDocumentType = QStringLiteral("Proposal");
    frmMain *w = open();
    QCOMPARE(w->txtSubject->Text(), QStringLiteral("Your Proposal"));
    if (typed == QLatin1String("subject"))
        QTest::keyClicks(w->txtSubject, QStringLiteral(" for Smith"));
    else if (typed == QLatin1String("text"))
        QTest::keyClicks(w->htmlEditor, QStringLiteral("Dear Mr Smith"));
    // Taken after typing, so it holds the preset and the addition and can be compared once the
    // window has been kept.
    const QString subject = w->txtSubject->Text();
    QPointer<frmMain> alive(w);
    ScriptedMessageBoxes boxes({answer});
    if (way == QLatin1String("close box")) {
        w->close();
    } else if (way == QLatin1String("Cancel")) {
        QVERIFY(w->cmdCancel->isEnabled());
        click(w->cmdCancel);
    } else {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Ctrl+C copies in a text box; with the focus on the list it works as Cancel, which is the
        // way meant here.
        w->lstEmployee->setFocus();
        QTest::keyClick(w->lstEmployee, Qt::Key_C, Qt::ControlModifier);
    }
    // A closed window may be deleted with deleteLater(). Handling these events now makes the
    // guarded pointer show the final state before the checks read it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool asked = !typed.isEmpty();
    QCOMPARE(boxes.asked().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(boxes.asked().at(0).prompt,
                 kUnsentQuestion);
        QCOMPARE(boxes.asked().at(0).style, MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion);
    }
    if (asked && answer != MsgBoxResult::No) {
        QVERIFY(alive);
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtSubject->Text(), subject);
        if (typed == QLatin1String("text"))
            QVERIFY(w->htmlEditor->bodyText().contains(QStringLiteral("Dear Mr Smith")));
        // Asked again at the next close, and once only.
        boxes.push(MsgBoxResult::No);
        w->close();
        QCOMPARE(boxes.asked().size(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Both ends are accepted: the window deleted, or still loaded but hidden.
    QVERIFY(!alive || !alive->isVisible());
}

// The sender's name, a recipient's name with a comma and an accent, and a
// picture in the text, as a mail library reads them.
void tst_frmMain::mailReadsAsAReaderShowsIt()
{
    SmtpTestServer server;
    QVERIFY(server.start(SmtpTestServer::Mode::Plain));
    frmMain *w = open();
    configure(w, server.port(), false);
    // Names outside ASCII have to be encoded in the headers. The server's report gives them
    // decoded, as a mail program would show them.
    w->txtFromName->setText(QStringLiteral("Jürgen Roofer"));
    w->txtTo->setText(QStringLiteral("\"Müller, J\" <m@x.example>"));
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    w->mfName = m_dir.filePath(QStringLiteral("Tmp.bmp"));
    QVERIFY(red.save(w->mfName));
    QTest::keyClicks(w->htmlEditor, QStringLiteral("Hi "));
    w->InsertImage();
    QTest::keyClicks(w->htmlEditor, QStringLiteral("!"));
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 120000);
    // value(0) gives an empty object when no mail arrived, so the comparisons fail with a message
    // instead of reading past the end of the list.
    const QJsonObject mail = server.mails().value(0);
    QCOMPARE(mail["from_names"].toArray().toVariantList(), QVariantList{"Jürgen Roofer"});
    QCOMPARE(mail["from_addresses"].toArray().toVariantList(), QVariantList{"me@example.test"});
    QCOMPARE(mail["to_names"].toArray().toVariantList(), QVariantList{"Müller, J"});
    QCOMPARE(mail["to_addresses"].toArray().toVariantList(), QVariantList{"m@x.example"});
    QString plain;
    for (const QJsonValue &part : mail["parts"].toArray())
        if (part["type"].toString() == QLatin1String("text/plain"))
            plain = part["text"].toString();
    // The plain-text alternative leaves the picture out and leaves no placeholder character in its
    // place.
    QCOMPARE(plain.trimmed(), QStringLiteral("Hi !"));
}

// Everything handed over and no answer yet: the window says it is sending,
// not that it is disconnecting.
void tst_frmMain::stalledServerShowsSendingStill()
{
    ScriptedPeer peer;
    // The peer takes the message and holds back its final answer until it is released or the
    // connection ends.
    peer.stall = true;
    frmMain *w = open();
    QPointer<frmMain> alive(w);
    configure(w, peer.port(), false);
    w->txtTo->setText(QStringLiteral("a@x.example"));
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(peer.stalled, 60000);
    // Lets events that are still queued change the label or the bar before both are read.
    QTest::qWait(50);
    QCOMPARE(w->lblStatus->Caption(), QStringLiteral("Sending...."));
    // A full bar would claim success, and the server has not confirmed anything yet.
    QVERIFY(w->pgBar->value() < w->pgBar->maximum());
    click(w->cmdCancel);
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 60000);
}

// The message typed and handed to a server that has not answered yet is not
// sent: every way of closing asks as it does when nothing is being sent. Yes
// and Esc keep the window, the message and the send; No stops the send and the
// window goes once it has ended.
void tst_frmMain::closingWhileSendingAsksAboutTheMessage_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<Qt::Key>("answer");
    // Six ways times three answers make 18 rows. Three of the ways close the estimate window,
    // which takes the e-mail window with it.
    for (const char *how : {"close box", "Cancel", "Ctrl+C", "estimate's close box", "estimate's Esc",
                            "estimate's File Exit by mouse"}) {
        QTest::addRow("%s, No", how) << QString(how) << Qt::Key_N;
        QTest::addRow("%s, Yes", how) << QString(how) << Qt::Key_Y;
        QTest::addRow("%s, Esc", how) << QString(how) << Qt::Key_Escape;
    }
}

void tst_frmMain::closingWhileSendingAsksAboutTheMessage()
{
    QFETCH(QString, how);
    QFETCH(Qt::Key, answer);
    DeskFixture fixture;
    // Both windows are held by guarded pointers, because closing the estimate may delete either of
    // them.
    QPointer<TEGDESK> estimate = Forms::get<TEGDESK>();
    QVERIFY(showActive(estimate));
    Net::FakeConnectionProbe online(true);
    // Opens the e-mail window the way a user does, from the estimate's tool bar, and it is then
    // looked up by its form name.
    QTest::mouseClick(estimate->cmdToolBar[12], Qt::LeftButton);
    QPointer<frmMain> w = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
    QVERIFY(w && w->isVisible());
    ScriptedPeer peer;
    peer.stall = true;
    configure(w, peer.port(), false);
    w->txtTo->setText(QStringLiteral("a@x.example"));
    QTest::keyClicks(w->txtSubject, QStringLiteral("Gutter quote"));
    QTest::keyClicks(w->htmlEditor, QStringLiteral("Two downspouts added."));
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(peer.stalled, 60000);
    QTRY_COMPARE(w->lblStatus->Caption(), QStringLiteral("Sending...."));
    KeyedBoxes boxes({answer});
    if (how == QLatin1String("close box")) {
        // Closes through the native window, the path of the title bar's close box, and not by
        // calling the widget's own close().
        w->windowHandle()->close();
    } else if (how == QLatin1String("Cancel")) {
        click(w->cmdCancel);
    } else if (how == QLatin1String("Ctrl+C")) {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->lstEmployee->setFocus();
        QTest::keyClick(w->lstEmployee, Qt::Key_C, Qt::ControlModifier);
    } else {
        QVERIFY(showActive(estimate));
        // The key goes to the widget that has the focus, or to the window itself if none has, as a
        // real key press would.
        if (how.endsWith(QLatin1String("Esc")))
            QTest::keyClick(estimate->focusWidget() ? estimate->focusWidget() : estimate.data(), Qt::Key_Escape);
        else if (how.endsWith(QLatin1String("by mouse")))
            QVERIFY(clickMenu(estimate, "xxmnuFile", "xxmnuExit"));
        else
            estimate->windowHandle()->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.prompts(),
             QStringList{kUnsentQuestion});
    // Keeping the message also keeps the send: it is still running, and the window can be used as
    // before.
    if (answer != Qt::Key_N) {
        QVERIFY(w && w->isVisible());
        QVERIFY(w->IsSending());
        QCOMPARE(w->txtSubject->Text(), QStringLiteral("Gutter quote"));
        QCOMPARE(w->htmlEditor->bodyText().trimmed(), QStringLiteral("Two downspouts added."));
        return;
    }
    // With No the send is stopped first and the window goes when that has finished, so its end is
    // waited for and not checked at once.
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 60000);
}

// What was typed while the message went out was not sent: once the send
// has ended, the close box asks about it.
void tst_frmMain::textTypedWhileSendingIsAskedAbout()
{
    ScriptedPeer peer;
    peer.stall = true;
    frmMain *w = open();
    QPointer<frmMain> alive(w);
    configure(w, peer.port(), false);
    w->txtTo->setText(QStringLiteral("a@x.example"));
    QTest::keyClicks(w->txtSubject, QStringLiteral("Gutter quote"));
    QTest::keyClicks(w->htmlEditor, QStringLiteral("Two downspouts added."));
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(peer.stalled, 60000);
    QTRY_COMPARE(w->lblStatus->Caption(), QStringLiteral("Sending...."));
    // The message has already been handed over, so these words are in the editor but not in the
    // mail.
    QTest::keyClicks(w->htmlEditor, QStringLiteral(" And a new ridge cap."));
    peer.release();
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 60000);
    QCOMPARE(peer.mails, 1);
    QCOMPARE(w->lblStatus->Caption(), QStringLiteral("Message(s) sent"));
    // A real box answered with Y, which keeps the message. One key is given, because just one
    // question is expected in the whole test.
    KeyedBoxes boxes({Qt::Key_Y});
    w->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.prompts(),
             QStringList{kUnsentQuestion});
    QVERIFY(alive && alive->isVisible());
    QCOMPARE(w->htmlEditor->bodyText().trimmed(), QStringLiteral("Two downspouts added. And a new ridge cap."));
    // What went out alone is no message to ask about.
    QTest::keyClick(w->htmlEditor, Qt::Key_End, Qt::ControlModifier);
    // Takes away exactly the 21 characters typed during the send. The text is then again what was
    // sent, and the close goes through without a question.
    for (int i = 0; i < int(QStringLiteral(" And a new ridge cap.").size()); ++i)
        QTest::keyClick(w->htmlEditor, Qt::Key_Backspace);
    w->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.prompts().size(), 1);
    QVERIFY(!alive || !alive->isVisible());
}

// A 20 MB attachment froze the window for most of a second and took memory
// many times its size.
void tst_frmMain::largeAttachmentKeepsTheWindowServed()
{
    SmtpTestServer server;
    QVERIFY(server.start(SmtpTestServer::Mode::Plain));
    const QString path = m_dir.filePath(QStringLiteral("Survey.bin"));
    QByteArray bytes(20 << 20, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run. They are filled as 32-bit words, which works
    // out because 20,971,520 divides by 4.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    putFile(path, bytes);
    // The digest stands in for the contents in the final comparison, so the test need not keep the
    // 20 MB itself.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    // Released before the measurement, otherwise the test's own copy would blur what the window
    // takes.
    bytes = QByteArray();
    frmMain *w = open();
    configure(w, server.port(), false);
    w->txtTo->setText(QStringLiteral("a@x.example"));
    w->mAttachmentName = path;
    w->AddAttachment();
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));

    // The window's thread works between two ticks of a timer: counted in its
    // own processor time, so a busy machine does not count as a frozen window.
    QSet<int> shown;
    double longest = 0;
    double lastTick = threadCpuMs();
    QTimer ui;
    // Runs on the window's thread. The processor time between two calls is the stretch during
    // which no event could be served, and the longest one is kept. The bar's values are gathered
    // in a set to see how finely progress is shown.
    connect(&ui, &QTimer::timeout, this, [&] {
        const double now = threadCpuMs();
        longest = qMax(longest, now - lastTick);
        lastTick = now;
        if (w->pgBar->isVisible())
            shown.insert(w->pgBar->value());
    });
    const long before = startMemoryMeasure();
    // Set again right before the start, so the preparation above does not count as a first long
    // stretch.
    lastTick = threadCpuMs();
    ui.start(5);
    click(w->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 300000);
    ui.stop();
    const long grown = peakMemoryKiB() - before;
    // Against the same thread reading and encoding the whole file once, as
    // a window that froze for it did.
    const double start = threadCpuMs();
    // The yardstick is measured on the same machine in the same run, so the limit below needs no
    // fixed number of milliseconds.
    QVERIFY(!fileBytes(path).toBase64().isEmpty());
    const double wholeFile = threadCpuMs() - start;
    qInfo("longest stretch %.1f ms, the whole file read and encoded %.1f ms, memory grown %ld KiB", longest,
          wholeFile, grown);
#ifndef TEGWELL_SANITIZED
    // The address sanitizer keeps freed memory in quarantine and stalls the
    // thread when it recycles it, in stretches no plain build has.
    QVERIFY2(longest < wholeFile / 2, qPrintable(QStringLiteral("%1 ms of %2 ms").arg(longest).arg(wholeFile)));
    // The limit is 40,960 KiB, twice the attachment. Holding the file and its base64 form whole
    // would take about 2.3 times its size.
    QVERIFY2(grown < 2 * (20 << 10), qPrintable(QStringLiteral("%1 KiB").arg(grown)));
#endif
    // More than ten different values prove that the bar moved during the send and did not jump
    // from start to end.
    QVERIFY2(shown.size() > 10, qPrintable(QString::number(shown.size())));
    QCOMPARE(w->lblStatus->Caption(), QStringLiteral("Message(s) sent"));
    const QJsonArray parts = server.mails().value(0)["parts"].toArray();
    QCOMPARE(parts.last()["filename"].toString(), QStringLiteral("Survey.bin"));
    QCOMPARE(parts.last()["size"].toInt(), 20 << 20);
    QCOMPARE(parts.last()["sha256"].toString().toLatin1(), digest);
}

void tst_frmMain::ctrlCCopiesInABoxAndCancelsElsewhere()
{
    frmMain *w = open();
    QPointer<frmMain> alive(w);
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->txtTo->setFocus();
    QTest::keyClicks(w->txtTo, QStringLiteral("a@x.example"));
    w->txtTo->selectAll();
    QTest::keyClick(w->txtTo, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(alive);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a@x.example"));
    w->htmlEditor->setFocus();
    // Nothing is selected in the editor, yet the key must not fall through to Cancel: what counts
    // is where the focus is, not whether there is something to copy.
    QTest::keyClick(w->htmlEditor, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(alive);
    w->lstEmployee->setFocus();
    QTest::keyClick(w->lstEmployee, Qt::Key_C, Qt::ControlModifier);
    // An address alone is no message: the window closes without a question although To is filled.
    QTRY_VERIFY(alive.isNull());
}

void tst_frmMain::addressListViewsCopyAndFind()
{
    auto contact = [](const char *category, const char *last, const char *company,
                      const char *email) {
        CustomerRecord r = CustomerRecord::blank();
        r.Category = QLatin1String(category);
        r.LastName = QLatin1String(last);
        r.FirstName = QStringLiteral("F");
        r.Street = QStringLiteral("1 St");
        r.Company = QLatin1String(company);
        r.Email = QLatin1String(email);
        return r;
    };
    QByteArray bytes;
    // Two contacts of category L and one each of C and S. The records are encoded and joined
    // without anything between them, as the customer file holds them.
    for (const CustomerRecord &r : {contact("L", "Smith", "", "smith@x.example"),
                                    contact("L", "Adams", "", "adams@x.example"),
                                    contact("C", "", "Acme", "acme@x.example"),
                                    contact("S", "", "Supply Co", "s@x.example")})
        bytes += r.encode();
    putFile(CustomerFile::DefaultPath(), bytes);
    // With this value the window opens on the L contacts, hence the two entries counted next.
    gSaveByMode = 1;
    frmMain *w = open();
    QCOMPARE(w->lstEmployee->ListCount(), 2);
    // Typing in the find box selects the first entry that fits the letters, whether capital or
    // small: "sm" finds Smith.
    QTest::keyClicks(w->txtFind, QStringLiteral("sm"));
    QCOMPARE(w->lstEmployee->Text(), QStringLiteral("Smith F, 1 St"));
    // Chooses the box that receives a copied address. The copy replaces the old text there and
    // does not add to it.
    w->optToCCEmail->setValue(true);
    w->txtCc->setText(QStringLiteral("old@x.example"));
    click(w->cmdEdit);
    QCOMPARE(w->txtCc->Text(), QStringLiteral("smith@x.example"));

    // Given a value different from the window's own view, so that a switch here which wrote to the
    // shared global would be noticed.
    gAddressBookView = 3;
    w->optSupplier->setValue(true);
    QCOMPARE(gAddressBookView, qint16(3));   // the address book's view is its own
    QCOMPARE(gSaveByMode, qint16(1));     // the estimate's naming is its own
    QCOMPARE(w->lstEmployee->ListCount(), 1);
    QCOMPARE(w->lstEmployee->List(0), QStringLiteral("Supply Co, 1 St"));

    ScriptedMessageBoxes boxes;
    // No entry fits, so nothing is selected and the copy button asks for a selection instead of
    // taking the last one.
    w->txtFind->setText(QStringLiteral("zz"));
    click(w->cmdEdit);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked().at(0).prompt, QStringLiteral("Select record from the list"));
}

void tst_frmMain::copyOfAContactWithoutAddressKeepsTheBox_data()
{
    QTest::addColumn<bool>("doubleClick");   // else a click on the entry, then Copy
    QTest::newRow("Copy") << false;
    QTest::newRow("double-click") << true;
}

// The addresses typed in To stay when the picked contact has none, and the
// user is told why nothing was copied; a contact with one still replaces them.
void tst_frmMain::copyOfAContactWithoutAddressKeepsTheBox()
{
    QFETCH(bool, doubleClick);
    CustomerRecord none = CustomerRecord::blank();
    none.Category = QStringLiteral("L");
    none.LastName = QStringLiteral("Abbott");
    none.FirstName = QStringLiteral("Lee");
    none.Street = QStringLiteral("9 Pine Rd");
    // Copied from the first contact so that the two differ in name and address alone. Sorted by
    // name, Abbott is row 0 and Baker row 1.
    CustomerRecord some = none;
    some.LastName = QStringLiteral("Baker");
    some.Email = QStringLiteral("baker@x.example");
    putFile(CustomerFile::DefaultPath(), none.encode() + some.encode());
    gSaveByMode = 1;
    frmMain *w = open();
    QTest::keyClicks(w->txtTo, QStringLiteral("pat@x.example; sam@x.example"));
    // The first click selects the row in both cases. A double-click then copies by itself, while
    // the other variant needs the Copy button.
    auto pick = [&](int row) {
        const QPoint at = w->lstEmployee->visualItemRect(w->lstEmployee->item(row)).center();
        QTest::mouseClick(w->lstEmployee->viewport(), Qt::LeftButton, {}, at);
        if (doubleClick)
            QTest::mouseDClick(w->lstEmployee->viewport(), Qt::LeftButton, {}, at);
        else
            click(w->cmdEdit);
    };
    {
        // The inner scope ends this script of boxes, so the second pick starts with an empty
        // count.
        ScriptedMessageBoxes boxes;
        pick(0);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked().at(0).prompt,
                 QStringLiteral("The contact \"Abbott Lee, 9 Pine Rd\" has no e-mail address in the address book."));
        QCOMPARE(boxes.asked().at(0).title, QStringLiteral("No e-mail address"));
    }
    // Both typed addresses are still there, including the semicolon between them; a blank address
    // must not overwrite them.
    QCOMPARE(w->txtTo->Text(), QStringLiteral("pat@x.example; sam@x.example"));
    ScriptedMessageBoxes boxes;
    pick(1);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(w->txtTo->Text(), QStringLiteral("baker@x.example"));
}

void tst_frmMain::openedFromTheEstimateWindow()
{
    DeskFixture fixture;
    TEGDESK *estimate = Forms::get<TEGDESK>();
    estimate->show();
    // The customer's address is taken over into To when the window is opened from here.
    estimate->txtEmail->setText(QStringLiteral("cust@x.example"));
    estimate->cmdEmail_Click();
    auto *w = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtTo->Text(), QStringLiteral("cust@x.example"));
    QCOMPARE(gEmailCallingForm, QStringLiteral("Tegdesk"));
    w->close();
    // Closing the e-mail window gives the estimate back to the user; it must not end up hidden.
    QVERIFY(estimate->isVisible());
}

void tst_frmMain::closingShowsTheOpener_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QStringList>("shown");
    // An opener other than the estimate comes back together with the estimate window, and the
    // third window stays hidden.
    QTest::newRow("address book") << "frmPhone" << QStringList{"frmPhone", "TEGDESK"};
    QTest::newRow("writer") << "frmRichText" << QStringList{"frmRichText", "TEGDESK"};
    QTest::newRow("estimate") << "Tegdesk" << QStringList{"TEGDESK"};
}

void tst_frmMain::closingShowsTheOpener()
{
    QFETCH(QString, opener);
    QFETCH(QStringList, shown);
    DeskFixture fixture;
    // All three candidates are loaded and then hidden, so whichever is visible at the end was
    // shown by closing the e-mail window.
    QList<QWidget *> windows{Forms::get<TEGDESK>(), frmPhone::Load(), Forms::get<frmRichText>()};
    for (QWidget *window : std::as_const(windows))
        window->hide();
    gEmailCallingForm = opener;
    frmMain *w = open();
    w->close();
    for (QWidget *window : std::as_const(windows))
        QCOMPARE(window->isVisible(), shown.contains(window->objectName()));
}

void tst_frmMain::programEndAsksAboutTheTypedMessage_data()
{
    QTest::addColumn<QString>("path");
    for (const char *path : {"close box", "Esc", "File Exit by mouse"})
        QTest::newRow(path) << QString(path);
}

// A message typed in the e-mail window that the estimate's envelope opened,
// the estimate brought to the front and closed: the end of the run asks as
// the e-mail window's close box does, in a real box answered by its keys.
// No keeps both windows and the message; Yes at the next close ends the run.
void tst_frmMain::programEndAsksAboutTheTypedMessage()
{
    QFETCH(QString, path);
    DeskFixture fixture;
    QPointer<TEGDESK> estimate = Forms::get<TEGDESK>();
    QVERIFY(showActive(estimate));
    Net::FakeConnectionProbe online(true);   // the fixture's is offline
    QTest::mouseClick(estimate->cmdToolBar[12], Qt::LeftButton);
    QPointer<frmMain> w = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
    QVERIFY(w && w->isVisible());
    QTest::keyClicks(w->txtTo, QStringLiteral("pat@x.example"));
    QTest::keyClicks(w->txtSubject, QStringLiteral("Gutter quote"));
    QTest::keyClicks(w->htmlEditor, QStringLiteral("Two downspouts added."));
    QVERIFY(showActive(estimate));
    QStringList asked;
    // The handler is set up before the close, because the box runs its own event loop and the
    // closing call does not return until it is answered.
    auto close = [&](Qt::Key answer) {
        whenModalOpens<QMessageBox>([&asked, answer](QMessageBox *box) {
            asked << box->text();
            QTest::keyClick(box, answer);
        });
        if (path == QLatin1String("Esc"))
            QTest::keyClick(estimate->focusWidget() ? estimate->focusWidget() : estimate.data(), Qt::Key_Escape);
        else if (path == QLatin1String("File Exit by mouse"))
            QVERIFY(clickMenu(estimate, "xxmnuFile", "xxmnuExit"));
        else
            estimate->windowHandle()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Y answers that the message is to be kept, so the close is called off and both windows stay
    // with their contents.
    close(Qt::Key_Y);
    QCOMPARE(asked, QStringList{kUnsentQuestion});
    QVERIFY(estimate && estimate->isVisible());
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->txtTo->Text(), QStringLiteral("pat@x.example"));
    QCOMPARE(w->txtSubject->Text(), QStringLiteral("Gutter quote"));
    QCOMPARE(w->htmlEditor->bodyText().trimmed(), QStringLiteral("Two downspouts added."));

    QVERIFY(showActive(estimate));
    // N gives the message up. It is asked again, not remembered from the first time, and then the
    // estimate closes and the e-mail window is deleted.
    close(Qt::Key_N);
    QCOMPARE(asked.size(), 2);
    QVERIFY(!estimate || !estimate->isVisible());
    QVERIFY(w.isNull());
}

// Reported, not asserted: a view switch over 10,000 contacts next to the
// address book's own list fill of the same file.
void tst_frmMain::viewSwitchBenchmark()
{
    // The seed is fixed, so both lists are filled from the same names on every run and the times
    // can be compared between runs.
    QRandomGenerator rng(7);
    QByteArray bytes;
    const char *categories[] = {"C", "L", "S", "P"};
    for (int i = 0; i < 10000; ++i) {
        CustomerRecord r = CustomerRecord::blank();
        // The four categories take turns, which puts 2500 of the 10,000 contacts in each; the
        // count after the view switches relies on it.
        r.Category = QLatin1String(categories[i % 4]);
        r.LastName = QStringLiteral("Name%1").arg(rng.bounded(100000));
        r.FirstName = QStringLiteral("F");
        r.Street = QStringLiteral("%1 Oak St").arg(i);
        r.Company = QStringLiteral("Firm%1").arg(rng.bounded(100000));
        bytes += r.encode();
    }
    putFile(CustomerFile::DefaultPath(), bytes);
    frmMain *w = open();
    // Runs the work three times and takes the middle of the sorted times, in microseconds. One
    // slow run, such as a first one with cold caches, does not decide the result.
    auto median = [](const std::function<void()> &work) {
        QList<qint64> runs;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            work();
            runs << t.nsecsElapsed() / 1000;
        }
        std::sort(runs.begin(), runs.end());
        return runs[1];
    };
    int view = 0;
    // The index alternates between views 0 and 1, so each run really switches and none finds its
    // view already shown.
    const qint64 mail = median([&] { w->optView_Click(view++ % 2); });
    QVERIFY(w->lstEmployee->ListCount() == 2500);
    gAddressBookView = 1;
    frmPhone *phone = frmPhone::Load();
    QVERIFY(phone);
    const qint64 book = median([&] { phone->LoadMyFile(); });
    // A fill that takes less than a microsecond counts as 1, which keeps the ratio from dividing
    // by zero.
    qInfo("view switch %lld us, address book list fill %lld us, ratio %.2f", mail, book,
          double(mail) / double(qMax<qint64>(book, 1)));
}

void tst_frmMain::layoutByScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("width");     // twips; 0: the window refuses to open
    QTest::newRow("1600x1200") << QSize(1600, 1200) << 12885;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 12885;
    QTest::newRow("1440x900") << QSize(1440, 900) << 12900;
    QTest::newRow("1280x1024") << QSize(1280, 1024) << 12915;
    QTest::newRow("640x480") << QSize(640, 480) << 0;
}

void tst_frmMain::layoutByScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, width);
    // The work area is 40 pixels lower than the screen, as with a task bar at the bottom.
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen),
                            QRect(0, 0, screen.width(), screen.height() - 40));
    ScriptedMessageBoxes boxes;
    // Calls Load() and not open(), since the window's size is fixed by loading and need not be
    // shown to be read.
    frmMain *w = frmMain::Load();
    // A refused load returns null, leaves no half-loaded form registered and tells the user once.
    if (width == 0) {
        QVERIFY(!w);
        QVERIFY(!IsFormLoaded(QStringLiteral("frmMain")));
        QCOMPARE(boxes.asked().size(), 1);
        return;
    }
    QVERIFY(w);
    QCOMPARE(Width(w), width);
}

void tst_frmMain::fitsTheScreenAndCutsNothing_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    // 1280x800 at a 1.25 scale, in device-independent pixels.
    QTest::newRow("1280x800 at 120 dpi") << QSize(1024, 640);
}

// Names as long as Customer.dat keeps, the SMTP panel open: the window and
// its frame stay on the work area and every caption, box and entry shows whole.
void tst_frmMain::fitsTheScreenAndCutsNothing()
{
    QFETCH(QSize, screen);
    const QRect area(0, 0, screen.width(), screen.height() - 40);
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), area);
    // Left, top, right and bottom of the frame that the window system adds around the window: 4
    // pixels, and 28 for the title bar.
    const QMargins frame(4, 28, 4, 4);
    WindowFrame::FakeFrame framed(frame);
    CustomerRecord longest = CustomerRecord::blank();
    // W is among the widest letters, so names of 25 and 20 and a street of 45 of them make about
    // the widest entry the list can meet.
    longest.Category = QStringLiteral("L");
    longest.LastName = QString(25, QLatin1Char('W'));
    longest.FirstName = QString(20, QLatin1Char('W'));
    longest.Street = QString(45, QLatin1Char('W'));
    CustomerRecord shortest = longest;
    shortest.LastName = QStringLiteral("Ng");
    shortest.FirstName = QStringLiteral("Al");
    shortest.Street = QStringLiteral("1 Elm");
    putFile(CustomerFile::DefaultPath(), longest.encode() + shortest.encode());
    gSaveByMode = 1;
    frmMain *w = open();
    QVERIFY(w);
    // pos() is the corner of the frame, while size() is without it. Growing the size by the
    // margins, 8 in width and 32 in height, gives the outer rectangle that has to lie in the work
    // area.
    QVERIFY2(area.contains(QRect(w->pos(), w->size().grownBy(frame))),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
    const QStringList off = ScreenFit::offScreen(w, area);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    w->txtSubject->setText(QStringLiteral("Your Proposal"));
    // The panel is opened and slid out by hand, so its boxes and captions are included in the
    // search for cut texts.
    w->cmdSMTP_Click();
    while (w->Timer2->isActive())
        w->Timer2_Timer();
    w->textServer->setText(QStringLiteral("smtp.springfield-roofing.example"));
    // Pending layout and resize events have to be handled before texts are measured.
    QCoreApplication::processEvents();

    const QStringList cut = TextRoom::cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // The panel lies over the whole Destination frame and over nothing else,
    // inside a raised edge.
    const QRect panel = w->PicSMTP->geometry();
    // The panel may fall short of the frame by one pixel on each side, which allows for rounding
    // when positions are converted.
    QVERIFY(panel.adjusted(-1, -1, 1, 1).contains(w->Frame2->geometry()));
    // Just direct children are compared, because their geometries share one coordinate system with
    // the panel's. Hidden ones cannot be covered and are left out.
    for (QWidget *other : w->PicTop->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != w->PicSMTP && other != w->Frame2 && other->isVisible())
            QVERIFY2(!other->geometry().intersects(panel), qPrintable(other->objectName()));
    }
    QVERIFY(w->PicTop->rect().contains(panel));
    // The raised edge is a frame of its own and must fill the panel exactly, or its border would
    // show inside or be cut off.
    auto *edge = w->PicSMTP->findChild<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(edge && edge->frameShadow() == QFrame::Raised && edge->geometry() == w->PicSMTP->rect());
    QVERIFY(w->cmdHidePic->height() >= 20);
    // A long entry ends within the list, its tip holding the whole text.
    ListBox *list = w->lstEmployee;
    QCOMPARE(list->count(), 2);
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    for (int i = 0; i < list->count(); ++i) {
        // No scroll bar shows and no entry is wider than the visible list, so a long text is
        // shortened in the list and stays readable through its tip.
        QVERIFY(list->visualItemRect(list->item(i)).width() <= list->viewport()->width());
        QCOMPARE(list->item(i)->toolTip(), list->item(i)->text());
    }
    // The editor keeps the same margin on both sides.
    const QRect editor = w->htmlEditor->geometry();
    // right() is the last pixel inside the editor, hence the 1 taken off. In a window 860 wide, an
    // editor from 10 with a width of 840 ends at 849, and 860 - 1 - 849 leaves 10 on the right as
    // on the left.
    QVERIFY(qAbs(editor.left() - (w->width() - 1 - editor.right())) <= 1);
}

// The test class is declared in a source file and not in a header, so the code generated for its
// Q_OBJECT has to be included after it.
TEGWELL_TEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
