// The main of every test executable: everything registered, then the tests.
#include <gtest/gtest.h>

#include "support/Startup.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    skipper::test::registerEverything();
    return RUN_ALL_TESTS();
}
