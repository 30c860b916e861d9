// The form resource u_index.dfm: its header, its stream, and a read back.
#include "generator/core/FormResource.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace tavirexo {
namespace {

// Writes a form object to the bytes of a resource and reads it back, checking the exact layout at
// the start, equality after a round trip and the error raised for damaged input. The layout
// checked is a 12-byte header, a 4-byte size and then a stream that begins with TPF0. The damage
// tests cut and patch bytes at these same offsets, so a change of layout affects them too.
TEST(FormResource, HeaderOfTheResource)
{
    const std::string bytes = ComponentResource(TemplateForm1());
    // The length is given because the header contains zero bytes, at which a plain literal would
    // end.
    const std::string header("\xFF\x0A\x00TFORM1\x00\x30\x10", 12);
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(0, 12), header);
    // The size is stored low byte first. Without the casts to unsigned char, a byte of 80 hex or
    // more could be sign-extended and spoil the upper bits.
    const auto size = static_cast<std::uint32_t>(
        static_cast<unsigned char>(bytes[12]) | static_cast<unsigned char>(bytes[13]) << 8 |
        static_cast<unsigned char>(bytes[14]) << 16 | static_cast<unsigned char>(bytes[15]) << 24);
    EXPECT_EQ(size, bytes.size() - 16);
    EXPECT_EQ(bytes.substr(16, 4), "TPF0");
    // Class and instance names as short strings; the caption in Windows-1252.
    EXPECT_EQ(bytes.substr(20, 13), std::string("\x06TForm1\x05"
                                                "Form1"));
    EXPECT_NE(bytes.find("Manuten\xE7\xE3o"), std::string::npos);
}

TEST(FormResource, ReadsBackWhatWasWritten)
{
    const auto form = TemplateForm1();
    const auto back = ReadComponentResource(ComponentResource(form));
    EXPECT_EQ(back, form);
    ASSERT_EQ(back.children.size(), 5u);
    EXPECT_EQ(back.children[3].name, "BitBtn1");
    EXPECT_EQ(back.children[3].properties.at(5), (TFormProperty{"OnClick", TIdent{"BitBtn1Click"}}));
}

TEST(FormResource, ValuesOfEverySize)
{
    // Integers of one, two and four bytes: -11 fits in a signed byte, 300 needs two, 70000 and
    // -40000 exceed the 16-bit range. The 300-character text is longer than the 255 a one-byte
    // length can count.
    TFormObject object{"TThing",
                       "Thing1",
                       {{"Small", -11},
                        {"Medium", 300},
                        {"Large", 70000},
                        {"Negative", -40000},
                        {"Long", std::string(300, 'x')},
                        {"Yes", true},
                        {"No", false},
                        {"Empty", TPropertySet{}},
                        {"Style", TPropertySet{"fsBold", "fsItalic"}}},
                       {{"TChild", "Child1", {}, {}}}};
    EXPECT_EQ(ReadComponentResource(ComponentResource(object)), object);
}

TEST(FormResource, DamagedResourceIsAReadError)
{
    const std::string bytes = ComponentResource(TemplateForm1());
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_THROW(ReadComponentResource(bytes.substr(0, cut)), rtl::EReadError) << cut;
    std::string bad = bytes;
    bad[0] = 0;
    EXPECT_THROW(ReadComponentResource(bad), rtl::EReadError);
    // A stream cut anywhere, with a size that agrees, still ends in a read error.
    for (std::size_t cut = 20; cut < bytes.size(); ++cut) {
        // Cutting starts at 20 so that the size field and the signature survive. For a cut at 300
        // the size is 284, 011C hex, written as 1C 01 00 00.
        std::string shorter = bytes.substr(0, cut);
        const auto size = static_cast<std::uint32_t>(cut - 16);
        for (int i = 0; i < 4; ++i)
            shorter[12 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        EXPECT_THROW(ReadComponentResource(shorter), rtl::EReadError) << cut;
    }
}

}  // namespace
}  // namespace tavirexo
