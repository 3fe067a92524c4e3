#include "../capture/FakeScreen.h"

#include "app/globals.h"
#include "capture/frmCaptureManual.h"
#include "mail/HtmlEditor.h"
#include "app/TegwellApplication.h"
#include "mail/frmCamera.h"
#include "mail/frmMain.h"
#include "platform/controls/BalloonTip.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/forms.h"
#include "platform/files/folders.h"
#include "platform/system/SecretStore.h"
#include "platform/system/net.h"
#include "support/CaptionRoom.h"
#include "support/FullDisk.h"
#include "support/SelectorDrag.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Reads the real message box once it is up and answers it by a key, so its
// own event loop runs what was queued meanwhile.
void whenBoxShows(QString *text)
{
    auto *poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (++*tries > 1000)
                poll->deleteLater();
            return;
        }
        poll->deleteLater();
        *text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll->start(10);
}

} // namespace

class tst_frmCamera : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void capturesGoIntoTheMessageNumbered();
    void cancelledCaptureInsertsNothing();
    void emailClosedDuringTheCapture();
    void captureOnAFullDiskIsSaid();
    void tmpBmpThatIsNoFileIsRefused_data();
    void tmpBmpThatIsNoFileIsRefused();
    void fromTheEstimateCapturesToTheClipboard();
    void firstOpenStandsAtItsOpener();
    void firstOpenCoversNoControl();

private:
    TempFolder m_dir;
    std::unique_ptr<Folders::FakeFolders> m_folders;
    std::unique_ptr<Net::FakeConnectionProbe> m_online;
    std::unique_ptr<SecretStore::Fake> m_keyring;
    std::unique_ptr<FakeScreen> m_screen;
};

void tst_frmCamera::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    QDir().mkpath(m_dir.filePath(QStringLiteral("docs/Tegwell")));
    m_folders = std::make_unique<Folders::FakeFolders>(m_dir.path(), m_dir.filePath("docs"),
                                                       m_dir.path());
    m_online = std::make_unique<Net::FakeConnectionProbe>(true);
    m_keyring = std::make_unique<SecretStore::Fake>();
    m_screen = std::make_unique<FakeScreen>();
    frmCamera::captureCount() = 0;
}

void tst_frmCamera::cleanup()
{
    Forms::unloadAll();
    m_screen.reset();
    m_keyring.reset();
    m_online.reset();
    m_folders.reset();
}

void tst_frmCamera::capturesGoIntoTheMessageNumbered()
{
    frmMain *email = frmMain::Load();
    email->show();
    QTest::mouseClick(email->cmdCamera, Qt::LeftButton);
    auto *camera = qobject_cast<frmCamera *>(Forms::find(QStringLiteral("frmCamera")));
    QVERIFY(camera);
    QVERIFY(camera->OpenedFromEmail);
    QVERIFY(!camera->mOpenedFromTegdesk);
    checkCaptions(camera);
    const QString folder = m_dir.filePath(QStringLiteral("docs/Tegwell"));
    for (const char *name : {"Tmp.bmp", "Tmp1.bmp", "Tmp2.bmp"}) {
        whenSelectorShows(true);
        QTest::mouseClick(camera->Clikpad1, Qt::LeftButton);
        QCOMPARE(email->mfName, folder + QLatin1Char('/') + QLatin1String(name));
        QCOMPARE(QImage(email->mfName).size(), QSize(30, 20));
        // The button says where the picture went.
        QVERIFY(camera->notice() && camera->notice()->isVisible());
        QVERIFY(camera->notice()->text().contains(QDir::toNativeSeparators(email->mfName)));
    }
    QList<MailInlineImage> images;
    email->htmlEditor->sendableBodyHtml(&images);
    QCOMPARE(images.size(), 3);

    // Closed and opened again in the same run: the count goes on.
    camera->close();
    QTest::mouseClick(email->cmdCamera, Qt::LeftButton);
    QCOMPARE(frmCamera::captureFile(), folder + QStringLiteral("/Tmp3.bmp"));
}

void tst_frmCamera::cancelledCaptureInsertsNothing()
{
    frmMain *email = frmMain::Load();
    email->show();
    QTest::mouseClick(email->cmdCamera, Qt::LeftButton);
    auto *camera = qobject_cast<frmCamera *>(Forms::find(QStringLiteral("frmCamera")));
    whenSelectorShows(false);
    QTest::mouseClick(camera->Clikpad1, Qt::LeftButton);
    QCOMPARE(frmCamera::captureCount(), 0);
    QVERIFY(!camera->notice());
    QVERIFY(email->mfName.isEmpty());
    QList<MailInlineImage> images;
    email->htmlEditor->sendableBodyHtml(&images);
    QVERIFY(images.isEmpty());
}

// The e-mail window closed by its close box while the region is chosen
// (it takes the camera with it): the picture is kept on disk, inserted
// nowhere, and both windows go once the capture has returned.
void tst_frmCamera::emailClosedDuringTheCapture()
{
    QPointer<frmMain> email = frmMain::Load();
    email->show();
    QTest::mouseClick(email->cmdCamera, Qt::LeftButton);
    QPointer<frmCamera> camera = qobject_cast<frmCamera *>(Forms::find(QStringLiteral("frmCamera")));
    QVERIFY(camera);
    whenSelectorShows(true, [email] {
        if (email)
            email->close();
    });
    QTest::mouseClick(camera->Clikpad1, Qt::LeftButton);
    QVERIFY(!email || !email->isVisible());
    const QString file = m_dir.filePath(QStringLiteral("docs/Tegwell/Tmp.bmp"));
    QCOMPARE(QImage(file).size(), QSize(30, 20));
    QCOMPARE(frmCamera::captureCount(), 0);
    QTRY_VERIFY(!email);
    QTRY_VERIFY(!camera);
}

// The picture cannot be written: the user is told which file and why, the
// last picture's notice goes, and nothing is inserted or counted.
void tst_frmCamera::captureOnAFullDiskIsSaid()
{
    if (!FullDisk::real())
        QSKIP("no mount namespace here, and the grabber's writer has no seam");
    FullDisk::Volume disk(0);
    QVERIFY(disk.isValid());
    QVERIFY(QDir().mkpath(disk.filePath(QStringLiteral("Tegwell"))));
    m_folders.reset();
    m_folders = std::make_unique<Folders::FakeFolders>(m_dir.path(), disk.path(), m_dir.path());
    frmMain *email = frmMain::Load();
    email->show();
    QTest::mouseClick(email->cmdCamera, Qt::LeftButton);
    auto *camera = qobject_cast<frmCamera *>(Forms::find(QStringLiteral("frmCamera")));
    whenSelectorShows(true);
    QTest::mouseClick(camera->Clikpad1, Qt::LeftButton);
    QVERIFY(camera->notice() && camera->notice()->isVisible());
    QVERIFY(disk.fill());

    QString told;
    whenSelectorShows(true);
    whenBoxShows(&told);
    QTest::mouseClick(camera->Clikpad1, Qt::LeftButton);
    const QString file = disk.filePath(QStringLiteral("Tegwell/Tmp1.bmp"));
    QCOMPARE(told.simplified(), QStringLiteral("The picture is not in your e-mail: ") + QDir::toNativeSeparators(file)
                                    + QStringLiteral(" could not be written: No space left on device"));
    QVERIFY(camera->isVisible());
    QVERIFY(!camera->notice());
    QCOMPARE(frmCamera::captureCount(), 1);
    QVERIFY(!QFile::exists(file));
    QList<MailInlineImage> images;
    email->htmlEditor->sendableBodyHtml(&images);
    QCOMPARE(images.size(), 1);
    Forms::unloadAll();
}

void tst_frmCamera::tmpBmpThatIsNoFileIsRefused_data()
{
    SpecialFiles::addWriteTargetRows();
}

// Tmp.bmp, where the next picture for the e-mail goes, is a pipe, a socket
// or a link to a pipe or a device: the camera's click says which file and
// what it is, in a real box answered by a key, before any region is
// chosen; nothing is replaced, inserted or counted.
void tst_frmCamera::tmpBmpThatIsNoFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    const QString folder = m_dir.filePath(QStringLiteral("docs/Tegwell"));
    const QString file = folder + QStringLiteral("/Tmp.bmp");
    QVERIFY(SpecialFiles::makeAt(kind, file));
    using SpecialFiles::node;
    const auto before = node(file);
    const QString target = QFileInfo(file).symLinkTarget();
    const auto targetBefore = node(target);

    frmMain *email = frmMain::Load();
    email->show();
    QTest::mouseClick(email->cmdCamera, Qt::LeftButton);
    auto *camera = qobject_cast<frmCamera *>(Forms::find(QStringLiteral("frmCamera")));
    QVERIFY(camera);
    QCOMPARE(frmCamera::captureFile(), file);
    // A region chosen would have been a picture taken for nothing.
    bool selectorShown = false;
    QTimer selector;
    connect(&selector, &QTimer::timeout, &selector, [&selectorShown] {
        if (auto *w = qobject_cast<frmCaptureManual *>(QApplication::activeModalWidget())) {
            selectorShown = true;
            QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(w, QPoint(40, 30));
            QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 30));
        }
    });
    selector.start(10);
    QString told;
    whenBoxShows(&told);
    QTest::mouseClick(camera->Clikpad1, Qt::LeftButton);
    selector.stop();
    QCOMPARE(told, QStringLiteral("The picture is not in your e-mail:\r\n\r\n") + file
                       + QStringLiteral("\r\nThis is not a regular file, but ") + named + QLatin1Char('.'));
    QVERIFY(!selectorShown);
    QCOMPARE(node(file), before);
    QCOMPARE(QFileInfo(file).symLinkTarget(), target);
    if (!target.isEmpty())
        QCOMPARE(node(target), targetBefore);
    QCOMPARE(frmCamera::captureCount(), 0);
    QVERIFY(email->mfName.isEmpty());
    QVERIFY(!camera->notice());
    QVERIFY(camera->isVisible());
    QList<MailInlineImage> images;
    email->htmlEditor->sendableBodyHtml(&images);
    QVERIFY(images.isEmpty());
}

void tst_frmCamera::fromTheEstimateCapturesToTheClipboard()
{
    auto *camera = Forms::get<frmCamera>();
    camera->OpenedFromEmail = true;
    camera->OpenFromTegdesk();
    QVERIFY(camera->mOpenedFromTegdesk);
    QVERIFY(!camera->OpenedFromEmail);     // each opener clears the other's flag
    QGuiApplication::clipboard()->clear();
    whenSelectorShows(true);
    QTest::mouseClick(camera->Clikpad1, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(30, 20));
    QCOMPARE(frmCamera::captureCount(), 0);
    QVERIFY(camera->notice() && camera->notice()->text().contains(QStringLiteral("clipboard")));

    camera->move(-40, -25);
    camera->ClampToScreen();
    QCOMPARE(camera->pos(), QPoint(0, 0));
    camera->move(20, 30);
    camera->close();
    const QString ini = QString::fromLatin1(fileBytes(m_dir.filePath("Appsettings.ini")));
    QVERIFY(ini.contains(QStringLiteral("[CameraPosition]")));
    QVERIFY(ini.contains(QStringLiteral("Top=450")));
}

// Never placed by the user, the button stands at the top right inside the
// window that opened it; once placed, where the user left it.
void tst_frmCamera::firstOpenStandsAtItsOpener()
{
    QWidget opener;
    opener.setGeometry(300, 200, 800, 600);
    opener.show();
    auto *camera = Forms::get<frmCamera>();
    camera->OpenFromTegdesk(&opener);
    const QRect button = camera->geometry();
    QVERIFY2(opener.geometry().contains(button), qPrintable(QStringLiteral("%1,%2").arg(button.x()).arg(button.y())));
    QVERIFY(button.right() > opener.geometry().center().x());
    QVERIFY(button.top() < opener.geometry().center().y());
    camera->move(420, 333);
    camera->close();
    Forms::get<frmCamera>()->OpenFromTegdesk(&opener);
    QCOMPARE(Forms::get<frmCamera>()->pos(), QPoint(420, 333));
}

// The button covers none of the opener's controls, even where a toolbar
// fills the opener's top right corner.
void tst_frmCamera::firstOpenCoversNoControl()
{
    QWidget opener;
    opener.setGeometry(300, 200, 800, 600);
    auto *toolbar = new QWidget(&opener);
    toolbar->setGeometry(0, 0, 800, 90);
    QList<QWidget *> controls;
    for (int i = 0; i < 12; ++i) {
        auto *b = new QPushButton(QStringLiteral("B%1").arg(i), toolbar);
        b->setGeometry(800 - 66 * (i + 1), 4, 62, 80);
        controls << b;
    }
    auto *saveBy = new QLabel(QStringLiteral("Save by:"), &opener);
    saveBy->setGeometry(600, 96, 190, 40);
    controls << saveBy;
    opener.show();
    auto *camera = Forms::get<frmCamera>();
    camera->OpenFromTegdesk(&opener);
    const QRect button = camera->frameGeometry();
    QVERIFY(opener.geometry().contains(button));
    for (QWidget *c : controls) {
        const QRect at(c->mapToGlobal(QPoint(0, 0)), c->size());
        QVERIFY2(!at.intersects(button), qPrintable(QString::number(controls.indexOf(c))));
    }
    QVERIFY(button.right() > opener.geometry().center().x());
}

int main(int argc, char **argv)
{
    // A full disk of its own needs a mount namespace.
    FullDisk::enterOwnMountNamespace(argc, argv);
    // The program's own application object: windows closed under a wait go after it.
    TegwellApplication app(argc, argv);
    tst_frmCamera t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_frmCamera.moc"
