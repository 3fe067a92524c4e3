/*
 * Scans the mounted volumes and stops at the first that is both ready and removable. A failure
 * during the scan is reported and then counts as no drive.
 */
#include "app/basFlashPluggedIn.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "options/basFlashUsbFunctions.h"
#include "platform/runtime/AppError.h"
#include "platform/files/volumes.h"

namespace basFlashPluggedIn {

bool CheckIfFlashPluggedIn()
{
    // The handlers get the last step reached: 0 while the volumes are listed, 10 for the readiness
    // test, 20 for the type test.
    int line = 0;
    try {
        for (const Volume &v : Volumes::list()) {
            line = 10;
            if (!DriveIsReady(v.root))
                continue;
            line = 20;
            if (DriveType(v.root) != QLatin1String("removeable"))
                continue;
            return true;
        }
        return false;
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("basFlashPluggedIn"),
                    QStringLiteral("Public Function CheckIfFlashPluggedIn "), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Public Function CheckIfFlashPluggedIn"),
                 line);
        return false;
    }
}

} // namespace basFlashPluggedIn
