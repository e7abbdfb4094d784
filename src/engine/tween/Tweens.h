// Tweens: the game's entry point to the tween module of the current engine.
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace suds {

class Transform;

// Every function creates a tween that starts on the next frame with the OutQuad ease; a null
// target or an empty getter/setter is logged and gives a dead handle. Start values are read when
// the tween starts (after its delay). Durations are seconds (units per second once speed-based).
struct Tweens {
    // World and local position, all axes or one.
    static Tween Move(Transform* t, Vec3 to, float duration);
    static Tween LocalMove(Transform* t, Vec3 to, float duration);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween MoveZ(Transform* t, float to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalMoveZ(Transform* t, float to, float duration);

    // Rotation to Euler degrees, the short way round on each axis (relative: by exactly that much).
    static Tween Rotate(Transform* t, Vec3 eulerTo, float duration);
    static Tween LocalRotate(Transform* t, Vec3 eulerTo, float duration);
    static Tween RotateQuat(Transform* t, Quat to, float duration);
    static Tween LocalRotateQuat(Transform* t, Quat to, float duration);

    // Local scale.
    static Tween Scale(Transform* t, Vec3 to, float duration);
    static Tween Scale(Transform* t, float uniformTo, float duration);
    static Tween ScaleX(Transform* t, float to, float duration);
    static Tween ScaleY(Transform* t, float to, float duration);
    static Tween ScaleZ(Transform* t, float to, float duration);

    // Hops to `to` in `numJumps` arcs `jumpPower` high, landing exactly on it.
    static Tween Jump(Transform* t, Vec3 to, float jumpPower, int numJumps, float duration);
    static Tween LocalJump(Transform* t, Vec3 to, float jumpPower, int numJumps, float duration);

    // Springs the local scale / local position out by `punch` and back to where it started;
    // `vibrato` is the number of swings, `elasticity` (0..1) how far each swing goes back past
    // the start.
    static Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    // Shakes the local rotation by up to `strength` degrees per axis and returns to the start;
    // `randomness` (0..180) is how far each shake turns away from the last one. The directions come
    // from the engine's seeded random source.
    static Tween ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, float strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    // A material's main colour, or its alpha alone.
    static Tween Color(MaterialPtr material, suds::Color to, float duration);
    static Tween Fade(MaterialPtr material, float alpha, float duration);

    // Any value, through a getter and a setter.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
    static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
    static Tween To(std::function<suds::Color()> get, std::function<void(suds::Color)> set, suds::Color to,
                    float duration);

    // Calls `fn` once after `delay` seconds (real seconds when ignoreTimeScale).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);

    // An empty sequence to fill with Append, Join, Insert and friends.
    static suds::Sequence Sequence();

    // Kills every tween of that target (a Transform, a Material, or whatever SetTarget gave),
    // completing each first when asked; answers how many were killed. Kill and IsTweening cost
    // only that target's tweens, however many others run.
    static int Kill(const void* target, bool complete = false);
    static int Kill(const MaterialPtr& material, bool complete = false) {
        return Kill(material.get(), complete);
    }
    static int KillAll(bool complete = false);
    // Live tweens (tweens inside sequences count too).
    static int Count();
    static bool IsTweening(const void* target);
    static bool IsTweening(const MaterialPtr& material) { return IsTweening(material.get()); }
};

}  // namespace suds
