#pragma once

#include "platform/printer/PrinterDevice.h"

#include <functional>
#include <memory>

// The printing code that needs Qt's print support (the system's printers,
// "Print to PDF" and the print dialog) is the module "tegwell_print", which
// the core loads the first time something is printed, previewed or set up:
// the start does not map Qt's print support.
namespace PrintModule {

inline constexpr const char *Name = "tegwell_print";
inline constexpr const char *SystemDeviceSymbol = "tegwell_print_system_device";
inline constexpr const char *PdfDeviceSymbol = "tegwell_print_pdf_device";

// The module's functions. A device is the caller's to delete. The module
// also holds the print dialog (Dialogs::PrintDialogSymbol).
using DeviceFunction = PrinterDevice *(*)();

// The system's printers then "Print to PDF", from the module; error 482,
// naming what failed, when the module cannot be loaded.
std::shared_ptr<PrinterDevice> systemPrinters();

// Where "Print to PDF"'s save dialog opens until a PDF has been written in
// this run; kept here so that setting it at start loads nothing.
void setPdfStartFolder(std::function<QString()> folder);
QString pdfStartFolder();

} // namespace PrintModule
