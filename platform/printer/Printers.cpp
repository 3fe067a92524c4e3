/*
 * Holds the run's one printing system and one current printer, both created on first request.
 * Replacing either goes through replaceCurrent(), which ends an open job first.
 */
#include "platform/printer/Printers.h"

#include "platform/runtime/AppError.h"
#include "platform/printer/PrintModule.h"

namespace Printers {

namespace {

std::shared_ptr<PrinterDevice> &theDevice()
{
    static std::shared_ptr<PrinterDevice> device;
    return device;
}

std::unique_ptr<Printer> &thePrinter()
{
    static std::unique_ptr<Printer> printer;
    return printer;
}

// A job left open on the printer being replaced is sent, not lost.
void replaceCurrent(std::unique_ptr<Printer> next)
{
    // If EndDoc raises, the assignment is not reached and the old printer stays current, its job
    // already closed.
    std::unique_ptr<Printer> &current = thePrinter();
    if (current && current->jobOpen())
        current->EndDoc();
    current = std::move(next);
}

} // namespace

std::shared_ptr<PrinterDevice> device()
{
    std::shared_ptr<PrinterDevice> &d = theDevice();
    if (!d)
        d = PrintModule::systemPrinters();
    return d;
}

void setDevice(std::shared_ptr<PrinterDevice> next)
{
    // The old printer goes first, so its job ends on the old device; Current() then builds a
    // printer on the new one.
    replaceCurrent(nullptr);
    theDevice() = std::move(next);
}

int Count() { return int(device()->printers().size()); }

PrinterInfo Item(int index)
{
    const QList<PrinterInfo> list = device()->printers();
    if (index < 0 || index >= list.size())
        Raise(ErrNo::InvalidPropertyArrayIndex);
    return list.at(index);
}

Printer &Current()
{
    if (!thePrinter()) {
        const std::shared_ptr<PrinterDevice> d = device();
        // With an empty printer list the index stays -1 and the Printer is made with that.
        int index = d->defaultPrinter();
        if (index < 0 && !d->printers().isEmpty())
            index = 0;
        thePrinter() = std::make_unique<Printer>(d, index);
    }
    return *thePrinter();
}

void SetPrinter(int index)
{
    // Called only for its range check, so a bad index raises before the current printer or its job
    // is touched.
    Item(index);
    replaceCurrent(std::make_unique<Printer>(device(), index));
}

bool Cancelled(const AppError &e)
{
    return e.number() == ErrNo::CancelSelected;
}

} // namespace Printers
