#pragma once

#include <QImage>
#include <QString>

// The program's own pictures. Most are carried converted when the program is
// built (ProgramPictureFormat), under ":/picture/<name>", and read without
// decoding, in the screen's format; the others are read as PNG alone, so that
// no image plugin is loaded to ask whether it knows the picture: the start
// would load three, and the library of one, for nothing.
namespace ProgramPicture {

// The picture a resource name stands for ("bitmap/252" for ":/bitmap/252");
// null when there is none. Only the program's own pictures are read here.
// A converted picture comes in the format a pixmap would hold it in, with
// the same pixels as its PNG so converted.
QImage read(const QString &name);

} // namespace ProgramPicture
