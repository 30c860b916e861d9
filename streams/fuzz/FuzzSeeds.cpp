// Writes seed inputs for the fuzz targets: compressed streams and collection files of
// every mode.   quab_fuzz_seeds OUTDIR
#include "platform/rtl/Streams.h"
#include "streams/QuabStreamCol.h"
#include "streams/QuabStreamRoutines.h"

#include <fstream>
#include <string>

using namespace quab;

// The temporary ofstream closes at the end of the statement, so the file is complete on return;
// binary mode keeps newline bytes untranslated.
static void write(const std::string& path, const TMemoryStream& s)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(s.Memory()), s.Size());
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string dir = argv[1];
    const std::string texts[] = {"", "a", std::string(300, 'x'),
                                 "The quick brown fox jumps over the lazy dog. "
                                 "The quick brown fox jumps over the lazy dog.",
                                 std::string(9000, 'q') + "tail"};
    int n = 0;
    for (const auto& t : texts) {
        TMemoryStream src, dst;
        src.WriteBuffer(t.data(), t.size());
        // Writing leaves the position at the end of the text, so it goes back to the start before
        // the stream is handed on.
        src.SetPosition(0);
        CompressStream(src, dst);
        write(dir + "/lh5-" + std::to_string(n++), dst);
    }
    // Bit 0 of mode turns compression on and bit 1 encryption: 0 is plain, 1 compressed, 2
    // encrypted, 3 both.
    for (int mode = 0; mode < 4; ++mode) {
        TQuabStreams q;
        q.SetCompressed(mode & 1);
        q.SetEncrypted(mode & 2);
        q.SetKey("KLOT");
        for (int i = 0; i < 3; ++i) {
            TMemoryStream s;
            // The i + 1 skips the empty text: MEMO1 holds "a", MEMO2 the 300 x's and MEMO3 the
            // repeated sentence.
            s.WriteBuffer(texts[i + 1].data(), texts[i + 1].size());
            q.AddStream("MEMO" + std::to_string(i + 1), &s);
        }
        TMemoryStream file;
        q.SaveToStream(file);
        write(dir + "/file-" + std::to_string(mode), file);
    }
    return 0;
}
