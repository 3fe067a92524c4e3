// The module's side of PrintModule: what the core asks of Qt's print support.
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/PrintModule.h"
#include "platform/printer/QtPrinterDevice.h"
#include "platform/system/dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

#include <string_view>
#include <type_traits>

extern "C" {

Q_DECL_EXPORT PrinterDevice *tegwell_print_system_device() { return new QtPrinterDevice; }

Q_DECL_EXPORT PrinterDevice *tegwell_print_pdf_device() { return new PdfPrinterDevice; }

// The core has set up the wait and the dialog's pixmaps around this.
Q_DECL_EXPORT bool tegwell_print_choose(const Dialogs::PrintRequest &request, Dialogs::PrintChoice *chosen)
{
    QPrinter printer;
    const Dialogs::PrintChoice &p = request.pages;
    printer.setCopyCount(qMax(1, p.copies));
    QPrintDialog dialog(&printer, request.owner);
    dialog.setMinMax(p.minPage, p.maxPage);
    if (p.fromPage > 0 && p.toPage >= p.fromPage) {
        dialog.setFromTo(p.fromPage, p.toPage);
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *chosen = Dialogs::PrintChoice{dialog.fromPage(), dialog.toPage(), dialog.minPage(), dialog.maxPage(),
                                   printer.copyCount()};
    return true;
}

} // extern "C"

// The module's function types, checked against what the core casts them to.
static_assert(std::is_same_v<decltype(&tegwell_print_system_device), PrintModule::DeviceFunction>);
static_assert(std::is_same_v<decltype(&tegwell_print_pdf_device), PrintModule::DeviceFunction>);
static_assert(std::is_same_v<decltype(&tegwell_print_choose), Dialogs::PrintDialogFunction>);
static_assert(std::string_view(Dialogs::PrintDialogModule) == PrintModule::Name);
static_assert(std::string_view(Dialogs::PrintDialogSymbol) == "tegwell_print_choose");
