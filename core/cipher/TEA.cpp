/*
 * Enciphers each pair of plaintext bytes as one TEA block of two 32-bit words, so the stored form
 * has four units for every byte. The byte form and the text form share EncipherPairs and
 * DecipherBlocks, and differ in how a word is stored: as four little-endian bytes or as four
 * characters. Input of odd length gains a zero byte before enciphering, and deciphering drops one
 * trailing zero. Keys go through FormatKey in both forms, so the same key text gives the same
 * schedule.
 */
#include "core/cipher/TEA.h"

#include <stdexcept>

#include "core/cipher/ArgumentException.h"
#include "core/cipher/Utf8Text.h"

namespace TEA {
namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;  // the published TEA constant
// Both directions must run the same number of cycles, and kDecipherStartSum depends on it.
constexpr int kCycles = 16;
constexpr uint32_t kDecipherStartSum = kDelta * kCycles;  // 0xE3779B90 (mod 2^32)
constexpr size_t kKeyLength = 16;

// N independent blocks per pass: the blocks do not depend on each other, so running
// them side by side lets the compiler keep several rounds in flight (and use vectors).
constexpr size_t kLanes = 8;

// Additions wrap modulo 2^32, which the subtractions in DecipherLanes exactly undo.
template <size_t N>
inline void EncipherLanes(uint32_t* y, uint32_t* z, const uint32_t* k) {
    uint32_t sum = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        sum += kDelta;
        for (size_t i = 0; i < N; ++i) y[i] += ((z[i] << 4) + k[0]) ^ (z[i] + sum) ^ ((z[i] >> 5) + k[1]);
        // Uses the y already updated in this cycle, so deciphering has to undo z before y.
        for (size_t i = 0; i < N; ++i) z[i] += ((y[i] << 4) + k[2]) ^ (y[i] + sum) ^ ((y[i] >> 5) + k[3]);
    }
}

template <size_t N>
inline void DecipherLanes(uint32_t* y, uint32_t* z, const uint32_t* k) {
    // Starts from the sum of the last enciphering cycle and steps back after both halves are
    // undone, reaching 0 after 16 cycles.
    uint32_t sum = kDecipherStartSum;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        for (size_t i = 0; i < N; ++i) z[i] -= ((y[i] << 4) + k[2]) ^ (y[i] + sum) ^ ((y[i] >> 5) + k[3]);
        for (size_t i = 0; i < N; ++i) y[i] -= ((z[i] << 4) + k[0]) ^ (z[i] + sum) ^ ((z[i] >> 5) + k[1]);
        sum -= kDelta;
    }
}

// Enciphers the byte pairs of an even-length plaintext; store(y, z) receives each block
// in order.
template <class Store>
void EncipherPairs(std::span<const uint8_t> plain, const KeySchedule& key, Store store) {
    // The division would leave out an odd last byte, so both callers pad to an even length first.
    const size_t blocks = plain.size() / 2;
    size_t b = 0;
    // N is a compile-time constant so that the arrays and lane loops have fixed sizes. For 11
    // blocks there is one pass of 8 lanes, then three passes of a single lane.
    const auto run = [&]<size_t N>(std::integral_constant<size_t, N>) {
        uint32_t y[N], z[N];
        for (size_t i = 0; i < N; ++i) {
            // Each byte fills a whole 32-bit word, leaving the upper 24 bits zero before
            // enciphering.
            y[i] = plain[2 * (b + i)];
            z[i] = plain[2 * (b + i) + 1];
        }
        EncipherLanes<N>(y, z, key.data());
        for (size_t i = 0; i < N; ++i) store(y[i], z[i]);
        b += N;
    };
    while (b + kLanes <= blocks) run(std::integral_constant<size_t, kLanes>{});
    while (b < blocks) run(std::integral_constant<size_t, 1>{});
}

// Deciphers `blocks` blocks whose words come from load(block, half) and keeps the low
// byte of each word; then drops one trailing zero byte.
template <class Load>
std::vector<uint8_t> DecipherBlocks(size_t blocks, const KeySchedule& key, Load load) {
    std::vector<uint8_t> out(blocks * 2);
    size_t b = 0;
    const auto run = [&]<size_t N>(std::integral_constant<size_t, N>) {
        uint32_t y[N], z[N];
        for (size_t i = 0; i < N; ++i) {
            y[i] = load(b + i, 0);
            z[i] = load(b + i, 1);
        }
        DecipherLanes<N>(y, z, key.data());
        for (size_t i = 0; i < N; ++i) {
            // With the right key the upper 24 bits are zero again, so the cast loses nothing of a
            // block made by EncipherPairs.
            out[2 * (b + i)] = static_cast<uint8_t>(y[i]);
            out[2 * (b + i) + 1] = static_cast<uint8_t>(z[i]);
        }
        b += N;
    };
    while (b + kLanes <= blocks) run(std::integral_constant<size_t, kLanes>{});
    while (b < blocks) run(std::integral_constant<size_t, 1>{});
    // Removes the padding of an odd-length input: 61 62 63 was enciphered as 61 62 63 00. A zero
    // that belonged to the data looks the same, so 01 00 comes back as 01.
    if (!out.empty() && out.back() == 0) out.pop_back();
    return out;
}

inline uint32_t LoadLittleEndian(const uint8_t* p) {
    // The casts come before the shifts because a byte promoted to int could overflow when shifted
    // by 24.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void StoreLittleEndian(uint8_t* p, uint32_t word) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(word >> (8 * i));
}

// A block takes 8 stored units: bytes in the byte form, UTF-16 units in the text form.
void CheckDecipherLength(size_t length) {
    if (length == 0 || length % 8 != 0) throw Tamsel::Common::ArgumentException(kDecryptLengthError);
}

}  // namespace

std::vector<uint8_t> TEA::Encrypt(std::span<const uint8_t> Data, std::string_view Key) const {
    if (Data.empty()) throw Tamsel::Common::ArgumentException(kEncryptLengthError);
    const KeySchedule key = FormatKey(Key);
    std::vector<uint8_t> padded;
    if (Data.size() % 2 != 0) {
        padded.assign(Data.begin(), Data.end());
        padded.push_back(0);
        // Data now views padded, which is declared outside this branch so that it lives until the
        // enciphering is done.
        Data = padded;
    }
    // Every 2 bytes become a block of 8, so 3 input bytes, padded to 4, give 16.
    std::vector<uint8_t> out(Data.size() * 4);
    uint8_t* cursor = out.data();
    EncipherPairs(Data, key, [&](uint32_t y, uint32_t z) {
        StoreLittleEndian(cursor, y);
        StoreLittleEndian(cursor + 4, z);
        cursor += 8;
    });
    return out;
}

std::vector<uint8_t> TEA::Decrypt(std::span<const uint8_t> Data, std::string_view Key) const {
    CheckDecipherLength(Data.size());
    const KeySchedule key = FormatKey(Key);
    const uint8_t* base = Data.data();
    return DecipherBlocks(Data.size() / 8, key,
                          [base](size_t block, int half) { return LoadLittleEndian(base + 8 * block + 4 * half); });
}

std::string TEA::Encrypt(std::string_view Data, std::string_view Key) const {
    const KeySchedule key = FormatKey(Key);
    // One byte per character: ASCII stays, anything else becomes '?'.
    std::vector<uint8_t> bytes;
    for (const char32_t c : Tamsel::Common::Utf8::ToCodePoints(Data)) bytes.push_back(c < 0x80 ? uint8_t(c) : uint8_t('?'));
    if (bytes.size() % 2 != 0) bytes.push_back(0);
    std::string out;
    // Each byte becomes a word of four characters. Codes below 0x80 take one UTF-8 byte and the
    // others two, so six is the average for evenly spread codes.
    out.reserve(bytes.size() * 6);
    EncipherPairs(bytes, key, [&](uint32_t y, uint32_t z) {
        out += Util::ConvertUIntToString(y);
        out += Util::ConvertUIntToString(z);
    });
    return out;
}

std::string TEA::Decrypt(std::string_view Data, std::string_view Key) const {
    // The length is checked in UTF-16 units because characters from U+0080 to U+00FF take two
    // bytes in Data; its byte count need not be a multiple of 8.
    const std::u16string units = Tamsel::Common::Utf8::ToUtf16(Data);
    CheckDecipherLength(units.size());
    const KeySchedule key = FormatKey(Key);
    const std::u16string_view view(units);
    std::vector<uint8_t> bytes = DecipherBlocks(units.size() / 8, key, [view](size_t block, int half) {
        return Util::ConvertStringToUInt(view.substr(8 * block + 4 * half, 4));
    });
    std::string out;
    out.reserve(bytes.size());
    // Bytes outside ASCII become '?', as in Encrypt, which keeps the result well-formed UTF-8 even
    // after deciphering with a wrong key.
    for (const uint8_t b : bytes) out.push_back(b < 0x80 ? char(b) : '?');
    return out;
}

KeySchedule TEA::FormatKey(std::string_view Key) {
    std::u16string units = Tamsel::Common::Utf8::ToUtf16(Key);
    // Brings the key to exactly 16 units: "abc" is followed by 13 spaces, and a longer key is cut,
    // so keys with the same first 16 units are equivalent.
    units.resize(kKeyLength, u' ');
    const std::u16string_view view(units);
    KeySchedule key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = Util::ConvertStringToUInt(view.substr(4 * i, 4));
    return key;
}

// Enciphers one block in place with the same rounds as the bulk path, using a single lane and no
// padding.
void TEA::code(std::span<uint32_t, 2> v, std::span<const uint32_t, 4> k) { EncipherLanes<1>(&v[0], &v[1], k.data()); }

void TEA::decode(std::span<uint32_t, 2> v, std::span<const uint32_t, 4> k) { DecipherLanes<1>(&v[0], &v[1], k.data()); }

uint32_t Util::ConvertStringToUInt(std::u16string_view Input) {
    // Characters after the fourth are ignored; fewer than four throw before any is read.
    if (Input.size() < 4) throw std::out_of_range("ConvertStringToUInt needs 4 characters");
    // Added, not OR-ed: a code above 255 carries into the next byte position.
    return uint32_t(Input[0]) + (uint32_t(Input[1]) << 8) + (uint32_t(Input[2]) << 16) + (uint32_t(Input[3]) << 24);
}

// The four characters are counted after conversion to UTF-16, so one outside the basic plane
// counts as two.
uint32_t Util::ConvertStringToUInt(std::string_view Input) {
    return ConvertStringToUInt(Tamsel::Common::Utf8::ToUtf16(Input));
}

std::string Util::ConvertUIntToString(uint32_t Input) {
    std::string out;
    // Writes the low byte first, each as a code point from 0 to 255. 0x41 gives "A" and three
    // U+0000 characters, so the text must be handled by its length, not as a zero-terminated
    // string.
    for (int i = 0; i < 4; ++i) Tamsel::Common::Utf8::AppendCodePoint(out, (Input >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace TEA
