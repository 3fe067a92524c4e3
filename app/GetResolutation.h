#pragma once

#include <QString>

namespace GetResolutation {

// The desktop's size in pixels as "widthxheight", e.g. "1280x1024".
QString GetScreenResolution();

} // namespace GetResolutation

using GetResolutation::GetScreenResolution;
