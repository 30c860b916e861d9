// Writes the seed corpus of the .xls fuzz target into a folder: the workbook LibreOffice wrote
// (BIFF8 in a compound file) and small bare BIFF2, BIFF3 and BIFF4 worksheets.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Two bytes, low byte first: 0x0209 becomes 09 02.
std::string u16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// Id, length and data, so an empty record such as 0x000A is the four bytes 0A 00 00 00. The length
// has 16 bits, which limits the data to 65535 bytes.
std::string record(unsigned id, const std::string& data) { return u16(id) + u16(unsigned(data.size())) + data; }

void put(const std::filesystem::path& file, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement.
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: office_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    std::ifstream book(std::filesystem::path(OFFICE_TEST_DATA_DIR) / "formulas-biff8.xls", std::ios::binary);
    put(dir / "formulas-biff8.xls", std::string(std::istreambuf_iterator<char>(book), {}));
    // Seven bytes: row 0, column 1 and three zero bytes. The count-and-character constructor is
    // used for zeros because a plain literal would end at its first NUL.
    const std::string cell2 = u16(0) + u16(1) + std::string(3, 0);
    // Six bytes, from three 16-bit values, the first two being row 1 and column 0.
    const std::string cell = u16(1) + u16(0) + u16(0);
    // Texts carry their length in front: std::string(1, 5) is one byte of value 5, for the five
    // characters of "d/m/y".
    put(dir / "biff2.xls", record(0x0009, u16(0x0200) + u16(0x0010)) + record(0x001E, std::string(1, 5) + "d/m/y") +
                               record(0x0004, cell2 + std::string(1, 2) + "ab") +
                               record(0x0006, cell2 + std::string(6, 0) + "\xFF\xFF" + std::string(3, 0)) +
                               record(0x0007, std::string(1, 1) + "s") + record(0x000A, ""));
    put(dir / "biff3.xls", record(0x0209, u16(0x0300) + u16(0x0010) + u16(0)) + record(0x0243, std::string(12, 0)) +
                               record(0x0204, cell + u16(2) + "ab") + record(0x027E, cell + "\x06\x00\x00\x00") +
                               record(0x0206, cell + std::string(8, 0) + std::string(6, 0)) + record(0x000A, ""));
    // Two runs of records, each opened by 0x0409 and closed by an empty 0x000A. The cells are in
    // the second, so a reader that stopped at the first end would find none.
    put(dir / "biff4.xls", record(0x0409, u16(0x0400) + u16(0x0100) + u16(0)) + record(0x000A, "") +
                               record(0x0409, u16(0x0400) + u16(0x0010) + u16(0)) +
                               record(0x041E, u16(0) + std::string(1, 5) + "d/m/y") +
                               record(0x0443, std::string(12, 0)) + record(0x0203, cell + std::string(8, 0)) +
                               record(0x0205, cell + "\x07\x01") + record(0x000A, ""));
    return 0;
}
