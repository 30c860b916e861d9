// Field names and types of every sample table, as our header parser and Debian's pxlib read them.
#include "platform/dbengine/ParadoxFormat.h"
#include "platform/testsupport/TempDir.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

extern "C" {  // the library's header has no C++ guards
#include <paradox.h>
}

namespace fs = std::filesystem;
using namespace dbengine::paradox;

namespace {

// Error callback for pxlib: data is the last argument given to PX_new3, the string that the
// failure output prints.
void collect(pxdoc_t*, int, const char* message, void* data)
{
    static_cast<std::string*>(data)->append(message).append("\n");
}

std::string lower(std::string s)
{
    // Through unsigned char because tolower is undefined for negative values, which a plain char
    // above 127 can have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

TEST(PxlibComparison, FieldNamesAndTypesOfEverySampleTable)
{
    const fs::path samples = testsupport::sharedDir() / "paradox" / "samples";
    if (!fs::is_directory(samples))
        GTEST_SKIP() << "sample tables not found at " << samples;
    // The library has to be started before any document is created and shut down after the last
    // one is deleted.
    PX_boot();
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(samples)) {
        if (lower(entry.path().extension().string()) != ".db")
            continue;
        SCOPED_TRACE(entry.path().string());
        const Header ours = ParseHeader(testsupport::readFile(entry.path()), FileKind::Table);

        std::string messages;
        pxdoc_t* doc = PX_new3(collect, nullptr, nullptr, nullptr, &messages);
        ASSERT_NE(doc, nullptr);
        ASSERT_GE(PX_open_file(doc, entry.path().c_str()), 0) << messages;
        // Must hold before the loop, which indexes pxlib's array by our own field count.
        ASSERT_EQ(PX_get_num_fields(doc), static_cast<int>(ours.fields.size()));
        const pxfield_t* theirs = PX_get_fields(doc);
        for (std::size_t i = 0; i < ours.fields.size(); ++i) {
            EXPECT_EQ(ours.fields[i].name, theirs[i].px_fname) << "field " << i;
            // The cast keeps a type code above 127 from turning negative in the comparison.
            EXPECT_EQ(ours.fields[i].type, static_cast<unsigned char>(theirs[i].px_ftype)) << "field " << i;
        }
        PX_close(doc);
        PX_delete(doc);
        ++compared;
    }
    PX_shutdown();
    // Guards against a sample folder so incomplete that hardly anything was compared.
    EXPECT_GE(compared, 60);
}
