#pragma once

// The program's shared globals. Each keeps its value for the whole run
// unless a window changes it; Booleans start False and strings empty.

#include "platform/runtime/Currency.h"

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
inline QString gMapProvider;
inline QString gWeatherProvider;
inline QString gDefaultCity;
inline QString gMapStateText;
inline qint16 gMapStateIndex = 0;
inline bool gAddSalesTax = false;
inline Currency gSalesTaxAmount;
inline bool gAddPayRollTax = false;
inline Currency gPayRollTaxAmount;
inline Currency gProfitRate;
inline Currency gOverheadRate;
inline bool gRoundUpMaterials = false;
inline bool gRoundUpBidPrice = false;
inline bool gRoundUpSquares = false;
inline bool gAddForValleyWaste = false;
inline Currency gValleyWaste;
inline bool gAddForHipWaste = false;
inline Currency gHipWaste;
inline bool gAddForRakeWaste = false;
inline Currency gRakeWaste;
inline bool gAutoFlashBidUpdates = false;
inline bool gAutoFlashDataUpdates = false;
inline QString gCompanyFirstName;
inline QString gCompanyLastName;
inline QString gCompanyName;
inline QString gCompanyStreet;
inline QString gCompanyCity;
inline QString gCompanyState;
inline QString gCompanyZip;
inline QString gFromEmail;
inline bool gShowToolBar = false;
inline bool gShowFormatBar = false;
inline bool gShowRuler = false;
inline qint16 gWordWrapMode = 0;
inline qint16 gMetricUnits = 0;
inline QString gEditorFormName;
inline bool gShowSideRuler = false;
inline bool gSideRulerInches = false;
inline int gDateFormatIndex = 0;
inline bool gRichTextFontBold = false;
inline bool gHeadFootFontBold = false;
inline qint32 gTopMargin = 0;
inline qint32 gLeftMargin = 0;
inline qint32 gRightMargin = 0;
inline qint32 gBottomMargin = 0;
inline double gPaperSize = 0;
inline double gPaperWidth = 0;
inline double gPaperHeight = 0;
inline qint16 gPageOrientation = 0;
inline QString gHeaderText;
inline QString gFooterText;
inline qint16 gSaveByMode = 0;
inline bool gDetailPricingMode = false;
inline QString gStatusMessageText;

// Rich-text editor: paste redo, page text width, fixed-width blanks, text to image.
inline bool gPastePending = false;
inline qint32 gPrintableWidth = 9360;
inline QString gFixedWidthFontName;
inline qint16 gFixedWidthFontSize = 0;
inline QString gEditorFileName;
inline QString gTextImageText;
inline bool gTextImageBold = false;
inline bool gTextImageItalic = false;
inline bool gTextImageUnderline = false;
inline bool gHighlightMode = false;
inline qint32 gEditorAnswer = 0;
