// Included right before QTEST_MAIN: window_tests (WindowTests.cpp.in) links every window test
// program into one executable and calls each by its name, so the program's main is compiled under
// that name, WINDOW_TEST_ENTRY, which CMake sets for each file. It is a macro of its own rather
// than main defined on the command line, which would make the precompiled Qt headers unusable.
#pragma once

#ifdef WINDOW_TEST_ENTRY
#define main WINDOW_TEST_ENTRY
#endif
