// AudioCues: the game's answer sounds for actions that have no designer sound event of their own, and
// the defaults that give every scene's game controller its sound events and a source to play them on.
#pragma once

#include <memory>

#include "core/AudioEvent.h"

namespace suds {

class GameController;
class RunnerGameController;

enum class AudioCue {
    Tap,            // the touch that starts a level
    Button,         // any panel button
    SteerStart,     // a finger goes down to steer
    Knockback,      // the runner is thrown back
    PipeIn,         // a cut piece drops into the pipe
    DispenserFull,  // a dispenser is full and goes to the shelf
    DishCleaned,    // a dirty dish is clean
    DishSelected,   // a dish or gate is picked up
    Drop,           // a picked-up gate or object is put down
    Purchase,       // a drawer or an upgrade is bought
    Refused,        // a purchase the player cannot afford
    Merge,          // two objects become one of the next level
    Win,
    Lose,
};

class AudioCues {
public:
    // Plays the cue on a free source of the audio pool (made when the scene has none). Cues that
    // come in bursts climb in pitch while they repeat.
    static void Play(AudioCue cue);
    // The name of the clip the cue plays (what the audio layer counts).
    static const char* ClipName(AudioCue cue);
    // The cue's sound event that Play uses, made once per pool and then shared; null without a
    // live pool.
    static std::shared_ptr<AudioEvent> Event(AudioCue cue);
    // A new event of the cue's sound, for a designer field of a scene being built.
    static std::shared_ptr<AudioEvent> NewEvent(AudioCue cue);

    // The run's audio pool: the first one made survives scene loads.
    static void EnsurePool();
    // A source of its own on the controller (for the events played on it) and the pool.
    static void EquipController(GameController& controller);
    // The above, plus the runner and fridge sound events that the designer has not set.
    static void EquipRunnerController(RunnerGameController& controller);
};

}  // namespace suds
