#pragma once

#include <QIcon>
#include <QStringList>

class ClikpadButton;

// Button pictures from the desktop's icon theme, by freedesktop name, so the
// bars look native on any desktop. A name the theme lacks (or a platform
// that finds no theme at all) falls back to the picture of the same name
// carried in the program (":/editor/<name>.png": Adwaita's, copied at build
// time, or our own); a button never ends up blank.
namespace ThemeIcons {

// The first of `names` the theme has, else our own picture of the first
// name that has one; a null icon only when neither exists.
QIcon icon(const QStringList &names);
// Gives the button the icon's picture at `size` pixels, in place of a caption.
void setPicture(ClikpadButton *button, const QStringList &names, int size);

} // namespace ThemeIcons
