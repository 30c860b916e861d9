// Masks: "*" and "?" without regard to case; "*.*" also matches names without a dot.
#include "platform/shell/ShellMasks.h"

#include <gtest/gtest.h>

namespace {

// One name tried against one piece of a mask, that is, a part between semicolons as SplitMask
// gives it.
struct MaskCase {
    const char* name;
    const char* piece;
    bool matches;
};

TEST(ShellMasks, MatchesLikeTheWindowsFileSearch)
{
    // Beyond the plain wildcards: "abc.*" takes "abc" but not "abcd", brackets stand for
    // themselves, an empty piece does not match "x", and "*a*a*a*" needs three letters, so "aa"
    // fails.
    const MaskCase cases[] = {
        {"README", "*.*", true},        {"a.txt", "*.*", true},        {".hidden", "*.*", true},
        {"a.TXT", "*.txt", true},       {"a.txt", "*.TXT", true},      {"a.txt.bak", "*.txt", false},
        {"a.txt", "?.txt", true},       {"ab.txt", "?.txt", false},    {"Ärger.pas", "ä*.PAS", true},
        {"abc", "abc.*", true},         {"abc.d", "abc.*", true},      {"abcd", "abc.*", false},
        {"a[1].txt", "a[1].txt", true}, {"a1.txt", "a[1].txt", false}, {"x", "", false},
        {"aaa", "*a*a*a*", true},       {"aa", "*a*a*a*", false},      {"name", "*", true},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(shell::MatchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.piece)), c.matches)
            << c.name << " against " << c.piece;
}

TEST(ShellMasks, SplitsAtSemicolonsAndTrimsPieces)
{
    EXPECT_EQ(shell::SplitMask("*.txt;*.doc"), QStringList({"*.txt", "*.doc"}));
    EXPECT_EQ(shell::SplitMask("*.c;*.cpp;*.bkp "), QStringList({"*.c", "*.cpp", "*.bkp"}));
    // A semicolon at the end leaves an empty piece, and an empty mask is one empty piece, not an
    // empty list.
    EXPECT_EQ(shell::SplitMask("*.txt;"), QStringList({"*.txt", ""}));
    EXPECT_EQ(shell::SplitMask(""), QStringList({""}));
}

}  // namespace
