#include "platform/controls/Line.h"
#include "support/AppMain.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"

#include <QtTest>

class tst_Line : public QObject {
    Q_OBJECT
private slots:
    // The container paints its lines at their twips places in their colours,
    // and repaints when a colour changes.
    void containerPaintsItsLines()
    {
        PictureBox box;
        box.setBackColor(0xFFFFFF);
        box.resize(120, 60);
        auto *across = new Line(&box, 150, 300, 1650, 300);   // y = 20 px, x 10..110
        auto *down = new Line(&box, 900, 0, 900, 900);        // x = 60 px
        down->setVisible(false);
        QImage img = box.grab().toImage();
        QCOMPARE(img.pixelColor(30, 20), QColor(Qt::black));
        QCOMPARE(img.pixelColor(60, 40), QColor(Qt::white));

        across->setBorderColor(0x0000FF);   // red
        down->setVisible(true);
        img = box.grab().toImage();
        QCOMPARE(img.pixelColor(30, 20), QColor(Qt::red));
        QCOMPARE(img.pixelColor(60, 40), QColor(Qt::black));
        QCOMPARE(across->X2(), 1650);
        QCOMPARE(across->BorderColor(), 0xFF);
    }
};

TEGWELL_TEST_MAIN(tst_Line)
#include "tst_Line.moc"
