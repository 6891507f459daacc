// How a fuzz target reports a broken property: one line on standard error, then an abort,
// which libFuzzer (or the corpus replay) reports as a crash with the input kept.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace tamsel::fuzz {

[[noreturn]] inline void Broken(const char* target, const char* what, const char* detail = "") {
    std::fprintf(stderr, "fuzz_%s: %s%s%s\n", target, what, *detail ? ": " : "", detail);
    std::abort();
}

}  // namespace tamsel::fuzz
