#pragma once
// The label markup:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=NAME>   </color>
//   <size=+N> <size=-N> (relative to the base size) <size=N%> <size=N>   </size>
//   <b> </b>   <i> </i> (accepted, drawn upright)   <br>   <sprite=N> <sprite index=N>
// Tags need no closing tag; a later tag overrides an earlier one. A tag that is not one
// of these shows as text. A tag still being typed at the end of the text (no ">" yet)
// is hidden, so typing never shows half a tag.
#include "engine/core/math.hpp"

#include <string>
#include <vector>

namespace eng::ui {

enum class RichKind { Char, Sprite, LineBreak };

struct RichItem {
    RichKind kind = RichKind::Char;
    char32_t cp = 0;
    int sprite = -1;
    bool colored = false; // else the label's colour
    Color color;
    float size = 0;
    bool bold = false;
};

struct RichOptions {
    float baseSize = 36;
    bool bold = false;
    bool markup = true;
    bool hidePartialTag = true;
};

/// The items of a text; each counts as one laid-out character.
std::vector<RichItem> parseRichText(const std::string& text, const RichOptions& opts = {});
/// The text without its tags ("<br>" becomes a line feed, sprites a U+FFFC).
std::string stripRichText(const std::string& text);
/// The colours <color=NAME> knows; false for other names.
bool namedColor(const std::string& name, Color& out);

} // namespace eng::ui
