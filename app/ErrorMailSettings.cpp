/*
 * One process-wide object holds the settings; readers get copies and setCurrent() replaces it
 * whole.
 */
#include "app/ErrorMailSettings.h"

namespace {
ErrorMailSettings &stored()
{
    static ErrorMailSettings settings;
    return settings;
}
} // namespace

ErrorMailSettings ErrorMailSettings::current()
{
    return stored();
}

void ErrorMailSettings::setCurrent(const ErrorMailSettings &settings)
{
    stored() = settings;
}
