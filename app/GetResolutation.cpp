/*
 * The screen's rectangle arrives in twips and is converted to pixels before formatting.
 */
#include "app/GetResolutation.h"

#include "platform/controls/screen.h"

namespace GetResolutation {

QString GetScreenResolution()
{
    const QRect r = Screen::toPixels(Screen::screenTwips());
    return QStringLiteral("%1x%2").arg(r.width()).arg(r.height());
}

} // namespace GetResolutation
