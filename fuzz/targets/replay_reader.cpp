// Fuzz target: a recording file as the replay reader meets it, and the writer's text of what it read.
#include <string>

#include "FuzzSupport.h"
#include "app/ReplayFile.h"

// Every file is refused with one printable line or read in full; a frame that was read writes
// back as text that reads to the same frame, bit for bit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace suds::app;
    const std::string_view text = suds::fuzz::AsText(data, size);
    std::string error;
    ReplayReader reader;
    if (!reader.OpenText(text, error)) {
        suds::fuzz::Require(!error.empty() && suds::fuzz::OnePrintableLine(error), "header error", error);
        return 0;
    }
    ReplayHeader header;
    suds::fuzz::Require(
        ParseHeader(FormatHeader(reader.header()), header, error) && header == reader.header(),
        "header round trip", FormatHeader(reader.header()));
    ReplayFrame frame;
    while (reader.Next(frame, error)) {
        ReplayFrame again;
        const std::string line = FormatFrame(frame);
        suds::fuzz::Require(ParseFrame(line, again, error), "frame reads back", line);
        suds::fuzz::Require(FormatFrame(again) == line, "frame round trip", line);
    }
    suds::fuzz::Require(suds::fuzz::OnePrintableLine(error), "frame error", error);
    return 0;
}
