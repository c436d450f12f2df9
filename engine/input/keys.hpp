#pragma once
// Keyboard keys and mouse buttons, with the names scripts and logs use for them.
#include <cstddef>
#include <optional>
#include <string_view>

namespace eng {

// X(name): one entry per key; the name is also the key's name in input scripts.
#define ENG_KEYS(X)                                                                                \
    X(A)                                                                                           \
    X(B)                                                                                           \
    X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) \
        X(V) X(W) X(X) X(Y) X(Z) X(Digit0) X(Digit1) X(Digit2) X(Digit3) X(Digit4) X(Digit5)       \
            X(Digit6) X(Digit7) X(Digit8) X(Digit9) X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3)    \
                X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7) X(Keypad8) X(Keypad9) X(KeypadEnter)   \
                    X(KeypadPlus) X(KeypadMinus) X(Space) X(Enter) X(Escape) X(Tab) X(Backspace)   \
                        X(CapsLock) X(LeftShift) X(RightShift) X(LeftCtrl) X(RightCtrl) X(LeftAlt) \
                            X(RightAlt) X(Up) X(Down) X(Left) X(Right) X(Insert) X(Delete) X(Home) \
                                X(End) X(PageUp) X(PageDown) X(Minus) X(Equals) X(LeftBracket)     \
                                    X(RightBracket) X(Backslash) X(Semicolon) X(Quote)             \
                                        X(Backquote) X(Comma) X(Period) X(Slash) X(F1) X(F2) X(F3) \
                                            X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11)      \
                                                X(F12)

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
