#include "estimate/CommaTip.h"

#include <QPoint>
#include <QToolTip>
#include <QWidget>

namespace CommaTip {

QString text()
{
    return QStringLiteral("Numbers take a point, not a comma: type 12.5, not 12,5, and 1234.50, not 1.234,50.");
}

void show(QWidget *box)
{
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text(), box);
}

} // namespace CommaTip
