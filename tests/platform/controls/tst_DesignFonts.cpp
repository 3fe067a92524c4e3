/*
 * Checks which face draws a font asked for by its design name, and whether text keeps the room a
 * layout gave it. Some cases ask DesignFonts, QFontInfo and font metrics for the face and its
 * widths, on screen and for the printer. Others paint real widgets into an image through inkOf and
 * compare the extent of the dark pixels with the bounds of the glyphs. The font lookups depend on
 * the start-up at the end, where loadAhead runs before the application object is set up.
 */
#include "platform/controls/DesignFonts.h"
#include "support/AppMain.h"
#include "platform/controls/FlexGrid.h"
#include "platform/printer/PrinterDevice.h"
#include "platform/printer/TwipsMetrics.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QtTest>

namespace {

// The ink of a widget drawn at a pixel ratio, in logical pixels.
QRectF inkOf(QWidget *w, double ratio)
{
    // The image is sized in device pixels, and its pixel ratio lets the widget go on painting in
    // logical ones. The scan below therefore counts device pixels and divides by the ratio at the
    // end.
    QImage image(w->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    w->render(&image);
    // The bounds start outside the image on the wrong sides, so the first dark pixel replaces all
    // four. A right edge still at -1 means that no ink was found.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return QRectF();
    // Both edge pixels belong to the ink, hence the + 1: columns 10 to 19 at ratio 2 are ten
    // device pixels, or 5 logical ones.
    return QRectF(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio);
}

} // namespace

class tst_DesignFonts : public QObject {
    Q_OBJECT
private slots:
    void designFacesDrawnByTheirSubstitutes_data();
    void designFacesDrawnByTheirSubstitutes();
    void windowsDrawInTheDesignDefault();
    void installingTwiceChangesNothing();
    void outlineStandInKeepsTheWidths();
    void paperTakesTheOutlineFace();
    void captionsDrawEveryGlyph_data();
    void captionsDrawEveryGlyph();
    void messageBoxDrawsEveryGlyph();
};

void tst_DesignFonts::designFacesDrawnByTheirSubstitutes_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<QString>("face");
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "MS Sans Serif";
    QTest::newRow("Tahoma") << "Tahoma" << "Tahoma";
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
    // The name is looked up without regard to case, and the answer carries the face's own
    // spelling.
    QTest::newRow("any case") << "ms sans serif" << "MS Sans Serif";
}

void tst_DesignFonts::designFacesDrawnByTheirSubstitutes()
{
    QFETCH(QString, design);
    QFETCH(QString, face);
    QCOMPARE(DesignFonts::substituteOf(design), face);
}

void tst_DesignFonts::windowsDrawInTheDesignDefault()
{
    QLabel label(QStringLiteral("Company Name"));
    // QFontInfo names the face that was matched, while the font itself would only repeat the
    // family it was asked for.
    QCOMPARE(QFontInfo(label.font()).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(label.font().pointSizeF(), 8.25);
    // The Windows face is narrower than the fallback that stood in for it.
    QFont fallback(QStringLiteral("DejaVu Sans"));
    fallback.setPointSizeF(8.25);
    QVERIFY(label.fontMetrics().horizontalAdvance(label.text())
            < QFontMetrics(fallback).horizontalAdvance(label.text()));
}

void tst_DesignFonts::installingTwiceChangesNothing()
{
    // Compares the whole application font, so a second install may alter neither its family nor
    // its size or style.
    const QFont before = QGuiApplication::font();
    DesignFonts::install();
    QCOMPARE(QGuiApplication::font(), before);
}

// The stand-in draws the bitmap face's captions in the room they take.
// On paper the stand-in takes the room the bitmap face's captions take on screen.
void tst_DesignFonts::outlineStandInKeepsTheWidths()
{
    const QFont design = DesignFonts::defaultFont();
    PrinterFont paper;
    paper.name = design.family();
    paper.size = design.pointSizeF();
    QCOMPARE(QFontInfo(paper.toQFont()).family(), QStringLiteral("Liberation Sans"));
    // The screen face has to be a bitmap one here, or the widths below would compare one outline
    // face with another.
    QVERIFY(!QFontDatabase::isSmoothlyScalable(QFontInfo(design).family(), QFontInfo(design).styleName()));
    QString ascii;
    // Gathers the printable ASCII characters, 32 to 126. Stopping before 127 also keeps the
    // counter within a signed char.
    for (char c = 32; c < 127; ++c)
        ascii += QLatin1Char(c);
    for (const QString &text : {ascii, QStringLiteral("You must select a document from the drop down list"),
                                QStringLiteral("Description Amount Date Printed Create/See")}) {
        // Screen pixels become twips at 15 to the pixel, the unit in which the paper width is
        // given.
        const double screen = QFontMetricsF(design).horizontalAdvance(text) * 15;
        const double onPaper = TwipsMetrics::textWidth(paper, text);
        // The widths may differ by less than 1.5 percent: for 4500 twips on screen, paper may be
        // up to 67.5 twips off either way.
        QVERIFY2(std::abs(onPaper / screen - 1) < 0.015, qPrintable(QStringLiteral("%1 vs %2").arg(onPaper).arg(screen)));
    }
}

void tst_DesignFonts::paperTakesTheOutlineFace()
{
    // Tahoma keeps its own name on screen, but for paper it must resolve to a scalable face like
    // the others.
    for (const char *name : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Tahoma"}) {
        PrinterFont f;
        f.name = QLatin1String(name);
        f.size = 8.25;
        const QFontInfo info(f.toQFont());
        QVERIFY2(QFontDatabase::isSmoothlyScalable(info.family(), info.styleName()), name);
    }
}

void tst_DesignFonts::captionsDrawEveryGlyph_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    // The caption with leading spaces checks that blanks shift the ink without changing its
    // measured size.
    const char *const captions[] = {"Description", "Amount", "Printed", "Create/See", "           Material", "Quanity",
                                    "You must select a document from the drop down list", "OK"};
    for (const char *c : captions) {
        QTest::addRow("%s", c) << QString::fromLatin1(c) << 8.25 << false;
        QTest::addRow("%s bold", c) << QString::fromLatin1(c) << 8.25 << true;
    }
    QTest::newRow("9.75 points") << QStringLiteral("Pitch and waste Details") << 9.75 << false;
    QTest::newRow("12 points") << QStringLiteral("Document Manager") << 12.0 << false;
}

// Drawn in a grid cell and in a label: the ink is as wide as the glyphs of
// the face that draws it, and as tall as the Windows font's size asks.
void tst_DesignFonts::captionsDrawEveryGlyph()
{
    QFETCH(QString, caption);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(bold);
    // Spaces leave no ink, so the caption is trimmed before its height is taken. The height comes
    // from the scalable face, not from the one that draws.
    const double designHeight = QFontMetricsF(DesignFonts::scalable(font)).tightBoundingRect(caption.trimmed()).height();
    FlexGrid grid;
    grid.setRows(1);
    grid.setCols(1);
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setFont(font);
    // The width is measured with the leading spaces and gets 120 pixels to spare, so that the
    // caption is not cut at the cell's edge.
    grid.resize(QFontMetrics(DesignFonts::scalable(font)).horizontalAdvance(caption) + 120, 40);
    // Column and row sizes are in twips: a grid 200 pixels wide gets a column of 190 * 15 = 2850,
    // and the row of 450 is 30 pixels high.
    grid.setColWidth(0, (grid.width() - 10) * 15);
    grid.setRowHeight(0, 450);
    grid.setTextMatrix(0, 0, caption);
    QLabel label(caption.trimmed());
    label.setFont(font);
    label.resize(grid.size());
    grid.show();   // the grid's frame is no ink: its cells are read
    label.show();
    for (QWidget *w : {grid.viewport(), static_cast<QWidget *>(&label)}) {
        const QFont drawn = w == &label ? label.font() : DesignFonts::drawable(font, w);
        const QRectF glyphs = QFontMetricsF(drawn).tightBoundingRect(caption.trimmed());
        const QRectF ink = inkOf(w, 1.0);
        // Width is held to the drawing face within 2 pixels, height to the scalable face within 20
        // percent: a design height of 10 accepts ink between 8 and 12.
        QVERIFY2(std::abs(ink.width() - glyphs.width()) <= 2 && std::abs(ink.height() / designHeight - 1) < 0.2,
                 qPrintable(QStringLiteral("%1: ink %2x%3, glyphs %4 wide, %5 high")
                                .arg(w->metaObject()->className())
                                .arg(ink.width()).arg(ink.height()).arg(glyphs.width()).arg(designHeight)));
    }
}

// The drawn message box: its prompt's ink spans the prompt's glyphs and its
// button holds its whole caption.
void tst_DesignFonts::messageBoxDrawsEveryGlyph()
{
    const QString prompt = QStringLiteral("You must select a document from the drop down list");
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tegwell"), prompt, QMessageBox::Ok);
    box.show();
    // The box is laid out by the time it is exposed; measured earlier, the label and button might
    // not have their final sizes.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // This is the object name Qt itself gives the prompt's label, so the lookup depends on Qt's
    // internals and is checked before use.
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    const QRect ink = inkOf(label, 1.0).toRect();
    const double glyphs = QFontMetricsF(DesignFonts::drawable(label->font(), label)).tightBoundingRect(prompt).width();
    QVERIFY2(std::abs(ink.width() - glyphs) <= 2, qPrintable(QStringLiteral("ink %1, glyphs %2").arg(ink.width()).arg(glyphs)));
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    // The ampersand only marks the shortcut key. It is removed from a copy of the text, so the
    // button keeps it.
    QCOMPARE(ok->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
    QVERIFY(ok->fontMetrics().horizontalAdvance(QStringLiteral("OK")) < ok->width() - 8);
}

// Started as the program starts: the faces are read while the application
// object is made.
QTEST_MAIN_WRAPPER(tst_DesignFonts, DesignFonts::loadAhead(); QTEST_QAPP_SETUP(TegwellApplication))
#include "tst_DesignFonts.moc"
