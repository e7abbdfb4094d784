// IdleLayout: the arcade idle scene's designer values, read from assets/idle.json.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/MeshRenderer.h"

namespace suds::content {

struct IdleLayout {
    struct Resource {
        std::string name;  // shown on the zone labels; unique
        float height = 0.3f;
        Vec3 scale{0.5f, 0.3f, 0.5f};
        Color color{1, 1, 1, 1};
        PrimitiveMesh mesh = PrimitiveMesh::Cube;
    };
    struct CollectZone {
        int resource = 0;  // index into resources
        Vec3 position{0, 0, 0};
        int capacity = 6;
    };
    struct Need {
        int resource = 0;  // index into resources
        int need = 1;
    };
    struct Building {
        std::string name;
        Vec3 position{0, 0, 0};
        Color color{0.9f, 0.6f, 0.4f, 1};
        std::vector<Need> needs;
    };
    // One round of the mode: the buildings with their needs and what finishing them pays.
    struct Stage {
        std::vector<Building> buildings;
        float completionPay = 50;
    };

    Vec3 cameraOffset{0, 14, -10};  // the camera's place, from the middle of the yard
    float cameraPitch = 52;         // degrees down
    Vec2 groundSize{30, 30};        // the fenced yard the character walks in
    Color groundColor{0.55f, 0.78f, 0.5f, 1};
    Vec3 playerPosition{0, 0, 0};
    float playerCapacity = 8;
    Color playerColor{0.98f, 0.6f, 0.25f, 1};
    float zoneSize = 3;
    float resourceCollectTime = 0.25f;
    float resourceCreationTime = 0.6f;
    float zoneFillSpeed = 720;
    std::string collectSound = "pop";  // names of the engine's sound library
    std::string dropSound = "coin";
    std::vector<Resource> resources;
    std::vector<CollectZone> collectZones;
    float deliveryPay = 2;  // money for every unit that lands in a building
    std::vector<Stage> stages;  // played in turn; after the last, the first again

    static std::string DefaultPath();
    // The layout in `text` (read from `fileName`); nothing, with `error` naming the file, the field
    // and what was expected, when it is refused.
    static std::optional<IdleLayout> Parse(const std::string& text, const std::string& fileName,
                                           std::string* error);
    // Reads and parses a file (at most 1 MB); nothing, logged, when it is missing or refused, with
    // `problem` (when given) set to the message.
    static std::optional<IdleLayout> Load(const std::string& path, std::string* problem = nullptr);
};

}  // namespace suds::content
