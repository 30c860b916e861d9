// TQuabStreams: the collection's rules, its file format, round trips over every mode, and
// the load and save faults that must leave everything as it was.
#include "streams/QuabStreamCol.h"

#include "platform/rtl/Streams.h"
#include "streams/QuabStreamRoutines.h"
#include "streams/testsupport/MemoryTestSupport.h"
#include "streams/testsupport/CodecTestSupport.h"

#include "platform/testsupport/AnotherUser.h"
#include "platform/testsupport/Fifo.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include "platform/rtl/SysCalls.h"

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quab;
using Bytes = std::vector<std::uint8_t>;

namespace {

using testdata::streamOf;

Bytes saved(const TQuabStreams& q)
{
    TMemoryStream s;
    q.SaveToStream(s);
    return s.Bytes();
}

Bytes get(const TQuabStreams& q, const std::string& name)
{
    TMemoryStream s;
    q.GetStream(name, s);
    return s.Bytes();
}

void add(TQuabStreams& q, const std::string& name, const Bytes& data)
{
    TMemoryStream s = streamOf(data);
    q.AddStream(name, &s);
}

// A collection with a counter of its OnCorrupt calls.
struct Watched {
    TQuabStreams q;
    int corrupt = 0;
    Watched()
    {
        q.OnCorrupt = [this](TQuabStreams* sender) {
            EXPECT_EQ(sender, &q);
            ++corrupt;
        };
    }
};

const Bytes kExample = {0x20, 0x20, 1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 0, 0, 1, 0, 0x41, 2, 0, 0, 0, 0x78, 0x79};

}  // namespace

TEST(QuabStreams, FileOfOnePlainEntry)
{
    TQuabStreams q;
    EXPECT_TRUE(q.Compressed());
    EXPECT_FALSE(q.Encrypted());
    q.SetCompressed(false);
    add(q, "A", {0x78, 0x79});
    EXPECT_EQ(saved(q), kExample);

    TQuabStreams back;
    TMemoryStream file = streamOf(kExample);
    back.LoadFromStream(file);
    EXPECT_EQ(get(back, "a"), (Bytes{0x78, 0x79}));
    EXPECT_FALSE(back.Compressed());
    EXPECT_FALSE(back.Encrypted());
}

TEST(QuabStreams, EmptyCollectionIsFourteenBytes)
{
    TQuabStreams q;
    q.SetCompressed(false);
    EXPECT_EQ(saved(q), (Bytes{0x20, 0x20, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}));
}

TEST(QuabStreams, NamesIgnoreLetterCaseAndKeepTheirFirstSpelling)
{
    TQuabStreams q;
    q.SetCompressed(false);
    add(q, "MEMO1", {1});
    add(q, "memo1", {2, 2});
    add(q, "Ärger", {3});
    add(q, "ärger", {4});
    EXPECT_EQ(get(q, "Memo1"), (Bytes{2, 2}));
    EXPECT_EQ(get(q, "ÄRGER"), (Bytes{4}));
    const Bytes image = saved(q);
    const std::string text(image.begin(), image.end());
    EXPECT_NE(text.find("MEMO1"), std::string::npos);
    EXPECT_EQ(text.find("memo1"), std::string::npos);
    EXPECT_EQ(image[10], 2);  // two entries

    EXPECT_LT(CompareStreamNames("alpha", "BETA"), 0);
    EXPECT_EQ(CompareStreamNames("Straße", "STRAßE"), 0);
    EXPECT_GT(CompareStreamNames("memo10", "MEMO1"), 0);
}

// Names are Windows-1252 in the file, byte for byte: every entry a file holds loads as one of
// its own and is written back with the bytes it was read with, whatever those bytes would
// mean in another encoding. A name Windows-1252 cannot hold is refused when it is added.
TEST(QuabStreams, NamesAreWindows1252BytesThatSurviveALoadAndASave)
{
    auto entry = [](const std::string& name, std::uint8_t data) {
        Bytes e = {std::uint8_t(name.size()), 0};
        e.insert(e.end(), name.begin(), name.end());
        e.insert(e.end(), {1, 0, 0, 0, data});
        return e;
    };
    // "Ã¤" (C3 A4, also the UTF-8 bytes of "ä"), "ä" (E4), a leading UTF-8 BOM, and bytes that
    // are not valid UTF-8, in the collection's order.
    Bytes image = {0x20, 0x20, 1, 2, 3, 4, 5, 6, 7, 8, 5, 0, 0, 0};
    for (const auto& [name, data] : std::vector<std::pair<std::string, std::uint8_t>>{
             {"\x80\x81", 1}, {"\xC3\xA4", 2}, {"\xE4", 3}, {"\xEF\xBB\xBFx", 4}, {"\xFF\x9D", 5}}) {
        const Bytes e = entry(name, data);
        image.insert(image.end(), e.begin(), e.end());
    }
    TQuabStreams q;
    TMemoryStream file = streamOf(image);
    q.LoadFromStream(file);
    q.SetCompressed(false);
    EXPECT_EQ(saved(q), image);
    EXPECT_EQ(get(q, "€\u0081"), Bytes{1});
    EXPECT_EQ(get(q, "Ã¤"), Bytes{2});
    EXPECT_EQ(get(q, "Ä"), Bytes{3});
    EXPECT_EQ(get(q, "ï»¿X"), Bytes{4});
    EXPECT_EQ(get(q, "Ÿ\u009D"), Bytes{5});

    TQuabStreams added;
    added.SetCompressed(false);
    add(added, "Ärger €", {1});
    const Bytes out = saved(added);
    EXPECT_NE(std::string(out.begin(), out.end()).find(std::string("\x07\x00\xC4rger \x80", 9)), std::string::npos);
    for (const char* misfit : {"日本", "Łódź", "x\xC3"}) {
        SCOPED_TRACE(misfit);
        try {
            add(added, misfit, {2});
            ADD_FAILURE() << "added";
        } catch (const rtl::EConvertError& e) {
            EXPECT_NE(e.Message().find("Windows-1252"), std::string::npos) << e.Message();
        }
    }
    EXPECT_EQ(saved(added), out);
}

// The key enciphers with its Windows-1252 bytes when it has them (the format's code page).
TEST(QuabStreams, KeysAreWindows1252WhenTheyFit)
{
    TQuabStreams q;
    q.SetCompressed(false);
    add(q, "MEMO1", {1, 2, 3});
    const Bytes plain = saved(q);
    q.SetEncrypted(true);
    q.SetKey("Schlüssel");
    const Bytes sealed = saved(q);
    TMemoryStream payload = streamOf(Bytes(sealed.begin() + 2, sealed.end()));
    DecryptStream(payload, "Schl\xFCssel");
    EXPECT_EQ(payload.Bytes(), Bytes(plain.begin() + 2, plain.end()));
}

// Letter case is ignored over the whole of Windows-1252, including its letters outside Latin-1.
TEST(QuabStreams, LetterCaseIsIgnoredOverTheWholeCodePage)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"ŠKODA", "škoda"}, {"ŒUVRE", "œuvre"},   {"ŽIŽKA", "žižka"}, {"ŸVES", "ÿves"},
        {"ÀÉÎÕÜ", "àéîõü"}, {"STRAßE", "straße"}, {"MEMO1", "memo1"},
    };
    for (const auto& [upper, lower] : pairs) {
        SCOPED_TRACE(upper);
        EXPECT_EQ(CompareStreamNames(upper, lower), 0);
        TQuabStreams q;
        add(q, upper, {1});
        add(q, lower, {2});
        q.SetCompressed(false);
        const Bytes image = saved(q);
        EXPECT_EQ(image[10], 1);
        EXPECT_EQ(get(q, upper), Bytes{2});
    }
    // Letters that only look alike stay apart; × and ÷ are not letters.
    EXPECT_NE(CompareStreamNames("×", "÷"), 0);
    EXPECT_NE(CompareStreamNames("ä", "a"), 0);
    EXPECT_NE(CompareStreamNames("µ", "Μ"), 0);
    EXPECT_LT(CompareStreamNames("a", "B"), 0);
}

TEST(QuabStreams, AddAndGetFollowTheirRules)
{
    TQuabStreams q;
    q.SetCompressed(false);
    const Bytes before = saved(q);
    TMemoryStream data = streamOf(std::string("hello"));
    q.AddStream("", &data);
    q.AddStream("x", nullptr);
    EXPECT_EQ(saved(q), before);

    // The whole stream is copied, wherever its position was; it is left at its end.
    data.SetPosition(3);
    q.AddStream("greeting", &data);
    EXPECT_EQ(data.Position(), 5);
    EXPECT_EQ(get(q, "greeting"), Bytes({'h', 'e', 'l', 'l', 'o'}));

    TMemoryStream empty;
    q.AddStream("empty", &empty);
    const Bytes image = saved(q);
    // name "empty" then D = 0
    const std::string text(image.begin(), image.end());
    EXPECT_NE(text.find(std::string("\x05\x00"
                                    "empty\x00\x00\x00\x00",
                                    11)),
              std::string::npos);

    // GetStream writes at the target's position, then rewinds it.
    TMemoryStream target = streamOf(std::string("0123456789"));
    target.SetPosition(2);
    q.GetStream("GREETING", target);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.Memory()), static_cast<std::size_t>(target.Size())),
              "01hello789");
    EXPECT_EQ(target.Position(), 0);
    // An unknown name only rewinds; an empty name does nothing at all.
    target.SetPosition(4);
    q.GetStream("nothing", target);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.Memory()), static_cast<std::size_t>(target.Size())),
              "01hello789");
    EXPECT_EQ(target.Position(), 0);
    target.SetPosition(4);
    q.GetStream("", target);
    EXPECT_EQ(target.Position(), 4);

    q.ClearStreams();
    EXPECT_EQ(saved(q), before);
}

TEST(QuabStreams, RoundTripsInEveryMode)
{
    const struct {
        const char* name;
        Bytes data;
    } payloads[] = {
        {"empty", {}},
        {"one byte", {0x7F}},
        {"8191", testdata::text(8191)},
        {"8192", testdata::text(8192)},
        {"8193", testdata::text(8193)},
        {"incompressible", testdata::random(30000, 3)},
        {"repetitive", Bytes(50000, 'z')},
    };
    for (bool compressed : {false, true}) {
        for (bool encrypted : {false, true}) {
            SCOPED_TRACE(std::string(compressed ? "compressed" : "stored") + (encrypted ? ", enciphered" : ", plain"));
            TQuabStreams q;
            q.SetCompressed(compressed);
            q.SetEncrypted(encrypted);
            q.SetKey("Schlüssel");
            for (const auto& p : payloads)
                add(q, p.name, p.data);
            const Bytes image = saved(q);
            EXPECT_EQ(image[0], compressed ? '&' : ' ');
            EXPECT_EQ(image[1], encrypted ? '*' : ' ');

            TQuabStreams back;
            back.SetCompressed(!compressed);
            back.SetEncrypted(!encrypted);
            int asked = 0;
            back.OnAskForKey = [&](TQuabStreams*) {
                ++asked;
                return std::string("Schlüssel");
            };
            TMemoryStream file = streamOf(image);
            back.LoadFromStream(file);
            EXPECT_EQ(asked, encrypted ? 1 : 0);
            EXPECT_EQ(back.Compressed(), compressed);
            EXPECT_EQ(back.Encrypted(), encrypted);
            EXPECT_EQ(back.Key(), encrypted ? "Schlüssel" : "");
            for (const auto& p : payloads)
                EXPECT_EQ(get(back, p.name), p.data) << p.name;
        }
    }
}

TEST(QuabStreams, WithoutAPromptTheKeyPropertyIsUsed)
{
    TQuabStreams q;
    q.SetEncrypted(true);
    q.SetKey("KLOT");
    add(q, "MEMO1", {'h', 'i'});
    TMemoryStream file = streamOf(saved(q));
    TQuabStreams back;
    back.SetKey("KLOT");
    back.LoadFromStream(file);
    EXPECT_EQ(get(back, "memo1"), Bytes({'h', 'i'}));
}

TEST(QuabStreams, SaveRefusesAKeyTheCipherWouldNotTake)
{
    for (const std::string& key : {std::string(), std::string("key2031"), std::string(256, 'k')}) {
        TQuabStreams q;
        q.SetEncrypted(true);
        q.SetKey(key);
        add(q, "secret", {1, 2, 3});
        TMemoryStream out;
        EXPECT_THROW(q.SaveToStream(out), EKeyRefused) << key.size();
        EXPECT_EQ(out.Size(), 0);
    }
}

TEST(QuabStreams, SaveToFileReplacesTheFileOnlyWhenTheSaveSucceeds)
{
    testsupport::TempDir dir;
    const std::string file = (dir / "Sammlung ä.dat").string();
    TQuabStreams q;
    add(q, "MEMO1", testdata::text(5000));
    q.SaveToFile(file);
    const std::string first = testsupport::readFile(file);

    q.SetEncrypted(true);  // no key: refused
    add(q, "MEMO2", {9});
    EXPECT_THROW(q.SaveToFile(file), EKeyRefused);
    EXPECT_EQ(testsupport::readFile(file), first);

    q.SetEncrypted(false);
    EXPECT_THROW(q.SaveToFile((dir / "missing" / "x.dat").string()), rtl::EInOutError);

    // A write that fails half-way (a full disk) keeps the old file too.
    {
        add(q, "big", testdata::random(200000, 4));
        rtl::SysCalls calls;
        int writes = 0;
        calls.write = [&writes](int fd, const void* buffer, std::size_t count) -> long {
            if (++writes > 1) {
                errno = ENOSPC;
                return -1;
            }
            return rtl::RealSysCalls().write(fd, buffer, std::min<std::size_t>(count, 4096));
        };
        rtl::ScopedSysCalls inject(calls);
        try {
            q.SaveToFile(file);
            ADD_FAILURE() << "saved";
        } catch (const rtl::EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), ENOSPC);
        }
        EXPECT_EQ(testsupport::readFile(file), first);
    }
    // No temporary files are left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    TQuabStreams back;
    back.LoadFromFile(file);
    EXPECT_EQ(get(back, "memo1"), testdata::text(5000));
    EXPECT_THROW(back.LoadFromFile((dir / "none.dat").string()), rtl::EFOpenError);
    EXPECT_THROW(back.LoadFromFile(dir.path().string()), rtl::EFOpenError);
}

// A FIFO or a device is refused at once with an open error naming it (a FIFO's open would wait
// for a writer, and the window with it); the collection stays as it was.
TEST(QuabStreams, LoadFromFileRefusesWhatIsNotARegularFile)
{
    testsupport::TempDir dir;
    const testsupport::Fifo fifo(dir / "Röhre.dat");
    for (const std::string& name : {fifo.path().string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        Watched w;
        add(w.q, "kept", {42});
        try {
            w.q.LoadFromFile(name);
            ADD_FAILURE() << "loaded";
        } catch (const rtl::EFOpenError& e) {
            EXPECT_NE(e.Message().find(name), std::string::npos) << e.Message();
        }
        EXPECT_EQ(w.corrupt, 0);
        EXPECT_EQ(get(w.q, "kept"), Bytes{42});
    }
}

// A save through a symbolic link replaces the file it points to and keeps the link; the file
// keeps its owner (where the saver may set it) and its mode.
TEST(QuabStreams, SaveToFileGoesThroughLinksAndKeepsOwnerAndMode)
{
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir / "real");
    const auto target = dir.write("real/Sammlung.dat", "old");
    ::chmod(target.c_str(), 0604);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    }
    const auto link = dir / "link.dat";
    std::filesystem::create_symlink("real/Sammlung.dat", link);

    TQuabStreams q;
    add(q, "MEMO1", {1, 2, 3});
    q.SaveToFile(link.string());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    TQuabStreams back;
    back.LoadFromFile(target.string());
    EXPECT_EQ(get(back, "MEMO1"), (Bytes{1, 2, 3}));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

// A file the user made read-only is an answer: the save raises EInOutError naming it and the
// file stays as it was (as a user without root's rights, directly and through a link).
TEST(QuabStreams, SaveToFileLeavesAReadOnlyFileAsItWas)
{
    testsupport::TempDir dir;
    const auto file = dir.write("Nur lesen \u00E4.dat", "old");
    const auto link = dir / "link.dat";
    std::filesystem::create_symlink(file.filename(), link);
    ::chmod(file.c_str(), 0444);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), testsupport::kNobody, testsupport::kNobody), 0);
    }
    const int code = testsupport::AsAnotherUser(dir.path(), [&] {
        int refused = 0;
        for (const auto& path : {file, link}) {
            TQuabStreams q;
            add(q, "MEMO1", {1, 2, 3});
            try {
                q.SaveToFile(path.string());
            } catch (const rtl::EInOutError& e) {
                refused += e.ErrorCode() == EACCES && e.Message().find(path.filename().string()) != std::string::npos;
            }
        }
        return refused == 2 ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(testsupport::readFile(file), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "temporary file left";
}

// A save through a link whose file does not exist yet creates that file and keeps the link.
TEST(QuabStreams, SaveThroughADanglingLinkCreatesItsFile)
{
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir / "daten");
    const auto link = dir / "Sammlung.dat";
    std::filesystem::create_symlink("daten/neu \u00E4.dat", link);
    TQuabStreams q;
    add(q, "MEMO1", {1, 2, 3});
    q.SaveToFile(link.string());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    TQuabStreams back;
    back.LoadFromFile((dir / "daten" / "neu \u00E4.dat").string());
    EXPECT_EQ(get(back, "MEMO1"), (Bytes{1, 2, 3}));
}

// A save killed half-way leaves the old file whole, and the next save removes what it left.
TEST(QuabStreams, NextSaveCleansUpAfterAKilledSave)
{
    testsupport::TempDir dir;
    const std::string file = (dir / "Sammlung.dat").string();
    TQuabStreams q;
    q.SetCompressed(false);
    add(q, "MEMO1", {1});
    q.SaveToFile(file);
    const std::string first = testsupport::readFile(file);
    add(q, "big", testdata::random(300000, 7));

    const pid_t child = ::fork();
    if (child == 0) {
        // Killed by the file size limit in the middle of its write.
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit small{100000, 100000};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            q.SaveToFile(file);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
    EXPECT_EQ(testsupport::readFile(file), first);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary file left";

    q.SaveToFile(file);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    TQuabStreams back;
    back.LoadFromFile(file);
    EXPECT_EQ(get(back, "big"), testdata::random(300000, 7));
}

// A '*' file whose payload is plain still loads when the key is one the cipher refuses,
// because a refused key skips deciphering.
TEST(QuabStreams, StarMarkerOverPlainPayloadLoadsWithARefusedKey)
{
    Bytes image = kExample;
    image[1] = '*';
    TQuabStreams q;
    q.OnAskForKey = [](TQuabStreams*) { return std::string("key2031"); };
    TMemoryStream file = streamOf(image);
    q.LoadFromStream(file);
    EXPECT_EQ(get(q, "A"), (Bytes{0x78, 0x79}));
    EXPECT_TRUE(q.Encrypted());
    EXPECT_EQ(q.Key(), "key2031");
}

// Every damaged file fires OnCorrupt once, raises "File is corrupt." and leaves the collection,
// Key, Compressed and Encrypted exactly as they were.
TEST(QuabStreams, DamagedFilesLeaveEverythingAsItWas)
{
    auto image = [](bool compressed, bool encrypted, const std::string& key) {
        TQuabStreams q;
        q.SetCompressed(compressed);
        q.SetEncrypted(encrypted);
        q.SetKey(key);
        add(q, "one", testdata::text(3000));
        add(q, "two", {1, 2, 3});
        return saved(q);
    };
    auto patched = [](Bytes b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    auto cut = [](Bytes b, std::size_t size) {
        b.resize(size);
        return b;
    };
    const Bytes plain = image(false, false, "");
    const Bytes packed = image(true, false, "");
    const Bytes sealed = image(true, true, "right key");

    std::vector<std::pair<std::string, Bytes>> cases = {
        {"no bytes", {}},
        {"one byte", {0x20}},
        {"markers only", {0x20, 0x20}},
        {"bad signature", patched(plain, 5, {0xFF})},
        {"signature cut short", cut(plain, 7)},
        {"count missing", cut(plain, 12)},
        {"negative count", patched(plain, 10, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"absurd count", patched(plain, 10, {0x00, 0x00, 0x00, 0x10})},
        {"negative data length", patched(plain, 17, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"broken codec data", patched(packed, 6, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"codec data cut short", cut(packed, packed.size() - 3)},
        {"codec length prefix cut short", cut(packed, 4)},
        {"ciphertext cut to a ragged size", cut(sealed, sealed.size() - 3)},
        {"ciphertext cut by whole blocks", cut(sealed, sealed.size() - 8)},
    };
    for (std::size_t size = 3; size < kExample.size(); ++size)
        cases.push_back({"example cut to " + std::to_string(size), cut(kExample, size)});

    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Watched w;
        w.q.SetCompressed(false);
        w.q.SetEncrypted(true);
        w.q.SetKey("right key");
        add(w.q, "kept", {42});
        const Bytes before = saved(w.q);
        TMemoryStream file = streamOf(bytes);
        try {
            w.q.LoadFromStream(file);
            ADD_FAILURE() << "loaded";
        } catch (const ECorruptFile& e) {
            EXPECT_EQ(e.Message(), "File is corrupt.");
        }
        EXPECT_EQ(w.corrupt, 1);
        EXPECT_FALSE(w.q.Compressed());
        EXPECT_TRUE(w.q.Encrypted());
        EXPECT_EQ(w.q.Key(), "right key");
        EXPECT_EQ(get(w.q, "kept"), Bytes{42});
        EXPECT_EQ(get(w.q, "one"), Bytes{});
    }
}

// The cipher cannot take an empty key or one whose length is a multiple of 256 (the length
// travels as one byte): a file marked enciphered is corrupt under such a key, never loaded
// as if it were plain.
TEST(QuabStreams, EnciphersMarkedFilesRefuseKeysTheCipherCannotTake)
{
    Bytes image = kExample;
    image[1] = '*';
    for (const std::string& key : {std::string(), std::string(256, 'k'), std::string(512, 'k')}) {
        SCOPED_TRACE(key.size());
        for (bool asked : {true, false}) {
            Watched w;
            add(w.q, "kept", {7});
            if (asked)
                w.q.OnAskForKey = [&](TQuabStreams*) { return key; };
            else
                w.q.SetKey(key);
            TMemoryStream file = streamOf(image);
            EXPECT_THROW(w.q.LoadFromStream(file), ECorruptFile);
            EXPECT_EQ(w.corrupt, 1);
            EXPECT_FALSE(w.q.Encrypted());
            EXPECT_EQ(get(w.q, "kept"), Bytes{7});
        }
    }
}

// A compressed file may announce far more than it holds: the load believes only what the data
// proves, so 838 bytes announcing 2 GiB of zeros (no signature) fail at once, in little memory.
TEST(QuabStreams, AnnouncedLengthIsNotBelievedBeforeTheDataProvesIt)
{
    Bytes image = {'&', ' '};
    const Bytes bomb = testdata::zeroBomb(0x7FFFFFFF);
    image.insert(image.end(), bomb.begin(), bomb.end());
    ASSERT_LT(image.size(), 900u);
    Watched w;
    TMemoryStream file = streamOf(image);
    EXPECT_THROW(w.q.LoadFromStream(file), ECorruptFile);
    EXPECT_EQ(w.corrupt, 1);

    if (testdata::kSanitizedMemory)
        GTEST_SKIP() << "the sanitizer's allocator makes resident-set figures meaningless";
    const auto growth = testdata::peakGrowth([&] {
        TQuabStreams q;
        TMemoryStream f = streamOf(image);
        // A regression fails on this cap instead of taking gigabytes from the machine.
        const rlim_t cap = static_cast<rlim_t>(testdata::statusKiB("VmSize") * 1024 + (std::int64_t{1} << 30));
        const rlimit limit{cap, cap};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            q.LoadFromStream(f);
        } catch (const ECorruptFile&) {
        }
    });
    ASSERT_TRUE(growth) << "the child failed";
    EXPECT_LT(*growth, std::int64_t{16} << 20) << "peak growth " << (*growth >> 20) << " MiB";
}

TEST(QuabStreams, WrongKeyIsACorruptFile)
{
    TQuabStreams source;
    source.SetEncrypted(true);
    source.SetKey("right key");
    add(source, "MEMO1", testdata::text(100));
    const Bytes image = saved(source);
    for (const std::string& wrong :
         {std::string("wrong key"), std::string(), std::string("right ke"), std::string(300, 'r')}) {
        SCOPED_TRACE(wrong);
        Watched w;
        add(w.q, "kept", {7});
        int asked = 0;
        w.q.OnAskForKey = [&](TQuabStreams*) {
            ++asked;
            return wrong;
        };
        TMemoryStream file = streamOf(image);
        EXPECT_THROW(w.q.LoadFromStream(file), ECorruptFile);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(w.corrupt, 1);
        EXPECT_EQ(w.q.Key(), "");
        EXPECT_EQ(get(w.q, "kept"), Bytes{7});
    }
}

TEST(QuabStreams, EqualNamesInAFileKeepTheLastData)
{
    // Two entries "A" and "a": the second replaces the first's data, the first's spelling stays.
    Bytes image = {0x20, 0x20, 1, 2, 3, 4, 5,   6, 7, 8,   2, 0, 0, 0, 1,
                   0,    'A',  1, 0, 0, 0, 'x', 1, 0, 'a', 1, 0, 0, 0, 'y'};
    TQuabStreams q;
    TMemoryStream file = streamOf(image);
    q.LoadFromStream(file);
    EXPECT_EQ(get(q, "A"), Bytes{'y'});
    q.SetCompressed(false);
    const Bytes out = saved(q);
    EXPECT_EQ(out, (Bytes{0x20, 0x20, 1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 0, 0, 1, 0, 'A', 1, 0, 0, 0, 'y'}));
}

namespace {
// A plain body of the given names (in the given order), each holding its own name's bytes.
Bytes bodyOf(const std::vector<std::string>& names)
{
    Bytes out = {0x20, 0x20, 1, 2, 3, 4, 5, 6, 7, 8};
    const auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    put(static_cast<std::uint32_t>(names.size()), 4);
    for (const std::string& n : names) {
        put(static_cast<std::uint32_t>(n.size()), 2);
        out.insert(out.end(), n.begin(), n.end());
        put(static_cast<std::uint32_t>(n.size()), 4);
        out.insert(out.end(), n.begin(), n.end());
    }
    return out;
}
}  // namespace

// Entries in any order, with names repeated in other letter cases, load to the same collection
// (first spelling, last data) and save in name order.
TEST(QuabStreams, EntriesLoadAndAddInAnyOrder)
{
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("Eintrag " + std::to_string(i));
    TQuabStreams inOrder;
    inOrder.SetCompressed(false);
    {
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::string& a, const std::string& b) { return CompareStreamNames(a, b) < 0; });
        TMemoryStream file = streamOf(bodyOf(sorted));
        inOrder.LoadFromStream(file);
    }
    const Bytes expected = saved(inOrder);
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const auto* order : {&reversed, &shuffled}) {
        TQuabStreams loaded, added;
        loaded.SetCompressed(false);
        added.SetCompressed(false);
        TMemoryStream file = streamOf(bodyOf(*order));
        loaded.LoadFromStream(file);
        EXPECT_EQ(saved(loaded), expected);
        for (const std::string& n : *order)
            add(added, n, Bytes(n.begin(), n.end()));
        EXPECT_EQ(saved(added), expected);
    }
    // Equal names in other letter cases: the first spelling stays, the last data wins.
    TQuabStreams q;
    TMemoryStream file = streamOf(bodyOf({"b", "A", "B", "a"}));
    q.LoadFromStream(file);
    EXPECT_EQ(get(q, "a"), Bytes{'a'});
    EXPECT_EQ(get(q, "B"), Bytes{'B'});
    q.SetCompressed(false);
    EXPECT_EQ(saved(q), (Bytes{0x20, 0x20, 1, 2, 3, 4, 5,   6, 7, 8,   2, 0, 0, 0, 1,
                               0,    'A',  1, 0, 0, 0, 'a', 1, 0, 'b', 1, 0, 0, 0, 'B'}));
}

// A load holds a big entry once besides the file: a compressed one expands straight into the
// entries (bytes after the last entry are not held at all), a plain one in memory is read
// where it lies.
TEST(QuabStreams, LoadHoldsEachEntryOnce)
{
    if (testdata::kSanitizedMemory)
        GTEST_SKIP() << "the sanitizer's allocator makes resident-set figures meaningless";
    constexpr std::size_t kEntry = std::size_t{64} << 20;
    const auto compressed = [](const Bytes& body) {
        TMemoryStream plain = streamOf(body), packed;
        packed.WriteBuffer("& ", 2);
        plain.SetPosition(2);  // the body follows the two markers
        CompressStream(plain, packed);
        return packed;
    };
    Bytes big = bodyOf({"x"});
    big[17] = 0, big[18] = 0, big[19] = 0, big[20] = 4;  // the entry holds 64 MiB
    big.resize(big.size() - 1 + kEntry, 0);
    Bytes trailing = bodyOf({"klein"});
    trailing.resize(trailing.size() + kEntry, 0);
    const struct {
        const char* name;
        TMemoryStream image;
        std::int64_t limit;
    } cases[] = {
        {"one big entry", compressed(big), std::int64_t(kEntry) + std::int64_t(kEntry) / 10},
        {"zeros after the last entry", compressed(trailing), std::int64_t{16} << 20},
        {"plain, one big entry", streamOf(big), 2 * std::int64_t(kEntry) + 2 * std::int64_t(kEntry) / 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto growth = testdata::peakGrowth([&] {
            TQuabStreams q;
            TMemoryStream file;
            file.WriteBuffer(c.image.Memory(), static_cast<std::size_t>(c.image.Size()));
            q.LoadFromStream(file);  // a failure is an exception, and no figure
        });
        ASSERT_TRUE(growth) << "the load failed";
        EXPECT_LT(*growth, c.limit) << "peak growth " << (*growth >> 20) << " MiB";
    }
}
