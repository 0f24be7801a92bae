/*
 * Checks only that the test program builds, links and runs a test.
 */
#include <gtest/gtest.h>
TEST(Smoke, Builds) { SUCCEED(); }
