// Aliases of the Paradox engine: read from the INI file named by $TAVIREXO_ALIASES or in ~/.config.
#include "platform/dbengine/DbEngine.h"
#include "platform/rtl/Exceptions.h"
#include "platform/testsupport/TempDir.h"

#include <cstdlib>
#include <optional>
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
    auto file = dir.write("aliases.ini",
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
