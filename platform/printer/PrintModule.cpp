#include "platform/printer/PrintModule.h"

#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/runtime/AppError.h"
#include "platform/system/LazyModule.h"

#include <QObject>

namespace PrintModule {
namespace {

std::function<QString()> &startFolder()
{
    static std::function<QString()> folder;
    return folder;
}

// The module's function; a module missing or damaged stops the print it was
// loaded for with a box that says so, and nothing else is touched.
QFunctionPointer resolved(const char *symbol)
{
    QString error;
    const QFunctionPointer function = LazyModule::resolve(Name, symbol, &error);
    if (!function)
        Raise(PrinterErr::DeviceFailed, QObject::tr("Printing could not be started: %1").arg(error));
    return function;
}

} // namespace

std::shared_ptr<PrinterDevice> systemPrinters()
{
    const auto system = reinterpret_cast<DeviceFunction>(resolved(SystemDeviceSymbol));
    const auto pdf = reinterpret_cast<DeviceFunction>(resolved(PdfDeviceSymbol));
    return std::make_shared<JoinedPrinterDevice>(
        QList<std::shared_ptr<PrinterDevice>>{std::shared_ptr<PrinterDevice>(system()),
                                              std::shared_ptr<PrinterDevice>(pdf())});
}

void setPdfStartFolder(std::function<QString()> folder) { startFolder() = std::move(folder); }

QString pdfStartFolder() { return startFolder() ? startFolder()() : QString(); }

} // namespace PrintModule
