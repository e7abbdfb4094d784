// FNV-1a over the scene's objects, their UI state and the preferences.
#include "app/SceneDigest.h"

#include <bit>
#include <cstdio>
#include <map>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#ifndef __EMSCRIPTEN__  // the browser build keeps preferences in BrowserPrefs, a MemoryPrefs
#include "platform/SqlitePrefs.h"
#endif

namespace suds::app {

namespace {

class Fnv1a {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    void U32(uint32_t v) { Bytes(&v, sizeof v); }
    // Bits, not values: a replay has to match exactly, and -0 or a last-bit drift is a real difference.
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));  // keeps "ab"+"c" apart from "a"+"bc"
        Bytes(s.data(), s.size());
    }
    void Flag(bool b) { U32(b ? 1 : 0); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// What a player sees of a component: whether it is on, and the text and interactivity of UI parts.
void HashComponent(Fnv1a& h, const Component& c) {
    h.Flag(c.enabled());
    if (const auto* label = dynamic_cast<const TextLabel*>(&c)) h.Text(label->text);
    if (const auto* field = dynamic_cast<const InputField*>(&c)) {
        h.Text(field->text());
        h.Flag(field->interactable);
    }
    if (const auto* button = dynamic_cast<const Button*>(&c)) h.Flag(button->interactable);
}

void HashObject(Fnv1a& h, const GameObject& obj) {
    h.Text(obj.name());
    h.Flag(obj.activeSelf());
    h.Flag(obj.activeInHierarchy());
    const Vec3 p = obj.transform()->position();
    const Quat q = obj.transform()->rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h.F32(v);
    h.U32(static_cast<uint32_t>(obj.components().size()));
    for (const auto& c : obj.components()) HashComponent(h, *c);
}

const std::map<std::string, PrefValue>* PrefsContents(const PrefsStore& prefs) {
    if (const auto* memory = dynamic_cast<const MemoryPrefs*>(&prefs)) return &memory->Values();
#ifndef __EMSCRIPTEN__
    if (const auto* file = dynamic_cast<const platform::SqlitePrefs*>(&prefs)) return &file->values();
#endif
    return nullptr;
}

// Level, money and every other saved value; an int 1 and a float 1 are different preferences.
void HashPrefs(Fnv1a& h, const PrefsStore& prefs) {
    const auto* values = PrefsContents(prefs);
    if (!values) {
        h.U32(0xFFFFFFFFu);  // a store this build cannot list
        return;
    }
    h.U32(static_cast<uint32_t>(values->size()));
    for (const auto& [key, value] : *values) {
        h.Text(key);
        h.U32(static_cast<uint32_t>(value.index()));
        if (const int* i = std::get_if<int>(&value)) h.U32(static_cast<uint32_t>(*i));
        if (const float* f = std::get_if<float>(&value)) h.F32(*f);
        if (const std::string* s = std::get_if<std::string>(&value)) h.Text(*s);
    }
}

}  // namespace

uint64_t SceneDigest(Engine& engine) {
    Fnv1a h;
    engine.ForEachObject([&](GameObject* obj) {
        HashObject(h, *obj);
        return true;
    });
    HashPrefs(h, engine.prefs());
    h.U32(static_cast<uint32_t>(engine.time.frameCount));
    return h.value();
}

std::string FormatDigest(uint64_t digest) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
    return buf;
}

}  // namespace suds::app
