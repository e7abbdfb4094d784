// WombixExtensions: small helpers the game's components share (number texts, bumps, logging, scene helpers,
// sounds).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/AudioEvent.h"
#include "core/NumberText.h"
#include "engine/Engine.h"
#include "engine/tween/Tween.h"

namespace suds {

class SkinnedMeshRenderer;

class WombixExtensions {
public:
    // Money and count texts: 1K, 1.5K, 2.3M, 1B above a thousand; "12", "2.50" or "-3" below.
    // `isUI` does not change the text.
    static std::string WX_ConvertNumberToString(float number, bool isUI = false);

    // Kills the transform's tweens, sets `startScale`, scales to startScale x changeAmount and back,
    // each half of `totalTime`; answers the tween of the second half.
    static Tween WX_Bounce(Transform* bounceObject, Vec3 startScale, float totalTime, float changeAmount);
    // Shrinks the local scale to 0.001 over `time` (only y for the Y form), then destroys the
    // object when asked.
    static void WX_ScaleToZero(Transform* scaleObject, float time, bool shouldDestroy, bool shouldKillTweens);
    static void WX_ScaleToZeroY(Transform* scaleObject, float time, bool shouldDestroy,
                                bool shouldKillTweens);

    // Writes the value's text to the log.
    template <class T>
    static void WX_Print(const T& obj) {
        LogInfo(ToText(obj));
    }
    // Writes the object itself (its name) to the log.
    static void WX_Print(const GameObject* obj);
    static void WX_Print(const Component* obj);

    static void WX_DestroyChildren(Transform* transform);
    static void WX_ResetTransform(Transform* transform);
    static void WX_ResetLocalTransform(Transform* transform);
    // Sets the layer of the object and of every object below it, inactive ones too.
    static void WX_SetLayerRecursively(Transform* transform, int layerNumber);
    static void WX_SetActiveChildren(GameObject* gameObject, bool active);

    template <class T>
    static T* WX_GetOrAddComponent(GameObject* gameObject) {
        if (!gameObject) {
            LogError("WX_GetOrAddComponent: no object given");
            return nullptr;
        }
        return gameObject->GetOrAddComponent<T>();
    }

    // A uniformly random element; an empty list is logged and answers a default value.
    template <class T>
    static T WX_GetRandomItem(const std::vector<T>& list) {
        if (list.empty()) {
            LogError("WX_GetRandomItem: the list is empty; answering a default value");
            return T{};
        }
        return list[static_cast<size_t>(GetRandom().Range(0, static_cast<int>(list.size())))];
    }

    template <class T, class U>
    static bool WX_Contains(const std::vector<T>& array, const U& member) {
        for (const T& element : array)
            if (element == member) return true;
        return false;
    }
    // Under vector equality: squared distance below 0.00001 squared (9.99999944e-11).
    static bool WX_Vector3Contains(const std::vector<Vec3>& array, Vec3 vector);
    static bool WX_Vector2Contains(const std::vector<Vec3>& array, Vec3 vector);

    // One line: every element's text followed by ", ".
    template <class T>
    static void WX_PrintArray(const std::vector<T>& array) {
        std::string line;
        for (const T& element : array) line += ToText(element) + ", ";
        LogInfo(line);
    }

    // Tweens one blend-shape weight from its current value to `endValue`.
    static Tween WX_SetBlendShapeWeight(SkinnedMeshRenderer* renderer, int index, float endValue,
                                        float duration);

    // Plays the event on a free pooled source at the world origin, at a point or at a transform.
    static void WX_PlaySound(const std::shared_ptr<AudioEvent>& currentAudio);
    static void WX_PlaySoundAtPoint(const std::shared_ptr<AudioEvent>& currentAudio, Vec3 position);
    static void WX_PlaySoundAtPoint(const std::shared_ptr<AudioEvent>& currentAudio, Transform* transform);

    // The text a value is logged as.
    static std::string ToText(std::string_view s) { return std::string(s); }
    static std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
    static std::string ToText(const std::string& s) { return s; }
    static std::string ToText(bool b) { return b ? "True" : "False"; }
    static std::string ToText(float f) { return NumberText::Format(f); }
    static std::string ToText(double d) { return NumberText::Format(d); }
    static std::string ToText(Vec3 v);
    static std::string ToText(Vec2 v);
    template <class T>
    requires std::is_integral_v<T>
    static std::string ToText(T i) { return std::to_string(i); }
    template <class T>
    requires std::is_enum_v<T>
    static std::string ToText(T e) { return std::to_string(static_cast<std::underlying_type_t<T>>(e)); }
};

}  // namespace suds
