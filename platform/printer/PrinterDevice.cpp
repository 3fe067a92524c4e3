/*
 * Turns the printer object's font into a QFont and gives the printer error numbers their texts.
 */
#include "platform/printer/PrinterDevice.h"

#include "platform/controls/DesignFonts.h"

QFont PrinterFont::toQFont() const
{
    QFont f(name);
    // QFont takes only point sizes above zero, so zero or less becomes 1.
    f.setPointSizeF(size > 0 ? size : 1);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikethru);
    f.setHintingPreference(QFont::PreferNoHinting);
    // A bitmap face embeds in a PDF without metrics and its text is lost.
    return DesignFonts::scalable(f);
}

QString PrinterErr::description(int number)
{
    switch (number) {
    case DeviceFailed: return QStringLiteral("Printer error");
    case NoPrinter:
        return QStringLiteral("Problem getting printer information from the system. "
                              "Make sure the printer is set up correctly.");
    case InvalidPicture: return QStringLiteral("Invalid picture");
    // An unlisted number gives an empty string, not an error.
    default: return QString();
    }
}
