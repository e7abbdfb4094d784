// TextLabel: the layout estimate, auto-sizing and the change counter.
#include "engine/GameObject.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

namespace suds {

namespace {

// Text is turned into positioned lines by arithmetic alone: paragraphs are split at newlines,
// wrapped to a character limit derived from the box width, then stacked according to the
// alignment. Auto-sizing repeats that layout at different font sizes until it finds one that fits.
// The result is cached behind a key of the label's inputs; reading the layout or the version
// compares the key first and recomputes only on a difference, so no setter has to report a change.
constexpr float kEpsilon = 1e-4f;

// Starts with one part, so n separators give n + 1 parts: "a\n\nb" keeps its blank middle line,
// and an empty string gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == sep) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// The characters of a UTF-8 string, each as its own byte sequence.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (char c : s) {
        if (out.empty() || (static_cast<unsigned char>(c) & 0xC0) != 0x80) out.emplace_back();
        out.back() += c;
    }
    return out;
}

struct Wrapped {
    std::vector<std::string> lines;
    bool brokeWord = false;
};

// Greedy word wrap of one paragraph; a word wider than the box is broken between characters.
Wrapped Wrap(const std::string& paragraph, float advance, float width, bool wrap) {
    Wrapped w;
    // A zero font size gives a zero advance, which must not reach the division below.
    if (!wrap || advance <= 0) {
        w.lines.push_back(paragraph);
        return w;
    }
    // The tolerance stops rounding from losing a character that fits exactly: 5.5 / 0.55 must give
    // 10, not 9. The minimum of 1 keeps the word-breaking loop advancing in a very narrow box.
    const int maxChars = std::max(1, static_cast<int>(std::floor((width + kEpsilon) / advance)));
    std::string line;
    int lineChars = 0;
    auto flush = [&] {
        w.lines.push_back(line);
        line.clear();
        lineChars = 0;
    };
    for (const std::string& word : Split(paragraph, ' ')) {
        if (word.empty()) continue;
        int chars = TextLabel::CharacterCount(word);
        if (lineChars > 0 && lineChars + 1 + chars <= maxChars) {
            line += ' ' + word;
            lineChars += 1 + chars;
            continue;
        }
        if (lineChars > 0) flush();
        if (chars <= maxChars) {
            line = word;
            lineChars = chars;
            continue;
        }
        // LayoutAt treats a broken word as not fitting, even if the pieces do, which makes
        // auto-sizing try a smaller size.
        w.brokeWord = true;
        auto cps = Characters(word);
        for (size_t i = 0; i < cps.size(); i += maxChars) {
            if (lineChars > 0) flush();
            for (size_t j = i; j < std::min(cps.size(), i + maxChars); ++j) line += cps[j];
            // The last piece stays open for the next word: with a limit of 4, "abcdefghij k"
            // becomes "abcd", "efgh", "ij k".
            lineChars = static_cast<int>(std::min(cps.size(), i + maxChars) - i);
        }
    }
    // An empty or all-space paragraph still yields one empty line, so it takes up height.
    if (lineChars > 0 || w.lines.empty()) flush();
    return w;
}

}  // namespace

int TextLabel::CharacterCount(const std::string& s) {
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

TextLayout TextLabel::LayoutAt(const std::string& text, float fontSize, Vec2 box, TextAlignment alignment,
                               bool wordWrap) {
    TextLayout out;
    out.fontSize = std::isfinite(fontSize) && fontSize > 0 ? fontSize : 0.f;
    out.lineHeight = kLineHeight * out.fontSize;
    out.rectSize = box;
    if (text.empty()) return out;

    const float advance = kAdvance * out.fontSize;
    bool brokeWord = false;
    std::vector<std::string> lines;
    for (const std::string& paragraph : Split(text, '\n')) {
        Wrapped w = Wrap(paragraph, advance, box.x, wordWrap);
        brokeWord = brokeWord || w.brokeWord;
        lines.insert(lines.end(), w.lines.begin(), w.lines.end());
    }

    const float height = out.lineHeight * static_cast<float>(lines.size());
    // Relies on the enum listing three columns per row: Center is 4, giving column 1 and row 1.
    int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;     // 0 top, 1 middle, 2 bottom
    // y points up. With a box 10 high and text 4 high, the middle row starts at 7 and ends at 3,
    // leaving 3 on either side.
    float top = row == 0 ? box.y : row == 1 ? (box.y + height) * 0.5f : height;

    bool fits = !brokeWord && height <= box.y + kEpsilon;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine l;
        l.text = lines[i];
        l.width = advance * static_cast<float>(CharacterCount(l.text));
        l.x = column == 0 ? 0.f : column == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
        l.y = top - out.lineHeight * static_cast<float>(i + 1);
        fits = fits && l.width <= box.x + kEpsilon;
        out.lines.push_back(std::move(l));
    }
    out.fits = fits;
    return out;
}

bool TextLabel::IsScreenSpace() const {
    return GetComponent<RectTransform>() != nullptr;
}

MeshRenderer* TextLabel::renderer() const {
    return IsScreenSpace() ? nullptr : GetComponent<MeshRenderer>();
}

Color TextLabel::TextColor() const {
    Color c = DrawColor();
    MeshRenderer* r = renderer();
    MaterialPtr m = r ? r->sharedMaterial() : nullptr;
    if (!m) return c;
    return {c.r * m->color.r, c.g * m->color.g, c.b * m->color.b, c.a * m->color.a};
}

Vec2 TextLabel::RectSize() const {
    if (auto* rt = GetComponent<RectTransform>()) return rt->size();
    return rectSize;
}

// The order must match Key's fields; swapped neighbours of the same type would still compile. Bold
// and outline width don't affect LayoutAt but do raise the version.
TextLabel::Key TextLabel::CurrentKey() const {
    return {text,       fontSize,  fontSizeMin, fontSizeMax, outlineWidth,
            RectSize(), alignment, wordWrap,    autoSize,    bold};
}

void TextLabel::Refresh() const {
    Key k = CurrentKey();
    // Version 0 means nothing has been computed yet, so the first call lays out even if the key
    // equals a default one.
    if (version_ != 0 && k == key_) return;
    key_ = std::move(k);
    ++version_;
    Vec2 box = key_.rect;
    if (!autoSize) {
        layout_ = LayoutAt(text, fontSize, box, alignment, wordWrap);
        return;
    }
    float lo = std::min(fontSizeMin, fontSizeMax), hi = std::max(fontSizeMin, fontSizeMax);
    auto at = [&](float size) { return LayoutAt(text, size, box, alignment, wordWrap); };
    TextLayout best = at(hi);
    if (best.fits) {
        layout_ = std::move(best);
        return;
    }
    if (!at(lo).fits) {  // too long even at the smallest size: overflow at that size
        layout_ = at(lo);
        return;
    }
    // Fitting only gets easier as the size shrinks, so halving the interval finds the largest fit.
    for (int i = 0; i < 24 && hi - lo > 0.01f; ++i) {
        // lo always fits and hi never does. From 18..72 the first try is 45, and 13 halvings bring
        // the gap under 0.01.
        float mid = (lo + hi) * 0.5f;
        (at(mid).fits ? lo : hi) = mid;
    }
    // A round size keeps the front end's glyph cache small; never below the minimum.
    float rounded = std::floor(lo * 100.f) / 100.f;
    layout_ = at(rounded >= std::min(fontSizeMin, fontSizeMax) ? rounded : lo);
}

// The reference is to the cache, so its contents change when a later call finds different inputs.
const TextLayout& TextLabel::Layout() const {
    Refresh();
    return layout_;
}

uint64_t TextLabel::version() const {
    Refresh();
    return version_;
}

}  // namespace suds
