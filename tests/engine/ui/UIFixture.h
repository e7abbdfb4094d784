// A scene fixture with a canvas (reference 1080 × 1920 on the 540 × 960 test screen: half a pixel
// per canvas unit) and helpers that build UI elements on it.
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "testkit/SceneFixture.h"

namespace suds::test {

class UIFixture : public SceneFixture {
protected:
    UIFixture() { canvas = MakeCanvas("Canvas"); }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* obj = GameObject::Create(name);
        auto* c = obj->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        obj->AddComponent<RectTransform>();
        return c;
    }

    // A centred rectangle at `pos` (canvas units from the parent's centre).
    RectTransform* MakeRect(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        auto* obj = GameObject::Create(name, parent ? parent : canvas->transform());
        auto* rt = obj->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    Image* MakeImage(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        return MakeRect(name, pos, size, parent)->gameObject()->AddComponent<Image>();
    }

    // A button with an image that counts its clicks into `clicks`.
    Button* MakeButton(const std::string& name, Vec2 pos, Vec2 size, int* clicks = nullptr,
                       Transform* parent = nullptr) {
        auto* b = MakeImage(name, pos, size, parent)->gameObject()->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    UISystem& ui() { return engine->ui(); }

    // Screen pixel at canvas position `pos` from the screen centre.
    static Vec2 Px(Vec2 pos) { return Vec2(270, 480) + pos * 0.5f; }

    Canvas* canvas = nullptr;
};

}  // namespace suds::test
