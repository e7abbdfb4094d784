// UISystem: pointer routing, keyboard focus, layout refresh and draw order.
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace suds {

namespace {

// Scene, root index, then sibling indices: lexicographic order is hierarchy order.
void HierarchyPath(const GameObject* obj, std::vector<int>& path) {
    path.clear();
    const Transform* t = obj->transform();
    for (; t->parent(); t = t->parent()) path.push_back(t->GetSiblingIndex());
    const GameObject* root = t->gameObject();
    int rootIndex = 0;
    if (Scene* s = root->scene()) {
        const auto& roots = s->roots();
        rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
    }
    path.push_back(rootIndex);
    Engine* e = Engine::TryGet();
    path.push_back(e && root->scene() == &e->persistentScene() ? 1 : 0);
    std::reverse(path.begin(), path.end());
}

// Whether an object seen below a live canvas lists its branch. Destroying an object takes it out of
// its parent's children at once, so a walk from a live canvas never meets a destroyed one and need
// not read its life token.
bool IsLive(const GameObject* obj) {
    return obj->activeSelf();
}

// Walks the live hierarchy under `root` beside a tree's cached nodes: the same objects in the same
// order, equally active, with as many components and children as when the list was made.
// `confirmed` hears the index of each active node as soon as it and everything above it match,
// before its children are walked.
template <class Nodes, class Confirmed>
bool WalkShape(Nodes& nodes, Transform* root, Confirmed&& confirmed) {
    size_t k = 0;
    auto visit = [&](auto&& self, Transform* t) -> bool {
        if (k >= nodes.size()) return false;
        const size_t index = k++;
        const auto& n = nodes[index];
        if (n.transform != t) return false;
        const GameObject* obj = t->gameObject();
        const bool active = IsLive(obj);
        if (active != n.active) return false;
        if (!active) return true;
        const auto& children = t->children();
        if (obj->components().size() != n.componentCount ||
            children.size() != static_cast<size_t>(n.childCount))
            return false;
        confirmed(index);
        for (Transform* child : children)
            if (!self(self, child)) return false;
        return true;
    };
    return visit(visit, root) && k == nodes.size();
}

Mat4 TRS(const Vec3& p, const Quat& q, const Vec3& s) {
    return glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), s);
}

// The box around a local rectangle's corners on screen (as RectTransform::ScreenRect computes it).
Rect BoundsOnScreen(const Mat4& m, const Rect& r) {
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 corner : {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x, r.y + r.height),
                        Vec2(r.x + r.width, r.y + r.height)}) {
        Vec2 s(m * Vec4(corner, 0, 1));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void UISystem::Register(Canvas* c) {
    structureDirty_ = true;
    for (auto& r : canvases_)
        if (r.Get() == c) return;
    canvases_.emplace_back(c);
}

void UISystem::Unregister(Canvas* c) {
    structureDirty_ = true;
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

// ---- the cached canvas trees ----

const std::vector<UISystem::Tree>& UISystem::Trees() const {
    if (!TreesCurrent()) Rebuild();
    return trees_;
}

bool UISystem::TreesCurrent() const {
    if (structureDirty_) return false;
    for (const Tree& tree : trees_)
        if (!HeaderCurrent(tree) || !ShapeMatches(tree)) return false;
    return true;
}

// The canvas itself: still there, live, in the same mode, order and place. While no structure change
// is pending every tree's canvas is alive: a canvas that is disabled or destroyed unregisters.
bool UISystem::HeaderCurrent(const Tree& tree) const {
    Canvas* c = tree.ref.Get();
    if (c != tree.canvas || !c->isActiveAndEnabled()) return false;
    if (c->sortingOrder != tree.sortingOrder || c->isWorldSpace() != tree.worldSpace) return false;
    HierarchyPath(c->gameObject(), pathScratch_);
    return pathScratch_ == tree.path;
}

bool UISystem::ShapeMatches(const Tree& tree) const {
    return WalkShape(tree.nodes, tree.canvas->transform(), [](size_t) {});
}

void UISystem::Rebuild() const {
    // The old trees' lists keep their storage for the new ones, so a rebuild after a pooled object
    // was switched on or off allocates nothing once the lists have grown: a canvas gets its own old
    // tree back where there is one, the others the largest spares (the trees are sorted below, so
    // the order they are built in doesn't matter).
    for (const Ref<Transform>& r : listed_)
        if (Transform* t = r.Get()) t->SetListed(false);
    listed_.clear();
    auto List = [&](Transform* t) {
        t->SetListed(true);
        listed_.emplace_back(t);
    };
    for (Tree& old : trees_) spareTrees_.push_back(std::move(old));
    trees_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    auto takeSpare = [&](size_t i) {
        trees_.push_back(std::move(spareTrees_[i]));
        if (i + 1 != spareTrees_.size()) spareTrees_[i] = std::move(spareTrees_.back());
        spareTrees_.pop_back();
    };
    rootCanvases_.clear();
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.Get();
        if (!c->isActiveAndEnabled()) continue;
        Transform* parent = c->transform()->parent();
        if (parent && Canvas::Of(parent->gameObject())) continue;  // drawn in place inside its canvas
        rootCanvases_.push_back({r, false});
    }
    for (auto& [r, placed] : rootCanvases_)
        for (size_t i = 0; i < spareTrees_.size(); ++i)
            if (spareTrees_[i].canvas == r.Get()) {
                takeSpare(i);
                trees_.back().ref = r;
                placed = true;
                break;
            }
    for (auto& [r, placed] : rootCanvases_) {
        if (placed) continue;
        if (spareTrees_.empty()) {
            trees_.emplace_back();
        } else {
            size_t best = 0;
            for (size_t i = 1; i < spareTrees_.size(); ++i)
                if (spareTrees_[i].nodes.capacity() > spareTrees_[best].nodes.capacity()) best = i;
            takeSpare(best);
        }
        trees_.back().ref = r;
    }
    for (Tree& tree : trees_) {
        const Ref<Canvas>& r = tree.ref;
        Canvas* c = r.Get();
        tree.nodes.clear();
        tree.drawables.clear();
        tree.canvas = c;
        tree.nestedCanvas = false;
        tree.worldSpace = c->isWorldSpace();
        tree.sortingOrder = c->sortingOrder;
        HierarchyPath(c->gameObject(), tree.path);
        // The canvas's place among its ancestors' children is part of its path.
        for (Transform* t = c->transform()->parent(); t; t = t->parent()) List(t);
        auto add = [&](auto&& self, Transform* t, int parentIndex) -> void {
            const int index = static_cast<int>(tree.nodes.size());
            Node& n = tree.nodes.emplace_back();
            n.transform = t;
            n.object = t->gameObject();
            n.parent = parentIndex;
            n.active = IsLive(n.object);
            n.end = index + 1;
            if (!n.active) return;
            List(t);
            n.rect = n.object->GetComponent<RectTransform>();
            n.canvas = n.object->GetComponent<Canvas>();
            if (n.canvas && index > 0) tree.nestedCanvas = true;
            n.componentCount = n.object->components().size();
            n.childCount = t->childCount();
            n.object->ForEachComponent<Graphic>([&](Graphic& g) { tree.drawables.push_back({&g, index}); });
            for (Transform* child : t->children()) self(self, child, index);
            tree.nodes[index].end = static_cast<int>(tree.nodes.size());
        };
        add(add, c->transform(), -1);
        if (tree.worldSpace && c->layoutPending_) worldPending_ = true;
    }
    // Screen-space trees first, so the per-frame passes never step over the world-space ones (the two
    // kinds are never ordered against each other). Paths are unique, so this order is total (and sort
    // needs no buffer, unlike stable_sort).
    std::sort(trees_.begin(), trees_.end(), [](const Tree& a, const Tree& b) {
        if (a.worldSpace != b.worldSpace) return b.worldSpace;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.path < b.path;
    });
    screenTreeCount_ = static_cast<size_t>(
        std::find_if(trees_.begin(), trees_.end(), [](const Tree& t) { return t.worldSpace; }) -
        trees_.begin());
    structureDirty_ = false;
    screenSettled_ = false;  // the new nodes are laid out afresh
}

// ---- layout ----

UISystem::Tree* UISystem::FindTree(const Canvas* canvas) {
    for (Tree& tree : trees_)
        if (tree.canvas == canvas) return &tree;
    return nullptr;
}

std::span<UISystem::Tree> UISystem::TreesOfKind(bool worldSpace) const {
    std::span<Tree> all(trees_);
    return worldSpace ? all.subspan(screenTreeCount_) : all.first(screenTreeCount_);
}

void UISystem::RefreshLayout() {
    LayOut(true, [](const Tree&) { return true; });
    worldPending_ = false;
    if (LayOut(false, [](const Tree&) { return true; })) screenRectsChanged_ = false;
}

// Every frame: the world-space trees that reported a change, then the screen-space ones (last, so
// that a rebuild on the way leaves them laid out for the raycast that follows).
void UISystem::LayoutForPointer() {
    if (worldPending_) {
        worldPending_ = false;
        LayOut(true, [](const Tree& tree) { return tree.canvas->layoutPending_.get(); });
    }
    if (ScreenTreesUnchanged()) {
        // Only poses changed (or nothing): the moved elements and their branches are laid out. An
        // element that settles moves itself and is looked at again next frame, as in a whole pass.
        const uint64_t poses = Transform::ListedPoseEpoch();
        if (poses == screenPoseEpoch_) return;
        screenPoseEpoch_ = poses;
        for (Tree& tree : TreesOfKind(false)) LayoutMoved(tree);
        return;
    }
    screenSettled_ = false;
    const uint64_t epoch = Transform::ListedEpoch(), roots = Scene::RootsEpoch();
    const uint64_t poses = Transform::ListedPoseEpoch();
    if (LayOut(false, [](const Tree&) { return true; })) {
        screenRectsChanged_ = false;
        // Laying out may itself change what it lists: then the next frame checks everything again.
        screenSettled_ = epoch == Transform::ListedEpoch() && roots == Scene::RootsEpoch();
        screenEpoch_ = epoch;
        rootsEpoch_ = roots;
        screenPoseEpoch_ = poses;
    }
}

// The branches below elements whose pose changed, on a tree whose shape and rectangles did not: no
// other element has a changed input. Moved marks left from a whole pass only cost a look.
void UISystem::LayoutMoved(Tree& tree) {
    const size_t count = tree.nodes.size();
    for (size_t i = 1; i < count;) {
        Node& n = tree.nodes[i];
        if (!n.active || !n.transform->TakeMoved()) {
            ++i;
            continue;
        }
        const size_t end = static_cast<size_t>(n.end);
        for (size_t j = i; j < end; ++j) {
            Node& m = tree.nodes[j];
            if (!m.active) continue;
            if (j > i) m.transform->TakeMoved();
            LayoutNode(tree, m, false);
        }
        i = end;
    }
}

// Whether the screen-space trees are as they were laid out: nothing they list moved or changed
// shape, no rectangle changed, and each canvas is still live, in the same order and place on the
// same screen. A tree with a canvas nested inside is checked whole every frame (the nested canvas
// sizes itself from the screen, which only the walk reads).
bool UISystem::ScreenTreesUnchanged() {
    if (!screenSettled_ || structureDirty_ || screenRectsChanged_ ||
        screenEpoch_ != Transform::ListedEpoch() || rootsEpoch_ != Scene::RootsEpoch())
        return false;
    for (Tree& tree : TreesOfKind(false)) {
        const Canvas* c = tree.ref.Get();
        if (c != tree.canvas || tree.nestedCanvas || !c->isActiveAndEnabled() ||
            c->sortingOrder != tree.sortingOrder || c->isWorldSpace() != tree.worldSpace)
            return false;
        const uint64_t stamp = tree.nodes.front().stamp;
        LayoutRoot(tree);
        if (tree.nodes.front().stamp != stamp || screenEpoch_ != Transform::ListedEpoch()) return false;
    }
    return true;
}

// For drawing: the lists are checked whole, then every world-space tree is laid out.
void UISystem::LayoutWorldTrees() {
    Trees();
    for (Tree& tree : TreesOfKind(true)) {
        tree.canvas->layoutPending_ = false;
        LayoutTree(tree);
    }
    worldPending_ = false;
}

// Lays out the trees of one kind that `pick` selects, checking each one's shape on the way. When one
// no longer matches the hierarchy, everything is rebuilt and the picked trees are laid out again.
// False when even the rebuilt trees did not match (a hierarchy changed while it was being laid out).
template <class Pick>
bool UISystem::LayOut(bool worldSpace, Pick pick) {
    if (structureDirty_) Rebuild();
    for (int pass = 0; pass < 2; ++pass) {
        bool matched = true;
        for (Tree& tree : TreesOfKind(worldSpace)) {
            if (pick(tree) && !CheckAndLayOut(tree)) {
                matched = false;
                break;
            }
        }
        if (matched) {
            if (worldSpace)
                for (Tree& tree : TreesOfKind(true))
                    if (pick(tree)) tree.canvas->layoutPending_ = false;
            return true;
        }
        Rebuild();
    }
    return false;
}

// ShapeMatches and LayoutTree in one walk, so each element is visited once a frame: an element is
// laid out as soon as it and everything above it are confirmed. A mismatch leaves the tree partly
// laid out, which is harmless: it is rebuilt and laid out afresh.
bool UISystem::CheckAndLayOut(Tree& tree) {
    if (!HeaderCurrent(tree)) return false;
    LayoutRoot(tree);
    const bool rects = tree.worldSpace || screenRectsChanged_;
    return WalkShape(tree.nodes, tree.canvas->transform(), [&](size_t index) {
        if (index > 0) LayoutNode(tree, tree.nodes[index], rects);
    });
}

void UISystem::MarkRectChanged(const GameObject* obj) {
    Canvas* root = Canvas::RootOf(obj);
    if (!root) return;  // on no canvas: nothing is cached for it
    if (!root->isWorldSpace()) {
        screenRectsChanged_ = true;
        return;
    }
    root->layoutPending_ = true;
    worldPending_ = true;
}

void UISystem::LayOutTreeOf(const GameObject* obj) {
    Canvas* root = Canvas::RootOf(obj);
    if (!root || !root->isActiveAndEnabled()) return;
    Tree* tree = structureDirty_ ? nullptr : FindTree(root);
    if (!tree || !HeaderCurrent(*tree) || !ShapeMatches(*tree)) {
        Rebuild();
        tree = FindTree(root);
        if (!tree) return;
    }
    if (tree->worldSpace) root->layoutPending_ = false;
    LayoutTree(*tree);
}

void UISystem::LayoutTree(Tree& tree) {
    LayoutRoot(tree);
    for (size_t i = 1; i < tree.nodes.size(); ++i)
        if (tree.nodes[i].active) LayoutNode(tree, tree.nodes[i], true);
}

void UISystem::LayoutRoot(Tree& tree) {
    Canvas* c = tree.canvas;
    if (!tree.worldSpace) c->SyncTransform();
    Node& root = tree.nodes.front();
    const Vec2 size = c->size();
    const Mat4 toScreen = tree.worldSpace ? Mat4(1) : c->screenMatrix();
    if (root.fresh || size != root.size || toScreen != root.toScreen) {
        root.size = size;
        root.pivot = Vec2(0.5f);
        root.toScreen = toScreen;
        root.screenRect = c->ScreenRect();
        root.stamp = ++nextStamp_;
        root.fresh = false;
    }
}

// Recomputes one element when its parent's layout, its rectangle or its Transform changed. `rects`
// false skips reading the rectangle's version: no rectangle of the tree changed since it was last
// laid out.
void UISystem::LayoutNode(Tree& tree, Node& n, bool rects) {
    const Node& p = tree.nodes[n.parent];
    const Transform* t = n.transform;
    if (n.canvas) {  // a nested canvas sizes itself from the screen, whatever its parent
        const Vec2 size = n.canvas->size();
        const Mat4 toScreen = n.canvas->screenMatrix();
        if (!n.fresh && size == n.size && toScreen == n.toScreen) return;
        n.size = size;
        n.pivot = Vec2(0.5f);
        n.toScreen = toScreen;
        n.screenRect = n.canvas->ScreenRect();
        n.stamp = ++nextStamp_;
        n.fresh = false;
        return;
    }
    const bool dirty = n.fresh || p.stamp != n.parentStamp || t->poseVersion() != n.poseVersion ||
                       (rects && n.rect && n.rect->layoutVersion() != n.rectVersion);
    if (!dirty) return;
    const RectTransform::Frame parentFrame{p.size, p.pivot};
    if (n.rect) {
        n.rect->SettleIn(parentFrame);
        n.size = n.rect->SizeIn(parentFrame);
        n.pivot = n.rect->pivot();
        n.toScreen = p.toScreen * n.rect->LocalMatrixIn(parentFrame);
        n.screenRect =
            BoundsOnScreen(n.toScreen, {-n.pivot.x * n.size.x, -n.pivot.y * n.size.y, n.size.x, n.size.y});
        n.rectVersion = n.rect->layoutVersion();
    } else {  // a plain object: anchors below it collapse onto its origin
        n.size = Vec2(0);
        n.pivot = Vec2(0.5f);
        n.toScreen = p.toScreen * TRS(t->localPosition(), t->localRotation(), t->localScale());
    }
    n.poseVersion = t->poseVersion();  // after SettleIn, which may have moved it
    n.parentStamp = p.stamp;
    n.stamp = ++nextStamp_;
    n.fresh = false;
}

// ---- draw order and hit tests ----

std::vector<Canvas*> UISystem::Canvases() const {
    Trees();
    std::vector<Canvas*> out;
    for (const Tree& tree : TreesOfKind(false)) out.push_back(tree.canvas);
    return out;
}

std::vector<Canvas*> UISystem::WorldSpaceCanvases() {
    LayoutWorldTrees();
    std::vector<Canvas*> out;
    for (const Tree& tree : TreesOfKind(true)) out.push_back(tree.canvas);
    return out;
}

std::vector<Graphic*> UISystem::Drawables() const {
    std::vector<Graphic*> out;
    ForEachDrawable([&](Graphic& g, const Canvas&) { out.push_back(&g); });
    return out;
}

void UISystem::ForEachDrawable(const std::function<void(Graphic&, const Canvas&)>& fn) const {
    EachDrawable(false, fn);
}

void UISystem::ForEachWorldSpaceDrawable(const std::function<void(Graphic&, const Canvas&)>& fn) {
    LayoutWorldTrees();
    EachDrawable(true, fn);
}

// Lists first, then calls: a callback that changes the hierarchy must not pull the trees from under
// the loop. The list's storage is kept for the next frame (a nested call makes its own).
void UISystem::EachDrawable(bool worldSpace, const std::function<void(Graphic&, const Canvas&)>& fn) const {
    std::vector<std::pair<Graphic*, Canvas*>> list;
    list.swap(drawScratch_);
    list.clear();
    Trees();
    for (const Tree& tree : TreesOfKind(worldSpace))
        for (const DrawItem& d : tree.drawables) list.emplace_back(d.graphic, tree.canvas);
    for (auto [g, c] : list)
        if (g->IsAlive() && g->enabled()) fn(*g, *c);
    if (drawScratch_.capacity() < list.capacity()) drawScratch_.swap(list);
}

void UISystem::ForEachWorldLabel(const std::function<void(TextLabel&)>& fn) const {
    Engine::Get().ForEachObject([&](GameObject* obj) {
        if (!obj->activeInHierarchy()) return true;
        for (TextLabel* l : obj->GetComponents<TextLabel>())
            if (l->enabled() && !l->IsScreenSpace()) fn(*l);
        return true;
    });
}

Graphic* UISystem::Raycast(Vec2 p) const {
    Trees();
    const std::span<Tree> trees = TreesOfKind(false);  // the pointer never reaches a panel in the 3D world
    for (auto tree = trees.rbegin(); tree != trees.rend(); ++tree) {
        for (auto d = tree->drawables.rbegin(); d != tree->drawables.rend(); ++d) {
            Graphic* g = d->graphic;
            if (g->enabled() && g->raycastTarget && g->HitTest(p)) return g;
        }
    }
    return nullptr;
}

// Raycast over the rectangles the layout has just computed; HitTest only confirms a candidate.
Graphic* UISystem::CachedRaycast(Vec2 p) const {
    const std::span<Tree> trees = TreesOfKind(false);
    for (auto tree = trees.rbegin(); tree != trees.rend(); ++tree) {
        for (auto d = tree->drawables.rbegin(); d != tree->drawables.rend(); ++d) {
            Graphic* g = d->graphic;
            const Node& n = tree->nodes[d->node];
            // The rectangle first: it was just laid out, while the graphic itself may be far in memory.
            if (!n.rect || !n.screenRect.Contains(p.x, p.y) || !g->enabled() || !g->raycastTarget) continue;
            if (g->HitTest(p)) return g;
        }
    }
    return nullptr;
}

InputField* UISystem::focusedField() const {
    return focused_.Get();
}

void UISystem::SetFocus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    focused_ = field;
    if (old) old->onEndEdit.Invoke(old->text());
}

GameObject* UISystem::HandlerObject(GameObject* hit) const {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components())
            if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return t->gameObject();
    }
    return nullptr;
}

void UISystem::Send(GameObject* target, void (PointerHandler::*fn)(const PointerEventData&)) const {
    if (!target || !target->IsAlive()) return;
    // A handler may add or remove components while it runs: call the ones present now, if still there.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    PointerEventData e = event_;
    for (auto& r : handlers) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        (dynamic_cast<PointerHandler*>(c)->*fn)(e);
    }
}

void UISystem::PointerDown(const Input& input) {
    GameObject* target = HandlerObject(hovered_.Get());
    if (InputField* f = focused_.Get(); f && f->gameObject() != target) SetFocus(nullptr);
    pressed_ = target;
    dragging_ = false;
    event_ = {};
    event_.position = event_.pressPosition = input.PointerPosition();
    event_.pressed = target;
    event_.hovered = hovered_;
    Send(target, &PointerHandler::OnPointerDown);
}

void UISystem::PointerMoved(const Input& input) {
    GameObject* target = pressed_.Get();
    if (!target) return;
    event_.position = input.PointerPosition();
    event_.delta = input.PointerDelta();
    event_.hovered = hovered_;
    if (!dragging_) {
        if (glm::length(event_.position - event_.pressPosition) <= dragThreshold) return;
        dragging_ = event_.dragging = true;
        Send(target, &PointerHandler::OnBeginDrag);
        Send(target, &PointerHandler::OnDrag);
        return;
    }
    if (event_.delta != Vec2(0)) Send(target, &PointerHandler::OnDrag);
}

void UISystem::PointerUp(const Input& input) {
    GameObject* target = pressed_.Get();
    bool wasDragging = dragging_;
    pressed_ = nullptr;
    dragging_ = false;
    if (!target) return;
    event_.position = input.PointerPosition();
    event_.hovered = hovered_;
    bool over = HandlerObject(hovered_.Get()) == target;
    Send(target, &PointerHandler::OnPointerUp);
    if (over) Send(target, &PointerHandler::OnPointerClick);
    if (wasDragging) Send(target, &PointerHandler::OnEndDrag);
    event_.dragging = false;
}

void UISystem::ProcessPointer(const Input& input) {
    LayoutForPointer();
    Graphic* hit = CachedRaycast(input.PointerPosition());
    hovered_ = hit ? hit->gameObject() : nullptr;
    if (InputField* f = focused_.Get(); f && !f->isActiveAndEnabled()) focused_ = nullptr;

    if (input.GetPointerDown()) PointerDown(input);
    if (input.GetPointer() || input.GetPointerUp()) PointerMoved(input);
    if (input.GetPointerUp()) PointerUp(input);

    if (InputField* f = focused_.Get()) f->ProcessKeys(input);
}

}  // namespace suds
