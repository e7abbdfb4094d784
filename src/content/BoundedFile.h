// BoundedFile: reads a designer's data file whole, but never more than a cap.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/Log.h"

namespace suds::content {

enum class FileRead {
    Ok,
    Unreadable,  // missing, or a folder
    ReadError,   // opened, but reading failed part way
    TooLarge,    // more than the cap: read no further than the cap and one byte
};

// The text of `path` into `text` when it holds at most `maxBytes`.
FileRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& text);

// The most a designer's file may hold.
inline constexpr size_t kDesignerFileMaxBytes = 1 << 20;

// A designer's file of at most 1 MB read and parsed by `parse(text, path, &error)`, which answers an
// optional. A file that can't be read, is too large or is refused is logged, the message ending in
// `consequence` ("the level is not built"), and answers nothing. `what` names the file for a reader
// ("The level file").
template <class Parse>
auto LoadDesignerFile(const std::string& path, const std::string& what, const std::string& consequence,
                      Parse&& parse) -> decltype(parse(std::string(), path, nullptr)) {
    std::string text;
    const FileRead read = ReadBoundedFile(path, kDesignerFileMaxBytes, text);
    if (read == FileRead::Unreadable || read == FileRead::ReadError) {
        LogError(what + " " + path + " couldn't be read; " + consequence + ".");
        return std::nullopt;
    }
    if (read == FileRead::TooLarge) {
        LogError(path + ": the file is larger than 1 MB; " + consequence + ".");
        return std::nullopt;
    }
    std::string error;
    auto parsed = parse(text, path, &error);
    if (!parsed) LogError(error + "; " + consequence + ".");
    return parsed;
}

}  // namespace suds::content
