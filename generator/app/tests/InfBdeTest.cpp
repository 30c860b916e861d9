// Engine information texts for the known build dates and for a failing engine.
#include "generator/app/U_InfBde.h"

#include "platform/testsupport/FakeEngine.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tavirexo;
using dbengine::FakeCall;

// A pair counts as known only when the major version and the whole date both match; anything else
// gives -1, with no nearest date chosen.
TEST(BdeInformation, MinorVersionFromTheBuildDate)
{
    struct Case {
        int major, year, month, day, minor;
    };
    const Case cases[] = {
        {3, 1995, 12, 1, 0},
        {3, 1996, 2, 4, 10},
        {3, 1996, 6, 1, 11},
        {3, 1996, 8, 22, 12},
        {3, 1996, 9, 19, 50},
        {3, 1996, 12, 2, 51},
        {4, 1997, 3, 11, 0},
        {4, 1997, 7, 16, 1},
        {4, 1997, 10, 28, 50},
        {4, 1997, 11, 14, 51},
        {5, 1998, 6, 9, 0},
        // Unknown pairs: a known date with another major, an unknown date, day and month swapped.
        {4, 1998, 6, 9, -1},
        {5, 1998, 6, 10, -1},
        {5, 1998, 9, 6, -1},
    };
    // The table holds year, month, day, but the function takes month, day, year. The last case,
    // 1998-9-6, would be taken for the known 1998-6-9 if month and day were mixed up.
    for (const auto& c : cases)
        EXPECT_EQ(BdeMinorVersion(c.major, c.month, c.day, c.year), c.minor)
            << c.major << " " << c.year << "-" << c.month << "-" << c.day;
}

TEST(BdeInformation, TextsForVersionAndDate)
{
    struct Case {
        std::uint16_t version;
        int year, month, day;
        const char* versionText;
        const char* dateText;
    };
    // The major version is the engine's number divided by 100, and the minor is looked up by date.
    // So 301 with 19 September 1996 gives 3 and 50, shown as "3.50", while 400 with an unknown
    // date gives "4.xx".
    const Case cases[] = {
        {500, 1998, 6, 9, "5.00", "9/6/1998"},
        {400, 1997, 1, 2, "4.xx (cannot determine minor version)", "2/1/1997"},
        {301, 1996, 9, 19, "3.50", "19/9/1996"},  // the minor comes from the date, not the version
        {300, 1996, 2, 4, "3.10", "4/2/1996"},
        {400, 1997, 7, 16, "4.01", "16/7/1997"},
        {400, 1997, 11, 14, "4.51", "14/11/1997"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versionText);
        // A new fake for each case, so the call counts compared at the end start from nothing.
        auto fake = std::make_shared<dbengine::FakeEngine>();
        fake->SetSysVersion(c.version, c.year, c.month, c.day);
        dbengine::ScopedEngine use(fake);
        EXPECT_EQ(BdeVersionText(), QString(c.versionText));
        EXPECT_EQ(BdeDateText(), QString(c.dateText));
        // The dialog reads the engine while it is being constructed, so it has to be created while
        // the fake is in force.
        TFrm_Information dialog;
        EXPECT_EQ(dialog.Label_VersionText->text(), QString(c.versionText));
        EXPECT_EQ(dialog.Label_DateText->text(), QString(c.dateText));
        // Each start of the engine must be matched by an end, over the two direct calls and the
        // dialog together.
        EXPECT_EQ(fake->CallCount(FakeCall::Init), fake->CallCount(FakeCall::Exit));
    }
}

// A failure at any of the three steps makes both texts "Unknown". Even a failed date decoding
// spoils the version, because the minor number depends on the date.
TEST(BdeInformation, FailingEngineShowsUnknownAndStillEndsTheClient)
{
    for (FakeCall failing : {FakeCall::Init, FakeCall::ReadSysVersion, FakeCall::DecodeEngineDate}) {
        SCOPED_TRACE(static_cast<int>(failing));
        auto fake = std::make_shared<dbengine::FakeEngine>();
        fake->SetSysVersion(500, 1998, 6, 9);
        fake->InjectFailure({failing, dbengine::DBIERR_NOTINITIALIZED, "", 1, true});
        dbengine::ScopedEngine use(fake);
        TFrm_Information dialog;
        EXPECT_EQ(dialog.Label_VersionText->text(), "Unknown");
        EXPECT_EQ(dialog.Label_DateText->text(), "Unknown");
        // One end for the version text and one for the date text. The count is 2 even when Init
        // itself is the failing call, so the end does not depend on a successful start.
        EXPECT_EQ(fake->CallCount(FakeCall::Exit), 2);
        EXPECT_EQ(dialog.windowTitle(), "BDE Information");
    }
}

TEST(BdeInformation, TheDialogFitsEveryTextItCanShow)
{
    struct Case {
        std::uint16_t version;
        int year, month, day;
        bool fails;
    };
    // 65535 is the largest value the version can hold and gives the longest version text, 655.xx
    // with its remark. Two-digit day and month make the date as long as it gets.
    const Case cases[] = {
        {500, 1998, 6, 9, false},      // 5.00, 9/6/1998
        {400, 1997, 1, 2, false},      // 4.xx (cannot determine minor version)
        {65535, 1997, 12, 28, false},  // 655.xx (cannot determine minor version), 28/12/1997
        {500, 1998, 6, 9, true},       // Unknown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto fake = std::make_shared<dbengine::FakeEngine>();
        fake->SetSysVersion(c.version, c.year, c.month, c.day);
        if (c.fails)
            fake->InjectFailure({FakeCall::Init, dbengine::DBIERR_NOTINITIALIZED, "", 1, true});
        dbengine::ScopedEngine use(fake);
        TFrm_Information dialog;
        dialog.show();
        for (QLabel* label :
             {dialog.Label_Version, dialog.Label_VersionText, dialog.Label_Date, dialog.Label_DateText}) {
            SCOPED_TRACE(label->text().toStdString());
            // A label narrower than its text's advance would cut the text off.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            // A widget's geometry is relative to its parent, so this comparison holds only with
            // the labels as direct children of the group box.
            EXPECT_TRUE(dialog.GroupBox1->contentsRect().contains(label->geometry()));
        }
        EXPECT_LT(dialog.GroupBox1->geometry().right(), dialog.BitBtn_OK->geometry().left());
        EXPECT_TRUE(dialog.rect().contains(dialog.BitBtn_OK->geometry()));
        EXPECT_TRUE(dialog.rect().contains(dialog.GroupBox1->geometry()));
        // The width may grow from 293 to suit a long text, but the height must stay at 84.
        EXPECT_GE(dialog.width(), 293);
        EXPECT_EQ(dialog.height(), 84);
    }
}
