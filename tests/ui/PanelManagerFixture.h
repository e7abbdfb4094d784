// A scene with a canvas and a panel manager, and helpers that build the panels' parts under it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "testkit/SceneFixture.h"
#include "ui/PanelManager.h"

namespace suds::test {

// Gives panel tests a canvas, a panel manager and short helpers for making the objects a panel
// refers to. A test passes BuildScene a function that creates its panels and returns them with the
// one to show first; the manager is filled from that result and then starts in the first frame.
// The helpers hang objects under the canvas unless given a parent, so they work from inside that
// function or after it.
class PanelManagerFixture : public SceneFixture {
protected:
    // A null starting panel means that the manager shows none after start-up.
    struct Setup {
        std::vector<Panel*> panels;
        Panel* starting = nullptr;
    };

    // Loads a scene whose panels `build` makes (in manager order), then runs the first frame, in
    // which the manager starts.
    void BuildScene(const std::function<Setup()>& build) {
        LoadScene("Panels", [this, build](Scene&) {
            // The canvas has to exist before build runs, as the helpers use it as their default
            // parent.
            canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>();
            Setup s = build();
            // The list and the starting panel are set before a frame runs, so the manager finds
            // them complete when it starts.
            manager = GameObject::Create("PanelManager")->AddComponent<PanelManager>();
            for (Panel* p : s.panels) manager->_panels.emplace_back(p);
            manager->_startingPanel = s.starting;
        });
        Frames(1);
    }

    GameObject* MakeUiObject(const std::string& name, Transform* parent = nullptr, Vec2 pos = {0, 0},
                             Vec2 size = {100, 100}) {
        auto* obj = GameObject::Create(name, parent ? parent : canvas->transform());
        auto* rt = obj->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return obj;
    }
    // T must be a component type; its object goes directly under the canvas.
    template <class T>
    T* MakePanel(const std::string& name) {
        return MakeUiObject(name)->AddComponent<T>();
    }
    TextLabel* MakeLabel(const std::string& name, Transform* parent, const std::string& text = "") {
        auto* label = MakeUiObject(name, parent)->AddComponent<TextLabel>();
        label->text = text;
        return label;
    }
    Button* MakeButton(const std::string& name, Transform* parent) {
        GameObject* obj = MakeUiObject(name, parent);
        obj->AddComponent<Image>();
        return obj->AddComponent<Button>();
    }

    GameObject* canvas = nullptr;
    PanelManager* manager = nullptr;
};

}  // namespace suds::test
