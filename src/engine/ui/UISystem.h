// UISystem: routes the pointer to the topmost UI element under it and lists UI elements in draw order.
#pragma once

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/PointerHandler.h"

namespace suds {

class Canvas;
class Graphic;
class Input;
class InputField;
class RectTransform;
class TextLabel;

// Once per frame, before the fixed steps and Update, the engine hands the frame's input here:
// - a press goes to the topmost raycast target under the pointer (canvases by sortingOrder, then
//   hierarchy order; inside a canvas later siblings and children draw on top); from there it walks
//   up to the first object with an active and enabled PointerHandler, which takes the press
//   (PointerDown) and hears the drag (BeginDrag once the pointer leaves `dragThreshold`, then Drag
//   on each move, EndDrag on release);
// - the release sends PointerUp and, when it happens over the object that took the press,
//   PointerClick;
// - the focused input field gets the frame's typed text.
// World-space canvases never take the pointer.
//
// The layout is cached: the system keeps each root canvas's tree of active elements with what it
// last computed for each (parent frame, size, screen matrix and rectangle). The transforms a tree
// lists tell when their children, activity, components or pose change (UI components also report
// arriving and leaving, rectangles their changes). On a frame after such a change the pointer pass
// checks that each screen-space tree still has the same shape and revisits an element only when its
// Transform, its rectangle or its parent's layout changed; when only poses changed it revisits just
// the moved elements' branches; when nothing changed it looks at the canvases alone.
//
// A world-space tree costs nothing per frame while nothing changes in it: it is checked and laid out
// when it is listed for drawing (WorldSpaceCanvases, ForEachWorldSpaceDrawable, RefreshLayout), when
// an element inside it is asked for its world corners (RectTransform::WorldCorners), and after a
// frame in which one of its rectangles changed (size, anchors, pivot).
class UISystem {
public:
    // Pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 5.f;

    // Called once per frame before the fixed steps.
    void ProcessPointer(const Input& input);

    // Whether the pointer is over any raycast target this frame.
    bool IsPointerOverUI() const { return static_cast<bool>(hovered_); }
    // The topmost raycast target under the pointer this frame, or null.
    GameObject* hoveredObject() const { return hovered_.Get(); }
    // The object that took the current press, or null.
    GameObject* pressedObject() const { return pressed_.Get(); }

    // The topmost active, enabled raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screenPoint) const;

    // Screen-space root canvases (those not inside another canvas) that are active and enabled,
    // bottom first.
    std::vector<Canvas*> Canvases() const;
    // The same for world-space canvases (drawn in the 3D pass), laid out for drawing.
    std::vector<Canvas*> WorldSpaceCanvases();
    // Every active and enabled graphic on a screen-space canvas, in draw order: canvas order, then
    // depth first in hierarchy order (a parent before its children, earlier siblings first).
    void ForEachDrawable(const std::function<void(Graphic&, const Canvas&)>& fn) const;
    std::vector<Graphic*> Drawables() const;
    // Every active and enabled graphic on a world-space canvas, canvas by canvas, laid out for drawing.
    void ForEachWorldSpaceDrawable(const std::function<void(Graphic&, const Canvas&)>& fn);
    // Every active and enabled world-space text label, in hierarchy order.
    void ForEachWorldLabel(const std::function<void(TextLabel&)>& fn) const;

    // Keyboard focus.
    InputField* focusedField() const;
    void SetFocus(InputField* field);

    // Canvas bookkeeping (Canvas calls these).
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    // UI components call it when they arrive, leave, are enabled or disabled: the cached trees are
    // rebuilt before their next use.
    void MarkStructureChanged() { structureDirty_ = true; }
    // RectTransform calls it when its size, anchors or pivot change: a world-space tree it belongs to
    // is laid out before the next frame's pointer pass (a screen-space one is checked anyway).
    void MarkRectChanged(const GameObject* obj);
    // Brings every canvas Transform and anchored position up to date with the screen and the parents.
    void RefreshLayout();
    // Brings the tree that holds `obj` up to date (nothing when it is on no live canvas).
    void LayOutTreeOf(const GameObject* obj);

private:
    // One object of a canvas tree, with what the layout last computed for it.
    struct Node {
        Transform* transform = nullptr;
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;  // a canvas on this object (the tree's root, or one nested inside)
        int parent = -1;
        int end = 0;  // one past the last node of its branch (nodes are listed depth first)
        int childCount = 0;
        size_t componentCount = 0;
        bool active = false;  // an inactive object ends its branch: nothing below it is listed
        // Layout results and the inputs they were computed from.
        bool fresh = true;
        uint64_t stamp = 0;  // changes whenever frame or toScreen change
        uint64_t parentStamp = 0;
        uint32_t rectVersion = 0;
        uint32_t poseVersion = 0;
        Vec2 size{0, 0};  // the frame it offers its children
        Vec2 pivot{0.5f, 0.5f};
        Mat4 toScreen{1};
        Rect screenRect;
    };
    struct DrawItem {
        Graphic* graphic;
        int node;
    };
    struct Tree {
        Ref<Canvas> ref;
        Canvas* canvas = nullptr;
        bool worldSpace = false;
        int sortingOrder = 0;
        std::vector<int> path;  // hierarchy path of the canvas
        bool nestedCanvas = false;  // one of its nodes holds a canvas of its own
        std::vector<Node> nodes;
        std::vector<DrawItem> drawables;
    };

    // The cached trees, rebuilt first when anything they were built from changed.
    const std::vector<Tree>& Trees() const;
    bool TreesCurrent() const;
    bool HeaderCurrent(const Tree& tree) const;
    bool ShapeMatches(const Tree& tree) const;
    void Rebuild() const;
    Tree* FindTree(const Canvas* canvas);
    void LayoutForPointer();
    bool ScreenTreesUnchanged();
    void LayoutMoved(Tree& tree);
    void LayoutWorldTrees();
    std::span<Tree> TreesOfKind(bool worldSpace) const;
    template <class Pick>
    bool LayOut(bool worldSpace, Pick pick);
    bool CheckAndLayOut(Tree& tree);
    void LayoutTree(Tree& tree);
    void LayoutRoot(Tree& tree);
    void LayoutNode(Tree& tree, Node& node, bool rects);
    Graphic* CachedRaycast(Vec2 screenPoint) const;
    void EachDrawable(bool worldSpace, const std::function<void(Graphic&, const Canvas&)>& fn) const;
    GameObject* HandlerObject(GameObject* hit) const;
    void Send(GameObject* target, void (PointerHandler::*fn)(const PointerEventData&)) const;
    void PointerDown(const Input& input);
    void PointerMoved(const Input& input);
    void PointerUp(const Input& input);

    mutable std::vector<Ref<Canvas>> canvases_;
    mutable std::vector<Tree> trees_;  // root canvases: screen-space ones in draw order, then world-space
    mutable size_t screenTreeCount_ = 0;
    mutable std::vector<Tree> spareTrees_;  // old trees whose storage the next rebuild reuses
    mutable std::vector<std::pair<Ref<Canvas>, bool>>
        rootCanvases_;  // a rebuild's canvases; kept for its storage
    mutable bool structureDirty_ = true;
    // A world-space canvas reported a changed rectangle since its tree was last laid out.
    mutable bool worldPending_ = false;
    // A rectangle on a screen-space canvas changed since every screen-space tree was last laid out.
    bool screenRectsChanged_ = true;
    // The screen-space trees were all checked and laid out when the transforms they list stood at
    // `screenEpoch_` and the scene roots at `rootsEpoch_`.
    mutable bool screenSettled_ = false;
    uint64_t screenEpoch_ = 0;
    uint64_t screenPoseEpoch_ = 0;
    uint64_t rootsEpoch_ = 0;
    mutable std::vector<int> pathScratch_;
    // The transforms the trees list (their active objects and the canvases' ancestors).
    mutable std::vector<Ref<Transform>> listed_;
    mutable std::vector<std::pair<Graphic*, Canvas*>> drawScratch_;
    uint64_t nextStamp_ = 0;
    Ref<GameObject> hovered_;
    Ref<GameObject> pressed_;
    Ref<InputField> focused_;
    PointerEventData event_;
    bool dragging_ = false;
};

}  // namespace suds
