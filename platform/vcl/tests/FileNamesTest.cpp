// Names by bytes: decoding, encoding back, and the readable form.
#include "platform/vcl/FileNames.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, EveryByteSequenceComesBackAndReadsOnOneLine)
{
    struct Case {
        QByteArray bytes;
        QString display;
        bool undecoded;
    } cases[] = {
        {"plain.txt", "plain.txt", false},
        {"B\xc3\xbc"
         "cher",
         QString::fromUtf8("Bücher"), false},
        {"caf\xe9.txt", QString::fromUtf8("caf\uFFFD.txt"), true},  // Latin-1
        {"\xff\xfe", QString::fromUtf8("\uFFFD\uFFFD"), true},
        {"a\xc3", QString::fromUtf8("a\uFFFD"), true},                          // cut short
        {"\xc0\xaf", QString::fromUtf8("\uFFFD\uFFFD"), true},                  // overlong "/"
        {"\xed\xb2\x80", QString::fromUtf8("\uFFFD\uFFFD\uFFFD"), true},        // an encoded surrogate
        {"\xf0\x90\x82\x80\xe9", QString::fromUtf8("\U00010080\uFFFD"), true},  // a pair ending in DC80
        {"two\nlines", QString::fromUtf8("two\u240Alines"), false},
        {"tab\there\x7f", QString::fromUtf8("tab\u2409here\u2421"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        QString name = vcl::DecodeName(c.bytes);
        EXPECT_EQ(vcl::EncodeName(name), c.bytes);
        EXPECT_EQ(vcl::HasUndecodedBytes(name), c.undecoded);
        EXPECT_EQ(vcl::DisplayName(name), c.display);
    }
    // Two names that differ only in their undecoded bytes stay two names.
    EXPECT_NE(vcl::DecodeName(QByteArray("x\xe9")), vcl::DecodeName(QByteArray("x\xe8")));
}

}  // namespace
