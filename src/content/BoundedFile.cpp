// BoundedFile: the capped whole-file read shared by the content loaders.
#include "content/BoundedFile.h"

#include <fstream>

namespace suds::content {

FileRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileRead::Unreadable;
    text.assign(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) return FileRead::TooLarge;
    if (in.bad()) return FileRead::ReadError;
    return FileRead::Ok;
}

}  // namespace suds::content
