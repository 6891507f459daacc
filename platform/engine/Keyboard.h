// The keys as the frame sees them: down in the frame a key goes down, held while it stays
// down, up in the frame it comes up. Headless there is no keyboard: tests and the host script
// key presses (down for one frame) and holds (down until released). Main thread only.
//
//   Keyboard::PressKey(KeyCode::A);        // between frames: down in the next frame
//   engine.Step(dt);                       // Keyboard::GetKeyDown(KeyCode::A) is true in this frame
//   Keyboard::HoldKey(KeyCode::LeftShift); // held from the next frame until ReleaseKey
#pragma once

namespace Tamsel::Engine {

// Key numbers: letters and digits by their lower-case character codes.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    RightShift = 303,
    LeftShift = 304,
};

class Keyboard {
public:
    // True during the frame in which the key went down.
    static bool GetKeyDown(KeyCode key);
    // True during every frame the key is down (its down frame included).
    static bool GetKey(KeyCode key);
    // True during the frame in which the key came up.
    static bool GetKeyUp(KeyCode key);
    // The key goes down in the frame now running or, between frames, in the next one, and
    // comes up in the frame after.
    static void PressKey(KeyCode key);
    // The same in the frame of that number (Time::frameCount).
    static void PressKeyOnFrame(KeyCode key, int frame);
    // The key goes down (in the frame now running or the next one) and stays down; a key
    // already held stays as it is.
    static void HoldKey(KeyCode key);
    // A held key comes up in the next frame (or the frame now running); others are ignored.
    static void ReleaseKey(KeyCode key);
    // Forgets every scripted press and hold (tests).
    static void Reset();
};

}  // namespace Tamsel::Engine
