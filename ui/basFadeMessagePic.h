#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// The bottom notice: the hidden panel a window carries, shown for a moment
// with a short message.
namespace basFadeMessagePic {

// The panel geometry remembered for the whole run (twips).
struct NoticeRecord {
    QString windowName;
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int remembered = 0;
};
NoticeRecord &record();

// The information icon at size pixels, for a widget: the icon theme's, or a
// drawn one where the desktop has no theme.
QPixmap InformationIcon(const QWidget *on, int size = 24);

// Shows window's panel with the message for 2200 ms, in the bottom right
// corner or in the middle, then hides it. The window must hold controls
// named picTipBorder and lblMsg (any case); error 730 otherwise.
void ShowNoticePicture(QWidget *window, QWidget *panel, const QString &message, bool bottomRight);

// Builds the hidden notice panel picBtmMsg on window, with its strip
// picTipBorder, the label lblMsg, an information icon and the word
// "Information". Places and sizes in twips.
QWidget *makeNoticePanel(QWidget *window, int left, int top, int width = 5235, int height = 1215,
                         int stripHeight = 135, int labelLeft = 600, int labelTop = 600);

} // namespace basFadeMessagePic

using basFadeMessagePic::InformationIcon;
using basFadeMessagePic::ShowNoticePicture;
