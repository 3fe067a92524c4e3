#pragma once

#include "app/TegwellApplication.h"

#include <QtTest>

// QTEST_MAIN with the program's own application object, which every test of
// the program uses: windows run as the program runs them (a window closed
// under its own event or a wait goes after it, a failure that escapes a
// handler reaches the last resort), so a test never sees a lifetime fault
// the program cannot have, nor misses one it has.
#define TEGWELL_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(TegwellApplication))
