// Zip archives through libzip: reading entries of a workbook, making a document in memory.
#include "platform/office/OfficeFiles.h"

#include "platform/vcl/FileNames.h"

#include <cerrno>
#include <cstring>
#include <zip.h>

namespace office::files {

TZipReader::TZipReader(const QString& fileName) : zip_(nullptr), fileName_(fileName)
{
    // Checked first, so a missing or unreadable file is told from a damaged one.
    CheckReadable(fileName);
    // The name goes to libzip as the bytes vcl::EncodeName gives, so a file whose name is not
    // UTF-8 can still be opened.
    const QByteArray path = vcl::EncodeName(fileName);
    int error = 0;
    zip_ = zip_open(path.constData(), ZIP_RDONLY, &error);
    if (!zip_) {
        zip_error_t z;
        zip_error_init_with_code(&z, error);
        // The text is copied into a std::string because zip_error_fini frees what the error object
        // owns, and the message is needed after that.
        const std::string why = zip_error_strerror(&z);
        zip_error_fini(&z);
        Damaged(fileName, "the zip archive cannot be read (" + why + ")");
    }
}

TZipReader::~TZipReader()
{
    if (zip_)
        zip_discard(zip_);
}

// zip_name_locate returns an index counted from 0, or -1 when the name is absent, so the first
// entry also counts as found. With flags 0 the name must match in full and in case.
bool TZipReader::Has(const std::string& entry) const { return zip_name_locate(zip_, entry.c_str(), 0) >= 0; }

std::string TZipReader::Read(const std::string& entry, std::size_t limit) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip_, entry.c_str(), 0, &st) != 0)
        Damaged(fileName_, "the archive has no " + entry);
    // Refuses an oversized entry before inflating anything. libzip marks which fields of the stat
    // it filled, so the size counts only when ZIP_STAT_SIZE is set.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > limit)
        Damaged(fileName_, entry + " is larger than " + std::to_string(limit) + " bytes");
    zip_file_t* file = zip_fopen(zip_, entry.c_str(), 0);
    if (!file)
        Damaged(fileName_, entry + ": " + zip_strerror(zip_));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            const std::string why = zip_file_strerror(file);
            zip_fclose(file);
            Damaged(fileName_, entry + ": " + why);
        }
        if (n == 0)
            break;
        // The size in the directory may lie: the limit holds for what is really inflated.
        if (bytes.size() + std::size_t(n) > limit) {
            zip_fclose(file);
            Damaged(fileName_, entry + " is larger than " + std::to_string(limit) + " bytes");
        }
        bytes.append(buffer, std::size_t(n));
    }
    if (zip_fclose(file) != 0)
        Damaged(fileName_, entry + " is damaged");
    return bytes;
}

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        throw EOleException("Cannot make a zip archive: out of memory");
    // The archive takes over one reference to the buffer, which zip_close or zip_discard releases.
    // This extra reference keeps the bytes alive until the final zip_source_free.
    zip_source_keep(buffer);  // read back after the archive is closed
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // The reason arrives as a std::string, copied at the call, so it outlives the archive or error
    // object that fail then frees.
    auto fail = [&](const std::string& why) {
        if (zip)
            zip_discard(zip);
        zip_source_free(buffer);
        zip_error_fini(&error);
        throw EOleException("Cannot make a zip archive: " + why);
    };
    if (!zip)
        fail(zip_error_strerror(&error));
    for (const auto& [name, bytes] : entries) {
        // The last argument, 0, leaves the bytes with the caller: libzip reads them only in
        // zip_close, so entries must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (!data || zip_file_add(zip, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes ownership of the source only when it succeeds; after a failure it
            // is still ours to free.
            if (data)
                zip_source_free(data);
            fail(zip_strerror(zip));
        }
    }
    if (zip_close(zip) != 0)
        fail(zip_strerror(zip));
    // A successful zip_close has freed the archive. Null keeps a later fail from discarding it
    // again.
    zip = nullptr;
    std::string out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_open(buffer) != 0 || zip_source_stat(buffer, &st) != 0)
        fail("cannot read the archive back");
    out.resize(std::size_t(st.size));
    const zip_int64_t n = zip_source_read(buffer, out.data(), st.size);
    zip_source_close(buffer);
    if (n < 0 || zip_uint64_t(n) != st.size)
        fail("cannot read the archive back");
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

}  // namespace office::files
