// BotStyle: how the autoplay bot plays: what it buys (strategy) and whether it steers (skill).
#pragma once

#include <optional>
#include <string_view>

namespace suds::app {

enum class BotStrategy {
    Greedy,      // the cheapest affordable upgrade at every start panel
    KnifeFirst,  // saves for the knife until it is at its last level, then as greedy
    Saver,       // buys only when the money covers two upgrades, then both
    None,        // buys nothing
};

enum class BotSkill {
    Full,  // steers, aims, drags dishes into drawers
    None,  // taps start and the panels' buttons, nothing else
};

struct BotStyle {
    BotStrategy strategy = BotStrategy::Greedy;
    BotSkill skill = BotSkill::Full;
    bool operator==(const BotStyle&) const = default;
};

// The names the command line and the recordings use (header only: the browser build has them too).
struct StrategyEntry {
    BotStrategy value;
    std::string_view name;
};
inline constexpr StrategyEntry kStrategies[] = {{BotStrategy::Greedy, "greedy"},
                                                {BotStrategy::KnifeFirst, "knife-first"},
                                                {BotStrategy::Saver, "saver"},
                                                {BotStrategy::None, "none"}};

inline std::string_view StrategyName(BotStrategy s) {
    for (const StrategyEntry& e : kStrategies)
        if (e.value == s) return e.name;
    return "greedy";
}

inline std::string_view SkillName(BotSkill s) {
    return s == BotSkill::None ? "none" : "full";
}

inline std::optional<BotStrategy> StrategyNamed(std::string_view name) {
    for (const StrategyEntry& e : kStrategies)
        if (e.name == name) return e.value;
    return std::nullopt;
}

inline std::optional<BotSkill> SkillNamed(std::string_view name) {
    if (name == "full") return BotSkill::Full;
    if (name == "none") return BotSkill::None;
    return std::nullopt;
}

// "greedy, knife-first, saver, none" and "full, none", for error messages.
inline constexpr const char* kStrategyNames = "greedy, knife-first, saver, none";
inline constexpr const char* kSkillNames = "full, none";

}  // namespace suds::app
