// Runs the stepped routines of every component.
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Component.h"
#include "engine/Log.h"

namespace suds {

// Keeps a list of coroutines and resumes each when its wait is over. Start lists a routine and
// runs it to its first wait; Tick then checks the waits once per frame and passes ready routines
// to Advance, which works at the innermost awaited child and climbs back to the parent as children
// finish. Stopping only marks an entry. Start, Stop, StopAll and Tick leave the erasing to Compact
// and call it only when depth_ is zero, which keeps a running frame alive and the indexes in Tick
// steady.
void Routine::promise_type::unhandled_exception() noexcept {
    LogError("A routine threw an exception; the game cannot carry on from here.");
    std::abort();
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

Routine::Handle RoutineScheduler::Innermost(Routine::Handle h) {
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

// Goes from the innermost child outwards. The parent handle is read before destroy() because the
// promise that holds it lives inside the frame.
void RoutineScheduler::DestroyChain(Routine::Handle root) {
    Routine::Handle h = Innermost(root);
    while (h) {
        Routine::Handle p = h.promise().parent;
        h.destroy();
        h = p;
    }
}

bool RoutineScheduler::Advance(Entry& e, int frame) {
    // The id and root are copied out first: resuming can grow entries_, after which `e` may
    // dangle.
    const uint64_t id = e.id;
    Routine::Handle h = Innermost(e.root);
    bool alive = true;
    ++depth_;
    while (true) {
        // A routine that suspends without setting a wait is left at None, which Tick treats as
        // ready in the next frame.
        h.promise().wait = WaitKind::None;
        h.resume();
        // the routine may have started others (entries_ may have moved) or stopped itself
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
        if (it == entries_.end() || it->stopped) {
            alive = false;
            break;
        }
        if (h.done()) {
            Routine::Handle p = h.promise().parent;
            if (!p) {
                alive = false;
                break;
            }
            // Unlinked before the destroy, so Innermost never follows a handle to a dead frame.
            p.promise().child = {};
            h.destroy();
            h = p;  // the awaiting routine goes on right away
            continue;
        }
        if (h.promise().child) {
            h = h.promise().child;  // a freshly awaited child starts at once
            continue;
        }
        h.promise().waitFrame = frame;
        break;
    }
    --depth_;
    if (!alive) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
        if (it != entries_.end()) it->stopped = true;
    }
    return alive;
}

uint64_t RoutineScheduler::Start(Component* host, Routine r, int frame) {
    if (!r.Valid()) return 0;
    Entry e;
    // Ids begin at 1, which leaves 0 free to mean "not running".
    e.id = nextId_++;
    e.host = host;
    e.hostToken = host ? host->LifeToken() : nullptr;
    e.root = r.Release();
    entries_.push_back(e);
    bool alive = Advance(entries_.back(), frame);
    if (depth_ == 0) Compact();
    return alive ? e.id : 0;
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) e.stopped = true;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* host) {
    for (auto& e : entries_)
        if (e.host == host) e.stopped = true;
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (auto& e : entries_)
        if (e.id == id && !e.stopped) return true;
    return false;
}

size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
}

void RoutineScheduler::Tick(float dt, float unscaledDt, int frame) {
    ++depth_;
    // Routines started during this pass land past `n` and are left for a later frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].stopped) continue;
        // A null host gets a null token, so its routine ends here just as one whose host is gone.
        if (!entries_[i].hostToken || !*entries_[i].hostToken) {
            entries_[i].stopped = true;
            continue;
        }
        auto& p = Innermost(entries_[i].root).promise();
        // Already advanced this frame: a routine started in frame 7 first counts its wait down in
        // frame 8.
        if (p.waitFrame == frame) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::Scaled:
                p.remaining -= dt;
                // The tolerance absorbs float rounding: 0.000004 s left counts as done instead of
                // costing another frame.
                ready = p.remaining <= 1e-5f;
                break;
            case WaitKind::Realtime:
                p.remaining -= unscaledDt;
                ready = p.remaining <= 1e-5f;
                break;
            case WaitKind::Until:
                ready = !p.until || p.until();
                break;
            case WaitKind::NextFrame:
            case WaitKind::None:
                ready = true;
                break;
        }
        if (ready) Advance(entries_[i], frame);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::vector<Routine::Handle> dead;
    std::erase_if(entries_, [&](const Entry& e) {
        if (!e.stopped) return false;
        dead.push_back(e.root);
        return true;
    });
    // destroying a frame can run destructors that stop other routines: do it after the erase
    ++depth_;
    for (auto h : dead) DestroyChain(h);
    --depth_;
}

// Compacts whatever depth_ is, so call it from outside a running routine.
void RoutineScheduler::Clear() {
    for (auto& e : entries_) e.stopped = true;
    Compact();
}

}  // namespace suds
