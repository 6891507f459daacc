// The failure of a sound operation: a WAV file refused (with its fault), a format the MP3
// encoder does not take, an MP3 stream that cannot be decoded, a clip asked for the wrong
// sizes. Failures of the streams underneath stay IO::IOError.
#pragma once

#include <stdexcept>

namespace Tamsel::Audio {

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tamsel::Audio
