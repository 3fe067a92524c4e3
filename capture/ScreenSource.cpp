/*
 * Gives callers the screen to read: the one last set, or else the real screen.
 */
#include "capture/ScreenSource.h"

#include "capture/QtScreenSource.h"

namespace {
ScreenSource *g_source = nullptr;
}

ScreenSource *ScreenSource::current()
{
    static QtScreenSource real;
    return g_source ? g_source : &real;
}

void ScreenSource::setCurrent(ScreenSource *source)
{
    g_source = source;
}
