/*
 * Marks symbols for export while the library is built, else import.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(PIXGRAB_LIBRARY)
#define PIXGRAB_EXPORT Q_DECL_EXPORT
#else
#define PIXGRAB_EXPORT Q_DECL_IMPORT
#endif
