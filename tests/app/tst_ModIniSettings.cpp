/*
 * Checks what the writer (frmRichText), the designer (frmHeadFoot), the print options and the
 * camera window store in Appsettings.ini and read back from it. A typical test seeds the file or
 * leaves it missing, opens a form so that its loading reads the file, changes something, closes
 * the form so that it saves, and then compares keys, bytes or a second opening. So the file has to
 * be written before the form opens, and a form has to be gone before its successor is asked for.
 * Both editors load into shared globals but keep separate keys, the writer's switches ending in
 * Myrtf1.
 */
#include "app/ModIniSettings.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "platform/files/privateprofile.h"
#include "platform/controls/screen.h"
#include "platform/files/volumes.h"
#include "options/basAutoBackUp.h"
#include "support/RewriteCounter.h"

#include <QAction>
#include <QFrame>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

// A length in twips as a window can take it: whole pixels.
static int tw(int twips)
{
    // At 15 twips a pixel, 10620 is exactly 708 pixels and comes back unchanged, but 11960 is
    // 797.33 pixels and cannot. Expected sizes go through the same rounding, so that such values
    // compare equal.
    return pixelsToTwips(twipsToPixels(twips));
}

// The fixture is rebuilt for each test function and data row: init makes the folder and the
// screen, cleanup deletes them. The helpers work on the file in that folder directly, so a test
// sees what was really stored and not what a form still holds.
class tst_ModIniSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writerFirstOpening();
    void writerRoundTrip();
    void writerClosedWritesOnceAndOnlyWhatChanged();
    void writerMaximisedAndSecondScreen();
    void writerMixedBoldSavesAsRegular();
    void writerFontPositionPastTheEndIsClamped();
    void writerBadValueStopsWithItsBox_data();
    void writerBadValueStopsWithItsBox();
    void writerReadsTheOlderCaptureKey();
    void designerFirstOpeningAndRoundTrip();
    void designerMaximisedKeepsMarkers();
    void designerSkipsBadValues();
    void designerMixedBoldKeepsTheStoredKey();
    void editorMenusSaveAndRestoreTheSwitches();
    void heightLimitAndLeastSize();
    void swatchHighlightsTheSelection();
    void switches_data();
    void switches();
    void statusBarTextTravelsBetweenEditors();
    void printOptionsGolden();
    void printOptionsRead();
    void cameraPosition();
    void isFileReadable();
    void flashCopyAfterSaving_data();
    void flashCopyAfterSaving();

private:
    QTemporaryDir *m_dir = nullptr;
    Screen::FakeScreen *m_screen = nullptr;
    // Built from gMyPath at the time of the call, so it is right only once init has pointed
    // gMyPath at the temporary folder.
    QString ini() const { return gMyPath + QStringLiteral("/Appsettings.ini"); }
    QString value(const char *section, const char *key) const
    {
        return privateprofile::GetPrivateProfileString(QLatin1String(section), QLatin1String(key),
                                                       QStringLiteral("<none>"), 255, ini());
    }
    // Replaces the whole file, and without text mode, so the \r\n in the tests' strings reach the
    // disk as they stand. The file is closed on return, before a form can read it. A failed open
    // marks the test as failed but returns only from this helper.
    void write(const QByteArray &text)
    {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static void close(QWidget *w)
    {
        w->close();
        // A test function does not return to the event loop between two openings, so deletions
        // queued by the close are run here. Without this the next Forms::get could meet the old
        // window instead of loading a new one from the file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void tst_ModIniSettings::init()
{
    m_dir = new QTemporaryDir;
    gMyPath = m_dir->path();
    // Keeps saves from being copied to a drive; flashCopyAfterSaving turns this on for itself.
    gAutoFlashDataUpdates = false;
    // The second rectangle is the work area, 40 pixels lower than the screen. The difference lets
    // a test tell centring in the work area from centring on the full screen.
    m_screen = new Screen::FakeScreen(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    // This text is held outside the forms and would otherwise carry over from one test to the
    // next.
    ModIniSettings::setStatusBarText(std::nullopt);
}

void tst_ModIniSettings::cleanup()
{
    // The forms go first, while the screen and the settings folder they were opened with still
    // exist. Deleting m_dir last removes the folder with the file in it.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_screen;
    delete m_dir;
}

void tst_ModIniSettings::writerFirstOpening()
{
    // Must exist before the form is opened, so that a box raised during loading is recorded here
    // and can be checked at the end.
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    // There is no settings file yet, so these are the reader's defaults.
    QCOMPARE(Width(w), tw(10620));
    QCOMPARE(Height(w), tw(10920));
    QCOMPARE(w->cboFont->ListIndex(), 0);
    QCOMPARE(w->cboSize->currentText(), QStringLiteral("18"));
    QVERIFY(gRichTextFontBold);
    QVERIFY(!gShowSideRuler && !w->picSideRuler->isVisibleTo(w));
    QVERIFY(w->xxmnuSideInches->isChecked());
    QVERIFY(!w->xxmnuUnderlineTyping->isChecked());
    QVERIFY(w->xxmnuCopyToClipBoard->isChecked() && !w->xxMnuCaptionToDocument->isChecked());
    QCOMPARE(w->lblFillColor->palette().color(QPalette::Window), QColor(Qt::black));
    // The loading ends centred in the work area.
    QVERIFY(qAbs(w->y() - (984 - w->height()) / 2) <= 1);
    // One pixel of slack allows for the halving of an odd remainder.
    QVERIFY(qAbs(w->x() - (1280 - w->width()) / 2) <= 1);
    // The reader alone centres on the full screen.
    ModIniSettings::GetRichTextSettings(*w);
    // The reader's place comes from the full 1024 pixels: (15360 - 10920) / 2 = 2220 twips, or 148
    // pixels down. The work area would give (984 - 728) / 2 = 128 pixels, so the two centrings
    // cannot be confused.
    QCOMPARE(Top(w), tw((1024 * 15 - tw(10920)) / 2));
    QCOMPARE(Left(w), tw((1280 * 15 - tw(10620)) / 2));
    QVERIFY(gShowToolBar && gShowFormatBar && gShowRuler);
    QCOMPARE(gWordWrapMode, qint16(1));
    QCOMPARE(gMetricUnits, qint16(0));
    QVERIFY(boxes.asked().isEmpty());
}

void tst_ModIniSettings::writerRoundTrip()
{
    {
        frmRichText *w = Forms::get<frmRichText>();
        // The order is left, top, width, height. All four are multiples of 15 (40, 60, 600 and 500
        // pixels), so they can be compared exactly after the round trip.
        place(w, 600, 900, 9000, 7500);
        w->cboFont->setListIndex(1);
        w->cboSize->setListIndex(3);
        QPalette pal = w->lblFillColor->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 0));
        w->lblFillColor->setPalette(pal);
        gDateFormatIndex = 4;
        gShowSideRuler = true;
        gSideRulerInches = false;
        w->xxmnuUnderlineTyping->setChecked(true);
        w->xxMnuCaptionToDocument->trigger();
        // The reader's default is bold, so the text is inserted with an explicit normal weight and
        // selected; the save takes FontBold from the selection.
        QTextCharFormat regular;
        regular.setFontWeight(QFont::Normal);
        w->myrtf1->clear();
        w->myrtf1->textCursor().insertText(QStringLiteral("plain"), regular);
        w->myrtf1->selectAll();
        close(w);
    }
    // Red is the low byte and green the next one, so yellow (255, 255, 0) is stored as 255 + 256 *
    // 255 = 65535.
    QCOMPARE(value("frmRichText", "SelectionColor"), QString::number(255 + 256 * 255));
    QCOMPARE(value("frmRichText", "FontBold"), QStringLiteral("False"));
    QCOMPARE(value("frmRichText", "CaptureToClipboardx"), QStringLiteral("False"));
    QCOMPARE(value("frmRichText", "TopForm"), QStringLiteral("900"));
    QCOMPARE(value("frmRichText", "WidthForm"), QStringLiteral("9000"));
    QCOMPARE(value("frmRichText", "frmCalendarTop"), QStringLiteral("<none>"));

    frmRichText *w = Forms::get<frmRichText>();
    QCOMPARE(w->cboFont->ListIndex(), 1);
    QCOMPARE(w->cboSize->ListIndex(), 3);
    QCOMPARE(w->lblFillColor->palette().color(QPalette::Window), QColor(255, 255, 0));
    QCOMPARE(gDateFormatIndex, 4);
    QVERIFY(!gRichTextFontBold);
    QVERIFY(gShowSideRuler && w->xxMnuSideRuler->isChecked());
    QVERIFY(!w->xxmnuSideInches->isChecked());
    QVERIFY(w->xxmnuUnderlineTyping->isChecked());
    // The capture choice survives a restart.
    QVERIFY(!w->CaptureToClipboard() && w->xxMnuCaptionToDocument->isChecked());
    // The stored place is applied by the reader, then replaced by the centred one.
    QVERIFY(qAbs(w->y() - (984 - w->height()) / 2) <= 1);
    // Loading has already moved the window to the centre, so the reader is called again by itself
    // to show that the stored place was kept.
    ModIniSettings::GetRichTextSettings(*w);
    QCOMPARE(Top(w), 900);
    QCOMPARE(Left(w), 600);
    QCOMPARE(Height(w), 7500);
}

// The writer's section and its switches in one rewrite, the bytes of the
// two saves one key at a time; closed again unchanged, the file stays.
void tst_ModIniSettings::writerClosedWritesOnceAndOnlyWhatChanged()
{
    // ToolBMyrtf1 belongs to the writer and ToolB to the designer. Both must stay where they are
    // with their values, and the writer's missing switches are added after them in the same
    // section.
    write("[Options]\r\nToolBMyrtf1=On\r\nToolB=Off\r\n");
    // Set up after the seeding, so that only the form's own rewrites are to be counted.
    RewriteCounter rewrites(ini());
    frmRichText *w = Forms::get<frmRichText>();
    place(w, 600, 900, 9000, 7500);
    close(w);
    // FontName and FontSize are positions in the lists, not names or points: FontSize=10 is the
    // entry that reads 18, the default size. The order of the keys is part of what is compared.
    const QByteArray golden = "[Options]\r\nToolBMyrtf1=On\r\nToolB=Off\r\nWrapBMyrtf1=1\r\nRulerBMyrtf1=On\r\n"
                              "FormatBMyrtf1=On\r\nMeasureMyrtf1=0\r\n"
                              "[frmRichText]\r\nSelectionColor=0\r\nDateFormat=0\r\nFontName=0\r\nFontSize=10\r\n"
                              "FontBold=True\r\nPicsideRulerVisible=False\r\nRideRulerInches=True\r\n"
                              "CaptureToClipboardx=True\r\nTopForm=900\r\nLeftForm=600\r\nWidthForm=9000\r\n"
                              "HeightForm=7500\r\nUnderlineTyping=False\r\n";
    QFile f(ini());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), golden);
    QCOMPARE(rewrites.count(), 1);

    const QDateTime stamp = QFileInfo(ini()).lastModified();
    w = Forms::get<frmRichText>();
    // Needed for the window to be unchanged: loading centres it, and closing it there would store
    // a new TopForm and LeftForm and cause a second rewrite. Reading again puts it back at 600,
    // 900.
    ModIniSettings::GetRichTextSettings(*w);
    close(w);
    QCOMPARE(rewrites.count(), 1);
    QCOMPARE(QFileInfo(ini()).lastModified(), stamp);
}

void tst_ModIniSettings::writerMaximisedAndSecondScreen()
{
    frmRichText *w = Forms::get<frmRichText>();
    // 40005 is 2667 pixels, so it survives the rounding, and it is above 32767, the largest signed
    // 16-bit value.
    place(w, 40005, 300, 9000, 7500);   // on a second screen, beyond 16 bits
    close(w);
    QCOMPARE(value("frmRichText", "LeftForm"), QStringLiteral("40005"));
    w = Forms::get<frmRichText>();
    ModIniSettings::GetRichTextSettings(*w);
    QCOMPARE(Left(w), 40005);
    w->setWindowState(Qt::WindowMaximized);
    // Taken before the close, which destroys the window; the expected place below depends on them.
    const int height = Height(w);
    const int width = Width(w);
    close(w);
    // A maximised window does not store its own size but this fixed one, 699 by 562 pixels.
    QCOMPARE(value("frmRichText", "WidthForm"), QStringLiteral("10485"));
    QCOMPARE(value("frmRichText", "HeightForm"), QStringLiteral("8430"));
    // The place, unlike the size, is worked out from the window as it stands: a height of 7500
    // would give (15360 - 7500) / 2 = 3930. An odd remainder leaves half a twip, hence the
    // rounding.
    QCOMPARE(value("frmRichText", "TopForm"), QString::number(qRound((1024 * 15 - height) / 2.0)));
    QCOMPARE(value("frmRichText", "LeftForm"), QString::number(qRound((1280 * 15 - width) / 2.0)));
}

void tst_ModIniSettings::writerMixedBoldSavesAsRegular()
{
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    QTextCursor c(w->myrtf1->document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Bold"), bold);
    c.insertText(QStringLiteral(" regular"), QTextCharFormat());
    w->myrtf1->selectAll();
    // A selection of both weights has no single answer, so SelBold is empty. The save has to turn
    // that into a value without stopping.
    QVERIFY(!w->myrtf1->SelBold().has_value());
    w->xxmnuUnderlineTyping->setChecked(true);
    close(w);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(value("frmRichText", "FontBold"), QStringLiteral("False"));
    // UnderlineTyping is written after FontBold, so finding it shows that the save went on past
    // the mixed selection.
    QCOMPARE(value("frmRichText", "UnderlineTyping"), QStringLiteral("True"));
}

void tst_ModIniSettings::writerFontPositionPastTheEndIsClamped()
{
    // A number too large for the list is still a number: the last font is taken and no box is
    // shown. UnderlineTyping, which is read later, shows that the reading went on.
    write("[frmRichText]\r\nFontName=99999\r\nUnderlineTyping=True\r\n");
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    QCOMPARE(w->cboFont->ListIndex(), w->cboFont->count() - 1);
    QVERIFY(w->xxmnuUnderlineTyping->isChecked());
    QVERIFY(boxes.asked().isEmpty());
}

void tst_ModIniSettings::writerBadValueStopsWithItsBox_data()
{
    QTest::addColumn<QByteArray>("fontName");
    QTest::newRow("a word") << QByteArray("Arial");
    QTest::newRow("a damaged byte") << QByteArray("\xff");
}

// The box names the file and the key, so that the user knows what to mend.
void tst_ModIniSettings::writerBadValueStopsWithItsBox()
{
    QFETCH(QByteArray, fontName);
    write("[frmRichText]\r\nFontName=" + fontName + "\r\nFontSize=3\r\nWidthForm=5000\r\n");
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    // One box only: the reader stops at FontName and does not go on to report or apply the keys
    // after it.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked().first().prompt,
             QStringLiteral("GetRichTextSettings13 Type mismatch\r\n\r\nThe settings file \"") + ini()
                 + QStringLiteral("\" holds a value for FontName in section [frmRichText] that cannot be used. "
                                  "The writer keeps its own settings from that one on."));
    // FontSize=3 is usable but comes after the bad FontName, so it is not applied. Nor is the
    // reader's default of 18, which a missing file would have given.
    QCOMPARE(w->cboSize->currentText(), QStringLiteral("10"));   // as the loading left it
    QVERIFY(Width(w) != 5000);
}

void tst_ModIniSettings::writerReadsTheOlderCaptureKey()
{
    // The writer now saves under CaptureToClipboardx. With that key missing, as here, the older
    // CaptureToClipboard still decides.
    write("[frmRichText]\r\nCaptureToClipboard=False\r\nSideRulerInches=False\r\n");
    frmRichText *w = Forms::get<frmRichText>();
    QVERIFY(!w->xxmnuCopyToClipBoard->isChecked());
    QVERIFY(w->xxMnuCaptionToDocument->isChecked());
    // The designer's key does not move the writer's side ruler.
    QVERIFY(w->xxmnuSideInches->isChecked());
}

void tst_ModIniSettings::designerFirstOpeningAndRoundTrip()
{
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    QCOMPARE(Width(w), tw(10620));
    QCOMPARE(Height(w), tw(11960));
    QCOMPARE(Left(w->PicMarkers), 3720);
    QCOMPARE(Top(w->PicMarkers), 1230);
    QCOMPARE(w->cboSize->currentText(), QStringLiteral("18"));
    QVERIFY(gHeadFootFontBold);
    // The markers are moved to whole pixels, 134 and 100, so that their place can be compared
    // exactly after reopening.
    place(w->PicMarkers, 2010, 1500, Width(w->PicMarkers), Height(w->PicMarkers));
    place(w, 450, 300, 9900, 9000);
    w->cboFont->setListIndex(2);
    w->xxMnuCaptionToDocument->trigger();
    close(w);
    QCOMPARE(value("frmHeadFoot", "PicMarkersLeft"), QStringLiteral("2010"));
    QCOMPARE(value("frmHeadFoot", "CaptureToClipboard"), QStringLiteral("False"));
    w = Forms::get<frmHeadFoot>();
    QCOMPARE(Left(w->PicMarkers), 2010);
    QCOMPARE(Top(w->PicMarkers), 1500);
    QCOMPARE(Width(w), 9900);
    // The size and the markers keep their stored values through loading, but the window itself is
    // centred, as the writer is. Its stored top of 300 shows only after the reader is called
    // again.
    QVERIFY(qAbs(w->y() - (984 - w->height()) / 2) <= 1);
    ModIniSettings::LoadHeadFootSettings(*w);
    QCOMPARE(Top(w), 300);
    QCOMPARE(w->cboFont->ListIndex(), 2);
    QVERIFY(w->xxMnuCaptionToDocument->isChecked() && !w->xxmnuCopyToClipBoard->isChecked());
}

void tst_ModIniSettings::designerMaximisedKeepsMarkers()
{
    write("[frmHeadFoot]\r\nPicMarkersTop=777\r\nPicMarkersLeft=888\r\n");
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    // Moves the markers away from the stored place, so that a save which wrote them would change
    // the keys checked below. The stored 777 and 888 are not multiples of 15 and could not come
    // from a window's position either.
    place(w->PicMarkers, 10, 10, 100, 100);
    w->setWindowState(Qt::WindowMinimized);
    close(w);
    // For a minimised window the designer stores a fixed place and size, and leaves the markers'
    // keys as they were.
    QCOMPARE(value("frmHeadFoot", "TopForm"), QStringLiteral("2700"));
    QCOMPARE(value("frmHeadFoot", "LeftForm"), QStringLiteral("3300"));
    QCOMPARE(value("frmHeadFoot", "WidthForm"), QStringLiteral("9300"));
    QCOMPARE(value("frmHeadFoot", "HeightForm"), QStringLiteral("5400"));
    QCOMPARE(value("frmHeadFoot", "PicMarkersTop"), QStringLiteral("777"));
    QCOMPARE(value("frmHeadFoot", "PicMarkersLeft"), QStringLiteral("888"));
}

void tst_ModIniSettings::designerSkipsBadValues()
{
    // Unlike the writer, the designer passes over a bad value and goes on: HeightForm, after three
    // unusable ones, is still applied. An out-of-range FontSize is ignored here and not brought
    // down to the last entry.
    write("[frmHeadFoot]\r\nFontName=Arial\r\nFontSize=99999\r\nWidthForm=wide\r\nHeightForm=9000\r\n");
    ScriptedMessageBoxes boxes;
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(w->cboFont->ListIndex(), 0);
    QCOMPARE(w->cboSize->ListIndex(), 0);   // as the loading left it
    QCOMPARE(Height(w), 9000);
}

void tst_ModIniSettings::designerMixedBoldKeepsTheStoredKey()
{
    write("[frmHeadFoot]\r\nFontBold=True\r\n");
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    QTextCursor c(w->rftHeaderFooter->document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat regular;
    regular.setFontWeight(QFont::Normal);
    c.insertText(QStringLiteral("Bold"), bold);
    c.insertText(QStringLiteral(" regular"), regular);
    w->rftHeaderFooter->selectAll();
    // Saved directly, with the form still open and the mixed text selected. The writer would store
    // False here; the designer leaves the FontBold that is in the file.
    ModIniSettings::SaveHeadFootSettings(*w);
    QCOMPARE(value("frmHeadFoot", "FontBold"), QStringLiteral("True"));
    // FontName was not in the seeded file, so its presence proves that the save ran and that
    // FontBold was passed over on purpose.
    QCOMPARE(value("frmHeadFoot", "FontName"), QString::number(w->cboFont->ListIndex()));
}

void tst_ModIniSettings::editorMenusSaveAndRestoreTheSwitches()
{
    frmRichText *w = Forms::get<frmRichText>();
    // The position in this array is the number stored as WrapBMyrtf1: 1 is the default and 2 is no
    // wrapping. The ruler options are stored by position in the same way.
    QCOMPARE(w->xxxmnuWordwrap.size(), 3);
    QCOMPARE(w->xxxmnuWordwrap[2]->text(), QStringLiteral("No Word Wrap"));
    // The first object associated with the action is the menu that holds it. The title is compared
    // letter for letter, spelling included.
    QCOMPARE(w->xxmnuSideInches->associatedObjects().value(0)->property("title").toString(),
             QStringLiteral("Sider Ruler Measurment"));
    QVERIFY(w->xxxmnuWordwrap[1]->isChecked());
    QCOMPARE(w->myrtf1->RightMargin(), 9360 + 90);
    QVERIFY(w->xxxmnuRulerOption[0]->isChecked());
    // The real menu actions are used, so this covers the way from a menu to the globals and on to
    // the file.
    w->xxxmnuWordwrap[2]->trigger();
    w->xxxmnuRulerOption[1]->trigger();
    w->xxxmnuRuler->trigger();
    w->xxMnuSideRuler->trigger();
    w->xxmnuSIdeCentimeters->trigger();
    // Without wrapping the margin is set far beyond the page width instead of being removed.
    QCOMPARE(w->myrtf1->RightMargin(), 200000);
    QVERIFY(gShowSideRuler && w->picSideRuler->isVisibleTo(w) && w->xxMnuSideRuler->isChecked());
    QVERIFY(!w->xxxmnuWordwrap[1]->isChecked() && !w->xxxmnuRulerOption[0]->isChecked());
    close(w);
    QCOMPARE(value("Options", "WrapBMyrtf1"), QStringLiteral("2"));
    QCOMPARE(value("Options", "MeasureMyrtf1"), QStringLiteral("1"));
    QCOMPARE(value("Options", "RulerBMyrtf1"), QStringLiteral("Off"));
    // Hiding the writer's ruler must not create the designer's key. The side ruler's two settings
    // are stored in the form's own section, not in [Options].
    QCOMPARE(value("Options", "RulerB"), QStringLiteral("<none>"));
    QCOMPARE(value("frmRichText", "PicsideRulerVisible"), QStringLiteral("True"));
    QCOMPARE(value("frmRichText", "RideRulerInches"), QStringLiteral("False"));

    w = Forms::get<frmRichText>();
    QVERIFY(w->xxxmnuWordwrap[2]->isChecked() && w->xxxmnuRulerOption[1]->isChecked());
    QCOMPARE(w->myrtf1->RightMargin(), 200000);
    QVERIFY(!w->xxxmnuRuler->isChecked() && !w->RulerBar->isVisibleTo(w));
    QVERIFY(w->xxmnuSIdeCentimeters->isChecked() && !gSideRulerInches);
    close(w);
    // The designer has its own switches: the writer's leave it as designed.
    frmHeadFoot *d = Forms::get<frmHeadFoot>();
    // The globals still hold the writer's choices at this point. The designer finds none of its
    // own keys in the file and has to set the defaults again, not inherit what is in memory.
    QVERIFY(d->xxxmnuWordwrap[1]->isChecked() && d->xxxmnuRulerOption[0]->isChecked());
    QVERIFY(d->xxxmnuRuler->isChecked());
}

void tst_ModIniSettings::heightLimitAndLeastSize()
{
    // 30000 twips is 2000 pixels, taller than the screen, and 1500 is narrower than the window
    // allows. The height limit is 984 * 15 - 160 = 14600, which in whole pixels is 973, or 14595
    // twips.
    write("[frmRichText]\r\nHeightForm=30000\r\nWidthForm=1500\r\n");
    frmRichText *w = Forms::get<frmRichText>();
    // A maximised window's height less 160 twips.
    QVERIFY2(Height(w) <= 984 * 15 - 160 && Height(w) > 984 * 15 - 160 - 15, qPrintable(QString::number(Height(w))));
    w->show();
    w->resize(twipsToPixels(2000), twipsToPixels(9000));
    // The width asked for, 2000, is raised to the least width of 3000, while the height of 9000 is
    // within the limits and stays. The comparison is retried while events are processed.
    QTRY_COMPARE(Width(w), 3000);
    QCOMPARE(Height(w), 9000);
}

void tst_ModIniSettings::swatchHighlightsTheSelection()
{
    // 65535 is yellow in the stored form, the colour expected on the text at the end.
    write("[frmRichText]\r\nSelectionColor=65535\r\n");
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    w->show();
    QTest::keyClicks(w->myrtf1, QStringLiteral("roof"));
    QTest::mouseClick(w->lblFillColor, Qt::LeftButton);
    // With nothing selected the click only asks for a selection; the text must not have gained a
    // background.
    QCOMPARE(int(boxes.asked().size()), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Select text to highlight"));
    QVERIFY(!w->myrtf1->document()->firstBlock().begin().fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush));
    w->myrtf1->selectAll();
    QTest::mouseClick(w->lblFillColor, Qt::LeftButton);
    // The count is still 1, so the second click raised no box of its own.
    QCOMPARE(int(boxes.asked().size()), 1);
    QCOMPARE(w->myrtf1->document()->firstBlock().begin().fragment().charFormat().background().color(),
             QColor(255, 255, 0));
}

void tst_ModIniSettings::switches_data()
{
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<bool>("toolBar");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<int>("errors");
    QTest::newRow("none") << QByteArray() << true << 1 << 0;
    // The word is matched with its case: only Off hides the toolbar, and off leaves it shown.
    QTest::newRow("off in small letters") << QByteArray("ToolB=off\r\n") << true << 1 << 0;
    QTest::newRow("On") << QByteArray("ToolB=On\r\n") << true << 1 << 0;
    QTest::newRow("Off") << QByteArray("ToolB=Off\r\n") << false << 1 << 0;
    QTest::newRow("no word wrap") << QByteArray("WrapB=2\r\n") << true << 2 << 0;
    // Words and empty values for WrapB fall back to 1 without a box, unlike a number that is too
    // large.
    QTest::newRow("Not Used") << QByteArray("WrapB=Not Used\r\n") << true << 1 << 0;
    QTest::newRow("empty") << QByteArray("WrapB=\r\n") << true << 1 << 0;
    // 70000 does not fit in 16 bits, so one box is shown and the wrap mode stays 1. ToolB=Off
    // still takes effect, so the error does not end the reading.
    QTest::newRow("beyond 16 bits is reported") << QByteArray("WrapB=70000\r\nToolB=Off\r\n") << false << 1 << 1;
}

void tst_ModIniSettings::switches()
{
    QFETCH(QByteArray, options);
    QFETCH(bool, toolBar);
    QFETCH(int, wrap);
    QFETCH(int, errors);
    // The writer's toolbar is switched off in every row. The rows that expect the toolbar shown
    // therefore also prove that the designer does not read the writer's key.
    write("[Options]\r\n" + options + "ToolBMyrtf1=Off\r\n");
    ScriptedMessageBoxes boxes;
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    QCOMPARE(gShowToolBar, toolBar);
    QCOMPARE(w->xxxmnuTool->isChecked(), toolBar);
    QCOMPARE(w->picToolbar->isVisibleTo(w), toolBar);
    QCOMPARE(int(gWordWrapMode), wrap);
    QVERIFY(w->xxxmnuWordwrap[wrap]->isChecked());
    QCOMPARE(int(boxes.asked().size()), errors);
    if (errors)
        QVERIFY(boxes.asked().first().prompt.contains(QLatin1String("GetOptions")));
}

void tst_ModIniSettings::statusBarTextTravelsBetweenEditors()
{
    // The two editors start with different texts under their own keys, so the value found at the
    // end tells which one was carried over.
    write("[Options]\r\nStatusB=Old\r\nStatusBMyrtf1=Yes\r\n");
    frmHeadFoot *d = Forms::get<frmHeadFoot>();
    d->xxxmnuRuler->trigger();   // hide the ruler
    close(d);
    // No shared text is set at this point, and the designer's close takes its key out of the file
    // instead of keeping Old.
    QCOMPARE(value("Options", "StatusB"), QStringLiteral("<none>"));
    QCOMPARE(value("Options", "RulerB"), QStringLiteral("Off"));
    QCOMPARE(value("Options", "RulerBMyrtf1"), QStringLiteral("<none>"));
    // Opening the writer picks up Yes from StatusBMyrtf1. The text outlives the form, and the
    // designer's next close writes it under StatusB.
    close(Forms::get<frmRichText>());
    QCOMPARE(value("Options", "RulerBMyrtf1"), QStringLiteral("On"));
    close(Forms::get<frmHeadFoot>());
    QCOMPARE(value("Options", "StatusB"), QStringLiteral("Yes"));
}

void tst_ModIniSettings::printOptionsGolden()
{
    // These globals are not reset afterwards. printOptionsRead runs later and relies on the reader
    // to replace them.
    gTopMargin = 720;
    gLeftMargin = 1440;
    gRightMargin = 1080;
    gBottomMargin = 1440;
    gPaperSize = 9;
    gPaperWidth = 8.27;
    gPaperHeight = 11.69;
    gPageOrientation = 2;
    gHeaderText = QStringLiteral("Proposal &p of &P");
    gFooterText = QString();
    ModIniSettings::SavePrintOptions();
    QFile f(ini());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Decimals are written with a point, the codes in the header are stored as typed, and an empty
    // footer still gets its key.
    QCOMPARE(f.readAll(), QByteArray("[Print Options]\r\nPrintTop=720\r\nPrintLeft=1440\r\nPrintRight=1080\r\n"
                                     "PrintBottom=1440\r\nPrintPaperSize=9\r\nPaperWidth=8.27\r\n"
                                     "PaperHeight=11.69\r\nPrintOrientation=2\r\n"
                                     "PrintHeader=Proposal &p of &P\r\nPrintFooter=\r\n"));
}

void tst_ModIniSettings::printOptionsRead()
{
    // Only three keys are given, and PaperWidth has a unit after the number: 8.5in is read as 8.5.
    write("[Print Options]\r\nPrintTop=720\r\nPaperWidth=8.5in\r\nPrintHeader=Page &p\r\n");
    frmRichText *w = Forms::get<frmRichText>();
    Q_UNUSED(w);
    QCOMPARE(gTopMargin, 720);
    QCOMPARE(gLeftMargin, 1440);
    QCOMPARE(gPaperWidth, 8.5);
    // Missing keys give defaults and do not leave the globals alone: printOptionsGolden left 11.69
    // and orientation 2, and here they must be 11.0 and 1.
    QCOMPARE(gPaperHeight, 11.0);
    QCOMPARE(gPageOrientation, qint16(1));
    QCOMPARE(gHeaderText, QStringLiteral("Page &p"));
    QCOMPARE(gFooterText, QString());
}

void tst_ModIniSettings::cameraPosition()
{
    QWidget camera;
    ModIniSettings::LoadCameraPosition(camera);
    // 500 twips is not a whole number of pixels, so the default place is compared after rounding.
    QCOMPARE(Top(&camera), tw(500));
    QCOMPARE(Left(&camera), tw(500));
    // In pixels, where the file holds twips: 100 across is stored as Left=1500 and 40 down as
    // Top=600.
    camera.move(100, 40);
    ModIniSettings::SaveCameraPosition(camera);
    QCOMPARE(value("CameraPosition", "Top"), QStringLiteral("600"));
    QCOMPARE(value("CameraPosition", "Left"), QStringLiteral("1500"));
    QWidget again;
    ModIniSettings::LoadCameraPosition(again);
    QCOMPARE(again.pos(), QPoint(100, 40));
}

void tst_ModIniSettings::isFileReadable()
{
    QVERIFY(!ModIniSettings::IsFileReadable(gMyPath + QStringLiteral("/sa.exe")));
    // A folder exists but does not count as a readable file.
    QVERIFY(!ModIniSettings::IsFileReadable(gMyPath));
    write("x");
    QVERIFY(ModIniSettings::IsFileReadable(ini()));
}

void tst_ModIniSettings::flashCopyAfterSaving_data()
{
    QTest::addColumn<bool>("drivePresent");
    QTest::newRow("drive present") << true;
    QTest::newRow("no drive") << false;
}

void tst_ModIniSettings::flashCopyAfterSaving()
{
    QFETCH(bool, drivePresent);
    gAutoFlashDataUpdates = true;
    const QString root = m_dir->path() + QStringLiteral("/usb");
    // The folder is made in both rows, so only the list of volumes decides whether a copy is made.
    QDir().mkpath(root + QStringLiteral("/FileBackups"));
    QList<Volume> volumes;
    if (drivePresent) {
        Volume v;
        v.root = root;
        v.fileSystemType = QStringLiteral("vfat");
        v.ready = true;
        v.removable = true;
        v.freeBytes = 1LL << 30;
        volumes << v;
    }
    Volumes::FakeVolumes fake(volumes);
    int windows = 0;
    // Replaces the window about the drive with a counter and keeps the earlier handler so that it
    // can be put back.
    auto previous = basAutoBackUp::setDriveInfoWindow([&](bool, const QString &) { ++windows; });
    ScriptedMessageBoxes boxes;
    gTopMargin = 720;
    ModIniSettings::SavePrintOptions();
    // Put back before the first comparison, because a failed QCOMPARE returns at once and would
    // leave a handler that refers to the local counter.
    basAutoBackUp::setDriveInfoWindow(previous);
    gAutoFlashDataUpdates = false;
    // The settings are saved whether or not there is a drive, and a missing drive is passed over
    // with neither a window nor a box.
    QCOMPARE(value("Print Options", "PrintTop"), QStringLiteral("720"));
    QCOMPARE(QFile::exists(root + QStringLiteral("/FileBackups/Appsettings.ini")), drivePresent);
    QCOMPARE(windows, 0);
    QVERIFY(boxes.asked().isEmpty());
}

TEGWELL_TEST_MAIN(tst_ModIniSettings)
#include "tst_ModIniSettings.moc"
