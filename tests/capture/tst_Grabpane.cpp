/*
 * Drives Grabpane against FakeScreen, whose pixels encode their own position, so a capture can be
 * compared with the picture expected() builds for the same rectangle. A FakeScreen installs itself
 * as the current screen source when constructed and removes itself when destroyed, so it has to
 * exist before a capture and outlive it. Failures arrive through the Error signal, which the tests
 * collect, and a capture that yields nothing returns a null image. Manual captures block in a
 * modal loop, so their mouse and key steps are queued with whenSelectorShows before the capture is
 * called.
 */
#include "FakeScreen.h"

#include "capture/Grabpane.h"
#include "capture/frmCaptureManual.h"
#include "support/SpecialFiles.h"
#include "support/SystemCalls.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class tst_Grabpane : public QObject {
    Q_OBJECT
private slots:
    void newInstanceHasTheDefaults();
    void versionCannotBePut();
    void regionPutsAreChecked_data();
    void regionPutsAreChecked();
    void sizeIsCapped();
    void fullScreenAndRegionGiveTheirPixels();
    void windowCapturesUseTheRegion_data();
    void windowCapturesUseTheRegion();
    void windowCapturesRefuseEmptyWindows();
    void emptyAndOffScreenRegionsGiveNothing();
    void diskNamesGetTheBmpEnding_data();
    void diskNamesGetTheBmpEnding();
    void blankFilenameStillReturnsThePicture();
    void missingFolderFailsAfterTheClipboardCopy();
    void diskWriteSyncsOnceAndKeepsTheOldPicture();
    void diskWriteKeepsALinkAndRemovesACrashsCopy();
    void diskWriteRefusesWhatIsNoFile_data();
    void diskWriteRefusesWhatIsNoFile();
    void manualSelection_data();
    void manualSelection();
    void manualClickWithoutMoveKeepsWaiting();
    void manualCancelLeavesTheFileAlone();
    void manualRegionComesFromTheLiveScreen();
};

namespace {
QImage expected(const FakeScreen &s, const QRect &r)
{
    // The format is the one FakeScreen::grab uses, because images of different formats do not
    // compare equal.
    QImage out(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            out.setPixel(x, y, s.pixelAt(r.x() + x, r.y() + y));
    return out;
}

// Runs the given steps on the selection window once it is up.
void whenSelectorShows(const std::function<void(frmCaptureManual *)> &steps)
{
    // The timer fires once the modal loop of the capture runs, so this must be called before
    // CaptureRegionManual. The steps are copied into the lambda, as this function has returned by
    // then.
    QTimer::singleShot(0, [steps] {
        auto *w = qobject_cast<frmCaptureManual *>(QApplication::activeModalWidget());
        QVERIFY(w);
        // A failed check inside the steps returns only from them, so control comes back here and
        // the window is still closed.
        steps(w);
        if (w->isVisible())
            w->reject(); // a step left it open: end the modal loop
    });
}

// Points are in the window's own coordinates. The selection window is as large as the fake screen,
// so they also serve as screen positions in the expected rectangles.
void drag(QWidget *w, QPoint from, QPoint to)
{
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}
} // namespace

void tst_Grabpane::newInstanceHasTheDefaults()
{
    FakeScreen screen;
    Grabpane g;
    QCOMPARE(g.RegionX(), short(0));
    QCOMPARE(g.RegionY(), short(0));
    QCOMPARE(g.RegionWidth(), short(100));
    QCOMPARE(g.RegionHeight(), short(100));
    QVERIFY(!g.SendToClipboard());
    QVERIFY(!g.SendToDisk());
    QVERIFY(!g.UseRegion());
    QCOMPARE(g.Filename(), QStringLiteral("c:\\Grabpane.bmp"));
    QCOMPARE(g.Version(), QStringLiteral("1.20"));
    QVERIFY(g.isHidden());
}

void tst_Grabpane::versionCannotBePut()
{
    Grabpane g;
    // The setter reports refusal by its return value: 382 by default and 387 when the second
    // argument is false. Either way the version stays as it was.
    QCOMPARE(g.setVersion("9.9"), 382);
    QCOMPARE(g.setVersion("9.9", false), 387);
    QCOMPARE(g.Version(), QStringLiteral("1.20"));
}

void tst_Grabpane::regionPutsAreChecked_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("before"); // RegionX or RegionY set first
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("error");
    const QString xText = "Region X is not valid.(X is superior to screen width)";
    const QString wText = "Region Width is not valid.(Width is superior to screen width-regionX)";
    const QString hText = "Region Height is not valid.(Height is superior to screen height-regionY)";
    // The limit itself is accepted, although the last column of a screen 1024 wide is 1023.
    QTest::newRow("x at the edge") << "RegionX" << 0 << 1024 << 1024 << "";
    // One past the limit raises the error and the position falls back to 0, unlike a width or
    // height, which is cut to what fits.
    QTest::newRow("x beyond") << "RegionX" << 0 << 1025 << 0 << xText;
    // The sign is dropped before the range check, so -50 is stored as 50 without an error.
    QTest::newRow("x negative") << "RegionX" << 0 << -50 << 50 << "";
    QTest::newRow("y beyond") << "RegionY" << 0 << 769 << 0
                              << "Region Y is not valid.(Y is superior to screen height)";
    QTest::newRow("width fits") << "RegionWidth" << 1000 << 24 << 24 << "";
    // From column 1000 there are 1024 - 1000 = 24 columns left, so 25 is refused and 24 is stored.
    QTest::newRow("width beyond") << "RegionWidth" << 1000 << 25 << 24 << wText;
    // From row 700 there are 768 - 700 = 68 rows left.
    QTest::newRow("height beyond") << "RegionHeight" << 700 << 100 << 68 << hText;
}

void tst_Grabpane::regionPutsAreChecked()
{
    QFETCH(QString, property);
    QFETCH(int, before);
    QFETCH(int, value);
    QFETCH(int, stored);
    QFETCH(QString, error);
    FakeScreen screen;
    Grabpane g;
    // The origin goes first, because the room for a width or height is counted from it.
    if (property == "RegionWidth")
        g.setRegionX(short(before));
    if (property == "RegionHeight")
        g.setRegionY(short(before));
    QStringList seen;
    connect(&g, &Grabpane::Error, [&](const QString &text) {
        seen << text;
        // Error is emitted before the value is corrected, so a handler that reads the property
        // sees what was refused, without its sign.
        QCOMPARE(g.property(property.toLatin1()).toInt(), qAbs(value)); // still the refused value
    });
    // setProperty returns false for a name that is no declared property, so a misspelt row fails
    // here instead of passing on a dynamic property.
    QVERIFY(g.setProperty(property.toLatin1(), QVariant::fromValue(short(value))));
    QCOMPARE(g.property(property.toLatin1()).toInt(), stored);
    // Comparing whole lists also catches an error sent twice, or one sent for an accepted value.
    QCOMPARE(seen, error.isEmpty() ? QStringList() : QStringList{error});
}

void tst_Grabpane::sizeIsCapped()
{
    Grabpane g;
    g.resize(40, 20); // 600 x 300 twips
    // The 40 pixels asked for come back as 28, while a height of 20 is within the limit and stays.
    QCOMPARE(g.size(), QSize(28, 20));
}

void tst_Grabpane::fullScreenAndRegionGiveTheirPixels()
{
    FakeScreen screen;
    Grabpane g;
    const QImage full = g.CaptureFullScreen();
    QCOMPARE(full.size(), QSize(1024, 768));
    QCOMPARE(full, expected(screen, QRect(0, 0, 1024, 768)));
    // Position before size, as the size is checked against the room left: 1024 - 300 leaves 724
    // columns, so 50 fits.
    g.setRegionX(300);
    g.setRegionY(200);
    g.setRegionWidth(50);
    g.setRegionHeight(40);
    QCOMPARE(g.CaptureRegionAuto(), expected(screen, QRect(300, 200, 50, 40)));
}

void tst_Grabpane::windowCapturesUseTheRegion_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<bool>("useRegion");
    QTest::addColumn<QRect>("taken");
    // A QRect built from two corners includes both, so 200 to 599 is 400 columns and 100 to 399 is
    // 300 rows.
    QTest::newRow("whole window") << QRect(QPoint(200, 100), QPoint(599, 399)) << false
                                  << QRect(200, 100, 400, 300);
    // The region counts from the window's corner, not the screen's: 200 + 10 and 100 + 20.
    QTest::newRow("region inside") << QRect(QPoint(200, 100), QPoint(599, 399)) << true
                                   << QRect(210, 120, 100, 50);
    // This window is 50 by 30. After the offset of 10 and 20 only 40 by 10 remain of the 100 by 50
    // asked for.
    QTest::newRow("region clipped by window") << QRect(QPoint(200, 100), QPoint(249, 129)) << true
                                              << QRect(210, 120, 40, 10);
}

void tst_Grabpane::windowCapturesUseTheRegion()
{
    QFETCH(QRect, window);
    QFETCH(bool, useRegion);
    QFETCH(QRect, taken);
    FakeScreen screen;
    Grabpane g;
    g.setUseRegion(useRegion);
    g.setRegionX(10);
    g.setRegionY(20);
    g.setRegionWidth(100);
    g.setRegionHeight(50);
    screen.foreground = window;
    screen.knownHandle = 77;
    screen.known = window;
    QCOMPARE(g.CaptureActiveWindows(), expected(screen, taken));
    // Checked before the second capture, so the count belongs to CaptureActiveWindows alone.
    QCOMPARE(screen.eventRuns, 1);
    QCOMPARE(g.CaptureSpecificWindows(77), expected(screen, taken));
}

void tst_Grabpane::windowCapturesRefuseEmptyWindows()
{
    FakeScreen screen;
    Grabpane g;
    QSignalSpy errors(&g, &Grabpane::Error);
    QVERIFY(g.CaptureActiveWindows().isNull());
    // Handle 0 equals the fake's initial knownHandle, but known is still an empty rectangle, so
    // the fake has no window to offer for it either.
    QVERIFY(g.CaptureSpecificWindows(0).isNull());
    QVERIFY(g.CaptureSpecificWindows(12345).isNull()); // no such window
    QCOMPARE(errors.size(), 3);
    QCOMPARE(errors[0][0].toString(), QStringLiteral("No active Windows for Capture"));
    QCOMPARE(errors[1][0].toString(), QStringLiteral("Invalid WindowHwnd for capture specific"));
    QCOMPARE(errors[2][0].toString(), QStringLiteral("Invalid WindowHwnd for capture specific"));
}

void tst_Grabpane::emptyAndOffScreenRegionsGiveNothing()
{
    FakeScreen screen;
    Grabpane g;
    QSignalSpy errors(&g, &Grabpane::Error);
    // A width of 0 is accepted by the setter, and the capture then gives a null image.
    g.setRegionWidth(0);
    QVERIFY(g.CaptureRegionAuto().isNull());
    // This window is not empty but lies wholly outside the 1024 by 768 screen.
    screen.foreground = QRect(2000, 2000, 50, 50);
    QVERIFY(g.CaptureActiveWindows().isNull());
    // Having nothing to take is silent here, while an empty window rectangle is reported as an
    // error.
    QCOMPARE(errors.size(), 0);
}

void tst_Grabpane::diskNamesGetTheBmpEnding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no ending") << "shot" << "shot.bmp";
    // The ending is recognised whatever its case, and the name is not rewritten.
    QTest::newRow("upper case ending kept") << "SHOT.BMP" << "SHOT.BMP";
    // The ending has to be the very last characters, so the trailing blank hides it and a second
    // one is added.
    QTest::newRow("blank after ending") << "shot.bmp " << "shot.bmp .bmp";
}

void tst_Grabpane::diskNamesGetTheBmpEnding()
{
    QFETCH(QString, name);
    QFETCH(QString, saved);
    FakeScreen screen;
    QTemporaryDir dir;
    Grabpane g;
    g.setSendToDisk(true);
    g.setFilename(dir.filePath(name));
    g.setRegionWidth(30);
    g.setRegionHeight(20);
    const QImage shot = g.CaptureRegionAuto();
    // The capture writes the completed name back to the property, so the file can be opened
    // through it below.
    QCOMPARE(g.Filename(), dir.filePath(saved));
    QImage onDisk(g.Filename(), "BMP");
    QCOMPARE(onDisk.size(), QSize(30, 20));
    // The BMP reader may choose another pixel format, so the picture is converted before it is
    // compared.
    QCOMPARE(onDisk.convertToFormat(QImage::Format_RGB32), shot);
    QFile f(g.Filename());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(2), QByteArray("BM"));
}

void tst_Grabpane::blankFilenameStillReturnsThePicture()
{
    FakeScreen screen;
    Grabpane g;
    g.setSendToDisk(true);
    g.setFilename("   ");
    QSignalSpy errors(&g, &Grabpane::Error);
    // A blank name costs only the file: the error is sent, yet the picture is returned. A write
    // that fails returns a null image instead.
    QVERIFY(!g.CaptureRegionAuto().isNull());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0][0].toString(), QStringLiteral("Invalid filename to save on disk"));
}

void tst_Grabpane::missingFolderFailsAfterTheClipboardCopy()
{
    FakeScreen screen;
    Grabpane g;
    g.setSendToDisk(true);
    g.setSendToClipboard(true);
    g.setFilename("/nonexistent-folder/shot.bmp");
    // Cleared first, so the 100 by 100 picture found at the end, the default region size, can only
    // come from this capture.
    QGuiApplication::clipboard()->clear();
    QSignalSpy errors(&g, &Grabpane::Error);
    QVERIFY(g.CaptureRegionAuto().isNull());
    QCOMPARE(errors.size(), 1);
    // The wording comes from the system and may differ, so only its presence is checked.
    QVERIFY(!errors[0][0].toString().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(100, 100));
}

// Over an old picture with its own rights: the new one is synced once and
// renamed into place with those rights; a disk that fails at the sync
// leaves the old picture and nothing beside it.
void tst_Grabpane::diskWriteSyncsOnceAndKeepsTheOldPicture()
{
    FakeScreen screen;
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.bmp");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier picture");
    old.close();
    // Rights for the owner alone differ from what a new file usually gets, so losing them would
    // show. The User flags are named too because permissions() reports them for the current user
    // and the comparison below is exact.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
    Grabpane g;
    g.setSendToDisk(true);
    g.setFilename(path);
    g.setRegionWidth(30);
    g.setRegionHeight(20);
    QSignalSpy errors(&g, &Grabpane::Error);
    {
        CountedCalls counted;
        QVERIFY(!g.CaptureRegionAuto().isNull());
        // One entry means one rename onto the path, and its number is the syncs made before it.
        QCOMPARE(counted.renamed(), (QList<std::pair<QString, int>>{{path, 1}}));
        // The new picture must be synced under its temporary name, before the rename makes it
        // visible.
        QCOMPARE(counted.syncsOfFilesInPlace(), 0);
    }
    QCOMPARE(QImage(path).size(), QSize(30, 20));
    QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray first = old.readAll();
    old.close();
    {
        CountedCalls counted;
        // Makes the next sync fail, which the error text below reports as EIO.
        calls().failSyncs = 1;
        // Another width makes the refused picture differ from the one on disk, so a wrong
        // replacement would show in the bytes.
        g.setRegionWidth(40);
        QVERIFY(g.CaptureRegionAuto().isNull());
        QCOMPARE(counted.renamed(), (QList<std::pair<QString, int>>{}));
    }
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0][0].toString(), QDir::toNativeSeparators(path) + " could not be written: " + qt_error_string(EIO));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), first);
    // Hidden files are listed as well, because temporary copies have names that begin with a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shot.bmp"});
}

// The program's one writer: a link stays a link to the picture it names,
// which is replaced, and a copy a crashed save left beside that picture goes.
void tst_Grabpane::diskWriteKeepsALinkAndRemovesACrashsCopy()
{
    FakeScreen screen;
    QTemporaryDir dir;
    const QString picture = dir.filePath("real.bmp");
    QFile old(picture);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the last picture");
    old.close();
    QVERIFY(QFile::link(picture, dir.filePath("shot.bmp")));
    // The leftover carries the name of real.bmp, not of the link, so the cleanup has to look
    // beside the file the link leads to.
    QFile leftover(dir.filePath(".real.bmp.5m2kq8x0a7c1"));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(QByteArray(4096, 'l'));
    leftover.close();
    Grabpane g;
    g.setSendToDisk(true);
    g.setFilename(dir.filePath("shot.bmp"));
    g.setRegionWidth(30);
    g.setRegionHeight(20);
    QSignalSpy errors(&g, &Grabpane::Error);
    QVERIFY(!g.CaptureRegionAuto().isNull());
    QCOMPARE(errors.size(), 0);
    // A rename onto the link's own path would have turned it into a plain file.
    QVERIFY(QFileInfo(dir.filePath("shot.bmp")).isSymLink());
    QCOMPARE(QImage(picture).size(), QSize(30, 20));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"real.bmp", "shot.bmp"}));
}

void tst_Grabpane::diskWriteRefusesWhatIsNoFile_data()
{
    // The rows are shared with other write tests and must supply the columns kind and named.
    SpecialFiles::addWriteTargetRows();
}

// A pipe, a socket, or a link to a pipe or a device where the picture goes:
// the write is refused by the check of every open, named, and nothing at
// the name or where its link leads is replaced.
void tst_Grabpane::diskWriteRefusesWhatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    FakeScreen screen;
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.bmp");
    QVERIFY(SpecialFiles::makeAt(kind, path));
    using SpecialFiles::node;
    // Taken before the capture, so that a replacement under the same name can be told from the
    // node put there.
    const auto before = node(path);
    const QString target = QFileInfo(path).symLinkTarget();
    // For a pipe or socket the target is an empty string, which is why the comparison at the end
    // is made only for links.
    const auto targetBefore = node(target);
    Grabpane g;
    g.setSendToDisk(true);
    g.setFilename(path);
    QSignalSpy errors(&g, &Grabpane::Error);
    QVERIFY(g.CaptureRegionAuto().isNull());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0][0].toString(), path + "\r\nThis is not a regular file, but " + named + ".");
    QCOMPARE(node(path), before);
    QCOMPARE(QFileInfo(path).symLinkTarget(), target);
    if (!target.isEmpty())
        QCOMPARE(node(target), targetBefore);
    // System entries are included because pipes and sockets count as such. A temporary copy would
    // have a name beginning with .shot.
    QVERIFY(!QDir(dir.path()).entryList(QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(' ').contains(".shot"));
}

void tst_Grabpane::manualSelection_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("taken");
    // The end point is not part of the selection: 110 - 10 gives 100 columns and 70 - 20 gives 50
    // rows.
    QTest::newRow("down right") << QPoint(10, 20) << QPoint(110, 70) << QRect(10, 20, 100, 50);
    // Dragging backwards gives the same rectangle, with its corner at the smaller coordinates.
    QTest::newRow("up left") << QPoint(110, 70) << QPoint(10, 20) << QRect(10, 20, 100, 50);
    // A move of one column is the narrowest selection that counts: 6 - 5 = 1.
    QTest::newRow("one pixel wide") << QPoint(5, 5) << QPoint(6, 105) << QRect(5, 5, 1, 100);
}

void tst_Grabpane::manualSelection()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, taken);
    FakeScreen screen;
    QTemporaryDir dir;
    Grabpane g;
    g.setSendToClipboard(true);
    g.setSendToDisk(true);
    g.setFilename(dir.filePath("region.bmp"));
    whenSelectorShows([&](frmCaptureManual *w) {
        QCOMPARE(w->size(), QSize(1024, 768));
        // Titled, and one line over the frozen screen says what to do.
        QCOMPARE(w->windowTitle(), QStringLiteral("Select the region to capture"));
        QVERIFY(frmCaptureManual::instruction().contains(QStringLiteral("Esc")));
        const QRect band = w->instructionRect();
        QVERIFY(w->rect().contains(band));
        QVERIFY(band.width() > w->fontMetrics().horizontalAdvance(frmCaptureManual::instruction()));
        // A point just inside the band has to differ from the bare screen, which proves that the
        // band is painted and not just measured.
        QVERIFY(w->grab().toImage().pixel(band.left() + 4, band.center().y())
                != screen.pixelAt(band.left() + 4, band.center().y()));
        drag(w, from, to);
    });
    const QImage shot = g.CaptureRegionManual();
    QCOMPARE(shot, expected(screen, taken));
    QCOMPARE(QGuiApplication::clipboard()->image().size(), taken.size());
    QCOMPARE(QImage(g.Filename()).size(), taken.size());
}

void tst_Grabpane::manualClickWithoutMoveKeepsWaiting()
{
    FakeScreen screen;
    Grabpane g;
    whenSelectorShows([&](frmCaptureManual *w) {
        // Press and release on one point make an empty selection, so the window has to stay open.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(w->isVisible());
        drag(w, QPoint(40, 40), QPoint(40, 90)); // same column: still open
        QVERIFY(w->isVisible());
        // The right button neither selects nor cancels.
        QTest::mouseClick(w, Qt::RightButton, {}, QPoint(80, 80));
        QVERIFY(w->isVisible());
        drag(w, QPoint(40, 40), QPoint(60, 90));
    });
    // Only the last drag counts: 60 - 40 = 20 columns and 90 - 40 = 50 rows.
    QCOMPARE(g.CaptureRegionManual().size(), QSize(20, 50));
}

void tst_Grabpane::manualCancelLeavesTheFileAlone()
{
    FakeScreen screen;
    QTemporaryDir dir;
    const QString path = dir.filePath("old.bmp");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier picture");
    old.close();
    Grabpane g;
    g.setSendToDisk(true);
    g.setFilename(path);
    QSignalSpy errors(&g, &Grabpane::Error);
    whenSelectorShows([](frmCaptureManual *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QVERIFY(g.CaptureRegionManual().isNull());
    // Escape is a choice and no failure: the image is null, but no error is sent.
    QCOMPARE(errors.size(), 0);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier picture"));
}

void tst_Grabpane::manualRegionComesFromTheLiveScreen()
{
    FakeScreen screen;
    Grabpane g;
    g.setSendToDisk(true);
    // No steps are queued for this capture, so a selection window that did open would have nobody
    // to close it.
    g.setFilename("/nonexistent-folder/x.bmp");
    QSignalSpy errors(&g, &Grabpane::Error);
    QVERIFY(g.CaptureRegionManual().isNull()); // refused before any window shows
    QCOMPARE(errors.size(), 1);
    // With the disk copy off, the bad folder no longer stops the capture.
    g.setSendToDisk(false);
    whenSelectorShows([&](frmCaptureManual *w) {
        // The screen changes after the selection window is up, which turns blue from 100 to 200.
        // Finding 200 in the result shows that the region was grabbed after the selection and not
        // cut from the frozen copy.
        screen.changed = true;
        drag(w, QPoint(0, 0), QPoint(10, 10));
    });
    QCOMPARE(qBlue(g.CaptureRegionManual().pixel(0, 0)), 200);
}

QTEST_MAIN(tst_Grabpane)
#include "tst_Grabpane.moc"
