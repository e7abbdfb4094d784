// WombixExtensions: the number-text algorithm, the scale tweens and the scene and sound helpers.
#include "core/WombixExtensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/AudioController.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace suds {

namespace {

// `value` written with exactly `decimals` decimals and at least one integer digit. Like the
// patterns the money texts were designed with, the float is first taken to 7 significant digits
// and those digits are then rounded half away from zero, so 999.999 with one decimal is 1000.0.
std::string FormatFixed(float value, int decimals) {
    // Expects a finite value and decimals of zero or more. The sign is set aside here and put back
    // at the end, so the rounding below works on the magnitude alone.
    bool negative = std::signbit(value);
    float magnitude = std::fabs(value);
    std::string digits = "0";
    int point = 1;  // digits before the decimal point
    if (magnitude != 0) {
        char buf[32];
        // Scientific form with 6 decimals gives the 7 significant digits. 999.999 becomes
        // 9.999990e+02, so digits is 9999990, the exponent is 2 and point is 3.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 6);
        std::string_view text(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0);
        size_t e = text.find('e');
        if (e == std::string_view::npos) return "0";
        digits.clear();
        for (char c : text.substr(0, e))
            if (c != '.') digits += c;
        int exponent = 0;
        std::string_view exp = text.substr(e + 1);
        // from_chars does not accept a leading plus sign, so it is removed; a minus sign is parsed
        // as part of the number.
        if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
        point = exponent + 1;
    }
    // Small values need the zeros between the decimal point and their first digit. 0.00123 has
    // exponent -3 and point -2, so two zeros go in front, giving 001230000 with point 0.
    if (point < 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    size_t keep = static_cast<size_t>(point + decimals);
    // One digit past the kept ones must exist, because it decides the rounding. Padding also fills
    // large values with zeros after their 7 digits: 12345678 with no decimals reads 12345680.
    if (digits.size() < keep + 1) digits.resize(keep + 1, '0');
    bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    // The carry moves left through the nines and stops at the first digit that can take it. For
    // 999.999 with one decimal, 9999 turns into 0000 and roundUp is still set after the loop.
    for (size_t i = keep; roundUp && i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            roundUp = false;
        }
    }
    // The carry ran past the first digit, so the number gains one: 0000 becomes 10000 and point 4,
    // read as 1000.0. This also covers keep being 0, where 0.7 without decimals becomes 1.
    if (roundUp) {
        digits.insert(0, 1, '1');
        ++point;
    }
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    size_t firstDigit = whole.find_first_not_of('0');
    // The integer part is empty when point is 0, and the text still needs a digit before the
    // decimal point.
    whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);
    std::string out = whole;
    if (decimals > 0) out += "." + digits.substr(static_cast<size_t>(point));
    // A value that rounds to zero reads as plain zero, without a minus sign.
    bool allZero = digits.find_first_not_of('0') == std::string::npos;
    if (negative && !allZero) out.insert(0, 1, '-');
    return out;
}

// Squared distance below which two points are the same: 0.00001 squared, worked out in single
// precision (9.99999944e-11, one step below 1e-10f), so points exactly 0.00001 apart differ.
constexpr float kVectorEqualityStep = 0.00001f;
constexpr float kVectorEqualitySqr = kVectorEqualityStep * kVectorEqualityStep;

// Whether two floats are equal up to float noise.
bool Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger magnitude, about 0.001 near 1000. The tiny fixed floor
    // is needed for zero: the comparison is strict, so without it 0 would not equal 0.
    return std::fabs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.f);
}

// Expects a non-null transform; both callers check it first. The callback holds a Ref instead of a
// pointer, because the object can be destroyed by other code while the tween is still running.
void ShrinkDone(Transform* scaleObject, bool shouldDestroy, Tween tween) {
    if (!shouldDestroy) return;
    Ref<GameObject> target = scaleObject->gameObject();
    tween.OnComplete([target] {
        GameObject* obj = target.Get();
        if (!obj) return;
        LogInfo("Object " + obj->name() + " is destroyed using ObjectScaleToZero()");
        Destroy(obj);
    });
}

// The result can be null, so callers test it before use. A missing AudioController is logged here,
// which lets them return silently.
AudioSource* PooledSource() {
    AudioController* pool = AudioController::instance.Get();
    if (!pool) {
        LogWarning("No AudioController in the game; sound skipped");
        return nullptr;
    }
    return pool->GetAvailableSource();
}

}  // namespace

std::string WombixExtensions::WX_ConvertNumberToString(float number, bool /*isUI*/) {
    // NaN and infinity are answered first because FormatFixed finds no exponent in their text and
    // would return 0 for them.
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
    const char* suffix = nullptr;
    float quotient = number;
    // Units are tried from the largest down, and on the unrounded number, so 999999 reads 1000K.
    // Negative numbers match none of them: -1500 stays -1500.
    if (number >= 1000000000.f) {
        quotient = number / 1000000000.f;
        suffix = "B";
    } else if (number >= 1000000.f) {
        quotient = number / 1000000.f;
        suffix = "M";
    } else if (number >= 1000.f) {
        quotient = number / 1000.f;
        suffix = "K";
    }
    if (suffix) {
        std::string text = FormatFixed(quotient, 1) + suffix;
        // With one decimal, .0 can only stand right before the suffix, so the two characters
        // starting three from the end are removed: 1.0K becomes 1K, while 1.5K is kept.
        if (text.find(".0") != std::string::npos) text.erase(text.size() - 3, 2);
        return text;
    }
    // The rounded value only decides the number of decimals; the text is made from the number
    // itself. 12.000001 counts as whole and reads 12, while 2.5 reads 2.50.
    float rounded = std::nearbyint(number);
    return FormatFixed(number, Approximately(rounded, number) ? 0 : 2);
}

Tween WombixExtensions::WX_Bounce(Transform* bounceObject, Vec3 startScale, float totalTime,
                                  float changeAmount) {
    if (!bounceObject) {
        LogError("WX_Bounce: no transform given");
        return {};
    }
    // Earlier tweens go first, otherwise one still running could overwrite the start scale set on
    // the next line.
    Tweens::Kill(bounceObject, false);
    bounceObject->SetLocalScale(startScale);
    float half = totalTime / 2;
    Tweens::Scale(bounceObject, startScale * changeAmount, half).OnComplete([] { LogInfo("bounce"); });
    // Both tweens are created at once, and the delay is what puts them in sequence. With totalTime
    // 0.4 the first runs from 0 to 0.2 seconds and this one from 0.2 to 0.4, so a completion
    // callback on the returned tween marks the end of the whole bounce.
    return Tweens::Scale(bounceObject, startScale, half).SetDelay(half);
}

void WombixExtensions::WX_ScaleToZero(Transform* scaleObject, float time, bool shouldDestroy,
                                      bool shouldKillTweens) {
    if (!scaleObject) {
        LogError("WX_ScaleToZero: no transform given");
        return;
    }
    // When the caller does not ask for this, tweens already running on the transform continue
    // beside the shrink.
    if (shouldKillTweens) Tweens::Kill(scaleObject, false);
    ShrinkDone(scaleObject, shouldDestroy, Tweens::Scale(scaleObject, Vec3{0.001f}, time));
}

void WombixExtensions::WX_ScaleToZeroY(Transform* scaleObject, float time, bool shouldDestroy,
                                       bool shouldKillTweens) {
    if (!scaleObject) {
        LogError("WX_ScaleToZeroY: no transform given");
        return;
    }
    if (shouldKillTweens) Tweens::Kill(scaleObject, false);
    // Only the height shrinks; x and z keep their scale until the object is destroyed, if that was
    // asked for.
    ShrinkDone(scaleObject, shouldDestroy, Tweens::ScaleY(scaleObject, 0.001f, time));
}

void WombixExtensions::WX_Print(const GameObject* obj) {
    LogInfo(obj ? obj->name() : "Null");
}
void WombixExtensions::WX_Print(const Component* obj) {
    LogInfo(obj ? obj->name() : "Null");
}

void WombixExtensions::WX_DestroyChildren(Transform* transform) {
    if (!transform) return;
    auto children = transform->children();
    // The last child goes first, and the transform's own object is kept.
    for (auto it = children.rbegin(); it != children.rend(); ++it) Destroy((*it)->gameObject());
}

void WombixExtensions::WX_ResetTransform(Transform* transform) {
    if (!transform) return;
    // Position and rotation are reset in world space but scale in local space, so under a scaled
    // parent the object's world size is not necessarily 1.
    transform->SetPosition(Vec3{0, 0, 0});
    transform->SetRotation(Quat{1, 0, 0, 0});
    transform->SetLocalScale(Vec3{1, 1, 1});
}

void WombixExtensions::WX_ResetLocalTransform(Transform* transform) {
    if (!transform) return;
    // All three values are relative to the parent, so the object ends up exactly on its parent's
    // origin, orientation and scale.
    transform->SetLocalPosition(Vec3{0, 0, 0});
    transform->SetLocalRotation(Quat{1, 0, 0, 0});
    transform->SetLocalScale(Vec3{1, 1, 1});
}

void WombixExtensions::WX_SetLayerRecursively(Transform* transform, int layerNumber) {
    if (!transform) return;
    transform->gameObject()->SetLayer(layerNumber);
    for (Transform* child : transform->children()) WX_SetLayerRecursively(child, layerNumber);
}

void WombixExtensions::WX_SetActiveChildren(GameObject* gameObject, bool active) {
    if (!gameObject) return;
    auto children = gameObject->transform()->children();
    // Only the direct children's own flags are set; deeper objects keep theirs.
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->gameObject()->SetActive(active);
}

bool WombixExtensions::WX_Vector3Contains(const std::vector<Vec3>& array, Vec3 vector) {
    return std::any_of(array.begin(), array.end(), [&](const Vec3& v) {
        Vec3 d = v - vector;
        // Comparing squared lengths avoids a square root. A difference of 0.000005 on one axis
        // gives 2.5e-11 and matches; 0.00002 gives 4e-10 and does not. An empty list answers
        // false.
        return glm::dot(d, d) < kVectorEqualitySqr;
    });
}

bool WombixExtensions::WX_Vector2Contains(const std::vector<Vec3>& array, Vec3 vector) {
    // The z values count here too: (1, 2, 0) does not match (1, 2, 5).
    return WX_Vector3Contains(array, vector);
}

Tween WombixExtensions::WX_SetBlendShapeWeight(SkinnedMeshRenderer* renderer, int index, float endValue,
                                               float duration) {
    if (!renderer) {
        LogError("WX_SetBlendShapeWeight: no renderer given");
        return {};
    }
    // The tween can outlive the renderer, so both callbacks go through a Ref: once the renderer is
    // gone, reads give 0 and writes are dropped.
    Ref<SkinnedMeshRenderer> target = renderer;
    return Tweens::To([target, index] { return target ? target->GetBlendShapeWeight(index) : 0.f; },
                      [target, index](float w) {
                          if (target) target->SetBlendShapeWeight(index, w);
                      },
                      endValue, duration)
        .SetTarget(static_cast<const Object*>(renderer));
}

void WombixExtensions::WX_PlaySound(const std::shared_ptr<AudioEvent>& currentAudio) {
    if (!currentAudio) {
        LogWarning("WX_PlaySound: no sound event given");
        return;
    }
    AudioSource* source = PooledSource();
    if (!source) return;
    source->transform()->SetPosition(Vec3{0, 0, 0});
    // Nothing has started in between, so this is the same source.
    source = PooledSource();
    currentAudio->Play(source, nullptr);
}

void WombixExtensions::WX_PlaySoundAtPoint(const std::shared_ptr<AudioEvent>& currentAudio, Vec3 position) {
    if (!currentAudio) {
        LogWarning("WX_PlaySoundAtPoint: no sound event given");
        return;
    }
    AudioSource* source = PooledSource();
    if (!source) return;
    // The source is moved before Play so that the sound starts at the requested point and not
    // where the pooled source was last used.
    source->transform()->SetPosition(position);
    currentAudio->Play(source, nullptr);
}

void WombixExtensions::WX_PlaySoundAtPoint(const std::shared_ptr<AudioEvent>& currentAudio,
                                           Transform* transform) {
    if (!transform) {
        LogWarning("WX_PlaySoundAtPoint: no transform given");
        return;
    }
    // The position is read once, so the source is not moved along with the transform afterwards. A
    // null event is handled by the overload called here.
    WX_PlaySoundAtPoint(currentAudio, transform->position());
}

std::string WombixExtensions::ToText(Vec3 v) {
    return "(" + NumberText::Format(v.x) + ", " + NumberText::Format(v.y) + ", " + NumberText::Format(v.z) +
           ")";
}

std::string WombixExtensions::ToText(Vec2 v) {
    return "(" + NumberText::Format(v.x) + ", " + NumberText::Format(v.y) + ")";
}

}  // namespace suds
