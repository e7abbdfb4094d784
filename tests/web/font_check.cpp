// Compares two fonts as the game's glyph atlas reads them (stb_truetype): for every codepoint given,
// the same bitmap at the atlas's size, the same advance, bearing and kerning, and the same vertical
// metrics. font_check FULL.ttf TRIMMED.ttf CODEPOINT... ; prints what differs, exits 1 if anything.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A path that cannot be opened gives an empty vector, because the iterator over a failed stream is
// at its end from the start; main checks for that.
std::vector<unsigned char> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: font_check FULL.ttf TRIMMED.ttf CODEPOINT...\n");
        return 2;
    }
    // stbtt_InitFont keeps a pointer into these bytes rather than a copy, so both vectors must
    // stay alive and unresized while the fonts are in use.
    std::vector<unsigned char> fullData = ReadAll(argv[1]), trimmedData = ReadAll(argv[2]);
    stbtt_fontinfo full, trimmed;
    if (fullData.empty() || trimmedData.empty() || !stbtt_InitFont(&full, fullData.data(), 0) ||
        !stbtt_InitFont(&trimmed, trimmedData.data(), 0)) {
        std::printf("a font does not load\n");
        return 1;
    }
    std::vector<int> points;
    // Codepoints are read as decimal but reported in hex: 65 is printed as U+0041.
    for (int i = 3; i < argc; ++i) points.push_back(std::atoi(argv[i]));
    int differences = 0, drawn = 0;
    // Both fonts are drawn at the full font's scale, so a change in vertical metrics cannot resize
    // the bitmaps; it is reported separately at the end.
    const float scale = stbtt_ScaleForPixelHeight(&full, 48);
    for (int cp : points) {
        int w[2], h[2], x[2], y[2];
        unsigned char* a = stbtt_GetCodepointBitmap(&full, 0, scale, cp, &w[0], &h[0], &x[0], &y[0]);
        unsigned char* b = stbtt_GetCodepointBitmap(&trimmed, 0, scale, cp, &w[1], &h[1], &x[1], &y[1]);
        if (a) ++drawn;
        // A glyph without an outline, such as a space, has a null bitmap, and two nulls match.
        // Sizes are compared before memcmp, so its length fits both buffers.
        const bool same =
            (a == nullptr) == (b == nullptr) && (!a || (w[0] == w[1] && h[0] == h[1] && x[0] == x[1] &&
                                                        y[0] == y[1] && !std::memcmp(a, b, w[0] * h[0])));
        stbtt_FreeBitmap(a, nullptr);
        stbtt_FreeBitmap(b, nullptr);
        int advance[2], bearing[2];
        stbtt_GetCodepointHMetrics(&full, cp, &advance[0], &bearing[0]);
        stbtt_GetCodepointHMetrics(&trimmed, cp, &advance[1], &bearing[1]);
        int kerning = 0;
        // The outer loop supplies the left glyph, so points A and V check AA, AV, VA and VV.
        for (int next : points)
            if (stbtt_GetCodepointKernAdvance(&full, cp, next) !=
                stbtt_GetCodepointKernAdvance(&trimmed, cp, next))
                ++kerning;
        if (!same || advance[0] != advance[1] || bearing[0] != bearing[1] || kerning) {
            std::printf("U+%04X: bitmap %s, advance %d/%d, bearing %d/%d, %d kerning pairs differ\n", cp,
                        same ? "same" : "differs", advance[0], advance[1], bearing[0], bearing[1], kerning);
            ++differences;
        }
    }
    int v[2][3];
    stbtt_GetFontVMetrics(&full, &v[0][0], &v[0][1], &v[0][2]);
    stbtt_GetFontVMetrics(&trimmed, &v[1][0], &v[1][1], &v[1][2]);
    // This adds one to the codepoint count: three differing codepoints plus this print "4 differ".
    if (std::memcmp(v[0], v[1], sizeof v[0])) {
        std::printf("vertical metrics differ\n");
        ++differences;
    }
    std::printf("%zu codepoints, %d drawn, %d differ\n", points.size(), drawn, differences);
    return differences ? 1 : 0;
}
