#pragma once

#include "app/TegwellApplication.h"

#include <QtTest>

// QTEST_MAIN with the program's own application object, for tests that drive
// windows as the program runs them: a window closed under its own event goes
// after it, and a failure that escapes a handler reaches the last resort.
#define TEGWELL_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(TegwellApplication))
