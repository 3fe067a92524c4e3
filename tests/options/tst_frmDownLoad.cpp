/*
 * Drives the update window against a local HTTPS server that hands out a version text, a program
 * file, its manifest and the manifest's signature. An UpdateRig comes first in nearly every test:
 * it points the settings, globals and window hooks at a temporary folder, and its destructor puts
 * hooks and settings back. Tests then spoil one server answer or setting, click through the
 * window, and compare the message boxes, the labels and the bytes left on disk. The program's
 * start and end are recorded by hooks, so an installed update doesn't end the test process.
 */
#include "options/frmDownLoad.h"
#include "support/AppMain.h"

#include "app/App.h"
#include "app/DeploySettings.h"
#include "app/globals.h"
#include "estimate/DeskFixture.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/forms.h"
#include "platform/system/httprequest.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "platform/system/shell.h"
#include "support/Ed25519TestKey.h"
#include "support/HttpsTestServer.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
// The texts differ in length as well as content: kOld is 27 bytes, kNew 32. Reading the target
// back therefore tells at once which program is in place.
const QByteArray kOld("#!/bin/sh\necho old program\n");
const QByteArray kNew("#!/bin/sh\necho new program 10.9\n");
const QByteArray kMinor("/MinorExeDownloads/Tegwell.exe");
const QByteArray kMajor("/MajorExeDownloads/Tegwell.exe");

// A file that cannot be opened gives the text <missing>, so a failed comparison tells an absent
// file from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds three lines, each ended by a line feed: version, byte count and the SHA-256 in lower-case
// hex. For kNew the size line is "size=32". The default version agrees with the version text
// "1009" that the download tests serve.
QByteArray manifestFor(const QByteArray &body, const char *version = "10.9")
{
    return "version=" + QByteArray(version) + "\nsize=" + QByteArray::number(body.size()) + "\nsha256="
           + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + "\n";
}

// The folders, server, key and recorders one update needs.
struct UpdateRig {
    QTemporaryDir dir;
    HttpsTestServer server;
    Ed25519TestKey key;
    // Held by pointer so that a test can withdraw the trust halfway with reset(), after which the
    // server's certificate is refused.
    std::unique_ptr<HttpRequest::ExtraTrust> trust =
        std::make_unique<HttpRequest::ExtraTrust>(QList<QByteArray>{HttpsTestServer::certificatePem()});
    // One entry for each start, the program path first and its arguments after it, so value(1) is
    // the first argument.
    QList<QStringList> started;
    int ended = 0;
    bool startWorks = true;
    QString target;
    // The program's own start and end, given back when the rig goes.
    const frmDownLoad::Hooks programHooks = frmDownLoad::hooks();

    UpdateRig()
    {
        // Program and data get separate folders: backups go below data, so anything else found in
        // bin is something the update left behind.
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        target = dir.filePath(QStringLiteral("bin/tegwell"));
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write(kOld);
        f.close();
        // Group and others get no rights here. An installed update does give them some, which lets
        // downloads() tell a restored old file from a new one by its permissions.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                          | QFile::WriteUser | QFile::ExeUser);
        gMyPath = dir.filePath(QStringLiteral("data"));
        gDataRoot = dir.filePath(QStringLiteral("data"));
        gHelpFile = gMyPath + QStringLiteral("/Tegwell.chm");
        DeploySettings d;
        d.updateHost = server.base();
        d.updatePublicKey = key.publicKeyBase64();
        DeploySettings::setCurrent(d);
        frmDownLoad::hooks().target = target;
        // Both lambdas capture this, so the hooks must not outlive the rig. Returning startWorks
        // lets a test play a program file that was exchanged but will not start.
        frmDownLoad::hooks().startProgram = [this](const QString &program, const QStringList &args) {
            started.append(QStringList{program} + args);
            return startWorks;
        };
        frmDownLoad::hooks().endProgram = [this] { ++ended; };
        // These globals are shared by all tests in the process, so each rig clears what an earlier
        // test may have set.
        gCheckUpdatesNow = false;
        gStartingUp = false;
        gNewVersionAvailable = false;
        gDownloadInProgress = false;
        gSaveCancelled = false;
        gDocWindowMayClose = false;
    }
    ~UpdateRig()
    {
        // The windows go first, while server, key and folder still exist. Deletions put off with
        // deleteLater() are then run here, before the hooks that point into this rig are replaced.
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmDownLoad::hooks() = programHooks;
        DeploySettings::setCurrent({});
        gDocWindowMayClose = false;
    }

    // May be called again during a test: the next check then reads the newer text, as the
    // try-again and start-up tests need.
    void version(const QByteArray &text) { server.set("/Textfiles/QZV.txt", {200, text}); }
    // The program file with its manifest and signature.
    void serve(const QByteArray &path, const QByteArray &body, const QByteArray &manifest)
    {
        // The signature covers the exact manifest bytes, so the three answers fit together. Tests
        // that want a fault call this first and then replace a single answer.
        server.set(path, {200, body});
        server.set(path + ".manifest", {200, manifest});
        server.set(path + ".manifest.sig", {200, key.sign(manifest)});
    }
    // Files left beside the program besides the program itself.
    QStringList leftovers() const
    {
        // Hidden files are listed too, so a temporary file whose name starts with a dot would also
        // be noticed.
        QStringList names = QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("tegwell"));
        return names;
    }
    frmDownLoad *open(bool check = true)
    {
        // The flag is set before the window is fetched, because it decides whether the window
        // starts with a version check. With false the window has asked the server nothing yet.
        gCheckUpdatesNow = check;
        return Forms::get<frmDownLoad>();
    }
};

bool lastBoxHas(const ScriptedMessageBoxes &boxes, const QString &text)
{
    // Looks at the newest box only and is false while none has been asked, so it can be polled
    // from the start of a download.
    return !boxes.asked().isEmpty() && boxes.asked().last().prompt.contains(text);
}

// Waits until the window offers or refuses; true when it offered the minor.
bool waitForAnswer(frmDownLoad *w)
{
    // Ends on either outcome: a version message, which may also say that there is nothing new, or
    // the try-again button of a failed check. False means neither came within two minutes.
    // isVisibleTo(w) asks whether the widget would show inside the window, whatever the state of
    // the window itself.
    return QTest::qWaitFor([w] { return w->lblVersionMessage->isVisibleTo(w) || w->cmdCheckForUpdates->isVisibleTo(w); },
                           120000);
}

// A user at the keyboard who, asked "Stop program update ?", reads the
// question until the rest of the update has arrived behind it, then answers
// with the key given; every other box is answered by Return once read. Keeps
// the boxes in the order they were answered.
class StopQuestionUser {
public:
    // Must be created before the click that raises the question, since that click does not return
    // until the box is answered. The rig is held by reference and has to outlive this object.
    StopQuestionUser(UpdateRig &rig, frmDownLoad *window, qint64 size, Qt::Key answer)
        : m_rig(rig), m_window(window), m_size(size), m_answer(answer)
    {
        // An interval of 0 fires on each pass of the event loop, including the nested loop a modal
        // box runs, and that is where the box gets answered.
        m_watch.setInterval(0);
        QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this] { look(); });
        m_watch.start();
    }
    QStringList answered;

private:
    static bool isQuestion(const QMessageBox *box) { return box->text().startsWith(QStringLiteral("Stop program update ?")); }

    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box already answered can still be the active one for a few passes while it closes;
        // without the m_done check it would get a second key press.
        if (!box || !box->isVisible() || m_done.contains(box))
            return;
        // A different box is on top, so the count of looks begins again for it.
        if (box != m_reading) {
            m_reading = box;
            m_looks = 0;
        }
        if (isQuestion(box)) {
            if (!m_released) {
                // The server kept back part of the body until now. Releasing it only once the
                // question is visible makes sure the download ends behind the open box.
                m_rig.server.releaseHeld();
                m_released = true;
            }
            if (!m_arrived.isValid() && wholeUpdateArrived())
                m_arrived.start();
            // Time for the download's end to be handled behind the question.
            if (!m_arrived.isValid() || m_arrived.elapsed() < 300)
                return;
        } else {
            // Another box above the question also starts the clock. Otherwise the question could
            // go on waiting for a progress text that is no longer going to appear.
            if (m_released && !m_arrived.isValid())
                m_arrived.start();
            // The first four looks only count; the fifth one answers.
            if (++m_looks < 5)
                return;
        }
        // Marked and recorded before the key press, because the press can close the box and run
        // further code, this timer included.
        m_done.append(box);
        // Keeps the first line only: the question's text is cut at its first carriage return and
        // leaves "Stop program update ?".
        answered << box->text().section(QLatin1Char('\r'), 0, 0);
        QTest::keyClick(box, isQuestion(box) ? m_answer : Qt::Key_Return);
    }

    // The window counts the last chunk in its text.
    bool wholeUpdateArrived() const
    {
        // Formats the size as the progress label does, in units of 1024 bytes with two decimals. A
        // single arg() fills both %1 places, so the text matches only when received and total are
        // equal.
        const QString kb = QString::number(double(m_size) / 1024.0, 'f', 2);
        return m_window && m_window->lblDownLoadProgress->text()
                               == QStringLiteral("Recieved %1 Kb of %1 Kb").arg(kb);
    }

    UpdateRig &m_rig;
    // A guarded pointer, since the window may be deleted while the timer is still running.
    QPointer<frmDownLoad> m_window;
    qint64 m_size;
    Qt::Key m_answer;
    QTimer m_watch;
    // Guarded pointers turn null when a box is deleted, so a later box created at the same address
    // is not mistaken for one already answered.
    QList<QPointer<QMessageBox>> m_done;
    QPointer<QMessageBox> m_reading;
    int m_looks = 0;
    bool m_released = false;
    QElapsedTimer m_arrived;
};
} // namespace

// Qt Test runs the private slots in the order declared and calls a test once for each row of the
// slot with the same name plus _data. No test relies on what another one left: windows, globals
// and settings are set up afresh each time.
class tst_frmDownLoad : public QObject {
    Q_OBJECT
private slots:
    void evaluatesTheVersionText_data();
    void evaluatesTheVersionText();
    void failedCheckOffersToTryAgain_data();
    void failedCheckOffersToTryAgain();
    void controlStates_data();
    void controlStates();
    void progressTexts();
    void downloads_data();
    void downloads();
    void leaving_data();
    void leaving();
    void stopQuestionHoldsTheUpdate_data();
    void stopQuestionHoldsTheUpdate();
    void keys();
    void deskChecksForUpdates();
    void deskSaysWhenNotConfigured();
    void startUpCheck();
    void noTextIsCut();
    void benchmarkFiftyMegabytes();
};

// The running program is 10.8, and the text carries major and minor number together: "1009" is
// 10.9. A higher minor offers the buttons, a higher major shows the panel, and everything else
// counts as up to date.
void tst_frmDownLoad::evaluatesTheVersionText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("minorButtons");
    QTest::addColumn<bool>("majorPanel");
    const QString latest = QStringLiteral("You have the latest version, no new updates currently available");
    const QString minor = QStringLiteral("New Tegwell Upgrade is available !  Version: 10.9");
    QTest::newRow("1009") << QByteArray("1009") << minor << true << false;
    // The line end must not be taken for the last characters of the number, or 10.9 would be
    // missed.
    QTest::newRow("1009 CR LF") << QByteArray("1009\r\n") << minor << true << false;
    QTest::newRow("10 9") << QByteArray("10 9") << minor << true << false;
    QTest::newRow("1008") << QByteArray("1008") << latest << false << false;
    QTest::newRow("1007") << QByteArray("1007") << latest << false << false;
    QTest::newRow("1109") << QByteArray("1109") << QStringLiteral("Tegwell 11 is available") << false << true;
    // A lower major is never an update, even though its minor 10 is higher than the installed 8.
    QTest::newRow("0910") << QByteArray("0910") << latest << false << false;
    // A digit at each end is enough to count as a version text, so this is no failed check.
    // Compare "10 beta" in the failed checks, which has no digit at its end and raises a box.
    QTest::newRow("digits at each end only") << QByteArray("1x-y7") << latest << false << false;
}

void tst_frmDownLoad::evaluatesTheVersionText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QFETCH(bool, minorButtons);
    QFETCH(bool, majorPanel);
    UpdateRig rig;
    ScriptedMessageBoxes boxes;
    rig.version(text);
    frmDownLoad *w = rig.open();
    QVERIFY(waitForAnswer(w));
    QCOMPARE(w->lblVersionMessage->text(), message);
    QCOMPARE(w->cmdDownloadMinor->isVisibleTo(w), minorButtons);
    QCOMPARE(w->cmdReadMinor->isVisibleTo(w), minorButtons);
    QCOMPARE(w->PicMajor->isVisibleTo(w), majorPanel);
    QVERIFY(!w->picCheckingForUpdates->isVisibleTo(w));
    QVERIFY(!w->Timer2->isActive());
    // One flag stands for both kinds of update; the window's widgets tell them apart.
    QCOMPARE(gNewVersionAvailable, minorButtons || majorPanel);
    QCOMPARE(w->lblMessaage->text(), QStringLiteral("You are using Tegwell Version: 10.8"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Tegwell")); // no longer "Checking"
    // A check that succeeds speaks through the window alone. Boxes are kept for failures.
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_frmDownLoad::failedCheckOffersToTryAgain_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QByteArray>("answer"); // null: no version file
    QTest::addColumn<QString>("box");
    const QString noVersion = QStringLiteral(
        "Remote file not found\r\n\r\nThe update server 127.0.0.1 sent no version number for /Textfiles/QZV.txt.");
    QTest::newRow("404") << true << QByteArray()
                         << QStringLiteral("Remote file not found\r\n\r\nThe update server 127.0.0.1 answered 404 for /Textfiles/QZV.txt.");
    QTest::newRow("untrusted certificate") << false << QByteArray() << QStringLiteral("Your firewall may be blocking");
    QTest::newRow("server down") << true << QByteArray() << QStringLiteral("The update server 127.0.0.1 could not be reached: ");
    // A portal's or proxy's page, or nothing at all, in place of the version.
    QTest::newRow("HTML page") << true
                               << QByteArray("<html><head><title>Wi-Fi login</title></head>\r\n"
                                             "<body>Sign in to continue</body></html>\r\n")
                               << noVersion;
    // An empty but non-null array: the server answers 200 with no body. A null array, as in the
    // 404 row, leaves the version file unset.
    QTest::newRow("empty body") << true << QByteArray("") << noVersion;
    QTest::newRow("blanks") << true << QByteArray(" \r\n") << noVersion;
    QTest::newRow("no digit at the end") << true << QByteArray("10 beta") << noVersion;
}

// Each row makes the first check fail in its own way, expects exactly one box and the try-again
// button, then repairs the cause and presses that button to find 10.9.
void tst_frmDownLoad::failedCheckOffersToTryAgain()
{
    QFETCH(bool, trusted);
    QFETCH(QByteArray, answer);
    QFETCH(QString, box);
    UpdateRig rig;
    if (!trusted)
        rig.trust.reset();
    if (!answer.isNull())
        rig.version(answer);
    const bool down = QByteArray(QTest::currentDataTag()) == "server down";
    const DeploySettings settings = DeploySettings::current();
    if (down) {
        // Listening briefly yields a port number that was free. The server object ends with this
        // block, so connections to that port are then refused, and this must happen before the
        // window opens and checks.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        DeploySettings d = settings;
        d.updateHost = QStringLiteral("https://127.0.0.1:%1").arg(closed.serverPort());
        DeploySettings::setCurrent(d);
    }
    ScriptedMessageBoxes boxes;
    frmDownLoad *w = rig.open();
    QVERIFY(waitForAnswer(w));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(lastBoxHas(boxes, box), qPrintable(boxes.asked().value(0).prompt));
    // The mask leaves out the button bits, so only the icon part of the style is compared.
    QCOMPARE(boxes.asked().first().style & 0x30, int(MsgBoxStyle::vbExclamation));
    QVERIFY(w->cmdCheckForUpdates->isVisibleTo(w));
    QVERIFY(!w->lblVersionMessage->isVisibleTo(w));
    QVERIFY(!gNewVersionAvailable);
    QVERIFY(!w->Timer2->isActive());
    QCOMPARE(w->windowTitle(), QStringLiteral("Tegwell"));
    if (down) {
        // The working host is put back and the window replaced by a fresh one that has not
        // checked; w must be reassigned because the old window is unloaded.
        DeploySettings::setCurrent(settings);
        w->Unload();
        w = rig.open(false);
    }
    // The version is there now: trying again finds it.
    rig.trust = std::make_unique<HttpRequest::ExtraTrust>(QList<QByteArray>{HttpsTestServer::certificatePem()});
    rig.version("1009");
    QTest::mouseClick(w->cmdCheckForUpdates, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w->cmdDownloadMinor->isVisibleTo(w), 120000);
    QVERIFY(!w->cmdCheckForUpdates->isVisibleTo(w));
}

// The names are object names of the window's widgets. Only the widgets listed in a row are
// checked, so a state may change others without failing here.
void tst_frmDownLoad::controlStates_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("FormLoad") << "FormLoad" << QStringList{"picCheckingForUpdates", "picDownLoad"}
                              << QStringList{"Label1", "Image1", "lblVersionMessage", "lblDownLoadProgress"};
    QTest::newRow("CheckingForUpdate") << "CheckingForUpdate" << QStringList{"picCheckingForUpdates"}
                                       << QStringList{"lblVersionMessage"};
    QTest::newRow("NewMinorVersionAvailable")
        << "NewMinorVersionAvailable" << QStringList{"cmdDownloadMinor", "cmdReadMinor", "picDownLoad", "lblVersionMessage"}
        << QStringList{"picCheckingForUpdates"};
    QTest::newRow("NoNewMinorVersionAvailable") << "NoNewMinorVersionAvailable"
                                                << QStringList{"picDownLoad", "lblVersionMessage"}
                                                << QStringList{"picCheckingForUpdates", "cmdDownloadMinor"};
    QTest::newRow("DownLoadOnStart") << "DownLoadOnStart" << QStringList{"Image1", "lblDownLoadProgress"}
                                     << QStringList{"Label1"};
    QTest::newRow("DownLoadInterrupted") << "DownLoadInterrupted" << QStringList{}
                                         << QStringList{"Image1", "lblDownLoadProgress", "Label1"};
    // States are matched by exact case: this spelling is not recognised and leaves the window as
    // it was after loading.
    QTest::newRow("other text") << "downloadonstart" << QStringList{"picCheckingForUpdates"}
                                << QStringList{"Image1", "lblDownLoadProgress"};
}

void tst_frmDownLoad::controlStates()
{
    QFETCH(QString, state);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    UpdateRig rig;
    frmDownLoad *w = rig.open(false);
    w->ControlState(state);
    // The lookup is by object name and gives null for an unknown one, so a widget renamed in the
    // window has to be renamed in the rows too.
    for (const QString &name : shown)
        QVERIFY2(w->findChild<QWidget *>(name)->isVisibleTo(w), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!w->findChild<QWidget *>(name)->isVisibleTo(w), qPrintable(name));
    // The timer belongs to a running download; no other state in the table may leave it going.
    QCOMPARE(w->Timer1->isActive(), state == QLatin1String("DownLoadOnStart"));
}

void tst_frmDownLoad::progressTexts()
{
    UpdateRig rig;
    frmDownLoad *w = rig.open(false);
    QCOMPARE(w->windowTitle(), QStringLiteral("Checking"));
    // 1536 / 1024 gives 1.50 and 3145728 / 1024 gives 3072.00.
    w->DownloadProgress(1536, 3145728);
    QCOMPARE(w->lblDownLoadProgress->text(), QStringLiteral("Recieved 1.50 Kb of 3072.00 Kb"));
    w->DownloadProgress(0, 1024);
    QCOMPARE(w->lblDownLoadProgress->text(), QStringLiteral("Recieved 0.00 Kb of 1.00 Kb"));
    w->SetProgressBarRange(0, 1000);
    // 499 of 1000 is 49.9 percent and shows as 49: the percentage is cut, not rounded, so 100
    // appears only at the end.
    w->SetProgressBarValue(499);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Downloading 49%"));
    w->SetProgressBarValue(1000);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Downloading 100%"));
    QCOMPARE(w->lblFace->width(), w->lblBack->width());
    // Beyond 21,474,835 bytes the percentage still holds.
    w->SetProgressBarRange(0, 30000000);
    // 21474836 of 30000000 is 71.58 percent, shown as 71.
    w->SetProgressBarValue(21474836);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Downloading 71%"));
}

// The fault names the one thing spoiled in the test below; an empty name is the plain success. The
// box column is a part of the last message expected, not the whole of it.
void tst_frmDownLoad::downloads_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("box");
    const QString unverified = QStringLiteral("The downloaded update could not be verified and was not installed.");
    QTest::newRow("success") << "" << QStringLiteral("Download Complete");
    QTest::newRow("bad signature") << "badsig" << unverified;
    QTest::newRow("another key") << "otherkey" << unverified;
    QTest::newRow("manifest 10.8") << "v10.8" << unverified;
    QTest::newRow("manifest 10.7") << "v10.7" << unverified;
    QTest::newRow("body short") << "short" << unverified;
    QTest::newRow("body long") << "long" << unverified;
    QTest::newRow("one byte changed") << "changed" << unverified;
    const QString cut = QStringLiteral("Your internet connection has been disconnected\r\nConnect to the internet and "
                                       "try again\r\n\r\nThe update server 127.0.0.1 stopped sending the update: ");
    QTest::newRow("closed mid-body") << "midbody" << cut;
    QTest::newRow("404 for the file") << "404" << QStringLiteral("Invalid HTTP Response Code");
    QTest::newRow("disagreeing Content-Length") << "length" << unverified;
    QTest::newRow("no Content-Length") << "nolength" << QStringLiteral("Download Complete");
    QTest::newRow("untrusted certificate") << "untrusted" << cut;
    QTest::newRow("http host") << "http" << cut;
    QTest::newRow("read-only folder") << "readonly" << QStringLiteral("You must open Tegwell as administrator");
    QTest::newRow("start fails") << "nostart" << QStringLiteral("the previous program file was put back");
}

// Every row starts from a complete, valid update and spoils one thing, so a refusal can be put
// down to that thing. Success must exchange the program, keep a backup and restart; any fault must
// leave the old bytes in place and nothing beside them.
void tst_frmDownLoad::downloads()
{
    QFETCH(QString, fault);
    QFETCH(QString, box);
    UpdateRig rig;
    ScriptedMessageBoxes boxes;
    rig.version("1009");
    QByteArray manifest = manifestFor(kNew);
    rig.serve(kMinor, kNew, manifest);
    HttpsTestServer::Answer file{200, kNew};
    if (fault == "badsig") {
        // A genuine signature by the right key, but for a manifest one space longer, so it does
        // not fit the one served.
        rig.server.set(kMinor + ".manifest.sig", {200, rig.key.sign(manifest + " ")});
    } else if (fault == "otherkey") {
        Ed25519TestKey other;
        rig.server.set(kMinor + ".manifest.sig", {200, other.sign(manifest)});
    } else if (fault.startsWith('v')) {
        // "v10.8" becomes a manifest for 10.8. It is properly signed, so the version alone is the
        // reason to refuse it: it has to be newer than the running 10.8.
        rig.serve(kMinor, kNew, manifestFor(kNew, fault.mid(1).toLatin1().constData()));
    } else if (fault == "short" || fault == "long" || fault == "nolength") {
        // Without a Content-Length the transfer itself ends normally at 31 or 33 bytes. Only the
        // comparison with the manifest's 32 can reveal the wrong size.
        file.contentLength = false;
        if (fault != "nolength")
            file.body = fault == "short" ? kNew.chopped(1) : kNew + "!";
    } else if (fault == "changed") {
        // The length stays 32, so nothing but the hash can show the change.
        file.body[5] = 'X';
    } else if (fault == "midbody") {
        file.closeMidBody = true;
    } else if (fault == "404") {
        file.status = 404;
    } else if (fault == "length") {
        // Header and body agree on 42 bytes here; it is the signed manifest, with 32, that they
        // contradict.
        file.announcedLength = kNew.size() + 10;
        file.body = kNew + QByteArray(10, ' ');
    }
    rig.server.set(kMinor, file);
    frmDownLoad *w = rig.open();
    QTRY_VERIFY_WITH_TIMEOUT(w->cmdDownloadMinor->isVisibleTo(w), 120000);
    // Withdrawn only after the version check has passed, so the failure falls on the download and
    // not on the check.
    if (fault == "untrusted")
        rig.trust.reset();
    if (fault == "http") {
        DeploySettings d = DeploySettings::current();
        d.updateHost.replace(QStringLiteral("https:"), QStringLiteral("http:"));
        DeploySettings::setCurrent(d);
        // The window is reopened without a check, which would fail first over this host and never
        // reach the download.
        w->Unload();
        w = rig.open(false);
    }
    if (fault == "readonly") {
        QFile::setPermissions(QFileInfo(rig.target).absolutePath(), QFile::ReadOwner | QFile::ExeOwner);
        if (::geteuid() == 0) // permissions do not stop root; a kernel folder does
            frmDownLoad::hooks().target = QStringLiteral("/sys/kernel/tegwell");
        w->Unload();
        w = rig.open(false);
    }
    rig.startWorks = fault != "nostart";
    const int requestsBefore = rig.server.requests.size();
    // A double click on this label downloads without a check. The reopened windows need it, as
    // their download button has not been offered.
    if (fault == "http" || fault == "readonly")
        QTest::mouseDClick(w->lblMessaage, Qt::LeftButton);
    else
        QTest::mouseClick(w->cmdDownloadMinor, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rig.ended > 0 || lastBoxHas(boxes, box), 120000);
    QVERIFY(!boxes.asked().isEmpty());
    QVERIFY2(lastBoxHas(boxes, box) || fault.isEmpty() || fault == "nolength",
             qPrintable(boxes.asked().last().prompt));
    // Write permission comes back before the checks, so that the temporary folder can be removed
    // even when one of them fails.
    QFile::setPermissions(QFileInfo(rig.target).absolutePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (fault.isEmpty() || fault == "nolength") {
        QCOMPARE(boxes.asked().last().prompt, QStringLiteral("Download Complete"));
        QCOMPARE(readAll(rig.target), kNew);
        // The mask covers the read, write and execute bits of owner, user, group and others. The
        // new program can be run by everyone but written by its owner only.
        QCOMPARE(QFileInfo(rig.target).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                     | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QCOMPARE(readAll(gDataRoot + QStringLiteral("/ExeBackup/Tegwell.backup")), kOld);
        // The new program receives the process number of the running one as its last argument.
        QCOMPARE(rig.started, (QList<QStringList>{{rig.target, QStringLiteral("/updaterestart"),
                                                   QString::number(QCoreApplication::applicationPid())}}));
        QCOMPARE(rig.ended, 1);
        // The last chunk is counted in the text as in the bar.
        QCOMPARE(w->lblDownLoadProgress->text(),
                 QStringLiteral("Recieved %1 Kb of %1 Kb").arg(kNew.size() / 1024.0, 0, 'f', 2));
    } else {
        QCOMPARE(readAll(rig.target), kOld);
        QCOMPARE(rig.ended, 0);
        QVERIFY(!w->downloading());
        QVERIFY(!w->Image1->isVisibleTo(w));
        QVERIFY(!w->picProgress->isVisibleTo(w));
        QVERIFY2(!w->windowTitle().contains(QStringLiteral("Downloading")), qPrintable(w->windowTitle()));
        if (box.startsWith(QStringLiteral("The downloaded update")) || box.startsWith(QStringLiteral("Your internet")))
            QVERIFY(boxes.asked().last().prompt.endsWith(QStringLiteral("The program was not changed.")));
        // Only the row whose start fails gets as far as starting anything. The recorder notes that
        // attempt before it reports failure.
        QCOMPARE(rig.started.size(), fault == "nostart" ? 1 : 0);
    }
    // The rig's old file had no execute right for others while an installed one has it, so its
    // absence shows that the old permissions came back with the old bytes.
    if (fault == "nostart")
        QCOMPARE(QFileInfo(rig.target).permissions() & QFile::ExeOther, QFileDevice::Permissions());
    if (fault == "readonly") {
        QCOMPARE(boxes.asked().last().context, 141);
        // An unwritable folder is found before the server is asked for anything.
        QCOMPARE(rig.server.requests.size(), requestsBefore);
    }
    if (fault.startsWith('v')) // refused before the file was asked for
        QVERIFY(!rig.server.requests.contains(kMinor));
    // Holds for every row: neither a finished nor a refused update may leave a partial file beside
    // the program.
    QCOMPARE(rig.leftovers(), QStringList());
}

// The style tells the three questions apart: 65 for Cancel, 49 for Exit and 33 for closing. With
// no download running nothing is asked, so the style and answer of the idle rows go unused.
void tst_frmDownLoad::leaving_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("stillDownloading");
    const int ok = int(MsgBoxResult::OK), cancel = int(MsgBoxResult::Cancel);
    QTest::newRow("Cancel, idle") << "cancel" << false << ok << 0 << false << false;
    QTest::newRow("Exit, idle") << "exit" << false << ok << 0 << false << false;
    QTest::newRow("close, idle") << "close" << false << ok << 0 << false << false;
    // Cancel stops the download but keeps the window open, whereas Exit and closing take the
    // window away as well.
    QTest::newRow("Cancel, downloading, OK") << "cancel" << true << ok << 65 << true << false;
    QTest::newRow("Cancel, downloading, Cancel") << "cancel" << true << cancel << 65 << true << true;
    QTest::newRow("Exit, downloading, OK") << "exit" << true << ok << 49 << false << false;
    QTest::newRow("Exit, downloading, Cancel") << "exit" << true << cancel << 49 << true << true;
    QTest::newRow("close, downloading, OK") << "close" << true << ok << 33 << false << false;
    QTest::newRow("close, downloading, Cancel") << "close" << true << cancel << 33 << true << true;
}

void tst_frmDownLoad::leaving()
{
    QFETCH(QString, how);
    QFETCH(bool, downloading);
    QFETCH(int, answer);
    QFETCH(int, style);
    QFETCH(bool, staysOpen);
    QFETCH(bool, stillDownloading);
    UpdateRig rig;
    ScriptedMessageBoxes boxes({MsgBoxResult(answer)});
    // A body that stops halfway keeps the download running.
    const QByteArray body(400000, 'x');
    rig.serve(kMinor, body, manifestFor(body));
    HttpsTestServer::Answer stalled{200, body};
    stalled.stallMidBody = true;
    rig.server.set(kMinor, stalled);
    frmDownLoad *w = rig.open(false);
    if (downloading) {
        QTest::mouseDClick(w->lblMessaage, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w->downloading() && w->lblDownLoadProgress->isVisibleTo(w), 120000);
        QVERIFY(gDownloadInProgress);
    }
    if (how == "cancel")
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    else if (how == "exit")
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    else
        w->close();
    QCOMPARE(boxes.asked().size(), downloading ? 1 : 0);
    if (downloading) {
        QCOMPARE(boxes.asked().first().style, style);
        QVERIFY(boxes.asked().first().prompt.startsWith(QStringLiteral("Stop program update ?")));
    }
    // Asked by name and not through w, which may point to a deleted window once it has closed.
    QCOMPARE(IsFormLoaded(QStringLiteral("frmDownLoad")), staysOpen);
    if (staysOpen) {
        QCOMPARE(w->downloading(), stillDownloading);
        if (!stillDownloading) {
            // Stopped for good: leaving now asks nothing.
            QTest::mouseClick(w->cmdExit, Qt::LeftButton);
            QCOMPARE(boxes.asked().size(), 1);
            QVERIFY(!IsFormLoaded(QStringLiteral("frmDownLoad")));
        }
    } else {
        QVERIFY(!gDownloadInProgress);
        QVERIFY(!gCheckUpdatesNow);
    }
    // Runs the deletions still waiting, so that a closed window has let go of its files before
    // they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // While a download goes on, its partial file may rightly lie beside the program, so the folder
    // is checked only after a stop.
    if (!stillDownloading)
        QCOMPARE(rig.leftovers(), QStringList());
    QCOMPARE(readAll(rig.target), kOld);
}

// The download goes on behind "Stop program update ?" and ends while it is
// open: nothing is installed before the answer, a stop installs nothing, and
// the program's own end after a go-on comes once the question has gone.
void tst_frmDownLoad::stopQuestionHoldsTheUpdate_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("programEnds"); // the program's own end, not a recorder
    // Four ways to leave times two answers gives eight rows; the row added below them uses the
    // program's real end.
    for (const char *how : {"close box", "Cancel", "Exit", "Ctrl+X"}) {
        QTest::addRow("%s, stop", how) << QString(how) << true << false;
        QTest::addRow("%s, go on", how) << QString(how) << false << false;
    }
    QTest::newRow("close box, go on, the program ends") << "close box" << false << true;
}

// No scripted boxes here: real message boxes open, and StopQuestionUser answers them from inside
// their own event loops.
void tst_frmDownLoad::stopQuestionHoldsTheUpdate()
{
    QFETCH(QString, how);
    QFETCH(bool, stop);
    QFETCH(bool, programEnds);
    UpdateRig rig;
    // The recorder gives way to the hook the rig saved, so the window really goes through the
    // program's end.
    if (programEnds)
        frmDownLoad::hooks().endProgram = rig.programHooks.endProgram;
    const QByteArray body(400000, 'u');
    rig.serve(kMinor, body, manifestFor(body));
    HttpsTestServer::Answer held{200, body};
    held.holdMidBody = true;
    rig.server.set(kMinor, held);
    QPointer<frmDownLoad> w = rig.open(false);
    QTest::mouseDClick(w->lblMessaage, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w->downloading() && w->lblDownLoadProgress->isVisibleTo(w), 120000);

    // Return takes the question's OK and stops the update; Escape cancels the question and lets
    // the update go on.
    StopQuestionUser user(rig, w, body.size(), stop ? Qt::Key_Return : Qt::Key_Escape);
    if (how == "close box") {
        // Closes through the native window, as the close box in the title bar would; leaving()
        // calls the widget's own close() instead.
        w->windowHandle()->close();
    } else if (how == "Cancel") {
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    } else if (how == "Exit") {
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    } else {
        // The key shortcut works only in the active window, which a test run does not otherwise
        // guarantee.
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    }
    QVERIFY(!user.answered.isEmpty());
    QCOMPARE(user.answered.first(), QStringLiteral("Stop program update ?"));
    if (stop) {
        // A closed window is deleted later, so the pending deletions must run before w can be
        // tested for null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(user.answered, QStringList{QStringLiteral("Stop program update ?")});
        QCOMPARE(readAll(rig.target), kOld);
        QCOMPARE(rig.started.size(), 0);
        QCOMPARE(rig.ended, 0);
        QCOMPARE(rig.leftovers(), QStringList());
        QCOMPARE(w.isNull(), how != "Cancel");
        if (w) {
            QVERIFY(!w->downloading());
            // Nothing was kept, and the window no longer tells of bytes.
            QCOMPARE(w->windowTitle(), App::Title());
            QVERIFY(!w->picProgress->isVisibleTo(w));
            QCOMPARE(w->lblFace->width(), 0);
        }
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(rig.started.size() == 1, 120000);
    // The order is the point: "Download Complete" may come only after the question has been
    // answered, although all bytes had arrived before.
    QCOMPARE(user.answered, (QStringList{QStringLiteral("Stop program update ?"), QStringLiteral("Download Complete")}));
    QCOMPARE(readAll(rig.target), body);
    if (programEnds) {
        // Waits, since the window closes after the start has been recorded and not in the same
        // step.
        QTRY_VERIFY(w.isNull());
        QVERIFY(!IsFormLoaded(QStringLiteral("frmDownLoad")));
    } else {
        QCOMPARE(rig.ended, 1);
    }
    QCOMPARE(rig.leftovers(), QStringList());
}

// Served with the installed version, so the window offers no download. That makes Ctrl+D a key
// without effect, while Ctrl+R, Alt+F12 and Ctrl+X work all the same.
void tst_frmDownLoad::keys()
{
    UpdateRig rig;
    ScriptedMessageBoxes boxes;
    Shell::RecordingShell shell;
    rig.version("1008");
    frmDownLoad *w = rig.open();
    QVERIFY(waitForAnswer(w));
    // Ctrl+D does nothing while the download button is hidden.
    QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(!rig.server.requests.contains(kMinor + ".manifest"));
    QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
    // The recording shell only notes the address, so no browser opens.
    QCOMPARE(shell.opened(), QList<QUrl>{QUrl(rig.server.base() + QStringLiteral("/Versions.asp"))});
    // Alt+F12 downloads at once, no check first.
    QTest::keyClick(w, Qt::Key_F12, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(rig.server.requests.contains(kMinor + ".manifest"), 120000);
    QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmDownLoad")));
}

// Goes the user's whole way from the desk's menu to the restart. The desk hides while the update
// window is open, and after the update a NewHelp.txt lies in the data folder.
void tst_frmDownLoad::deskChecksForUpdates()
{
    UpdateRig rig;
    DeskFixture desk;
    ScriptedMessageBoxes boxes;
    Net::FakeConnectionProbe online(true);
    rig.version("1009");
    rig.serve(kMinor, kNew, manifestFor(kNew));
    TEGDESK *d = Forms::get<TEGDESK>();
    d->show();
    d->xxmnuCheckForUpdates->trigger();
    QVERIFY(!d->isVisible());
    auto *w = qobject_cast<frmDownLoad *>(Forms::find(QStringLiteral("frmDownLoad")));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(w->cmdDownloadMinor->isVisible(), 120000);
    QTest::mouseClick(w->cmdDownloadMinor, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(rig.ended, 1, 120000);
    QCOMPARE(readAll(rig.target), kNew);
    QCOMPARE(rig.started.size(), 1);
    QCOMPARE(rig.started.first().value(1), QStringLiteral("/updaterestart"));
    QVERIFY(QFile::exists(gDataRoot + QStringLiteral("/NewHelp.txt")));
}

// Uses no rig, as no server is needed. Without settings the menu shows one information box and
// leaves the desk visible.
void tst_frmDownLoad::deskSaysWhenNotConfigured()
{
    DeskFixture desk;
    ScriptedMessageBoxes boxes;
    Net::FakeConnectionProbe online(true);
    DeploySettings::setCurrent({});
    TEGDESK *d = Forms::get<TEGDESK>();
    d->show();
    d->xxmnuCheckForUpdates->trigger();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked().first().prompt,
             QStringLiteral("Program updates are not configured for this installation."));
    QCOMPARE(boxes.asked().first().style, int(MsgBoxStyle::vbInformation));
    QCOMPARE(boxes.asked().first().title, QStringLiteral("Tegwell"));
    QVERIFY(!IsFormLoaded(QStringLiteral("frmDownLoad")));
    QVERIFY(d->isVisible());
    // The settings are looked at before the connection, so the probe is never asked.
    QCOMPARE(online.calls(), 0);
}

// The start-up check is a static call that needs no window. It returns whether a newer version
// exists and sets gNewVersionAvailable to match.
void tst_frmDownLoad::startUpCheck()
{
    UpdateRig rig;
    rig.version("1008\r\n");
    QVERIFY(!frmDownLoad::NewVersionAtStart(120000));
    QVERIFY(!gNewVersionAvailable);
    rig.version("1009\r\n");
    QVERIFY(frmDownLoad::NewVersionAtStart(120000));
    QVERIFY(gNewVersionAvailable);
    // Cleared by hand, so that the last check below proves that none of the failed checks set it.
    gNewVersionAvailable = false;
    // A failed check is silent: no version text, no trusted server.
    for (const QByteArray &page : {QByteArray("<html><body>Sign in</body></html>"), QByteArray()}) {
        // The empty page is still served with status 200, unlike a null answer in
        // failedCheckOffersToTryAgain, where the file is not there at all.
        rig.version(page);
        QVERIFY(!frmDownLoad::NewVersionAtStart(120000));
    }
    rig.trust.reset();
    QVERIFY(!frmDownLoad::NewVersionAtStart(120000));
    DeploySettings::setCurrent({});
    QVERIFY(!frmDownLoad::NewVersionAtStart(120000));
    QVERIFY(!gNewVersionAvailable);
}

// Fills the window with long texts, then measures each label's text as a single line against the
// space inside the label, and each button's wanted size against its real one.
void tst_frmDownLoad::noTextIsCut()
{
    UpdateRig rig;
    frmDownLoad *w = rig.open(false);
    w->lblVersionMessage->setCaption(
        QStringLiteral("You have the latest version, no new updates currently available"));
    // 52428800 bytes give "Recieved 51200.00 Kb of 51200.00 Kb", the text a 50 MB update ends
    // with.
    w->DownloadProgress(52428800, 52428800);
    for (Label *l : w->findChildren<Label *>()) {
        if (l->text().isEmpty())
            continue;
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                 qPrintable(l->objectName()));
        QVERIFY2(l->fontMetrics().height() <= l->contentsRect().height(), qPrintable(l->objectName()));
    }
    for (ClikpadButton *b : w->findChildren<ClikpadButton *>()) {
        QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->objectName()));
        QVERIFY2(b->sizeHint().height() <= b->height(), qPrintable(b->objectName()));
    }
}

// Times the same 52428800 bytes twice, once as a bare download to disk and once as a full update.
// The ratio is only reported; no limit is set on it, so slow machines do not fail here.
void tst_frmDownLoad::benchmarkFiftyMegabytes()
{
    UpdateRig rig;
    ScriptedMessageBoxes boxes;
    QByteArray body(50 * 1024 * 1024, '\0');
    // Writes the block number into the first byte of every 4096. The value wraps after 256 blocks,
    // that is after each 1 MB.
    for (qsizetype i = 0; i < body.size(); i += 4096)
        body[i] = char(i / 4096);
    rig.serve(kMinor, body, manifestFor(body));

    // A plain download of the same file to disk.
    QElapsedTimer plainTimer;
    plainTimer.start();
    {
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(rig.server.base() + QString::fromLatin1(kMinor)));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // This request does not go through the program's own HTTP code, so it needs the test
        // certificate set here.
        tls.setCaCertificates({HttpsTestServer::certificate()});
        request.setSslConfiguration(tls);
        QFile out(rig.dir.filePath(QStringLiteral("plain")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QNetworkReply *reply = nam.get(request);
        connect(reply, &QNetworkReply::readyRead, [&] { out.write(reply->readAll()); });
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 120000));
        // Fetches whatever arrived after the last readyRead, so that the size check below sees the
        // whole file.
        out.write(reply->readAll());
        out.close();
        QCOMPARE(out.size(), body.size());
        delete reply;
    }
    const qint64 plainMs = plainTimer.elapsed();

    frmDownLoad *w = rig.open(false);
    QElapsedTimer updateTimer;
    updateTimer.start();
    QTest::mouseDClick(w->lblMessaage, Qt::LeftButton);
    // The refusal texts contain "not", so a failed update ends the wait at once instead of running
    // out the two minutes; the next check then reports it.
    QTRY_VERIFY_WITH_TIMEOUT(rig.ended == 1 || lastBoxHas(boxes, QStringLiteral("not")), 120000);
    const qint64 updateMs = updateTimer.elapsed();
    QCOMPARE(rig.ended, 1);
    QCOMPARE(QFileInfo(rig.target).size(), body.size());
    qInfo("50 MB over loopback HTTPS: plain download %lld ms, update (verified, backed up, exchanged) %lld ms, "
          "ratio %.2f",
          plainMs, updateMs, plainMs > 0 ? double(updateMs) / double(plainMs) : 0.0);
}

TEGWELL_TEST_MAIN(tst_frmDownLoad)
#include "tst_frmDownLoad.moc"
