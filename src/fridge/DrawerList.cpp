// DrawerList: parsing the saved drawer numbers.
#include "fridge/DrawerList.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace suds {

namespace {
// Splits the saved text at commas and turns each piece into an int. Parse does the cutting and
// keeps a result for every piece, so its vector holds at least one entry.
int ParsePiece(std::string_view piece) {
    auto space = [](unsigned char ch) { return std::isspace(ch) != 0; };
    while (!piece.empty() && space(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
    while (!piece.empty() && space(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
    // from_chars accepts a leading minus but no plus.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return 0;
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece has to be used up: for "12a" from_chars stops at the a, and the piece counts
    // as 0.
    if (ec != std::errc() || end != piece.data() + piece.size()) return 0;
    return value;
}
}  // namespace

std::vector<int> DrawerList::Parse(const std::string& saved) {
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        const size_t comma = saved.find(',', start);
        const size_t end = comma == std::string::npos ? saved.size() : comma;
        out.push_back(ParsePiece(std::string_view(saved).substr(start, end - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace suds
