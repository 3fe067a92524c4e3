#pragma once

// The program's shared globals. Each keeps its value for the whole run
// unless a window changes it; Booleans start False and strings empty.

#include "platform/runtime/Currency.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSet>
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
inline bool gFlashFullShown = false;
inline bool gOptionsBackupRunning = false;
inline bool gRestoreInProgress = false;
inline qint16 gFixedWidthFontIndex = 0;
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

// measurements: raw and pitched copies kept by the measurement object
inline Currency gRoofArea;
inline Currency gRoofAreaPitched;
inline Currency gHipLength;
inline Currency gHipLengthPitched;
inline Currency gRakeLength;
inline Currency gRakeLengthPitched;
inline Currency gValleyLength;
inline Currency gValleyLengthPitched;

// Estimate window and the windows it opens
inline bool gMainFormInitializing = false;
inline bool gToolTipsOn = false;
inline qint16 gPitchIndex = 99;
inline qint16 gClearedFieldValue = 0;
inline bool gSavedBidLoaded = false;
inline QString gQuickGridText;
inline bool gDocTextChanged = false;
inline bool gDocChanged = false;
inline bool gDocumentOpen = false;
inline bool gCalendarFromMainWindow = false;
inline QString gEmailCallingForm;
inline bool gCheckUpdatesNow = false;
// A newer version was found by the update check.
inline bool gNewVersionAvailable = false;
inline bool gCalculatorQuickSquares = false;
inline bool gLastSaveSucceeded = false;
inline bool gSavingEstimate = false;
inline QString gAddressBookAction;
inline qint16 gAddressBookView = 0;

// Address book
inline QString gAddressBookCaller;
// Job files: the documents stored in the job, the costing text, closing
// and the update window's save handshake
inline bool gProposalSaved = false;
inline bool gChangeOrderSaved = false;
inline bool gInvoiceSaved = false;
inline bool gLetterSaved = false;
inline bool gCertificationSaved = false;
inline bool gProposalPrinted = false;
inline bool gChangeOrderPrinted = false;
inline bool gInvoicePrinted = false;
inline bool gLetterPrinted = false;
inline bool gCertificationPrinted = false;
inline QString gProposalPrintedDate;
inline QString gChangeOrderPrintedDate;
inline QString gInvoicePrintedDate;
inline QString gLetterPrintedDate;
inline QString gCertificationPrintedDate;
inline bool gProposalMade = false;
inline bool gChangeOrderMade = false;
inline bool gInvoiceMade = false;
inline bool gLetterMade = false;
inline bool gCertificationMade = false;
inline bool gDocNeedsSaving = false;
inline bool gParagraphsChanged = false;
inline QString gDetailCostData;
// Which pricing mode's window the job's costing block belongs to; the block
// is the job's until a window of that mode writes it again.
inline bool gDetailCostDataIsDetail = false;
// The open job's own tax, profit, overhead and rounding settings outlast the
// detail-cost window's defaults when that window loads (set by an open).
inline bool gJobKeepsCostingSettings = false;
inline bool gDocWindowMayClose = false;
inline bool gSaveCancelled = false;
inline bool gDownloadInProgress = false;
inline bool gSentencesToCursor = false;

// job-cost grid: the calculation recap's kept values and its copied block
inline Currency gRoofAreaAdded;
inline Currency gRecapSquares;
inline Currency gRoofWaste;
inline QString gRecapClipText;
// Rich-text editor: paste redo, page text width, fixed-width blanks, text to image.
inline bool gPastePending = false;
inline qint32 gPrintableWidth = 9360;
inline QString gFixedWidthFontName;
inline qint16 gFixedWidthFontSize = 0;
inline QString gEditorFileName = QStringLiteral("Untitled");
inline QString gTextImageText;
inline bool gTextImageBold = false;
inline bool gTextImageItalic = false;
inline bool gTextImageUnderline = false;
inline bool gHighlightMode = false;
inline qint32 gEditorAnswer = 0;
// Printing: the header and footer line being printed, its alignment
// (0 left, 1 centre, 2 right), the page it is for, and whether the preview's
// Print has just printed the writer's document.
inline QString gHeaderFooterLine;
inline qint16 gHeaderFooterAlign = 0;
inline qint32 gPrintPageNo = 0;
inline bool gPrintFromPreview = false;
// Paragraph and sentence libraries: where sentences go after a paragraph pick.
inline qint16 gParagraphInserted = 0;
inline bool gParagraphMarkerUsed = false;

// Tables: the answer of the "Create Table" window. Widths are in twips,
// entries 1..22 (0 unused); 0 means never set.
inline bool gTableCancelled = false;
inline qint16 gTableRows = 0;
inline qint16 gTableColumns = 0;
inline double gTableColumnWidths[23] = {};
inline bool gTableCentered = false;
// Estimate documents: the kind of document in the writer.

// the document writer: the kind of document it holds (until the documents grid brings its own)
inline QString gDocumentType;

// Costing windows.
inline QString gCostingFormName;            // "frmDetailCost" or "frmPricePerSqCosting"
inline bool gPriceListChanged = false;      // the price list has unsaved changes
inline bool gRightGridEditByCalculator = false; // a material cell was handed to the calculator
// The keys of the lines the last import from the estimate wrote: a line
// deleted, added, moved or renamed since cannot make the next import take a
// user's line for one of its own.
inline QSet<quint64> gImportedMaterialLines;
