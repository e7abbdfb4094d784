// The page's services, through small pieces of JavaScript.
#include "app/web/WebServices.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/Log.h"

// clang-format off
EM_JS(char*, suds_storage_read, (const char* key), {
    try {
        // Merely touching localStorage can throw when the browser blocks storage, so the lookup
        // sits inside the try. A blocked store and a missing key then look the same to the caller:
        // 0.
        const v = window.localStorage.getItem(UTF8ToString(key));
        // Only null means the key is missing. A stored empty string goes on and comes back as a
        // one-byte buffer holding the terminator.
        if (v === null) return 0;
        // Counts UTF-8 bytes, not JavaScript characters, plus the terminator: "é" has length 1 in
        // JavaScript but needs 2 + 1 = 3 bytes here.
        const n = lengthBytesUTF8(v) + 1;
        const p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

// Null when written; else the reason, malloc'd.
EM_JS(char*, suds_storage_write, (const char* key, const char* value), {
    try {
        // setItem throws when the quota is used up as well as when storage is blocked; the catch
        // turns either into text for the caller.
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        const m = String(e && e.name ? e.name + ": " + e.message : e);
        const n = lengthBytesUTF8(m) + 1;
        const p = _malloc(n);
        stringToUTF8(m, p, n);
        return p;
    }
});

// A failure is swallowed, so the caller cannot tell whether the key went away.
EM_JS(void, suds_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

EM_JS(int, suds_open_url, (const char* url), {
    // With "noopener" the browser answers null even when the tab opened; only a throw is a refusal.
    try { window.open(UTF8ToString(url), "_blank", "noopener"); return 1; } catch (e) { return 0; }
});

EM_JS(void, suds_show_result, (), {
    if (typeof document === "undefined") return;
    const out = document.getElementById("result");
    if (out && Module.sudsPrinted) out.textContent = Module.sudsPrinted.join("\n");
    if (Module.sudsHideLoading) Module.sudsHideLoading();
});

EM_JS(void, suds_show_error, (const char* text), {
    if (Module.sudsShowError) Module.sudsShowError(UTF8ToString(text));
});

// The history entry the back gesture takes away. Browsers skip entries a page added without the
// player's doing when going back, so it is added (again) on the player's next tap or key.
EM_JS(void, suds_first_frame, (), {
    if (Module.sudsFirstFrame) Module.sudsFirstFrame();
    if (typeof window === "undefined" || !window.history || Module.sudsBackHooked) return;
    Module.sudsBackHooked = true;
    Module.sudsBackArmed = false;
    Module.sudsBack = false;
    const arm = function(e) {
        // Being armed means the extra entry is already on the history, so further taps do not
        // stack up more. Events made by script do not count as the player's doing.
        if (Module.sudsBackArmed || (e && e.isTrusted === false)) return;
        Module.sudsBackArmed = true;
        history.pushState({suds: "back"}, "");
    };
    ["pointerdown", "touchend", "keydown"].forEach(function(type) {
        // Listens in the capture phase, so a handler further down that stops propagation does not
        // hide the tap.
        window.addEventListener(type, arm, true);
    });
    window.addEventListener("popstate", function() {
        // Going back while no entry of ours is there, as after suds_back_answered calls
        // history.back(), is not reported as a new gesture.
        if (!Module.sudsBackArmed) return;
        Module.sudsBackArmed = false;
        Module.sudsBack = true;
    });
});

// Reading clears the flag, so several gestures between two calls count as one. Before
// suds_first_frame has run the flag is undefined, which gives 0.
EM_JS(int, suds_take_back, (), {
    const back = Module.sudsBack;
    Module.sudsBack = false;
    return back ? 1 : 0;
});

// On stay nothing is pushed here: popstate has already disarmed the hook, so the next tap or key
// adds the entry. Otherwise our entry is already used up, and this step back goes to whatever came
// before it.
EM_JS(void, suds_back_answered, (int stay), {
    if (!stay) history.back();
});

EM_JS(void, suds_audio_start, (), {
    if (typeof window === "undefined") return;
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    if (!Module.sudsAudio) {
        const ctx = new AC();
        const node = ctx.createScriptProcessor(1024, 0, 2);
        // queued is the number of samples not yet played over all chunks, and offset is the read
        // position in the first one. Two chunks of 800 with offset 300 give queued 1300.
        const a = {ctx: ctx, node: node, queue: [], queued: 0, offset: 0};
        node.onaudioprocess = function(ev) {
            const left = ev.outputBuffer.getChannelData(0);
            const right = ev.outputBuffer.getChannelData(1);
            for (let i = 0; i < left.length; ++i) {
                // Stays 0 when the queue has run dry, so a late game gives silence.
                let v = 0;
                if (a.queue.length) {
                    v = a.queue[0][a.offset++];
                    --a.queued;
                    if (a.offset >= a.queue[0].length) { a.queue.shift(); a.offset = 0; }
                }
                left[i] = v;
                right[i] = v;
            }
        };
        node.connect(ctx.destination);
        Module.sudsAudio = a;
        // A phone call or another app takes the audio away (suspended, or "interrupted"): it comes
        // back by itself where the browser lets it, else on the next tap (which calls this again).
        const again = function() {
            // Without the paused test, the state change caused by suds_audio_pause would start the
            // sound again at once.
            if (ctx.state !== "running" && ctx.state !== "closed" && !a.paused) ctx.resume().catch(function() {});
        };
        ctx.onstatechange = again;
        document.addEventListener("visibilitychange", function() { if (!document.hidden) again(); });
        window.addEventListener("pageshow", again);
        window.addEventListener("focus", again);
    }
    Module.sudsAudio.paused = false;
    if (Module.sudsAudio.ctx.state !== "running") Module.sudsAudio.ctx.resume().catch(function() {});
});

// Also 0 while the context is suspended, not only before the first tap.
EM_JS(int, suds_audio_rate, (), {
    const a = Module.sudsAudio;
    return a && a.ctx.state === "running" ? a.ctx.sampleRate : 0;
});

// At 48000 Hz the target is 4800 samples; with 1300 queued this asks for 3500. A queue beyond the
// target gives 0, never a negative count.
EM_JS(int, suds_audio_wanted, (), {
    const a = Module.sudsAudio;
    return a ? Math.max(0, Math.floor(a.ctx.sampleRate * 0.1) - a.queued) : 0;
});

EM_JS(void, suds_audio_queue, (const float* samples, int count), {
    const a = Module.sudsAudio;
    if (!a) return;
    a.queue.push(HEAPF32.slice(samples >> 2, (samples >> 2) + count));
    a.queued += count;
});
EM_JS(void, suds_before_frame, (int frame), {
    if (typeof Module.sudsBeforeFrame === "function") Module.sudsBeforeFrame(frame);
});

EM_JS(void, suds_audio_pause, (int paused), {
    const a = Module.sudsAudio;
    if (!a) return;
    a.paused = !!paused;
    if (paused) a.ctx.suspend(); else a.ctx.resume().catch(function() {});
});

EM_JS(double, suds_canvas_corner, (int y), {
    const c = Module.canvas;
    if (!c || !c.getBoundingClientRect) return 0;
    const r = c.getBoundingClientRect();
    return y ? r.top : r.left;
});

// The page's #safe element is padded by the safe-area insets, which CSS alone can read.
EM_JS(double, suds_safe_inset, (int top), {
    const e = typeof document !== "undefined" && document.getElementById("safe");
    if (!e) return 0;
    const s = getComputedStyle(e);
    return parseFloat(top ? s.paddingTop : s.paddingBottom) || 0;
});

EM_JS(void, suds_show_keyboard, (int shown), {
    const k = typeof document !== "undefined" && document.getElementById("keys");
    if (!k) return;
    if (!Module.sudsKeysHooked) {
        Module.sudsKeysHooked = true;
        Module.sudsTyped = "";
        // Emptying the box after each event means the next one adds only new text: "a" and then
        // "b" leave "ab" in sudsTyped.
        k.addEventListener("input", function() { Module.sudsTyped += k.value; k.value = ""; });
    }
    if (shown) k.focus({preventScroll: true}); else k.blur();
});

EM_JS(char*, suds_take_typed, (), {
    const t = Module.sudsTyped;
    if (!t) return 0;
    Module.sudsTyped = "";
    const n = lengthBytesUTF8(t) + 1;
    const p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
});
// clang-format on

namespace suds::app::web {

std::optional<std::string> WebStorage::Read(const std::string& key) {
    char* v = suds_storage_read(key.c_str());
    if (!v) return std::nullopt;
    // The JavaScript side allocated the buffer with malloc, so it is copied and then freed here.
    // Null was ruled out above, keeping a missing key apart from an empty value.
    std::string out(v);
    std::free(v);
    return out;
}

// error is set only on failure; after a successful write it keeps what it held.
bool WebStorage::Write(const std::string& key, const std::string& value, std::string& error) {
    char* e = suds_storage_write(key.c_str(), value.c_str());
    if (!e) return true;
    error = e;
    std::free(e);
    return false;
}

void WebStorage::Remove(const std::string& key) {
    suds_storage_remove(key.c_str());
}

bool WebUrlOpener::OpenUrl(const std::string& url, const std::string& expectedScheme) {
    // CheckUrl yields a reason when it refuses the link, and the browser is then not asked at all.
    if (auto why = platform::CheckUrl(url, expectedScheme)) {
        LogWarning("Not opening the link: " + *why);
        return false;
    }
    if (!suds_open_url(url.c_str())) {
        LogWarning("The browser would not open " + url);
        return false;
    }
    return true;
}

namespace WebPage {
void ShowResult() {
    suds_show_result();
}
void StartAudio() {
    suds_audio_start();
}
int AudioRate() {
    return suds_audio_rate();
}
int AudioWanted() {
    return suds_audio_wanted();
}
void QueueAudio(const float* samples, int count) {
    suds_audio_queue(samples, count);
}
void BeforeFrame(int frame) {
    suds_before_frame(frame);
}
void PauseAudio(bool paused) {
    suds_audio_pause(paused ? 1 : 0);
}
Vec2 CanvasCorner() {
    return {static_cast<float>(suds_canvas_corner(0)), static_cast<float>(suds_canvas_corner(1))};
}
float SafeInset(bool top) {
    return static_cast<float>(suds_safe_inset(top ? 1 : 0));
}
void ShowError(const std::string& text) {
    suds_show_error(text.c_str());
}
void FirstFrame() {
    suds_first_frame();
}
bool TakeBack() {
    return suds_take_back() != 0;
}
void BackAnswered(bool stay) {
    suds_back_answered(stay ? 1 : 0);
}
void ShowKeyboard(bool shown) {
    suds_show_keyboard(shown ? 1 : 0);
}
// An empty result means nothing was typed since the last call, or the keyboard was never shown.
std::string TakeTyped() {
    char* t = suds_take_typed();
    if (!t) return "";
    std::string out(t);
    std::free(t);
    return out;
}
}  // namespace WebPage

}  // namespace suds::app::web
