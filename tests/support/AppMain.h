#pragma once

#include "app/TegwellApplication.h"

#include <QtTest>

// QTEST_MAIN with the program's own application object, which every test of
// the program uses: windows run as the program runs them (a window closed
// under its own event or a wait goes after it, a failure that escapes a
// handler reaches the last resort), so a test never sees a lifetime fault
// the program cannot have, nor misses one it has.
#define TEGWELL_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(TegwellApplication))

// A wait ends as soon as what it looks for is there; its limit only says
// when to give up, and a busy machine may take far longer than Qt's five
// seconds to show a window or answer an event.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 60000)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, 60000)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 60000)
