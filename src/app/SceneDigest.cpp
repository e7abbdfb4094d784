// FNV-1a over the scene's object states.
#include "app/SceneDigest.h"

#include <bit>
#include <cstdio>

#include "engine/Engine.h"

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
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t SceneDigest(const Engine& engine) {
    Fnv1a h;
    engine.ForEachObject([&](GameObject* obj) {
        h.Text(obj->name());
        h.U32(obj->activeSelf() ? 1 : 0);
        const Vec3 p = obj->transform()->position();
        const Quat q = obj->transform()->rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h.F32(v);
        return true;
    });
    h.U32(static_cast<uint32_t>(engine.time.frameCount));
    return h.value();
}

std::string FormatDigest(uint64_t digest) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
    return buf;
}

}  // namespace suds::app
