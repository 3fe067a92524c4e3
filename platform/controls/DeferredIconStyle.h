#pragma once

#include <QProxyStyle>

// The application's style with the standard icons a window asks for as it
// is made, and may never show, made only when they first show (see
// DeferredIconEngine): the extension arrow of a menu bar or toolbar too
// narrow for its items. Everything else is the style's own, unchanged.
// Installed once on the application, before any window.
class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style the application would use (a style named on the
    // command line or in QT_STYLE_OVERRIDE, else the desktop's).
    DeferredIconStyle();

    static void install();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
