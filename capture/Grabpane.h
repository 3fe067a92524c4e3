#pragma once

#include "capture/pixgrab_export.h"

#include <QImage>
#include <QRect>
#include <QWidget>

// Screen-capture widget. It shows nothing at run time; a host places it on a
// window and calls the capture methods. Each returns the picture taken, or a
// null image after a failure or a cancel; failures are told through Error.
class PIXGRAB_EXPORT Grabpane : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Filename READ Filename WRITE setFilename)
    Q_PROPERTY(bool SendToDisk READ SendToDisk WRITE setSendToDisk)
    Q_PROPERTY(bool SendToClipboard READ SendToClipboard WRITE setSendToClipboard)
    Q_PROPERTY(QString Version READ Version)
    Q_PROPERTY(short RegionX READ RegionX WRITE setRegionX)
    Q_PROPERTY(short RegionY READ RegionY WRITE setRegionY)
    Q_PROPERTY(short RegionWidth READ RegionWidth WRITE setRegionWidth)
    Q_PROPERTY(short RegionHeight READ RegionHeight WRITE setRegionHeight)
    Q_PROPERTY(bool UseRegion READ UseRegion WRITE setUseRegion)

public:
    // Errors of a refused Version put.
    static constexpr int SetNotPermitted = 387;
    static constexpr int SetNotSupportedAtRuntime = 382;

    explicit Grabpane(QWidget *parent = nullptr);

    QString Filename() const { return m_filename; }
    void setFilename(const QString &v) { m_filename = v; }
    bool SendToDisk() const { return m_sendToDisk; }
    void setSendToDisk(bool v) { m_sendToDisk = v; }
    bool SendToClipboard() const { return m_sendToClipboard; }
    void setSendToClipboard(bool v) { m_sendToClipboard = v; }
    bool UseRegion() const { return m_useRegion; }
    void setUseRegion(bool v) { m_useRegion = v; }
    QString Version() const { return m_version; }
    // Version is read-only: the put stores nothing and answers its error.
    int setVersion(const QString &v, bool userMode = true);

    short RegionX() const { return m_regionX; }
    short RegionY() const { return m_regionY; }
    short RegionWidth() const { return m_regionWidth; }
    short RegionHeight() const { return m_regionHeight; }
    void setRegionX(short v);
    void setRegionY(short v);
    void setRegionWidth(short v);
    void setRegionHeight(short v);

    Q_INVOKABLE QImage CaptureActiveWindows();
    Q_INVOKABLE QImage CaptureFullScreen();
    Q_INVOKABLE QImage CaptureRegionManual();
    Q_INVOKABLE QImage CaptureRegionAuto();
    Q_INVOKABLE QImage CaptureSpecificWindows(qint64 WindowHwnd);

    // The library's version text: major, ".", minor and revision run together.
    static QString versionText();

signals:
    void Error(const QString &Description);

private:
    QImage CaptureBitmap(int left, int top, int width, int height);
    void saveToDisk(const QImage &image);
    QRect withRegion(const QRect &window) const;
    QImage captureWindow(const QRect &window, const QString &emptyText);
    QImage guarded(const std::function<QImage()> &capture);
    bool diskTargetUsable();

    bool m_useRegion = false;
    bool m_sendToClipboard = false;
    bool m_sendToDisk = false;
    QString m_filename = QStringLiteral("c:\\Grabpane.bmp");
    QString m_version;
    short m_regionX = 0;
    short m_regionY = 0;
    short m_regionWidth = 100;
    short m_regionHeight = 100;
};
