// TQuabStreams: named in-memory byte streams kept together and stored in one file,
// optionally compressed (-lh5-) and enciphered (Blowfish). See DESIGN.md for the file format.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rtl {
class TStream;
class TMemoryStream;
}  // namespace rtl

namespace quab {

using rtl::TMemoryStream;
using rtl::TStream;
class TQuabStreams;

using rtl::Exception;
// Raised with "File is corrupt." for every file the collection cannot read.
RTL_DECLARE_EXCEPTION(ECorruptFile, Exception);
// Raised by a save that would need a key the cipher does not accept.
RTL_DECLARE_EXCEPTION(EKeyRefused, Exception);

// Asked for the key of an enciphered file; returns the key to try.
using TOnAskForKey = std::function<std::string(TQuabStreams* sender)>;
using TNotifyEvent = std::function<void(TQuabStreams* sender)>;

class TQuabStreams {
public:
    TQuabStreams();
    ~TQuabStreams();
    TQuabStreams(const TQuabStreams&) = delete;
    TQuabStreams& operator=(const TQuabStreams&) = delete;

    // Compress on save; after a load, whether the file was compressed. True at first.
    bool Compressed() const { return FCompressed; }
    void SetCompressed(bool value) { FCompressed = value; }
    // Encipher on save (a key is then required); after a load, whether the file was enciphered.
    bool Encrypted() const { return FEncrypted; }
    void SetEncrypted(bool value) { FEncrypted = value; }
    // The key for saving, and for loading when OnAskForKey is not assigned.
    const std::string& Key() const { return FKey; }
    void SetKey(const std::string& value) { FKey = value; }

    TOnAskForKey OnAskForKey;
    TNotifyEvent OnCorrupt;

    // Files a copy of the whole of stream (it is left at its end) under name; an existing entry
    // of that name in any letter case keeps its spelling and gets the new copy. An empty name
    // or a null stream does nothing; a name Windows-1252 cannot hold raises EConvertError.
    void AddStream(const std::string& name, TMemoryStream* stream);
    // Writes the copy filed under name at stream's position, then rewinds stream. An unknown
    // name only rewinds; an empty name does nothing.
    void GetStream(const std::string& name, TMemoryStream& stream) const;
    void ClearStreams();

    // Replaces the file (through a symbolic link, the file it points to) by way of a temporary
    // file beside it: a failure leaves the old file intact and raises EInOutError.
    void SaveToFile(const std::string& fileName) const;
    // Writes the collection at stream's position. Raises EKeyRefused, before writing anything,
    // when Encrypted is set and Key is empty or refused by the cipher.
    void SaveToStream(TStream& stream) const;
    void LoadFromFile(const std::string& fileName);
    // Replaces the collection with the one stored in stream (read from its start). On any fault
    // the collection and the properties stay as they were, OnCorrupt fires and ECorruptFile is raised.
    void LoadFromStream(TStream& stream);

    // Fires OnCorrupt and raises ECorruptFile.
    [[noreturn]] void DoCorrupt();

    // Names as Windows-1252 bytes (as in the file), letter case ignored: the file's entry order.
    struct NameOrder {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    // A name's first spelling and its own copy of the bytes.
    using List = std::map<std::string, std::vector<std::uint8_t>, NameOrder>;

private:
    void WriteStreams(TMemoryStream& body) const;
    static bool ReadStreams(const std::uint8_t* body, std::size_t size, List& into);
    static void WriteStreamName(const std::string& name, TMemoryStream& body);

    bool FCompressed = true;
    bool FEncrypted = false;
    std::string FKey;
    List FStreams;  // sorted by name, letter case ignored
};

// Orders names by their Windows-1252 bytes without regard to letter case; the file's entry
// order. A name Windows-1252 cannot hold equals no other.
int CompareStreamNames(const std::string& a, const std::string& b);

}  // namespace quab
