#include "platform/controls/DeferredIconStyle.h"

#include "platform/controls/DeferredIconEngine.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// The icons made only when they show: the only ones a window asks for as
// it is made.
bool defers(QStyle::StandardPixmap icon)
{
    return icon == QStyle::SP_ToolBarHorizontalExtensionButton || icon == QStyle::SP_ToolBarVerticalExtensionButton;
}

} // namespace

DeferredIconStyle::DeferredIconStyle() = default;

void DeferredIconStyle::install()
{
    QApplication::setStyle(new DeferredIconStyle);
}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // An option is a caller's own object, of a kind only the style knows:
    // an icon asked with one is made at once.
    if (!defers(icon) || option)
        return QProxyStyle::standardIcon(icon, option, widget);
    QPointer<QStyle> base = baseStyle();
    QPointer<QWidget> asker = const_cast<QWidget *>(widget);
    return QIcon(new DeferredIconEngine([base, asker, icon]() {
        // A style replaced meanwhile: the icon as the application's style
        // now makes it.
        QStyle *style = base ? base.data() : QApplication::style();
        return style->standardIcon(icon, nullptr, asker.data());
    }));
}
