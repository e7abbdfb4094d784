// Printable: echoing outside text (arguments, paths, file contents) as one printable line.
#pragma once

#include <string>
#include <string_view>

namespace suds {

// `text` with every byte a terminal could act on written as an escape: \n, \r, \t, \\ and \xHH for
// the other control characters, DEL, the C1 controls and bytes that are not UTF-8. Printable
// ASCII and well-formed UTF-8 letters stay as they are.
std::string Printable(std::string_view text);

// Printable(text) in single quotes, a quote inside written as \'; longer texts are cut at
// `maxChars` bytes and end in "...".
std::string Quote(std::string_view text, size_t maxChars = 200);

}  // namespace suds
