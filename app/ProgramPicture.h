#pragma once

#include <QImage>
#include <QString>

// The program's own pictures, all PNG. Read as PNG alone, so that no image
// plugin is loaded to ask whether it knows the picture: the start would
// load three, and the library of one, for nothing.
namespace ProgramPicture {

// The picture a resource name stands for ("bitmap/252" for ":/bitmap/252");
// null when there is none. Only the program's own pictures are read here.
QImage read(const QString &name);

} // namespace ProgramPicture
