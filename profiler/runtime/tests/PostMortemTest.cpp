// Post-mortem mode: the light hooks and the review written by PomoExce while the program
// handles a failure.
#include "profiler/testsupport/ProfilerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

using namespace tempratest;
using tempra::g;

namespace {

// The number before the comma is the one PomoEnter and PomoExit take; the review prints the rest
// of the entry unchanged.
const std::vector<std::string> kPostMortemList = {"1,Main-A", "2,Main-TB.Run", "3,Main-C"};

// PomoExce as the program's handler calls it: it must give the failure back.
void failInside()
{
    try {
        throw std::runtime_error("boom");
    } catch (...) {
        // The call has to stay inside the catch block, where there is still a current exception to
        // raise again. If it returned instead, failInside would end normally and EXPECT_THROW
        // would fail.
        PomoExce();
    }
}

TEST(PostMortem, ReviewOfOneThreadThenTheExceptionGoesOn)
{
    Host host({"PMR=1"}, kPostMortemList);
    host.start(false);
    PomoEnter(1);
    PomoEnter(2);
    PomoEnter(3);
    EXPECT_THROW(failInside(), std::runtime_error);
    // The stack is listed from the outermost call inwards, and the procedure entered last, 3, is
    // named as the place of the exception.
    EXPECT_EQ(host.file("PMR"), "Post Mortem Review\r\n"
                                "\r\n"
                                " Call stack :\r\n"
                                "   Main-A\r\n"
                                "   Main-TB.Run\r\n"
                                "   Main-C\r\n"
                                "\r\n"
                                " Exception in :\r\n"
                                "   Main-C\r\n"
                                "\r\n"
                                "\r\n");
    // Writing the review empties the stacks, so the next PomoEnter starts again from depth 0.
    for (int slot = 0; slot < tempra::kSlotCount; ++slot)
        EXPECT_EQ(tempra::depthOf(slot), 0);
    // A second failure writes nothing more, yet still goes on as a failure.
    PomoEnter(1);
    EXPECT_THROW(failInside(), std::runtime_error);
    // The first review has 11 lines. One for the single open call would have 9, so the count shows
    // an overwritten file as well as an appended one.
    EXPECT_EQ(lines(host.file("PMR")).size(), 11u);
}

TEST(PostMortem, SeveralThreadsNameTheAbortingOne)
{
    Host host({"PMR=1", "THREADS=1"}, kPostMortemList);
    host.start(false);
    // Joined before the main thread enters anything, and with its only call closed, this thread
    // has no open call and gets no section in the review.
    std::thread([] {
        PomoEnter(3);
        PomoExit(3);
    }).join();
    PomoEnter(1);
    // A number missing from the list still takes its place on the stack and is printed with a
    // fixed text.
    PomoEnter(7);  // no name
    EXPECT_THROW(failInside(), std::runtime_error);
    EXPECT_EQ(host.file("PMR"), "Post Mortem Review\r\n"
                                " Thread no = 0, This is the aborting thread\r\n"
                                "\r\n"
                                " Call stack :\r\n"
                                "   Main-A\r\n"
                                "   Procedure has no name\r\n"
                                "\r\n"
                                " Exception in :\r\n"
                                "   Procedure has no name\r\n"
                                "\r\n"
                                "\r\n"
                                "\r\n");
}

TEST(PostMortem, NoOpenProcedure)
{
    Host host({"PMR=1"}, kPostMortemList);
    host.start(false);
    PomoEnter(1);
    PomoExit(1);
    EXPECT_THROW(failInside(), std::runtime_error);
    // With depth back at 0, one sentence replaces both the call stack and the exception section.
    EXPECT_EQ(host.file("PMR"), "Post Mortem Review\r\n\r\nNo traced procedure active\r\n\r\n");
}

TEST(PostMortem, ExitThatDoesNotMatchEmptiesTheStack)
{
    Host host({"PMR=1"}, kPostMortemList);
    host.start(false);
    PomoEnter(1);
    PomoEnter(2);
    PomoExit(2);
    EXPECT_EQ(tempra::depthOf(0), 1);
    // Procedure 1 is on top, so leaving 3 does not match and the depth drops from 1 to 0.
    PomoExit(3);
    EXPECT_EQ(tempra::depthOf(0), 0);
    PomoExit(1);  // empty: nothing
    EXPECT_EQ(tempra::depthOf(0), 0);
}

TEST(PostMortem, HooksDoNothingOutsidePostMortemMode)
{
    Host host({}, kPostMortemList);
    host.start(false);
    PomoEnter(1);
    EXPECT_EQ(tempra::depthOf(0), 0);
    Host pmr({"PMR=1"}, kPostMortemList);
    pmr.start(false);
    // PMR=1 alone is not enough: once the timer is shut down, PomoEnter records nothing.
    ProfUnInitTimer();
    PomoEnter(1);
    EXPECT_EQ(tempra::depthOf(0), 0);
}

TEST(PostMortem, UnwritableReviewStillLetsTheFailureGoOn)
{
    Host host({"PMR=1"}, kPostMortemList);
    host.start(false);
    // Removed after the start, the file is not created again by PomoExce, and the exception must
    // still reach the caller.
    std::filesystem::remove(host.dir / "host.PMR");
    PomoEnter(1);
    EXPECT_THROW(failInside(), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(host.dir / "host.PMR"));
}

}  // namespace
