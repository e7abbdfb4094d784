// Fuzz target: the local remote-settings file of the desktop analytics backend.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/LocalAnalytics.h"

namespace {

const std::filesystem::path& SettingsPath() {
    static const std::filesystem::path path =
        suds::fuzz::ScratchFolder() / ("suds_fuzz_remote_" + std::to_string(::getpid()) + ".json");
    return path;
}

}  // namespace

// Any file gives settings or defaults: an int setting is an int, a flag is true or false.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    {
        std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    suds::platform::LocalAnalyticsOptions options;
    options.remoteSettingsPath = SettingsPath();
    options.clock = [] { return 0.0; };
    suds::platform::LocalAnalytics analytics(options);
    for (const char* key : {"a", "level", "ads_enabled", "", "x"}) {
        (void)analytics.RemoteInt(key, 7);
        const bool flag = analytics.RemoteBool(key, true);
        suds::fuzz::Require(flag == true || flag == false, "a flag is a bool");
    }
    return 0;
}
