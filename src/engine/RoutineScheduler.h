// Runs the stepped routines of every component, once per frame after Update.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace suds {

class Component;
class Object;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    // Runs the routine at once up to its first wait; 0 when it finished without waiting.
    uint64_t Start(Component* host, Routine r, int frame);
    void Stop(uint64_t id);
    void StopAll(const Component* host);
    void Tick(float dt, float unscaledDt, int frame);
    bool IsRunning(uint64_t id) const;
    size_t Count() const;
    void Clear();

private:
    struct Entry {
        uint64_t id;
        const Component* host;
        std::shared_ptr<Object*> hostToken;
        Routine::Handle root;
        bool stopped = false;
    };
    // Resumes the innermost routine and runs on through finished children; false when it ended.
    bool Advance(Entry& e, int frame);
    static Routine::Handle Innermost(Routine::Handle h);
    static void DestroyChain(Routine::Handle root);
    void Compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace suds
