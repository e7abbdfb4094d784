// Placeholder until the services have tests.
#include <gtest/gtest.h>
TEST(Platform, Builds) { SUCCEED(); }
