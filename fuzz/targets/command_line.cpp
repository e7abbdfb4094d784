// Fuzz target: the game's command line, arguments separated by NUL bytes.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/Printable.h"

// A command line is either good or refused with one printable line starting "suds: "; quoting
// outside text never lets a control byte through either.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace suds::app;
    const std::string_view text = suds::fuzz::AsText(data, size);
    std::vector<std::string> args;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\0') {
            if (i > start || i < text.size()) args.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    const CommandLineResult r = ParseCommandLine(args);
    if (!r.ok()) {
        suds::fuzz::Require(r.error.starts_with("suds: "), "error prefix", r.error);
        suds::fuzz::Require(suds::fuzz::OnePrintableLine(r.error), "error is one printable line", r.error);
    } else if (!r.options.help) {
        suds::fuzz::Require(!r.options.frames || *r.options.frames > 0, "frames positive");
        suds::fuzz::Require(r.options.width >= 64 && r.options.height >= 64, "size in range");
    }
    suds::fuzz::Require(suds::fuzz::OnePrintableLine(Quote(text)), "Quote", Quote(text));
    return 0;
}
