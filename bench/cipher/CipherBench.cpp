// Deciphering a 4 MB script image (16 MB in the TEA byte form), as start-up does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/cipher/EncriptUtil.h"
#include "core/cipher/TEA.h"

namespace {

constexpr size_t kImageBytes = 4 << 20;
const std::string kKey = "a script image key of 32 chars!!";

// Made on the first call and kept. The fixed seed gives the same bytes on each run, so results can
// be compared. Callers fetch it before their timed loop, which keeps the generation out of the
// timing.
const std::vector<uint8_t>& PlainImage() {
    static const std::vector<uint8_t> image = [] {
        std::mt19937 random(42);
        std::vector<uint8_t> bytes(kImageBytes);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        bytes.back() = 1;  // so the image comes back whole
        return bytes;
    }();
    return image;
}

// Enciphered once, with the same key the decryption uses.
const std::vector<uint8_t>& CipherImage() {
    static const std::vector<uint8_t> image = TEA::TEA().Encrypt(PlainImage(), kKey);
    return image;
}

// Counters: "plain" is MB/s of deciphered output, bytes_per_second is of ciphertext read.
void SetRates(benchmark::State& state, size_t plainBytes, size_t cipherBytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cipherBytes));
    // Uses decimal megabytes: an image of 4,194,304 bytes counts as about 4.19. kIsRate divides
    // the total by the elapsed time.
    state.counters["plain_MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * plainBytes) / 1e6,
                                                      benchmark::Counter::kIsRate);
}

void BM_DecryptScriptImage(benchmark::State& state) {
    const auto& cipher = CipherImage();
    const TEA::TEA tea;
    for (auto _ : state) {
        auto plain = tea.Decrypt(cipher, kKey);
        benchmark::DoNotOptimize(plain.data());
    }
    // Checked once after the loop, so comparing 4 MB does not weigh on the timing, yet a wrong
    // result still marks the run as failed.
    if (tea.Decrypt(cipher, kKey) != PlainImage()) state.SkipWithError("image did not come back");
    SetRates(state, kImageBytes, cipher.size());
}
BENCHMARK(BM_DecryptScriptImage)->Unit(benchmark::kMillisecond);

void BM_EncryptScriptImage(benchmark::State& state) {
    const auto& plain = PlainImage();
    const TEA::TEA tea;
    for (auto _ : state) {
        auto cipher = tea.Encrypt(plain, kKey);
        benchmark::DoNotOptimize(cipher.data());
    }
    // The byte form yields four cipher bytes per plain byte, so the cipher size is worked out here
    // instead of being kept from the loop: 4 MB becomes 16 MB.
    SetRates(state, plain.size(), plain.size() * 4);
}
BENCHMARK(BM_EncryptScriptImage)->Unit(benchmark::kMillisecond);

// The text form on a 64 KB message, for comparison.
void BM_DecryptTextForm(benchmark::State& state) {
    // 65,536 equal characters. Being a std::string, it selects the text overloads of Encrypt and
    // Decrypt rather than the byte ones.
    const std::string message(64 << 10, 'm');
    const TEA::TEA tea;
    const std::string cipher = tea.Encrypt(message, kKey);
    for (auto _ : state) {
        auto plain = tea.Decrypt(cipher, kKey);
        benchmark::DoNotOptimize(plain.data());
    }
    SetRates(state, message.size(), cipher.size());
}
BENCHMARK(BM_DecryptTextForm)->Unit(benchmark::kMicrosecond);

}  // namespace
