// A made-up capture for demos and tools: one frame text per line, as the host's detector sends
// them: both arms waving up and down with the forearms bending, the head nodding, the jaw
// opening and closing, a smile coming and going and a blink every 40 frames.
#pragma once

#include <string>

namespace Tamsel {

// `frames` lines, each one capture frame (51 bone records, 53 face values) and a newline.
std::string SyntheticCaptureLines(int frames);

}  // namespace Tamsel
