// Every sample file the reader reads, truncated at every offset and with random bytes changed:
// opening the table gives either an answer or an EDatabaseError, never a crash or another error.
// Run in the sanitizer build too, where an out-of-bounds read fails the test.
//
// The reader only ever looks at the header of a table or index file (its size is the 16-bit number
// at offset 2) and at the whole of a .VAL. Truncation is tried at every offset up to the end of
// that region and beyond it every 4099th byte, since past the region the reader sees the same bytes.
#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/ParadoxFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/testsupport/TempDir.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace dbengine;

namespace {

fs::path samples() { return testsupport::sharedDir() / "paradox" / "samples"; }

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Files the reader opens: tables, primary and secondary indexes, validity checks.
bool readByTheEngine(const fs::path& file)
{
    const std::string ext = lower(file.extension().string());
    return ext == ".db" || ext == ".px" || ext == ".val" ||
           (ext.size() == 4 && ext[1] == 'x' && std::isalnum(static_cast<unsigned char>(ext[2])) &&
            std::isalnum(static_cast<unsigned char>(ext[3])));
}

std::vector<std::string> sampleFiles()
{
    std::vector<std::string> files;
    if (!fs::is_directory(samples()))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(samples())) {
        if (entry.is_regular_file() && readByTheEngine(entry.path()))
            files.push_back(fs::relative(entry.path(), samples()).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class DamagedFiles : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        const fs::path original = samples() / GetParam();
        // The folder's files the reader may open, copied so they can be damaged.
        for (const auto& entry : fs::directory_iterator(original.parent_path())) {
            if (entry.is_regular_file() && readByTheEngine(entry.path()))
                fs::copy_file(entry.path(), dir_ / entry.path().filename());
        }
        file_ = dir_ / original.filename();
        bytes_ = testsupport::readFile(file_);
        const bool val = lower(file_.extension().string()) == ".val";
        region_ = bytes_.size();
        if (!val && bytes_.size() >= 4)
            region_ = std::min<std::size_t>(bytes_.size(), static_cast<std::uint8_t>(bytes_[2]) |
                                                               static_cast<std::uint8_t>(bytes_[3]) << 8);

        // The table the file belongs to, and for a .VAL the parents it names, whose parent side reads it.
        tables_.push_back(file_.stem().string() + ".DB");
        if (val) {
            try {
                for (const auto& rule : paradox::ParseVal(bytes_).rules) {
                    if (rule.dependent)
                        tables_.push_back(rule.otherTable.substr(rule.otherTable.find_last_of("\\/:") + 1));
                }
            } catch (const paradox::FormatError&) {
            }
        }
    }

    // Opens each table and reads everything a caller can; anything but a database error fails.
    void openAll(const std::string& what)
    {
        for (const auto& name : tables_) {
            try {
                TTable table(&engine_);
                table.SetDatabaseName(dir_.path().string());
                table.SetTableName(name);
                table.Open();
                table.IndexDefs().Update();
                for (int i = 0; i < table.IndexDefs().Count(); ++i)
                    EXPECT_LE(table.IndexDefs()[i].Options(), 31u);
                CURProps props{};
                ASSERT_EQ(engine_.GetCursorProps(table.Handle(), props), DBIERR_NONE);
                for (std::uint16_t n = 1; n <= props.RefIntCount; ++n) {
                    RINTDesc rule{};
                    ASSERT_EQ(engine_.ReadRIntDesc(table.Handle(), n, rule), DBIERR_NONE);
                    ASSERT_LE(+rule.iFldCount, 16);
                    ASSERT_EQ(rule.szRintName[sizeof rule.szRintName - 1], 0);
                    ASSERT_EQ(rule.szTblName[sizeof rule.szTblName - 1], 0);
                }
                for (std::uint16_t n = 1; n <= props.ValCheckCount; ++n) {
                    VCHKDesc check{};
                    ASSERT_EQ(engine_.ReadVChkDesc(table.Handle(), n, check), DBIERR_NONE);
                    ASSERT_EQ(check.szPict[sizeof check.szPict - 1], 0);
                }
            } catch (const rtl::EDatabaseError& e) {
                ASSERT_FALSE(e.Message().empty()) << what;
            } catch (const std::exception& e) {
                FAIL() << what << ": " << name << ": " << typeid(e).name() << ": " << e.what();
            }
        }
    }

    void rewrite() { dir_.write(file_.filename(), bytes_); }

    testsupport::TempDir dir_{"damaged"};
    ParadoxEngine engine_{fs::path("/nonexistent/aliases.ini")};
    fs::path file_;
    std::string bytes_;
    std::size_t region_ = 0;
    std::vector<std::string> tables_;
};

}  // namespace

TEST_P(DamagedFiles, TruncatedAtEveryOffset)
{
    // Shrinking the file step by step, from the longest prefix down to nothing.
    std::vector<std::size_t> offsets;
    for (std::size_t k = region_ + 1; k < bytes_.size(); k += 4099)
        offsets.push_back(k);
    for (std::size_t k = std::min(region_ + 1, bytes_.size()); k-- > 0;)
        offsets.push_back(k);
    std::sort(offsets.rbegin(), offsets.rend());
    for (std::size_t k : offsets) {
        fs::resize_file(file_, k);
        openAll(GetParam() + " cut at " + std::to_string(k));
        if (HasFatalFailure())
            return;
    }
    rewrite();
    openAll(GetParam() + " restored");
}

TEST_P(DamagedFiles, RandomBytesChanged)
{
    std::mt19937 random(std::hash<std::string>{}(GetParam()));
    if (region_ == 0)
        GTEST_SKIP() << "empty file";
    const int fd = ::open(file_.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    for (int trial = 0; trial < 400; ++trial) {
        std::string damaged = bytes_;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < changes; ++c) {
            const std::size_t at = random() % region_;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 + random() % 255));
        }
        ASSERT_EQ(::pwrite(fd, damaged.data(), region_, 0), static_cast<ssize_t>(region_));
        openAll(GetParam() + " trial " + std::to_string(trial));
        if (HasFatalFailure())
            break;
    }
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Samples, DamagedFiles, ::testing::ValuesIn(sampleFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DamagedFiles);
