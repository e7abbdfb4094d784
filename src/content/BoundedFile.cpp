// BoundedFile: the capped whole-file read shared by the content loaders.
#include "content/BoundedFile.h"

#include <algorithm>
#include <fstream>

namespace suds::content {

FileRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileRead::Unreadable;
    // A piece at a time: a small file must not pay for clearing (and faulting in) the whole cap.
    constexpr size_t kPiece = 64 * 1024;
    text.clear();
    while (text.size() <= maxBytes) {
        const size_t had = text.size();
        const size_t want = std::min(kPiece, maxBytes + 1 - had);
        text.resize(had + want);
        in.read(text.data() + had, static_cast<std::streamsize>(want));
        const size_t got = static_cast<size_t>(in.gcount());
        text.resize(had + got);
        if (got < want) break;
    }
    if (text.size() > maxBytes) return FileRead::TooLarge;
    if (in.bad()) return FileRead::ReadError;
    return FileRead::Ok;
}

}  // namespace suds::content
