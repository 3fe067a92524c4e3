#pragma once

#include <QImage>
#include <QString>

// The program's own pictures, all PNG. Read as PNG alone, so that no image
// plugin is loaded to ask whether it knows the picture: the start would
// load three, and the library of one, for nothing.
namespace ProgramPicture {

// The picture at a resource path (":/bitmap/252"); null when there is none.
QImage read(const QString &path);

} // namespace ProgramPicture
