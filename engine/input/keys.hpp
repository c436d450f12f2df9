#pragma once
// Keyboard keys and mouse buttons, with the names scripts and logs use for them.
#include <cstddef>
#include <optional>
#include <string_view>

namespace eng {

// KEY(name): one entry per key; the name is also the key's name in input scripts. (The
// parameter is not called X: key X would then expand to the macro's own name.)
// clang-format off
#define ENG_KEYS(KEY)                                                                              \
    KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)     \
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)     \
    KEY(Digit0) KEY(Digit1) KEY(Digit2) KEY(Digit3) KEY(Digit4)                                    \
    KEY(Digit5) KEY(Digit6) KEY(Digit7) KEY(Digit8) KEY(Digit9)                                    \
    KEY(Keypad0) KEY(Keypad1) KEY(Keypad2) KEY(Keypad3) KEY(Keypad4)                               \
    KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) KEY(Keypad8) KEY(Keypad9)                               \
    KEY(KeypadEnter) KEY(KeypadPlus) KEY(KeypadMinus)                                              \
    KEY(Space) KEY(Enter) KEY(Escape) KEY(Tab)                                                     \
    KEY(Backspace) KEY(CapsLock) KEY(LeftShift) KEY(RightShift) KEY(LeftCtrl)                      \
    KEY(RightCtrl) KEY(LeftAlt) KEY(RightAlt) KEY(Up) KEY(Down)                                    \
    KEY(Left) KEY(Right) KEY(Insert) KEY(Delete) KEY(Home)                                         \
    KEY(End) KEY(PageUp) KEY(PageDown) KEY(Minus) KEY(Equals) KEY(LeftBracket) KEY(RightBracket)   \
    KEY(Backslash) KEY(Semicolon) KEY(Quote) KEY(Backquote) KEY(Comma) KEY(Period) KEY(Slash)      \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6)                                                \
    KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12)
// clang-format on

enum class Key : unsigned char {
#define ENG_KEY_ENUM(name) name,
    ENG_KEYS(ENG_KEY_ENUM)
#undef ENG_KEY_ENUM
};

#define ENG_KEY_COUNT(name) +1
inline constexpr size_t KeyCount = 0 ENG_KEYS(ENG_KEY_COUNT);
#undef ENG_KEY_COUNT

enum class MouseButton : unsigned char { Left, Right, Middle };
inline constexpr size_t MouseButtonCount = 3;

std::string_view keyName(Key k);
std::optional<Key> keyFromName(std::string_view name);
std::string_view mouseButtonName(MouseButton b);
std::optional<MouseButton> mouseButtonFromName(std::string_view name);

} // namespace eng
