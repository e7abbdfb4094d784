// Fuzz target: the preferences store opening a file of arbitrary bytes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder =
        suds::fuzz::ScratchFolder() / ("suds_fuzz_prefs_" + std::to_string(::getpid()));
    return folder;
}

}  // namespace

// Whatever the file holds, the store opens (set aside and fresh when damaged or foreign), answers
// reads with stored values or defaults, and keeps what it saves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder());
    const fs::path path = Folder() / "prefs.db";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto prefs = suds::platform::SqlitePrefs::Open(path);
        suds::fuzz::Require(prefs != nullptr, "Open never fails");
        for (const char* key : {"Level", "Money", "DrawerCount", "Gems"}) {
            (void)prefs->GetInt(key, 1);
            (void)prefs->GetFloat(key, 1.f);
            (void)prefs->GetString(key, "d");
            (void)prefs->HasKey(key);
        }
        prefs->SetInt("Level", 5);
        prefs->SetString("Name", std::string("a\0b", 3));
        if (!prefs->Save() || !prefs->durable()) return 0;
    }
    auto reopened = suds::platform::SqlitePrefs::Open(path);
    suds::fuzz::Require(reopened->GetInt("Level", 0) == 5, "a saved int reads back");
    suds::fuzz::Require(reopened->GetString("Name", "") == std::string("a\0b", 3),
                        "a saved string reads back");
    return 0;
}
