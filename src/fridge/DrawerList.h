// DrawerList: the saved list of bought drawers (",3,6"), read piece by piece.
#pragma once

#include <string>
#include <vector>

namespace suds {

struct DrawerList {
    // The saved text split at every comma, each piece read as a whole number after trimming
    // spaces; a piece that does not parse (empty, letters, out of int range) counts as 0. ",3,6"
    // gives {0, 3, 6}; "" gives {0}.
    static std::vector<int> Parse(const std::string& saved);
    // The text with `drawer` appended as the list stores it.
    static std::string Append(const std::string& saved, int drawer) {
        return saved + "," + std::to_string(drawer);
    }
};

}  // namespace suds
