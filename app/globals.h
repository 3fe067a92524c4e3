#pragma once

// The program's shared globals. Each keeps its value for the whole run
// unless a window changes it; Booleans start False and strings empty.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

inline QPointer<QObject> gErrorMail;
inline QPointer<QObject> gSimpleHTTP;
inline bool gStartingUp = false;
inline QString gMyPath;
inline QString gDataRoot;
inline QString gProgramFilesPath;
inline bool gIsAdministrator = false;
inline QString gSystemInfoText;
inline bool gFirstRun = false;
inline bool gIsVista = false;
inline QString gHelpFile;
inline QString gColorScheme;
inline QColor gFormBackColor;
inline bool gAutoCheckForUpdates = false;
inline bool gFlashMissingShown = false;
inline bool gDetailPricingMode = false;
inline QString gStatusMessageText;
