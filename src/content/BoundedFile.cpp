// BoundedFile: the capped whole-file read and the JSON parse shared by the content loaders.
#include "content/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "content/AssetOverrides.h"
#include "engine/util/Printable.h"

namespace suds::content {

namespace {

// Closes the descriptor on every way out.
struct FileHandle {
    int fd = -1;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

// Records where the parser stopped; the document is built as usual otherwise.
class PositionedSax : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit PositionedSax(nlohmann::json& root) : json_sax_dom_parser(root, false) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        failed = true;
        // The position counts the characters read, the one the parser stopped at included.
        at = position > 0 ? position - 1 : 0;
        reason = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: why": keep the why.
        if (const size_t colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
        return false;
    }
    bool failed = false;
    size_t at = 0;
    std::string reason;
};

}  // namespace

FileRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& text) {
    text.clear();
    // Opened without waiting: a pipe put where a content file belongs must not hang the game.
    FileHandle file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return FileRead::Unreadable;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return FileRead::ReadError;
    if (S_ISDIR(info.st_mode)) return FileRead::Unreadable;
    if (!S_ISREG(info.st_mode)) return FileRead::NotRegular;
    // A piece at a time: a small file must not pay for clearing (and faulting in) the whole cap.
    constexpr size_t kPiece = 64 * 1024;
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxBytes) break;
            text.resize(std::min(text.size() + kPiece, maxBytes + 1));
        }
        const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            text.clear();
            return FileRead::ReadError;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    if (text.size() > maxBytes) return FileRead::TooLarge;
    return FileRead::Ok;
}

std::string FileReadProblem(FileRead read, const std::string& path) {
    const std::string at = Printable(path);
    switch (read) {
        case FileRead::Ok:
            return "";
        case FileRead::Unreadable:
            return at + " couldn't be read";
        case FileRead::ReadError:
            return at + " couldn't be read to its end";
        case FileRead::TooLarge:
            return at + ": the file is larger than 1 MB";
        case FileRead::NotRegular:
            return at + ": not a regular file (a pipe or a device is never read)";
    }
    return at + " couldn't be read";
}

std::optional<std::string> ReadDesignerFile(const std::string& path, std::string& error) {
    std::string text;
    const FileRead read = ReadBoundedFile(path, kDesignerFileMaxBytes, text);
    if (read != FileRead::Ok) {
        error = FileReadProblem(read, path);
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::json> ParseContentJson(const std::string& text, const std::string& fileName,
                                               std::string* error) {
    nlohmann::json doc;
    PositionedSax sax(doc);
    nlohmann::json::sax_parse(text, &sax);
    if (!sax.failed) {
        // A designer's --set values are patched in here, so they pass the same checks as the file.
        AssetOverrides::Apply(doc, fileName);
        return doc;
    }
    const size_t at = std::min(sax.at, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    if (error)
        *error = Printable(fileName + ": line " + std::to_string(line) + ", column " +
                           std::to_string(at - lineStart + 1) + ": not valid JSON (" + sax.reason + ")");
    return std::nullopt;
}

}  // namespace suds::content
