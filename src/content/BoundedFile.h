// BoundedFile: reads a designer's data file whole, but never more than a cap, and parses its JSON.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Log.h"

namespace suds::content {

enum class FileRead {
    Ok,
    Unreadable,  // missing, or a folder
    ReadError,   // opened, but reading failed part way
    TooLarge,    // more than the cap: read no further than the cap and one byte
    NotRegular,  // a pipe, a device or a socket: never opened for reading, so it cannot block
};

// The text of `path` into `text` when it is a regular file of at most `maxBytes`.
FileRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& text);

// The most a designer's file may hold.
inline constexpr size_t kDesignerFileMaxBytes = 1 << 20;

// Why a read of `path` failed, as a loader reports it ("...: the file can't be read"); empty for Ok.
std::string FileReadProblem(FileRead read, const std::string& path);

// The JSON document in `text`, read from `fileName`. Every content file's JSON passes through here
// before its loader checks it. Text that is not JSON answers nothing, with `error` (when given) as
// "file: line L, column C: not valid JSON (why)"; outside text in it is escaped.
std::optional<nlohmann::json> ParseContentJson(const std::string& text, const std::string& fileName,
                                               std::string* error);

// The text of a designer's file of at most 1 MB, or nothing with `error` set (escaped).
std::optional<std::string> ReadDesignerFile(const std::string& path, std::string& error);

// A designer's file of at most 1 MB read and parsed by `parse(text, path, &error)`, which answers an
// optional. A file that can't be read, is too large or is refused is logged, the message ending in
// `consequence` ("the level is not built"), and answers nothing; `problem` (when given) receives the
// message. `what` names the file for a reader ("The level file").
template <class Parse>
auto LoadDesignerFile(const std::string& path, const std::string& what, const std::string& consequence,
                      Parse&& parse, std::string* problem = nullptr)
    -> decltype(parse(std::string(), path, nullptr)) {
    std::string error;
    auto text = ReadDesignerFile(path, error);
    decltype(parse(std::string(), path, nullptr)) parsed;
    if (text) parsed = parse(*text, path, &error);
    if (!parsed) {
        if (!text) error = what + " " + error;
        LogError(error + "; " + consequence + ".");
        if (problem) *problem = error;
    }
    return parsed;
}

}  // namespace suds::content
