// Tweens: builds each kind of tween from a target and its value accessors.
#include "engine/tween/Tweens.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"

namespace suds {

namespace {

// Bad numbers from data files must not reach the timeline: negative or NaN durations read as 0.
float CheckDuration(float d, const char* what) {
    // Infinity passes the first test, so isfinite is needed as well; NaN already fails the first
    // because every comparison with it is false. Zero is a valid duration and passes without a
    // warning.
    if (d >= 0 && std::isfinite(d)) return d;
    LogWarning(std::string("Tween: ") + what + " duration " + std::to_string(d) + " read as 0");
    return 0;
}

// Raises a count below 1 to 1 and names both the tween and the field in the log: zero jumps gives
// "Tween: Jump jumps 0 read as 1". Callers run it before Shaped, which stores the count unchecked.
int AtLeastOne(int n, const char* what, const char* field) {
    if (n >= 1) return n;
    LogWarning(std::string("Tween: ") + what + " " + field + " " + std::to_string(n) + " read as 1");
    return 1;
}

using Getter = Vec3 (Transform::*)() const;
using Setter = void (Transform::*)(const Vec3&);

// Valid only for an access built by AxisAccess, EulerAccess or QuatAccess, which store a Transform
// in `object`. The material accessors keep a Material in the same untyped field and do their own
// cast.
Transform& TransformOf(const TweenAccess& a) {
    return *static_cast<Transform*>(a.object);
}

// All three axes (axis < 0) or one of them; a one-axis tween leaves the other axes to whoever
// else moves them.
template <Getter G, Setter S>
Vec4 GetAxes(const TweenAccess& a) {
    const Vec3 v = (TransformOf(a).*G)();
    // A single axis always travels in x, whichever axis it is: with axis 1, (3, 5, 7) reads as (5,
    // 0, 0, 0). The one-axis tweens put their end value in x to match.
    return a.axis < 0 ? Vec4(v, 0) : Vec4(v[a.axis], 0, 0, 0);
}

template <Getter G, Setter S>
void SetAxes(const TweenAccess& a, const Vec4& v) {
    Transform& t = TransformOf(a);
    if (a.axis < 0) return (t.*S)(Vec3(v));
    // The vector is read afresh on every write, so changes made to the other axes since the last
    // frame survive. With axis 1 and v.x = 6, a transform now at (3, 5, 7) is set to (3, 6, 7).
    Vec3 p = (t.*G)();
    p[a.axis] = v.x;
    (t.*S)(p);
}

// G and S are template arguments, so each pair gets its own plain functions that fit the raw
// pointers in TweenAccess; only the transform and the axis are stored per tween. Both must work in
// the same space, because SetAxes writes back the axes it has just read through G.
template <Getter G, Setter S>
TweenAccess AxisAccess(Transform* t, int axis) {
    TweenAccess a;
    a.get = &GetAxes<G, S>;
    a.set = &SetAxes<G, S>;
    a.object = t;
    a.axis = axis;
    return a;
}

TweenAccess PositionAccess(Transform* t, bool local, int axis = -1) {
    return local ? AxisAccess<&Transform::localPosition, &Transform::SetLocalPosition>(t, axis)
                 : AxisAccess<&Transform::position, &Transform::SetPosition>(t, axis);
}

// Scale has only a local form here, hence no `local` parameter as in PositionAccess.
TweenAccess ScaleAccess(Transform* t, int axis = -1) {
    return AxisAccess<&Transform::localScale, &Transform::SetLocalScale>(t, axis);
}

// The vector keeps w last, so the identity rotation travels as (0, 0, 0, 1).
Vec4 QuatToVec(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// The Quat constructor takes w first, so the components are reordered here; this must stay the
// exact inverse of QuatToVec.
Quat VecToQuat(const Vec4& v) {
    return {v.w, v.x, v.y, v.z};
}

// For accessors that handle one whole value: axis stays -1 and is not looked at. The lambdas
// passed in must capture nothing, or they would not convert to function pointers; they reach their
// object through the TweenAccess argument.
TweenAccess Plain(void* object, Vec4 (*get)(const TweenAccess&),
                  void (*set)(const TweenAccess&, const Vec4&)) {
    TweenAccess a;
    a.get = get;
    a.set = set;
    a.object = object;
    return a;
}

// Converts between the stored rotation and Euler degrees on every read and write. Several Euler
// triples describe the same orientation, so a read may return other numbers than those last
// written.
TweenAccess EulerAccess(Transform* t, bool local) {
    if (local)
        return Plain(
            t, [](const TweenAccess& a) { return Vec4(math::ToEuler(TransformOf(a).localRotation()), 0); },
            [](const TweenAccess& a, const Vec4& v) {
                TransformOf(a).SetLocalRotation(math::Euler(Vec3(v)));
            });
    return Plain(
        t, [](const TweenAccess& a) { return Vec4(math::ToEuler(TransformOf(a).rotation()), 0); },
        [](const TweenAccess& a, const Vec4& v) { TransformOf(a).SetRotation(math::Euler(Vec3(v))); });
}

// Moves the quaternion's four components unchanged, without normalising. Used by the Slerp tweens
// and by ShakeRotation, whose start value is a quaternion too.
TweenAccess QuatAccess(Transform* t, bool local) {
    if (local)
        return Plain(
            t, [](const TweenAccess& a) { return QuatToVec(TransformOf(a).localRotation()); },
            [](const TweenAccess& a, const Vec4& v) { TransformOf(a).SetLocalRotation(VecToQuat(v)); });
    return Plain(
        t, [](const TweenAccess& a) { return QuatToVec(TransformOf(a).rotation()); },
        [](const TweenAccess& a, const Vec4& v) { TransformOf(a).SetRotation(VecToQuat(v)); });
}

// The accessors capture the raw transform: the guard ends the tween before they could run on a
// destroyed one.
Tween OnTransform(Transform* t, const char* what, TweenShape shape, Vec4 end, float dur,
                  TweenAccess (*access)(Transform*, bool, int), bool local, int axis = -1) {
    // Checked before the accessors are built, since they would dereference the pointer. The
    // default Tween returned is a dead handle.
    if (!t) {
        LogWarning(std::string("Tween: ") + what + " on a missing transform skipped");
        return {};
    }
    TweenRecipe recipe;
    recipe.access = access(t, local, axis);
    recipe.shape = shape;
    recipe.end = end;
    recipe.duration = CheckDuration(dur, what);
    // The same transform fills several roles: the accessors write to it, `target` is the key that
    // Kill and IsTweening look up, `place` decides whether the tween counts as far, and `guard`
    // ends it once the transform is destroyed. All must name the same object.
    recipe.target = t;
    recipe.place = t;
    recipe.guard = RefBase(t);
    return Engine::Get().tweens().Create(std::move(recipe));
}

// Pos, Scl, Eul and Qua share one signature, so OnTransform and Shaped can take any of them as a
// plain function pointer. Each ignores the arguments that mean nothing to its value.
TweenAccess Pos(Transform* t, bool local, int axis) {
    return PositionAccess(t, local, axis);
}
// The local flag is ignored; callers pass true only to fill the parameter.
TweenAccess Scl(Transform* t, bool, int axis) {
    return ScaleAccess(t, axis);
}
// The axis is ignored, as a rotation is always tweened whole.
TweenAccess Eul(Transform* t, bool local, int) {
    return EulerAccess(t, local);
}
TweenAccess Qua(Transform* t, bool local, int) {
    return QuatAccess(t, local);
}

// Like OnTransform, but for shapes that need more than an end value. What `end` and `power` mean
// depends on the shape: Jump takes a landing point and a height, Punch an offset and an
// elasticity, Shake degrees per axis and a randomness.
Tween Shaped(Transform* t, const char* what, TweenShape shape, Vec4 end, float dur,
             TweenAccess (*access)(Transform*, bool, int), bool local, float power, int count,
             bool fadeOut = true) {
    if (!t) {
        LogWarning(std::string("Tween: ") + what + " on a missing transform skipped");
        return {};
    }
    TweenRecipe recipe;
    // These shapes always work on the whole value, so there is no axis to pass.
    recipe.access = access(t, local, -1);
    recipe.shape = shape;
    recipe.end = end;
    recipe.duration = CheckDuration(dur, what);
    recipe.target = t;
    recipe.place = t;
    recipe.guard = RefBase(t);
    recipe.power = power;
    recipe.count = count;
    recipe.fadeOut = fadeOut;
    return Engine::Get().tweens().Create(std::move(recipe));
}

// The access arrives already built, possibly around a null material, but it is dropped unused when
// `m` is empty. Shape stays Lerp, and with no `place` the tween is never treated as far.
Tween OnMaterial(const MaterialPtr& m, const char* what, TweenAccess access, Vec4 end, float dur) {
    if (!m) {
        LogWarning(std::string("Tween: ") + what + " on a missing material skipped");
        return {};
    }
    TweenRecipe recipe;
    recipe.access = std::move(access);
    recipe.end = end;
    recipe.duration = CheckDuration(dur, what);
    // The raw address is the key, matching the MaterialPtr overloads of Kill and IsTweening, which
    // pass material.get().
    recipe.target = m.get();
    // `material` is a weak_ptr, so this adds no ownership; it lets the tween end once the last
    // owner lets go.
    recipe.material = m;
    return Engine::Get().tweens().Create(std::move(recipe));
}

// Sets no target, guard or material, so Kill by target cannot find the tween until SetTarget gives
// it one. `valid` is passed in because the functions are already wrapped inside `access` by now.
Tween OnValue(const char* what, bool valid, TweenAccess access, Vec4 end, float dur) {
    if (!valid) {
        LogWarning(std::string("Tween: ") + what + " without a getter and a setter skipped");
        return {};
    }
    TweenRecipe recipe;
    recipe.access = std::move(access);
    recipe.end = end;
    recipe.duration = CheckDuration(dur, what);
    return Engine::Get().tweens().Create(std::move(recipe));
}

Vec4 ColorToVec(const suds::Color& c) {
    return {c.r, c.g, c.b, c.a};
}
suds::Color VecToColor(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

// The ToVec overloads pad unused components with 0, and FromVec reads back only those its type
// uses. A float sits in x, where TweenAccess::Get and Set expect it.
Vec4 ToVec(float x) {
    return {x, 0, 0, 0};
}
Vec4 ToVec(Vec2 v) {
    return {v, 0, 0};
}
Vec4 ToVec(Vec3 v) {
    return {v, 0};
}
Vec4 ToVec(const suds::Color& c) {
    return ColorToVec(c);
}

template <class T>
T FromVec(const Vec4& v) {
    if constexpr (std::is_same_v<T, float>) {
        return v.x;
    } else if constexpr (std::is_same_v<T, suds::Color>) {
        return VecToColor(v);
    } else {
        // Vec2 and Vec3 take the leading components: (1, 2, 0, 0) becomes the Vec2 (1, 2).
        return T(v);
    }
}

// The game's getter and setter, called straight from the tween's plain accessors.
template <class T>
TweenAccess ValueAccess(std::function<T()> get, std::function<void(T)> set) {
    TweenAccess a;
    if constexpr (std::is_same_v<T, float>) {
        // Filling these two is enough for floats: TweenAccess::Get and Set test them first, so the
        // plain pointers may stay null.
        a.getFloat = std::move(get);
        a.setFloat = std::move(set);
    } else {
        // The functions are looked up in the TweenAccess passed in, not in this local one, so they
        // are still found after the recipe has been moved. get_if cannot give null here, because
        // `value` is set below with the same T.
        a.get = [](const TweenAccess& a) { return ToVec(std::get_if<ValueAccessors<T>>(&a.value)->get()); };
        a.set = [](const TweenAccess& a, const Vec4& v) {
            std::get_if<ValueAccessors<T>>(&a.value)->set(FromVec<T>(v));
        };
        // ValueAccessors declares `set` before `get`, so the order is the reverse of this
        // function's parameters.
        a.value = ValueAccessors<T>{std::move(set), std::move(get)};
    }
    return a;
}

template <class T>
Tween ValueTween(std::function<T()> get, std::function<void(T)> set, const T& to, float d) {
    // Must be worked out before the moves below, which leave both functions in an unspecified
    // state.
    const bool ok = get && set;
    return OnValue("To", ok, ValueAccess<T>(std::move(get), std::move(set)), ToVec(to), d);
}

}  // namespace

Tween Tweens::Move(Transform* t, Vec3 to, float d) {
    return OnTransform(t, "Move", TweenShape::Lerp, Vec4(to, 0), d, Pos, false);
}
Tween Tweens::LocalMove(Transform* t, Vec3 to, float d) {
    return OnTransform(t, "LocalMove", TweenShape::Lerp, Vec4(to, 0), d, Pos, true);
}
Tween Tweens::MoveX(Transform* t, float to, float d) {
    return OnTransform(t, "MoveX", TweenShape::Lerp, Vec4(to, 0, 0, 0), d, Pos, false, 0);
}
// The end value goes in x even though the axis is 1: MoveY to 5 passes (5, 0, 0, 0), and SetAxes
// puts x into y.
Tween Tweens::MoveY(Transform* t, float to, float d) {
    return OnTransform(t, "MoveY", TweenShape::Lerp, Vec4(to, 0, 0, 0), d, Pos, false, 1);
}
Tween Tweens::MoveZ(Transform* t, float to, float d) {
    return OnTransform(t, "MoveZ", TweenShape::Lerp, Vec4(to, 0, 0, 0), d, Pos, false, 2);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float d) {
    return OnTransform(t, "LocalMoveX", TweenShape::Lerp, Vec4(to, 0, 0, 0), d, Pos, true, 0);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float d) {
    return OnTransform(t, "LocalMoveY", TweenShape::Lerp, Vec4(to, 0, 0, 0), d, Pos, true, 1);
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float d) {
    return OnTransform(t, "LocalMoveZ", TweenShape::Lerp, Vec4(to, 0, 0, 0), d, Pos, true, 2);
}

Tween Tweens::Rotate(Transform* t, Vec3 to, float d) {
    return OnTransform(t, "Rotate", TweenShape::AngleLerp, Vec4(to, 0), d, Eul, false);
}
Tween Tweens::LocalRotate(Transform* t, Vec3 to, float d) {
    return OnTransform(t, "LocalRotate", TweenShape::AngleLerp, Vec4(to, 0), d, Eul, true);
}
// Interpolating and writing the quaternion both assume unit length, and the accessors do not
// normalise, so it is done once here.
Tween Tweens::RotateQuat(Transform* t, Quat to, float d) {
    return OnTransform(t, "RotateQuat", TweenShape::Slerp, QuatToVec(glm::normalize(to)), d, Qua, false);
}
Tween Tweens::LocalRotateQuat(Transform* t, Quat to, float d) {
    return OnTransform(t, "LocalRotateQuat", TweenShape::Slerp, QuatToVec(glm::normalize(to)), d, Qua, true);
}

Tween Tweens::Scale(Transform* t, Vec3 to, float d) {
    return OnTransform(t, "Scale", TweenShape::Lerp, Vec4(to, 0), d, Scl, true);
}
Tween Tweens::Scale(Transform* t, float to, float d) {
    return Scale(t, Vec3(to), d);
}
Tween Tweens::ScaleX(Transform* t, float to, float d) {
    return OnTransform(t, "ScaleX", TweenShape::Lerp, Vec4(to, 0, 0, 0), d, Scl, true, 0);
}
Tween Tweens::ScaleY(Transform* t, float to, float d) {
    return OnTransform(t, "ScaleY", TweenShape::Lerp, Vec4(to, 0, 0, 0), d, Scl, true, 1);
}
Tween Tweens::ScaleZ(Transform* t, float to, float d) {
    return OnTransform(t, "ScaleZ", TweenShape::Lerp, Vec4(to, 0, 0, 0), d, Scl, true, 2);
}

// `to` is the landing point in world space, and `power` goes through unchecked.
Tween Tweens::Jump(Transform* t, Vec3 to, float power, int jumps, float d) {
    return Shaped(t, "Jump", TweenShape::Jump, Vec4(to, 0), d, Pos, false, power,
                  AtLeastOne(jumps, "Jump", "jumps"));
}
Tween Tweens::LocalJump(Transform* t, Vec3 to, float power, int jumps, float d) {
    return Shaped(t, "LocalJump", TweenShape::Jump, Vec4(to, 0), d, Pos, true, power,
                  AtLeastOne(jumps, "LocalJump", "jumps"));
}

Tween Tweens::PunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    return Shaped(t, "PunchScale", TweenShape::Punch, Vec4(punch, 0), d, Scl, true, math::Clamp01(elasticity),
                  AtLeastOne(vibrato, "PunchScale", "vibrato"));
}
Tween Tweens::PunchPosition(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    return Shaped(t, "PunchPosition", TweenShape::Punch, Vec4(punch, 0), d, Pos, true,
                  math::Clamp01(elasticity), AtLeastOne(vibrato, "PunchPosition", "vibrato"));
}
// The strength travels in the end value as degrees, while the accessors read and write a
// quaternion; the Shake shape expects this mix. Randomness is not clamped.
Tween Tweens::ShakeRotation(Transform* t, float d, Vec3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    return Shaped(t, "ShakeRotation", TweenShape::Shake, Vec4(strength, 0), d, Qua, true, randomness,
                  AtLeastOne(vibrato, "ShakeRotation", "vibrato"), fadeOut);
}
Tween Tweens::ShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakeRotation(t, d, Vec3(strength), vibrato, randomness, fadeOut);
}

// The accessors hold the raw material so that the tween itself never keeps it alive.
Tween Tweens::Color(MaterialPtr m, suds::Color to, float d) {
    return OnMaterial(
        m, "Color",
        Plain(
            m.get(), [](const TweenAccess& a) { return ColorToVec(static_cast<Material*>(a.object)->color); },
            [](const TweenAccess& a, const Vec4& v) {
                // Writes alpha along with the colour, so a Fade running on the same material at
                // the same time competes for alpha.
                static_cast<Material*>(a.object)->color = VecToColor(v);
            }),
        ColorToVec(to), d);
}
// Touches alpha alone and leaves red, green and blue to whoever else changes them.
Tween Tweens::Fade(MaterialPtr m, float alpha, float d) {
    return OnMaterial(
        m, "Fade",
        Plain(
            m.get(),
            [](const TweenAccess& a) { return Vec4(static_cast<Material*>(a.object)->color.a, 0, 0, 0); },
            [](const TweenAccess& a, const Vec4& v) { static_cast<Material*>(a.object)->color.a = v.x; }),
        Vec4(alpha, 0, 0, 0), d);
}

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float d) {
    return ValueTween<float>(std::move(get), std::move(set), to, d);
}
Tween Tweens::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float d) {
    return ValueTween<Vec2>(std::move(get), std::move(set), to, d);
}
Tween Tweens::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d) {
    return ValueTween<Vec3>(std::move(get), std::move(set), to, d);
}
// The type is written suds::Color because inside Tweens the plain name Color means the material
// tween function.
Tween Tweens::To(std::function<suds::Color()> get, std::function<void(suds::Color)> set, suds::Color to,
                 float d) {
    return ValueTween<suds::Color>(std::move(get), std::move(set), to, d);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    if (!fn) {
        LogWarning("Tween: DelayedCall without a function skipped");
        return {};
    }
    // A negative or non-finite delay is logged and becomes 0; the call still goes through the
    // manager and is never made from here.
    return Engine::Get().tweens().CreateCall(CheckDuration(delay, "DelayedCall"), std::move(fn),
                                             ignoreTimeScale);
}

suds::Sequence Tweens::Sequence() {
    return Engine::Get().tweens().CreateSequence();
}

// The target is matched by address, so pass the same pointer the tween was created with or was
// later given through SetTarget.
int Tweens::Kill(const void* target, bool complete) {
    return Engine::Get().tweens().Kill(target, complete);
}
int Tweens::KillAll(bool complete) {
    return Engine::Get().tweens().KillAll(complete);
}
int Tweens::Count() {
    return Engine::Get().tweens().Count();
}
bool Tweens::IsTweening(const void* target) {
    return Engine::Get().tweens().IsTweening(target);
}

}  // namespace suds
