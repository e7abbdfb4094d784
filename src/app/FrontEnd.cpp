// Finds and loads the desktop module beside the running binary.
#include "app/FrontEnd.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace suds::app {
namespace {

std::filesystem::path ModulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return kDesktopModuleName;
    return self.parent_path() / kDesktopModuleName;
}

}  // namespace

std::unique_ptr<FrontEnd> LoadDesktopFrontEnd(std::string& error) {
    // Kept open for the life of the process: the window system's libraries start threads and keep
    // state that outlives any one window.
    static void* module = nullptr;
    static std::string loadError;
    if (!module && loadError.empty()) {
        const std::filesystem::path path = ModulePath();
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            loadError = "the desktop front end " + path.string() +
                        " could not be loaded: " + (why ? why : "unknown error");
        }
    }
    if (!module) {
        error = loadError;
        return nullptr;
    }
    auto make = reinterpret_cast<MakeFrontEndFn>(dlsym(module, kFrontEndEntry));
    if (!make) {
        error = std::string("the desktop front end has no ") + kFrontEndEntry;
        return nullptr;
    }
    return std::unique_ptr<FrontEnd>(make());
}

}  // namespace suds::app
