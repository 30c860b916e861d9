// Aliases of the Paradox engine: read from the INI file named by $TAVIREXO_ALIASES or in ~/.config.
#include "platform/dbengine/AliasFile.h"
#include "platform/dbengine/DbEngine.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/testsupport/FrozenTimes.h"
#include "platform/testsupport/TempDir.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <gtest/gtest.h>

using namespace dbengine;
using Lines = std::vector<std::string>;

namespace {

// Sets an environment variable for the scope (the test run's environment is private).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(Aliases, NamesInFileOrderAndPathFirstForStandardAliases)
{
    testsupport::TempDir dir;
    // Windows-1252 bytes: the INI reader takes what is not UTF-8 as that code page.
    auto file =
        dir.write("aliases.ini",
                  "; demo aliases\r\n"
                  "[DBDEMOS]\r\nTYPE=STANDARD\r\nDEFAULT DRIVER=PARADOX\r\nPATH=/data/demos\r\nENABLE BCD=FALSE\r\n"
                  "[Vendas S\xe3o Paulo]\r\nPath = /data/s\xe3o\r\n"
                  "[IBLOCAL]\r\nTYPE=INTRBASE\r\nSERVER NAME=/db/x.gdb\r\nPATH=/ignored\r\n"
                  "[EMPTY]\r\n");
    ParadoxEngine engine(file);
    ScopedEngine use(std::shared_ptr<Engine>(&engine, [](Engine*) {}));

    Lines names;
    Session().GetAliasNames(names);
    EXPECT_EQ(names, (Lines{"DBDEMOS", "Vendas São Paulo", "IBLOCAL", "EMPTY"}));

    struct Case {
        const char* alias;
        Lines params;
    } cases[] = {
        {"DBDEMOS", {"PATH=/data/demos", "DEFAULT DRIVER=PARADOX", "ENABLE BCD=FALSE"}},
        {"dbdemos", {"PATH=/data/demos", "DEFAULT DRIVER=PARADOX", "ENABLE BCD=FALSE"}},
        {"Vendas São Paulo", {"Path=/data/são"}},
        {"IBLOCAL", {"SERVER NAME=/db/x.gdb", "PATH=/ignored"}},  // not a standard alias: file order
        {"EMPTY", {}},
    };
    for (const auto& c : cases) {
        Lines params{"stale"};
        Session().GetAliasParams(c.alias, params);
        EXPECT_EQ(params, c.params) << c.alias;
    }
    try {
        Lines params;
        Session().GetAliasParams("NOPE", params);
        FAIL();
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), DBIERR_UNKNOWNDB);
        EXPECT_EQ(e.Message(), "Unknown database.\nAlias: NOPE");
    }
}

TEST(Aliases, FileFromTheEnvironmentElseTheUsersConfiguration)
{
    testsupport::TempDir dir;
    ScopedEnv home("HOME", dir.path().string());
    {
        ScopedEnv unset("TAVIREXO_ALIASES", "");
        EXPECT_EQ(ParadoxEngine::DefaultAliasFile(), dir / ".config/tavirexo/aliases.ini");
        Lines names{"stale"};
        ParadoxEngine engine;  // no file: no aliases, no error
        EXPECT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
        EXPECT_TRUE(names.empty());
        dir.write(".config/tavirexo/aliases.ini", "[HOMEALIAS]\nPATH=/h\n");
        EXPECT_EQ(engine.GetAliasNames(names), DBIERR_NONE);  // read at each call
        EXPECT_EQ(names, Lines{"HOMEALIAS"});
    }
    auto other = dir.write("elsewhere.ini", "[ENVALIAS]\nPATH=/e\n");
    ScopedEnv set("TAVIREXO_ALIASES", other.string());
    EXPECT_EQ(ParadoxEngine::DefaultAliasFile(), other);
    ParadoxEngine engine;
    Lines names;
    engine.GetAliasNames(names);
    EXPECT_EQ(names, Lines{"ENVALIAS"});
}

TEST(Aliases, FirstOfDuplicatesCountsAndCommentsAreSkipped)
{
    testsupport::TempDir dir;
    auto file = dir.write("aliases.ini", "PATH=/before/any/section\n"
                                         "[A]\nPATH=/a\n;PATH=/comment\npath=/second\n"
                                         "[b]\nPATH=/b\n"
                                         "[a]\nPATH=/duplicate\n"
                                         "[B ]\nX=1\n");
    ParadoxEngine engine(file);
    Lines names, params;
    ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
    EXPECT_EQ(names, (Lines{"A", "b"}));
    ASSERT_EQ(engine.GetAliasParams("a", params), DBIERR_NONE);
    EXPECT_EQ(params, Lines{"PATH=/a"});
    ASSERT_EQ(engine.GetAliasParams("B", params), DBIERR_NONE);
    EXPECT_EQ(params, Lines{"PATH=/b"});
}

TEST(Aliases, CaseIsFoldedForAsciiAndLatin1LettersOnly)
{
    // UTF-8 text; CR alone also ends a line. The alias with many keys finds a duplicate key among
    // its first ones and among its later ones alike.
    std::string many = "[MANY]\n";
    for (int i = 0; i < 40; ++i)
        many += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    many += "K3=dup\nK39=dup\nk40=40\n";
    testsupport::TempDir dir;
    auto file = dir.write("aliases.ini",
                          "[A\xC3\xA7\xC3\xA3o]\nPATH=/acao\n[A\xC3\x87\xC3\x83O]\nPATH=/dup\n"  // Ação, AÇÃO
                          "[\xC3\xBF]\rPATH=/y\r[\xC5\xB8]\rPATH=/dup\r"                         // ÿ, Ÿ
                          "[\xC3\xB7]\nPATH=/div\n[\xC3\x97]\nPATH=/times\n"                     // ÷, × differ
                          "[\xC5\x93]\nPATH=/oe\n[\xC5\x92]\nPATH=/OE\n"                         // œ, Œ differ
                          "[  ]\n=empty\n =again\n" +
                              many);
    ParadoxEngine engine(file);
    Lines names, params;
    ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
    EXPECT_EQ(names,
              (Lines{"A\xC3\xA7\xC3\xA3o", "\xC3\xBF", "\xC3\xB7", "\xC3\x97", "\xC5\x93", "\xC5\x92", "", "MANY"}));
    struct Case {
        const char* alias;
        Lines params;
    } cases[] = {
        {"A\xC3\x87\xC3\x83O", {"PATH=/acao"}},
        {"a\xC3\xA7\xC3\xA3O", {"PATH=/acao"}},
        {"\xC5\xB8", {"PATH=/y"}},
        {"\xC3\x97", {"PATH=/times"}},
        {"\xC5\x92", {"PATH=/OE"}},
        {"", {"=empty"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(engine.GetAliasParams(c.alias, params), DBIERR_NONE) << c.alias;
        EXPECT_EQ(params, c.params) << c.alias;
    }
    ASSERT_EQ(engine.GetAliasParams("many", params), DBIERR_NONE);
    ASSERT_EQ(params.size(), 41u);
    EXPECT_EQ(params[3], "k3=3");
    EXPECT_EQ(params[39], "k39=39");
    EXPECT_EQ(params[40], "k40=40");
}

TEST(Aliases, VersionStaysWhileTheFileDoesAndDiffersAfterEachChange)
{
    testsupport::TempDir dir;
    auto file = dir.write("aliases.ini", "[ONE]\nPATH=/1\n");
    ParadoxEngine engine(file), other(file);
    EXPECT_NE(engine.AliasesVersion(), 0u);
    // A reading within a clock tick of the file's last change is not kept: let the tick pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const std::uint64_t kept = engine.AliasesVersion();
    EXPECT_EQ(engine.AliasesVersion(), kept);
    EXPECT_NE(other.AliasesVersion(), kept);  // another engine's reading

    std::vector<std::uint64_t> seen{kept};
    dir.write("aliases.ini", "[TWO]\nPATH=/1\n");  // same size
    seen.push_back(engine.AliasesVersion());
    std::filesystem::remove(file);
    seen.push_back(engine.AliasesVersion());
    EXPECT_EQ(engine.AliasesVersion(), seen.back());  // still missing: still no aliases
    std::filesystem::create_directory(file);
    seen.push_back(engine.AliasesVersion());
    EXPECT_EQ(seen.back(), 0u) << "a folder is no alias file";
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(std::count(seen.begin(), seen.end(), seen[i]), 1) << i;
}

TEST(Aliases, AFileRewrittenAtOnceIsReadAgain)
{
    // Read once per change: a rewrite of the same size within the same clock tick still counts.
    testsupport::TempDir dir;
    auto file = dir.write("aliases.ini", "[ONE]\nPATH=/1\n");
    ParadoxEngine engine(file);
    Lines names, params;
    // Parameters are read from the file when asked for: always from the file as it is now.
    for (const std::string name : {"TWO", "SIX", "TEN"}) {
        dir.write("aliases.ini", "[" + name + "]\nPATH=/" + name + "\n");
        ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
        EXPECT_EQ(names, Lines{name});
        dir.write("aliases.ini", "; " + name + " again\n[" + name + "]\nPATH=/" + name + "/new\n");
        ASSERT_EQ(engine.GetAliasParams(name, params), DBIERR_NONE);
        EXPECT_EQ(params, Lines{"PATH=/" + name + "/new"});
    }
    std::filesystem::remove(file);
    ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
    EXPECT_TRUE(names.empty());
}

// File times come from a coarse clock: a change in the same tick as a reading leaves them as they
// were. A reading made soon after the last change is therefore not kept, even once that change is
// long past.
TEST(Aliases, AReadingMadeJustAfterAChangeIsNotKept)
{
    testsupport::TempDir dir;
    auto file = dir.write("aliases.ini", "[ONE]\nPATH=/1\n");
    rtl::ScopedSysCalls frozen(testsupport::FrozenTimes(file));
    ParadoxEngine engine(file);
    Lines names;
    ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
    EXPECT_EQ(names, Lines{"ONE"});
    dir.write("aliases.ini", "[TWO]\nPATH=/2\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
    EXPECT_EQ(names, Lines{"TWO"});
    // That reading started long after the times the file shows: it is kept.
    dir.write("aliases.ini", "[SIX]\nPATH=/6\n");
    ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
    EXPECT_EQ(names, Lines{"TWO"}) << "a change the file's times do not show is not seen";
}

TEST(Aliases, FilesThatCannotBeAliasFilesAreRefused)
{
    testsupport::TempDir dir;
    // A NUL byte would end the path where the file does not; the alias's other lines, and the
    // other aliases, are still read. A line that is no parameter may hold one.
    auto nul = dir.write("nul.ini", std::string("[BAD]\nPATH=/data\0/x\n[GOOD]\nPATH=/good\nnote\0\n", 44));
    ParadoxEngine engine(nul);
    Lines names, params;
    ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
    EXPECT_EQ(names, (Lines{"BAD", "GOOD"}));
    EXPECT_EQ(engine.GetAliasParams("BAD", params), DBIERR_INVALIDCONFIG);
    EXPECT_EQ(engine.ErrorMessage(DBIERR_INVALIDCONFIG),
              "Invalid configuration file.\nAlias: BAD\nAlias file: " + nul.string() + "\nline 2 has a NUL byte");
    ASSERT_EQ(engine.GetAliasParams("GOOD", params), DBIERR_NONE);
    EXPECT_EQ(params, Lines{"PATH=/good"});

    // Far bigger than any alias file: refused before it is read.
    auto huge = dir / "huge.ini";
    {
        std::FILE* f = std::fopen(huge.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(1 << 20, ';');
        for (std::size_t written = 0; written <= AliasFile::kMaxBytes; written += block.size())
            std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
    }
    ParadoxEngine big(huge);
    EXPECT_EQ(big.GetAliasNames(names), DBIERR_INVALIDCONFIG);
    EXPECT_NE(big.ErrorMessage(DBIERR_INVALIDCONFIG).find("Alias file: " + huge.string()), std::string::npos);
    ParadoxEngine folder(dir.path());
    EXPECT_EQ(folder.GetAliasNames(names), DBIERR_INVALIDCONFIG);

    // The file cannot be opened or read, or it grew past the limit after it was measured.
    auto good = dir / "good.ini";
    {
        std::FILE* f = std::fopen(good.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("[GOOD]\nPATH=/good\n", f);
        std::fclose(f);
    }
    const struct {
        const char* what;
        std::filesystem::path file;
        DBIResult result;
        std::string detail;
    } failures[] = {
        {"open", good, DBIERR_OSACCESS, std::strerror(EACCES)},
        {"read", good, DBIERR_READERR, std::strerror(EIO)},
        {"grown", huge, DBIERR_INVALIDCONFIG,
         "the file has more than " + std::to_string(AliasFile::kMaxBytes) + " bytes"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        const rtl::SysCalls real = rtl::Sys();
        rtl::SysCalls calls;
        calls.open = [&](const char* path, int flags, mode_t mode) {
            if (what != "open")
                return real.open(path, flags, mode);
            errno = EACCES;
            return -1;
        };
        calls.read = [&](int fd, void* buffer, std::size_t count) -> long {
            if (what != "read")
                return real.read(fd, buffer, count);
            errno = EIO;
            return -1;
        };
        calls.stat = [&](const char* path, struct stat* out) {
            const int result = real.stat(path, out);
            if (what == "grown")
                out->st_size = 100;
            return result;
        };
        rtl::ScopedSysCalls inject(calls);
        ParadoxEngine engine(c.file);
        EXPECT_EQ(engine.GetAliasNames(names), c.result);
        EXPECT_EQ(engine.ErrorMessage(c.result).substr(engine.ErrorMessage(c.result).find("Alias file: ")),
                  "Alias file: " + c.file.string() + "\n" + c.detail);
    }
}

// The file is read in pieces of 64 KiB: a piece may end anywhere in a line or its break.
TEST(Aliases, WhereAPieceEndsChangesNothing)
{
    constexpr std::size_t kPiece = 65536;
    testsupport::TempDir dir;
    for (const std::string brk : {"\r\n", "\r", "\n"}) {
        const std::string tail = "[ONE]" + brk + "PATH = /one" + brk + "[TWO]" + brk + std::string("PATH=/t\0wo", 10) +
                                 brk + "[Three]" + brk + "path=/three" + brk;
        // Comment lines push the tail so that each of its bytes in turn starts a piece.
        for (std::size_t shift = 0; shift <= tail.size(); ++shift) {
            SCOPED_TRACE(std::to_string(brk.size()) + "-byte breaks, piece ends " + std::to_string(shift) +
                         " bytes into the aliases");
            const std::string text = std::string(kPiece - shift - brk.size(), ';') + brk;
            const auto file = dir.write("pieces.ini", text + tail);
            ParadoxEngine engine(file);
            Lines names, params;
            ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
            EXPECT_EQ(names, (Lines{"ONE", "TWO", "Three"}));
            ASSERT_EQ(engine.GetAliasParams("one", params), DBIERR_NONE);
            EXPECT_EQ(params, Lines{"PATH=/one"});
            ASSERT_EQ(engine.GetAliasParams("THREE", params), DBIERR_NONE);
            EXPECT_EQ(params, Lines{"path=/three"});
            EXPECT_EQ(engine.GetAliasParams("TWO", params), DBIERR_INVALIDCONFIG);
            EXPECT_NE(engine.ErrorMessage(DBIERR_INVALIDCONFIG).find("line 5 has"), std::string::npos)
                << engine.ErrorMessage(DBIERR_INVALIDCONFIG);
        }
    }
}

// A file found not to be UTF-8 after its first pieces is read again whole as Windows-1252.
TEST(Aliases, AFileThatTurnsOutNotUtf8IsReadAsWindows1252)
{
    testsupport::TempDir dir;
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "[A" + std::to_string(i) + "]\r\nPATH=/data/" + std::to_string(i) + "\r\n";
    ASSERT_GT(text.size(), 65536u);
    text += "[S\xe3o]\r\nPATH=/s\xe3o\r\n";
    ParadoxEngine engine(dir.write("aliases.ini", text));
    Lines names, params;
    ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
    ASSERT_EQ(names.size(), 3001u);
    EXPECT_EQ(names.front(), "A0");
    EXPECT_EQ(names.back(), "S\u00e3o");
    ASSERT_EQ(engine.GetAliasParams("S\u00c3O", params), DBIERR_NONE);
    EXPECT_EQ(params, Lines{"PATH=/s\u00e3o"});
    ASSERT_EQ(engine.GetAliasParams("A2999", params), DBIERR_NONE);
    EXPECT_EQ(params, Lines{"PATH=/data/2999"});
}

// The names are shared, not copied, and carry the version they are of.
TEST(Aliases, NameListIsTheNamesOfOneReading)
{
    testsupport::TempDir dir;
    auto file = dir.write("aliases.ini", "[B]\nPATH=/b\n[a]\n[A]\n[C]\n");
    ParadoxEngine engine(file);
    std::shared_ptr<const AliasNames> names;
    std::uint64_t version = 0;
    ASSERT_EQ(engine.GetAliasNameList(names, version), DBIERR_NONE);
    ASSERT_EQ(names->size(), 3u);
    EXPECT_EQ((*names)[0], "B");
    EXPECT_EQ((*names)[1], "a");
    EXPECT_EQ((*names)[2], "C");
    EXPECT_NE(version, 0u);
    // Kept by whoever holds them after the engine read a changed file.
    dir.write("aliases.ini", "[Z]\n");
    Lines now;
    ASSERT_EQ(engine.GetAliasNames(now), DBIERR_NONE);
    EXPECT_EQ(now, Lines{"Z"});
    EXPECT_EQ((*names)[2], "C");
}

TEST(Aliases, AParameterLineThatCannotBeReadSaysSo)
{
    testsupport::TempDir dir;
    auto file = dir.write("aliases.ini", "[ONE]\nPATH=/one\n");
    ParadoxEngine engine(file);
    Lines names, params;
    ASSERT_EQ(engine.GetAliasNames(names), DBIERR_NONE);
    rtl::SysCalls calls;
    calls.pread = [](int, void*, std::size_t, off_t) -> long {
        errno = EIO;
        return -1;
    };
    rtl::ScopedSysCalls inject(calls);
    EXPECT_EQ(engine.GetAliasParams("ONE", params), DBIERR_READERR);
    EXPECT_EQ(engine.ErrorMessage(DBIERR_READERR),
              "Read failure.\nAlias file: " + file.string() + "\n" + std::strerror(EIO));
}

TEST(Aliases, ANameWithANulByteOpensNothing)
{
    // "/folder\0/T.DB" is the folder itself to the system: the engine must not open it.
    testsupport::TempDir dir;
    dir.write("T.DB", "");
    ParadoxEngine engine(dir / "none.ini");
    for (const auto& [database, table] : {std::pair{dir.path().string() + std::string(1, '\0'), std::string("T.DB")},
                                          std::pair{dir.path().string(), std::string("T.DB\0x", 6)}}) {
        hDBICur cursor = hDBICur::Null;
        EXPECT_EQ(engine.OpenTable(database, table, false, cursor), DBIERR_INVALIDPARAM);
        EXPECT_EQ(cursor, hDBICur::Null);
    }
}
