#include "platform/controls/DesignFonts.h"

#include <QFontInfo>
#include <QLabel>
#include <QtTest>

class tst_DesignFonts : public QObject {
    Q_OBJECT
private slots:
    void designFacesDrawnByTheirSubstitutes_data();
    void designFacesDrawnByTheirSubstitutes();
    void windowsDrawInTheDesignDefault();
    void installingTwiceChangesNothing();
};

void tst_DesignFonts::designFacesDrawnByTheirSubstitutes_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<QString>("face");
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "MS Sans Serif";
    QTest::newRow("Tahoma") << "Tahoma" << "Tahoma";
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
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
    QCOMPARE(QFontInfo(label.font()).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(label.font().pointSizeF(), 8.25);
    // The design's face is narrower than the fallback that stood in for it.
    QFont fallback(QStringLiteral("DejaVu Sans"));
    fallback.setPointSizeF(8.25);
    QVERIFY(label.fontMetrics().horizontalAdvance(label.text())
            < QFontMetrics(fallback).horizontalAdvance(label.text()));
}

void tst_DesignFonts::installingTwiceChangesNothing()
{
    const QFont before = QGuiApplication::font();
    DesignFonts::install();
    QCOMPARE(QGuiApplication::font(), before);
}

QTEST_MAIN(tst_DesignFonts)
#include "tst_DesignFonts.moc"
