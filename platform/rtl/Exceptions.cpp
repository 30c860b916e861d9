// Exception helpers.
#include "platform/rtl/Exceptions.h"

#include <cstring>

namespace rtl {

// Builds the text of file failures, omitting the reason when the code is 0, and raises the silent
// EAbort.
std::string IoErrorText(const std::string& what, const std::string& file, int errorCode)
{
    std::string text = what + ": " + file;
    if (errorCode != 0) {
        text += ": ";
        text += std::strerror(errorCode);
    }
    return text;
}

void Abort() { throw EAbort("Operation aborted"); }

}  // namespace rtl
