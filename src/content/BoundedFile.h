// BoundedFile: reads a designer's data file whole, but never more than a cap.
#pragma once

#include <cstddef>
#include <string>

namespace suds::content {

enum class FileRead {
    Ok,
    Unreadable,  // missing, or a folder
    ReadError,   // opened, but reading failed part way
    TooLarge,    // more than the cap: read no further than the cap and one byte
};

// The text of `path` into `text` when it holds at most `maxBytes`.
FileRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& text);

}  // namespace suds::content
