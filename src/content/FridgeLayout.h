// FridgeLayout: the organizing level's designer values, read from assets/fridge.json.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace suds::content {

struct FridgeLayout {
    struct Drawer {
        int gridCount = 24;
        int price = 0;  // 0: always open, no lock
        int covers = 1;
        bool little = false;
    };
    struct Dish {
        std::string kind;  // plate, glass_1 .. glass_4, in this order
        int money = 5;
        int cells = 1;  // rows of the tray the dish takes
        Color color{1, 1, 1, 1};
    };

    Vec3 cameraPosition{0, 17, -30};
    float cameraPitch = 30;  // degrees down
    Vec3 fridgePosition{0, 0, 0};
    int columns = 2;
    float drawerWidth = 5.2f;
    float drawerHeight = 3.2f;
    std::vector<Drawer> drawers;
    std::vector<Dish> dishes;  // exactly five, by dish type
    int boxModels = 6;         // dish models on each box of the rack

    static std::string DefaultPath();
    // The layout in `text` (read from `fileName`); nothing, with `error` naming the file, the field
    // and what was expected, when it is refused.
    static std::optional<FridgeLayout> Parse(const std::string& text, const std::string& fileName,
                                             std::string* error);
    // Reads and parses a file (at most 1 MB); nothing, logged, when it is missing or refused, with
    // `problem` (when given) set to the message.
    static std::optional<FridgeLayout> Load(const std::string& path, std::string* problem = nullptr);
};

}  // namespace suds::content
