// INI files behave like Windows private-profile files: names without case, other lines untouched.
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/SysCalls.h"
#include "platform/testsupport/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace rtl;
using testsupport::readFile;
using testsupport::TempDir;

TEST(IniFiles, NamesIgnoreCaseValuesKeepTheirs)
{
    TempDir dir;
    // Spaces around the key and the value are dropped when read, while the one inside "Sim Senhor"
    // stays. The section with an accented capital checks that case is ignored beyond ASCII too.
    const auto file =
        dir.write("Language.ini", "[Language]\r\n Default = Sim Senhor \r\n[\u00C1rea]\r\nChave=\u00E3\r\n");
    TIniFile ini(file.string());
    EXPECT_EQ(ini.ReadString("LANGUAGE", "default", "?"), "Sim Senhor");
    EXPECT_EQ(ini.ReadString("language", "DEFAULT", "?"), "Sim Senhor");
    EXPECT_EQ(ini.ReadString("\u00E1REA", "chave", "?"), "\u00E3");
    EXPECT_TRUE(ini.SectionExists("\u00E1rea"));
    EXPECT_TRUE(ini.ValueExists("Language", "default"));
    EXPECT_FALSE(ini.ValueExists("Language", "other"));
}

TEST(IniFiles, MissingFileSectionOrKeyGivesTheDefault)
{
    TempDir dir;
    TIniFile missing((dir / "absent.ini").string());
    EXPECT_EQ(missing.ReadString("s", "k", "dflt"), "dflt");
    EXPECT_EQ(missing.ReadInteger("s", "k", -1), -1);
    EXPECT_TRUE(missing.ReadBool("s", "k", true));
    EXPECT_FALSE(missing.SectionExists("s"));
    EXPECT_TRUE(missing.ReadSections().empty());
    // Neither building the object nor reading through it may create the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.ini"));

    const auto file = dir.write("x.ini", "[s]\r\nk=1\r\n");
    TIniFile ini(file.string());
    // First the section is missing, then the key within an existing section; both give the
    // caller's default.
    EXPECT_EQ(ini.ReadString("t", "k", "d"), "d");
    EXPECT_EQ(ini.ReadString("s", "j", "d"), "d");
}

TEST(IniFiles, IntegersAndBooleans)
{
    TempDir dir;
    const auto file =
        dir.write("n.ini", "[n]\r\ndec=42\r\nneg=-7\r\nhex=$1F\r\ncx=0x10\r\nbad=12a\r\nempty=\r\nbig=99999999999\r\n"
                           "t=1\r\nf=0\r\nword=yes\r\n");
    TIniFile ini(file.string());
    // The value must be a number as a whole: "12a" gives the default -1, not 12, and 99999999999
    // does not fit an int, so it gives the default instead of wrapping. Both "$" and "0x" mark
    // hexadecimal: $1F is 1 * 16 + 15 = 31.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"dec", 42}, {"neg", -7}, {"hex", 31}, {"cx", 16}, {"bad", -1}, {"empty", -1}, {"big", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadInteger("n", c.key, -1), c.expected) << c.key;
    EXPECT_TRUE(ini.ReadBool("n", "t", false));
    // The default is the opposite of the stored value here, so a read that ignored the file would
    // fail.
    EXPECT_FALSE(ini.ReadBool("n", "f", true));
    EXPECT_TRUE(ini.ReadBool("n", "word", true));  // not a number: the default
    ini.WriteBool("n", "f", true);
    ini.WriteInteger("n", "dec", -3);
    // Booleans are stored as the digits 1 and 0, so a written true reads back as the text "1".
    EXPECT_EQ(ini.ReadString("n", "f", ""), "1");
    EXPECT_EQ(ini.ReadInteger("n", "dec", 0), -3);
}

TEST(IniFiles, WritesKeepUnrelatedLines)
{
    TempDir dir;
    const auto file = dir.write("cols.ini", "; widths of the grid\r\n"
                                            "[Grid]\r\n"
                                            "col0=64\r\n"
                                            "Col1 = 80\r\n"
                                            "junk without equals\r\n"
                                            "\r\n"
                                            "[Other]\r\n"
                                            "x=\"quoted\"\r\n");
    TIniFile ini(file.string());
    ini.WriteInteger("GRID", "COL1", 90);   // existing key keeps its spelling
    ini.WriteInteger("grid", "col2", 100);  // new key after the section's last entry
    ini.WriteString("New", "k", "v");       // new section at the end
    // The changed line is rewritten without spaces around the equals sign, so "Col1 = 80" becomes
    // "Col1=90". The new key goes after the junk line but before the blank line that ends the
    // section, and the comment and the other section stay byte for byte.
    EXPECT_EQ(readFile(file), "; widths of the grid\r\n"
                              "[Grid]\r\n"
                              "col0=64\r\n"
                              "Col1=90\r\n"
                              "junk without equals\r\n"
                              "col2=100\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "x=\"quoted\"\r\n"
                              "[New]\r\n"
                              "k=v\r\n");
    // Quotes are part of the value and are not stripped on reading.
    EXPECT_EQ(ini.ReadString("other", "X", ""), "\"quoted\"");

    ini.DeleteKey("grid", "COL0");
    ini.EraseSection("other");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Grid", "New"}));
    // Keys come back in file order and in the file's spelling. The line without an equals sign is
    // still in the section but is no key, so it is not listed.
    EXPECT_EQ(ini.ReadSection("GRID"), (std::vector<std::string>{"Col1", "col2"}));
}

TEST(IniFiles, FirstOfDuplicatesCounts)
{
    TempDir dir;
    const auto file = dir.write("d.ini", "[a]\nk=1\nK=2\n[A]\nk=3\n");  // LF-only lines read too
    TIniFile ini(file.string());
    // Both the key and the section are repeated in another case. The first k of the first section
    // wins, and [A] adds no second name to the list of sections.
    EXPECT_EQ(ini.ReadString("a", "k", ""), "1");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"a"}));
}

TEST(IniFiles, NewFileIsWindows1252WithCrLfUnlessACharacterDoesNotFit)
{
    TempDir dir;
    TIniFile ini((dir / "new.ini").string());
    ini.WriteString("Language", "default", "\u00E3");
    // readFile gives the raw bytes, so this pins the encoding on disk: the letter is the single
    // byte E3.
    EXPECT_EQ(readFile(dir / "new.ini"), "[Language]\r\ndefault=\xE3\r\n");
    ini.WriteString("Language", "name", "\u4E2D");
    // U+4E2D has no Windows-1252 byte, so the whole file changes to UTF-8, not just the new line.
    // The letter stored before as E3 is now the two bytes C3 A3, and the read below must still
    // give the same text.
    EXPECT_EQ(readFile(dir / "new.ini"), "[Language]\r\ndefault=\u00E3\r\nname=\u4E2D\r\n");
    EXPECT_EQ(ini.ReadString("language", "default", ""), "\u00E3");
}

TEST(IniFiles, BareNameLivesInTheConfigFolder)
{
    TempDir dir;
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    // A name without a folder is placed under XDG_CONFIG_HOME, while FileName() still gives the
    // name as it was passed.
    TIniFile ini("widths.ini");
    EXPECT_EQ(ini.Path(), dir / "widths.ini");
    EXPECT_EQ(ini.FileName(), "widths.ini");
    ini.WriteInteger("s", "col0", 5);
    EXPECT_EQ(readFile(dir / "widths.ini"), "[s]\r\ncol0=5\r\n");
}

TEST(IniFiles, FailedSaveLeavesTheOldFileIntact)
{
    TempDir dir;
    const auto file = dir.write("keep.ini", "[s]\r\nk=old\r\n");
    TIniFile ini(file.string());
    SysCalls calls;
    // Each write fails as if the disk were full, so the save cannot finish.
    calls.write = [](int, const void*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    {
        // The override lasts for this inner block, so the checks after it run with the usual calls
        // again.
        ScopedSysCalls inject(calls);
        try {
            ini.WriteString("s", "k", "new");
            // Reached when WriteString returns normally, which would mean the failed save went
            // unnoticed.
            FAIL();
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), "Unable to write to " + file.string());
        }
    }
    EXPECT_EQ(readFile(file), "[s]\r\nk=old\r\n");
    // The same object is asked again: the value that could not be saved must not remain in memory
    // as if it had been.
    EXPECT_EQ(ini.ReadString("s", "k", ""), "old");
}

TEST(IniFiles, UnreadableFileIsNotOverwritten)
{
    TempDir dir;
    const auto file = dir.write("locked.ini", "[s]\r\nk=old\r\n");
    SysCalls calls;
    calls.read = [](int, void*, std::size_t) -> long {
        errno = EIO;
        return -1;
    };
    // The failing read is in force before the object exists, so the object can never have seen the
    // file's contents.
    ScopedSysCalls inject(calls);
    TIniFile ini(file.string());
    EXPECT_EQ(ini.ReadString("s", "k", "dflt"), "dflt");
    // A read may fall back to the default, but a write must refuse. Saving without knowing the old
    // contents would replace the file with the new key alone and lose k=old.
    EXPECT_THROW(ini.WriteString("s", "other", "x"), EIniFileException);
    // The override is still active here, so this check depends on readFile not going through it.
    EXPECT_EQ(readFile(file), "[s]\r\nk=old\r\n");
}
