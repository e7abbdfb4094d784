// SceneBot: an autoplay player for one kind of scene; it reads the scene and answers pointer input.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/BotStyle.h"
#include "engine/Engine.h"
#include "engine/Input.h"

namespace suds::app {

// A bot plays as a person would: it may look at the scene to decide what to do, but it acts only
// through the pointer frames it returns (it never calls game code to make things happen).
class SceneBot {
public:
    virtual ~SceneBot() = default;
    // The pointer for the next frame.
    virtual PointerFrame Next(Engine& engine) = 0;
    // One short line on what the bot is doing, for progress output; empty when there is nothing new.
    virtual std::string Progress() { return {}; }
    // What the bot buys and whether it steers; a bot with no purchases or skill to vary ignores it.
    virtual void SetStyle(const BotStyle&) {}
};

using SceneBotFactory = std::function<std::unique_ptr<SceneBot>(uint64_t seed)>;

// Bots by scene: an exact scene name, or a prefix ending in '*' ("Level *").
class SceneBots {
public:
    static void Register(const std::string& scenePattern, SceneBotFactory factory);
    // The bot for `scene`, or null when no bot knows it.
    static std::unique_ptr<SceneBot> Make(const std::string& scene, uint64_t seed);
    // Registers every bot of the game (each bot's file adds itself here).
    static void RegisterAll();
};

}  // namespace suds::app
