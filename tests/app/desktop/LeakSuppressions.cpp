// Leaks inside system libraries that the real-window tests cannot avoid: D-Bus, which SDL's X11
// driver starts and never shuts down, and Xlib's per-window allocations that SDL never frees.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\n";
}
