// main() of test programs without Qt.
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::setUpIsolatedEnvironment(argc > 0 ? argv[0] : nullptr);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
