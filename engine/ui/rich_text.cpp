/*
 * Turns marked-up text into a flat list of characters, sprites and line breaks, each carrying the
 * style in force where it stands. parseRichText walks the decoded code points and hands each
 * complete bracketed run to applyTag, which changes the running State, adds an item, or refuses
 * the run so that it is kept as text. There is no stack of styles: closing tags go back to the
 * base State. stripRichText runs the same parser and keeps only the characters.
 */
#include "engine/ui/rich_text.hpp"

#include "engine/ui/font_library.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace eng::ui {

namespace {

// The running style. While colored is false, the label's own colour applies.
struct State {
    bool colored = false;
    Color color;
    float size = 0;
    bool bold = false;
};

struct Tag {
    std::string name, value;
};

// Changes ASCII letters only, without depending on the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Each code point gives exactly one char. A '?' occurs in no tag name, so a name with other
// characters in it never matches.
std::string toAscii(const std::u32string& s, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i)
        out += s[i] < 0x80 ? char(s[i]) : '?';
    return out;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays in the value.
std::string unquote(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

Tag splitTag(const std::string& body) {
    size_t eq = body.find('=');
    if (eq == std::string::npos) return {lower(body), ""};
    std::string name = lower(body.substr(0, eq));
    // Spaces before the equals sign are dropped, so "color =red" reads as "color". Spaces after it
    // stay in the value.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return {name, unquote(body.substr(eq + 1))};
}

std::optional<float> number(const std::string& s) {
    float v = 0;
    const char* b = s.data();
    // std::from_chars does not accept a leading plus, so it is skipped here.
    if (!s.empty() && s[0] == '+') ++b;
    auto [p, ec] = std::from_chars(b, s.data() + s.size(), v);
    // The whole string has to be consumed: "12abc" is refused rather than read as 12. Empty input
    // fails too.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// With base 36, "50%" gives 18, "+4" gives 40, "-6px" gives 30 and "20" gives 20. The percent test
// comes first, so a sign before a percentage does not make it relative to the base.
std::optional<float> sizeValue(const std::string& v, float base) {
    if (v.empty()) return std::nullopt;
    if (v.back() == '%') {
        auto n = number(v.substr(0, v.size() - 1));
        return n ? std::optional<float>(base * *n / 100) : std::nullopt;
    }
    std::string s = v.ends_with("px") ? v.substr(0, v.size() - 2) : v;
    auto n = number(s);
    if (!n) return std::nullopt;
    return (s[0] == '+' || s[0] == '-') ? base + *n : *n;
}

std::optional<Color> colorValue(const std::string& v) {
    Color c;
    if (!v.empty() && v[0] == '#') {
        // A hash plus six or eight digits; short forms are refused.
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        if (!Color::fromHex(v, c)) return std::nullopt;
        return c;
    }
    if (namedColor(lower(v), c)) return c;
    return std::nullopt;
}

std::optional<int> spriteValue(const Tag& t, const std::string& body) {
    std::string v = t.value;
    if (t.name == "sprite index") v = unquote(v);
    if (t.name != "sprite" && t.name != "sprite index") return std::nullopt;
    int n = -1;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // Negative and overflowing indices are refused, which leaves -1 free to mean no sprite.
    if (ec != std::errc() || p != v.data() + v.size() || n < 0) return std::nullopt;
    return n;
}

const char* const kTagNames[] = {"color", "size",   "b",     "i",  "br", "sprite",
                                 "alpha", "/color", "/size", "/b", "/i"};

/// Whether `body` (after "<", no ">" yet) could still become one of the tags.
bool couldBeTag(const std::string& body) {
    size_t eq = body.find('=');
    std::string name = lower(eq == std::string::npos ? body : body.substr(0, eq));
    for (const char* t : kTagNames) {
        std::string tn = t;
        // Before the equals sign any prefix will do, so "co" passes for "color", and an empty body
        // passes too. After it the name must be complete. "sprite index" is not in the table,
        // hence the extra tests.
        if (eq == std::string::npos
                ? tn.starts_with(name) || (name.starts_with("sprite ") && tn == "sprite")
                : (tn == name || (tn == "sprite" && name == "sprite index")))
            return true;
    }
    return false;
}

/// Applies a complete tag; false when it is not one (it then shows as text).
bool applyTag(const std::string& body, State& st, const RichOptions& o, const State& base,
              std::vector<RichItem>& out) {
    // A refused tag must leave st and out untouched, since the caller then emits its characters as
    // text. That is why values are parsed before anything is assigned. The italic tags are
    // accepted without effect so that they do not show.
    Tag t = splitTag(body);
    auto push = [&](RichKind k, int sprite) {
        RichItem it;
        it.kind = k;
        it.sprite = sprite;
        it.colored = st.colored;
        it.color = st.color;
        it.size = st.size;
        it.bold = st.bold;
        out.push_back(it);
    };
    if (t.name == "color") {
        auto c = colorValue(t.value);
        if (!c) return false;
        st.colored = true;
        st.color = *c;
    } else if (t.name == "alpha") {
        Color c;
        // The two digits are put behind a black colour so that fromHex reads them as alpha. Only
        // the alpha changes; colored keeps its value.
        if (t.value.size() != 3 || !Color::fromHex("#000000" + t.value.substr(1), c)) return false;
        st.color.a = c.a;
    } else if (t.name == "size") {
        auto s = sizeValue(t.value, o.baseSize);
        if (!s) return false;
        // The floor of 1 keeps large negative offsets from giving a zero or negative size: -100 on
        // base 36 becomes 1.
        st.size = std::max(1.f, *s);
    } else if (t.name == "b" && t.value.empty()) {
        st.bold = true;
    } else if (t.name == "/b") {
        st.bold = base.bold;
    } else if ((t.name == "i" || t.name == "/i") && t.value.empty()) {
    } else if (t.name == "/color") {
        // Returns to the base and not to an enclosing tag: after a red tag, a blue tag and one
        // closing tag, the text has the label's colour. This also undoes an alpha tag.
        st.colored = base.colored;
        st.color = base.color;
    } else if (t.name == "/size") {
        st.size = base.size;
    } else if (t.name == "br" && t.value.empty()) {
        push(RichKind::LineBreak, -1);
    } else if (auto n = spriteValue(t, body)) {
        push(RichKind::Sprite, *n);
    } else {
        return false;
    }
    return true;
}

} // namespace

// Matches the exact lower-case name; colorValue lowers its input first. For an unknown name, out
// is left as it was.
bool namedColor(const std::string& name, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    static const Named table[] = {
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.5f, 0, 1}},
        {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
    };
    for (const Named& n : table)
        if (name == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

std::vector<RichItem> parseRichText(const std::string& text, const RichOptions& o) {
    std::u32string s = decodeUtf8(text);
    std::vector<RichItem> out;
    // Enough for any input, as each item uses up at least one code point.
    out.reserve(s.size());
    State base{false, Color{}, std::max(1.f, o.baseSize), o.bold};
    State st = base;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (o.markup && c == '<') {
            size_t close = s.find(U'>', i + 1);
            // A second "<" before the next ">" means that the first one opens no tag. In "1<2<b>x"
            // the first bracket is kept as text and the second starts the bold tag.
            size_t nextOpen = s.find(U'<', i + 1);
            if (close == std::u32string::npos) {
                // Parsing ends here, so "Hi <co" yields only "Hi " while "a<3" is kept whole,
                // because no tag name begins with 3.
                if (o.hidePartialTag && nextOpen == std::u32string::npos &&
                    couldBeTag(toAscii(s, i + 1, s.size())))
                    break;
            } else if (nextOpen == std::u32string::npos || nextOpen > close) {
                if (applyTag(toAscii(s, i + 1, close), st, o, base, out)) {
                    // The loop's own increment then steps past the ">".
                    i = close;
                    continue;
                }
            }
        }
        // Dropping carriage returns makes a CR LF pair count as one line break.
        if (c == '\r') continue;
        RichItem it;
        it.kind = c == '\n' ? RichKind::LineBreak : RichKind::Char;
        it.cp = c;
        it.colored = st.colored;
        it.color = st.color;
        it.size = st.size;
        it.bold = st.bold;
        out.push_back(it);
    }
    return out;
}

std::string stripRichText(const std::string& text) {
    std::string out;
    // Partial tags are not hidden here, so an unfinished "<co" at the end stays in the result. The
    // base size and bold flag have no effect on it.
    for (const RichItem& it : parseRichText(text, {36, false, true, false})) {
        if (it.kind == RichKind::LineBreak)
            out += '\n';
        else if (it.kind == RichKind::Sprite)
            out += encodeUtf8(0xFFFC);
        else
            out += encodeUtf8(it.cp);
    }
    return out;
}

} // namespace eng::ui
