// main() of test programs that use Qt widgets: a headless QApplication for the whole run.
#include "platform/testsupport/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::setUpIsolatedEnvironment(argc > 0 ? argv[0] : nullptr);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
