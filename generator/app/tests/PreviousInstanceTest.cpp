// The running-instance mark: a second start sees it, lets go, and goes on.
#include "generator/app/PreviousInstance.h"

#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <cstdlib>

using namespace tavirexo;

TEST(PreviousInstance, SecondStartSeesTheMarkAndRunsAnyway)
{
    testsupport::TempDir runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    {
        TPreviousInstance first("Tavirexo");
        EXPECT_TRUE(first.Holds());
        EXPECT_FALSE(first.AlreadyRunning());
        EXPECT_EQ(first.LockFile(), QString::fromStdString((runtime / "Tavirexo.lock").string()));
        TPreviousInstance second("Tavirexo");
        EXPECT_TRUE(second.AlreadyRunning());
        EXPECT_FALSE(second.Holds());
    }
    // The first one's end releases the mark.
    TPreviousInstance third("Tavirexo");
    EXPECT_TRUE(third.Holds());
    EXPECT_FALSE(third.AlreadyRunning());
    ::unsetenv("XDG_RUNTIME_DIR");
}
