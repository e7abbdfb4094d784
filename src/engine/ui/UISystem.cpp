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
std::vector<int> HierarchyPath(const GameObject* obj) {
    std::vector<int> path;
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
    return path;
}

void CollectGraphics(GameObject* obj, std::vector<Graphic*>& out) {
    if (!obj->activeSelf() || !obj->IsAlive()) return;
    for (Graphic* g : obj->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* child : obj->transform()->children()) CollectGraphics(child->gameObject(), out);
}

void SettleTree(GameObject* obj) {
    if (!obj->IsAlive()) return;
    if (auto* rt = obj->GetComponent<RectTransform>()) rt->Settle();
    for (Transform* child : obj->transform()->children()) SettleTree(child->gameObject());
}

}  // namespace

void UISystem::Register(Canvas* c) {
    for (auto& r : canvases_)
        if (r.Get() == c) return;
    canvases_.emplace_back(c);
}

void UISystem::Unregister(Canvas* c) {
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

std::vector<Canvas*> UISystem::Canvases() const {
    struct Entry {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Entry> entries;
    for (auto& r : canvases_) {
        Canvas* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Transform* parent = c->transform()->parent();
        if (parent && Canvas::Of(parent->gameObject())) continue;  // drawn in place inside its canvas
        entries.push_back({c, HierarchyPath(c->gameObject())});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

std::vector<Graphic*> UISystem::Drawables() const {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvases()) CollectGraphics(c->gameObject(), out);
    return out;
}

void UISystem::ForEachDrawable(const std::function<void(Graphic&, const Canvas&)>& fn) const {
    for (Canvas* c : Canvases()) {
        std::vector<Graphic*> graphics;
        CollectGraphics(c->gameObject(), graphics);
        for (Graphic* g : graphics) fn(*g, *c);
    }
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
    auto all = Drawables();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->HitTest(p)) return *it;
    return nullptr;
}

void UISystem::RefreshLayout() {
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    for (Canvas* c : Canvases()) {
        c->SyncTransform();
        SettleTree(c->gameObject());
    }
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
    RefreshLayout();
    Graphic* hit = Raycast(input.PointerPosition());
    hovered_ = hit ? hit->gameObject() : nullptr;
    if (InputField* f = focused_.Get(); f && !f->isActiveAndEnabled()) focused_ = nullptr;

    if (input.GetPointerDown()) PointerDown(input);
    if (input.GetPointer() || input.GetPointerUp()) PointerMoved(input);
    if (input.GetPointerUp()) PointerUp(input);

    if (InputField* f = focused_.Get()) f->ProcessKeys(input);
}

}  // namespace suds
