/*
 * Converts bytes to Base64 text and back, six bits per symbol. The encoder indexes the alphabet
 * string, while the decoder looks characters up in a 256-entry table built from that same string
 * at compile time, so the two directions cannot disagree. Decoding gathers symbols into groups of
 * four, checks padding as it goes, and settles a short last group after the loop.
 */
#include "stage/services/Base64.h"

#include <array>

namespace stage {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Negative markers cannot collide with symbol values, which run from 0 to 63.
constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    table[' '] = table['\t'] = table['\n'] = table['\r'] = table['\f'] = table['\v'] = kSpace;
    table['='] = kPad;
    return table;
}

constexpr std::array<int8_t, 256> kTable = makeTable();

}  // namespace

std::string Base64::encode(const uint8_t* bytes, size_t size) {
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < size; i += 3) {
        uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text.push_back(kAlphabet[(n >> 18) & 63]);
        text.push_back(kAlphabet[(n >> 12) & 63]);
        text.push_back(kAlphabet[(n >> 6) & 63]);
        text.push_back(kAlphabet[n & 63]);
    }
    // One byte fills two symbols, the second padded with zero bits: "M" (77) gives 19 and 16, so
    // "TQ==".
    if (size - i == 1) {
        uint32_t n = uint32_t{bytes[i]} << 16;
        text.push_back(kAlphabet[(n >> 18) & 63]);
        text.push_back(kAlphabet[(n >> 12) & 63]);
        text.append("==");
    } else if (size - i == 2) {
        uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        text.push_back(kAlphabet[(n >> 18) & 63]);
        text.push_back(kAlphabet[(n >> 12) & 63]);
        text.push_back(kAlphabet[(n >> 6) & 63]);
        text.push_back('=');
    }
    return text;
}

bool Base64::decode(std::string_view text, ByteVector& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t accumulator = 0;
    int symbols = 0;  // symbols in the current group of four
    int padding = 0;
    for (char c : text) {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        int8_t v = kTable[static_cast<uint8_t>(c)];
        if (v == kSpace) continue;
        if (v == kPad) {
            // Padding only completes a group of two or three symbols.
            if (symbols + padding < 2) {
                out.clear();
                return false;
            }
            ++padding;
            if (symbols + padding > 4) {
                out.clear();
                return false;
            }
            continue;
        }
        // Once a "=" was seen only more padding or whitespace may follow, so "TQ==TQ==" is
        // refused.
        if (v == kInvalid || padding > 0) {
            out.clear();
            return false;
        }
        accumulator = (accumulator << 6) | static_cast<uint32_t>(v);
        if (++symbols == 4) {
            out.push_back(static_cast<uint8_t>(accumulator >> 16));
            out.push_back(static_cast<uint8_t>(accumulator >> 8));
            out.push_back(static_cast<uint8_t>(accumulator));
            accumulator = 0;
            symbols = 0;
        }
    }
    // A trailing group of two or three symbols carries one or two bytes; a
    // lone symbol carries none and cannot come from an encoder.
    if (symbols == 1) {
        out.clear();
        return false;
    }
    // Padding may be absent, but if present it must complete the group: "TQ" and "TQ==" pass,
    // "TQ=" does not.
    if (padding > 0 && symbols + padding != 4) {
        out.clear();
        return false;
    }
    // Two symbols hold 12 bits, of which the low four are filler: "TQ" accumulates 19 * 64 + 16 =
    // 1232, and 1232 >> 4 is 77.
    if (symbols == 2) {
        out.push_back(static_cast<uint8_t>(accumulator >> 4));
    } else if (symbols == 3) {
        // Three symbols hold 18 bits: two bytes and two filler bits.
        out.push_back(static_cast<uint8_t>(accumulator >> 10));
        out.push_back(static_cast<uint8_t>(accumulator >> 2));
    }
    return true;
}

}  // namespace stage
