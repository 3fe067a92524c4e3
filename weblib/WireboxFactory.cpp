/*
 * Lists and creates the library's two classes by name; a class added to one method belongs in the
 * other too.
 */
#include "weblib/WireboxFactory.h"

#include "weblib/ErrorMail.h"
#include "weblib/SimpleHTTP.h"

QStringList WireboxFactory::classNames() const
{
    return {QStringLiteral("Wirebox.ErrorMail"), QStringLiteral("Wirebox.SimpleHTTP")};
}

QObject *WireboxFactory::create(const QString &className)
{
    // Letter case is ignored, and an unknown name yields nullptr.
    if (className.compare(QLatin1String("Wirebox.ErrorMail"), Qt::CaseInsensitive) == 0)
        return new ErrorMail;
    if (className.compare(QLatin1String("Wirebox.SimpleHTTP"), Qt::CaseInsensitive) == 0)
        return new SimpleHTTP;
    return nullptr;
}
