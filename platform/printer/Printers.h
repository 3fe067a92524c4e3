#pragma once

#include "platform/printer/Printer.h"

#include <memory>

class AppError;

// The runtime's collection of installed printers and the run-wide current
// printer. The list is the system's queues (CUPS) and, always last, our own
// "Print to PDF", which asks for its file; so a machine without a printer
// still prints.
namespace Printers {

std::shared_ptr<PrinterDevice> device();
// Replaces the printing system (tests); the current printer becomes the new
// system's default.
void setDevice(std::shared_ptr<PrinterDevice> device);

int Count();
// Printers(i), from 0; 381 when out of range.
PrinterInfo Item(int index);

// The current printer: the system's default (else its first printer) until
// SetPrinter chooses another for the rest of the run.
Printer &Current();
// Set Printer = Printers(i). The new printer starts with its own paper,
// orientation and the default font; the system's default is not changed.
void SetPrinter(int index);

// Whether a print failed because the user cancelled "Print to PDF"'s file
// choice: the user's own answer, which every print path takes quietly.
bool Cancelled(const AppError &e);

} // namespace Printers
