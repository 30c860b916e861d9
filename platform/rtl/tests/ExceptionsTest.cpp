// Exceptions keep their message and class, so handlers can tell failures apart.
#include "platform/rtl/Exceptions.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace rtl;

// The exception is caught through a reference to the base class, so the object keeps its real type
// and the cast can still reach the error code.
TEST(Exceptions, NamedClassesCarryMessageAndCode)
{
    try {
        throw EInOutError("Cannot write C:\\x", ENOSPC);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot write C:\\x");
        EXPECT_STREQ(e.what(), "Cannot write C:\\x");
        EXPECT_EQ(dynamic_cast<const EInOutError&>(e).ErrorCode(), ENOSPC);
    }
    EXPECT_THROW(throw EFCreateError("x"), EStreamError);
    EXPECT_THROW(throw EDatabaseError("busy", 0x2802), Exception);
}

TEST(Exceptions, IoErrorTextNamesTheFile)
{
    EXPECT_EQ(IoErrorText("Cannot create file", "/tmp/a b.txt", 0), "Cannot create file: /tmp/a b.txt");
    // The system's wording after the path can vary, so just the path and separator are checked;
    // code 0 above adds no such text.
    EXPECT_NE(IoErrorText("Cannot create file", "/x", ENOENT).find("/x: "), std::string::npos);
}
