// Canvas: a screen-space overlay that holds UI elements and scales their layout to the screen.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/util/RunState.h"

namespace suds {

// A canvas covers the whole screen. Its children are laid out in canvas units: a layout designed at
// `referenceResolution` fits any window because one canvas unit is `scaleFactor()` pixels. The
// canvas keeps its own Transform at the screen centre with that scale, so the world position of any
// element below it is its position in screen pixels (origin bottom left); moving or tweening an
// element's world position moves it on screen.
//
// A world-space canvas is a panel placed in the scene instead: its Transform stays where the scene
// put it, one canvas unit is one unit of that Transform (scale factor 1), its size is the size delta
// of its own RectTransform (the reference resolution without one), and its elements' Transforms are
// their poses in the world. The pointer does not reach it.
class Canvas : public ComponentT<Canvas> {
public:
    enum class ScaleMode {
        ConstantPixelSize,    // one canvas unit is `constantScaleFactor` pixels
        ScaleWithScreenSize,  // fit `referenceResolution`, matching width, height or between
        Expand,               // the largest scale at which all of `referenceResolution` is on screen:
                              // a layout made for it fits any shape, and the longer side gains room
    };

    enum class RenderMode {
        ScreenSpaceOverlay,  // drawn over the 3D view, laid out in screen pixels as described above
        WorldSpace,          // a panel in the 3D world: the canvas's Transform stays where the scene
                             // put it and its elements are drawn in the 3D pass at their world poses
    };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher orders draw on top and take the pointer first; equal orders follow hierarchy order.
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height, values between blend the two (on a log scale).
    float matchWidthOrHeight = 0.f;
    float constantScaleFactor = 1.f;

    // Pixels per canvas unit for the current screen (1 on a world-space canvas).
    float scaleFactor() const;
    // The canvas size in canvas units (the screen divided by the scale factor; see above for a
    // world-space canvas).
    Vec2 size() const;
    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
    // The screen in pixels.
    Rect ScreenRect() const;
    // Maps canvas units (origin at the screen centre) to screen pixels.
    Mat4 screenMatrix() const;

    // The nearest canvas at or above `obj`, or null.
    static Canvas* Of(const GameObject* obj);
    // The outermost canvas at or above `obj` (the one a nested canvas is drawn in), or null.
    static Canvas* RootOf(const GameObject* obj);
    // Puts the Transform at the screen centre with the current scale factor (the UI system calls it
    // every frame; call it after changing the screen or the scaling mid-frame).
    void SyncTransform();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    // Set when a rectangle below this world-space canvas changed and its tree waits to be laid out.
    RunState<bool> layoutPending_;
    // What SyncTransform last placed the Transform for, and the pose version it left.
    struct Synced {
        float width = -1, height = -1, scale = 0;
        uint32_t poseVersion = 0;
        bool operator==(const Synced&) const = default;
    };
    RunState<Synced> synced_;

    // The scale factor for the inputs it was last computed from; the public fields may change at any
    // time, so the inputs are compared on every read.
    struct ScaleCache {
        int width = -1, height = -1;
        ScaleMode mode = ScaleMode::ScaleWithScreenSize;
        Vec2 reference{0, 0};
        float match = 0, constant = 0;
        float factor = 1;
        bool operator==(const ScaleCache& o) const {
            return width == o.width && height == o.height && mode == o.mode && reference == o.reference &&
                   match == o.match && constant == o.constant;
        }
    };
    float ComputeScaleFactor(const ScaleCache& inputs) const;
    mutable RunState<ScaleCache> scale_;
};

}  // namespace suds
