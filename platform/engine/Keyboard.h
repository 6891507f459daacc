// The keys that went down in a frame. Headless there is no keyboard: tests and the host
// script key presses, each for one frame. Main thread only.
//
//   Keyboard::PressKey(KeyCode::A);  // between frames: down in the next frame
//   engine.Step(dt);                 // Keyboard::GetKeyDown(KeyCode::A) is true in this frame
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
};

class Keyboard {
public:
    // True during the frame in which the key went down.
    static bool GetKeyDown(KeyCode key);
    // The key goes down in the frame now running or, between frames, in the next one.
    static void PressKey(KeyCode key);
    // The key goes down in the frame of that number (Time::frameCount).
    static void PressKeyOnFrame(KeyCode key, int frame);
    // Forgets every scripted press (tests).
    static void Reset();
};

}  // namespace Tamsel::Engine
