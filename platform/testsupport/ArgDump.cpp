// A target program for tests of program starts: writes the folder it runs in and the exact bytes
// of each argument it received, each followed by a NUL, to the file named by $ARGDUMP_OUT (through
// a temporary file, so a reader never sees half of it).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* out = std::getenv("ARGDUMP_OUT");
    if (!out)
        return 2;
    std::string bytes;
    char folder[4096];
    bytes += ::getcwd(folder, sizeof folder) ? folder : "?";
    bytes += '\0';
    for (int i = 1; i < argc; ++i) {
        bytes.append(argv[i], std::strlen(argv[i]));
        bytes += '\0';
    }
    std::string temporary = std::string(out) + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return 3;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        return 3;
    return std::rename(temporary.c_str(), out) == 0 ? 0 : 3;
}
