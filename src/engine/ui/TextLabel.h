// TextLabel: text in world space or on a canvas, with a layout estimate and auto-sizing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace suds {

class MeshRenderer;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// One laid-out line: its text and its box in the label's local units, origin at the bottom left
// corner of the label's rectangle.
struct TextLine {
    std::string text;
    float x = 0, y = 0;  // bottom left of the line box
    float width = 0;
};

struct TextLayout {
    float fontSize = 0;    // the size chosen (auto-sizing included)
    float lineHeight = 0;  // 1.2 × fontSize
    std::vector<TextLine> lines;
    Vec2 rectSize{0, 0};  // the label's rectangle
    bool fits = true;     // the text fits the rectangle at fontSize
};

// A label on an object with a RectTransform is screen-space and uses that rectangle (canvas units);
// otherwise it is world-space: the rectangle is `rectSize` in world units, centred on the object, in
// its local XY plane (facing the camera when `faceCamera`). Font sizes are in the rectangle's units.
//
// The layout is an estimate the game can rely on: every character advances 0.55 × the font size and
// lines are 1.2 × the font size apart; the front end draws with a real font inside the same box.
// version() changes whenever the text or anything of its layout changes (colour excluded), so the
// front end rebuilds its text mesh only then.
class TextLabel : public ComponentT<TextLabel, Graphic> {
public:
    static constexpr float kAdvance = 0.55f;    // per character, × font size
    static constexpr float kLineHeight = 1.2f;  // × font size

    TextLabel() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.f;
    TextAlignment alignment = TextAlignment::Center;
    Vec2 rectSize{4, 1};  // world-space only
    bool wordWrap = true;
    // Picks the largest size in fontSizeMin..fontSizeMax at which the text fits the rectangle.
    bool autoSize = false;
    float fontSizeMin = 18.f;
    float fontSizeMax = 72.f;
    bool faceCamera = false;  // world-space only: billboard instead of following the object's rotation
    bool bold = false;
    float outlineWidth = 0.f;  // 0..1 of the font size; 0 draws no outline
    Color outlineColor = Color::Black();

    bool IsScreenSpace() const;
    // World-space text is drawn by the MeshRenderer beside it when there is one: that renderer shows
    // no mesh, its enabled flag shows or hides the text, and its first material tints the text
    // (swapping that material recolours a 3D label). Null for screen-space labels.
    MeshRenderer* renderer() const;
    // The colour to draw: DrawColor() tinted by the renderer's first material, when there is one.
    Color TextColor() const;
    // The rectangle's size in its units (RectTransform size or rectSize).
    Vec2 RectSize() const;
    // The current layout (computed once per version).
    const TextLayout& Layout() const;
    // Changes whenever the text or the layout inputs change.
    uint64_t version() const;

    // Layout of `text` in a box of `box` units at `fontSize`, without auto-sizing.
    static TextLayout LayoutAt(const std::string& text, float fontSize, Vec2 box, TextAlignment alignment,
                               bool wordWrap);
    // Characters (UTF-8 code points) of a string.
    static int CharacterCount(const std::string& s);

private:
    struct Key {
        std::string text;
        float fontSize, fontSizeMin, fontSizeMax, outlineWidth;
        Vec2 rect;
        TextAlignment alignment;
        bool wordWrap, autoSize, bold;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    void Refresh() const;

    mutable Key key_{};
    mutable uint64_t version_ = 0;
    mutable TextLayout layout_;
};

}  // namespace suds
