#include "engine/DeflateBlocks.h"

#include <array>
#include <cstdint>

namespace tw {
namespace {

constexpr int kMaxCodeBits = 15;
constexpr int kLiteralLengthCodes = 288;
constexpr int kDistanceCodes = 30;
constexpr int kEndOfBlock = 256;
// Extra bits of the length codes 257 to 285 and of the distance codes 0 to 29.
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint8_t, kDistanceCodes> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of the code length code.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Codes of up to this many bits are decoded with one look into a table.
constexpr int kFastBits = 10;

// The stream's bits, least significant bit of each byte first, taken through a 64-bit buffer.
class BitReader {
public:
    explicit BitReader(std::span<const unsigned char> data) : data_(data) {}

    // Fills the buffer with as many whole bytes as it holds.
    void Refill() {
        while (count_ <= 56 && next_ < data_.size()) {
            buffer_ |= uint64_t{data_[next_++]} << count_;
            count_ += 8;
        }
    }
    // The next bits, as far as there are (zeros past the end), without taking them.
    uint64_t Peek() const { return buffer_; }
    int available() const { return count_; }
    void Drop(int count) {
        buffer_ >>= count;
        count_ -= count;
    }
    // `count` (at most 16) bits as a number; -1 past the end.
    int Take(int count) {
        if (count_ < count) Refill();
        if (count_ < count) return -1;
        const int value = static_cast<int>(buffer_ & ((uint64_t{1} << count) - 1));
        Drop(count);
        return value;
    }
    // Skips to the next byte boundary and then `bytes` bytes; false past the end.
    bool SkipBytes(std::size_t bytes) {
        Drop(count_ % 8);
        const auto buffered = static_cast<std::size_t>(count_ / 8);
        if (bytes <= buffered) {
            Drop(static_cast<int>(bytes * 8));
            return true;
        }
        bytes -= buffered;
        buffer_ = 0;
        count_ = 0;
        if (data_.size() - next_ < bytes) return false;
        next_ += bytes;
        return true;
    }
    std::size_t position() const { return next_ * 8 - static_cast<std::size_t>(count_); }

private:
    std::span<const unsigned char> data_;
    std::size_t next_ = 0;
    uint64_t buffer_ = 0;
    int count_ = 0;
};

// A canonical Huffman code: how many codes of each length and the symbols in code order, and a
// table of the symbols of the short codes by their next kFastBits bits.
struct HuffmanCode {
    struct Fast {
        uint16_t symbol = 0;
        uint8_t length = 0;  // 0: a longer code, decoded a bit at a time
    };
    std::array<uint16_t, kMaxCodeBits + 1> count{};
    std::array<uint16_t, kLiteralLengthCodes> symbol{};
    std::array<Fast, 1u << kFastBits> fast{};
};

// False for lengths that ask for more codes than there are.
bool BuildCode(HuffmanCode& code, const uint8_t* lengths, int symbols) {
    code.count.fill(0);
    for (int s = 0; s < symbols; ++s) ++code.count[lengths[s]];
    code.count[0] = 0;
    int left = 1;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
        left = (left << 1) - code.count[length];
        if (left < 0) return false;
    }
    std::array<uint16_t, kMaxCodeBits + 2> offset{};
    std::array<uint32_t, kMaxCodeBits + 1> next{};
    for (int length = 1, value = 0; length <= kMaxCodeBits; ++length) {
        offset[length + 1] = offset[length] + code.count[length];
        value = (value + code.count[length - 1]) << 1;
        next[length] = static_cast<uint32_t>(value);
    }
    code.fast.fill({});
    for (int s = 0; s < symbols; ++s) {
        const int length = lengths[s];
        if (length == 0) continue;
        code.symbol[offset[length]++] = static_cast<uint16_t>(s);
        const uint32_t value = next[length]++;
        if (length > kFastBits) continue;
        // The stream holds a code's bits from its first (most significant) bit on.
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((value >> i) & 1u) << (length - 1 - i);
        for (uint32_t rest = 0; rest < (1u << (kFastBits - length)); ++rest)
            code.fast[reversed | (rest << length)] = {static_cast<uint16_t>(s), static_cast<uint8_t>(length)};
    }
    return true;
}

// The next symbol of `code`; -1 for a code it does not hold or the end of the data.
int Decode(BitReader& in, const HuffmanCode& code) {
    if (in.available() < kMaxCodeBits) in.Refill();
    const HuffmanCode::Fast& fast = code.fast[in.Peek() & ((1u << kFastBits) - 1)];
    if (fast.length != 0 && fast.length <= in.available()) {
        in.Drop(fast.length);
        return fast.symbol;
    }
    int value = 0, first = 0, index = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
        const int bit = in.Take(1);
        if (bit < 0) return -1;
        value |= bit;
        const int count = code.count[length];
        if (value - count < first) return code.symbol[index + (value - first)];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return -1;
}

// Reads the codes of a compressed block up to its end-of-block code.
bool SkipCodes(BitReader& in, const HuffmanCode& literals, const HuffmanCode& distances) {
    for (;;) {
        const int symbol = Decode(in, literals);
        if (symbol < 0) return false;
        if (symbol < kEndOfBlock) continue;
        if (symbol == kEndOfBlock) return true;
        const int lengthCode = symbol - 257;
        if (lengthCode >= static_cast<int>(kLengthExtra.size())) return false;
        if (in.Take(kLengthExtra[lengthCode]) < 0) return false;
        const int distance = Decode(in, distances);
        if (distance < 0 || distance >= kDistanceCodes) return false;
        if (in.Take(kDistanceExtra[distance]) < 0) return false;
    }
}

bool SkipFixedBlock(BitReader& in) {
    static const auto codes = [] {
        std::array<uint8_t, kLiteralLengthCodes + kDistanceCodes> lengths{};
        for (int s = 0; s < kLiteralLengthCodes; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        for (int s = 0; s < kDistanceCodes; ++s) lengths[kLiteralLengthCodes + s] = 5;
        std::array<HuffmanCode, 2> built;
        BuildCode(built[0], lengths.data(), kLiteralLengthCodes);
        BuildCode(built[1], lengths.data() + kLiteralLengthCodes, kDistanceCodes);
        return built;
    }();
    return SkipCodes(in, codes[0], codes[1]);
}

bool SkipDynamicBlock(BitReader& in) {
    const int literalCount = in.Take(5);
    const int distanceCount = in.Take(5);
    const int lengthCount = in.Take(4);
    if (literalCount < 0 || distanceCount < 0 || lengthCount < 0) return false;
    const int literals = literalCount + 257, distances = distanceCount + 1;
    if (literals > 286 || distances > kDistanceCodes) return false;

    std::array<uint8_t, 19> codeLengths{};
    for (int i = 0; i < lengthCount + 4; ++i) {
        const int length = in.Take(3);
        if (length < 0) return false;
        codeLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(length);
    }
    HuffmanCode lengthCode;
    if (!BuildCode(lengthCode, codeLengths.data(), 19)) return false;

    std::array<uint8_t, 286 + kDistanceCodes> lengths{};
    for (int at = 0; at < literals + distances;) {
        const int symbol = Decode(in, lengthCode);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths[at++] = static_cast<uint8_t>(symbol);
            continue;
        }
        // 16 repeats the last length 3 to 6 times, 17 gives 3 to 10 zeros, 18 gives 11 to 138.
        if (symbol == 16 && at == 0) return false;
        const uint8_t value = symbol == 16 ? lengths[at - 1] : 0;
        const int extra = in.Take(symbol == 16 ? 2 : symbol == 17 ? 3 : 7);
        if (extra < 0) return false;
        int repeat = extra + (symbol == 18 ? 11 : 3);
        if (at + repeat > literals + distances) return false;
        while (repeat-- > 0) lengths[at++] = value;
    }
    if (lengths[kEndOfBlock] == 0) return false;
    HuffmanCode literalCode, distanceCode;
    if (!BuildCode(literalCode, lengths.data(), literals)) return false;
    if (!BuildCode(distanceCode, lengths.data() + literals, distances)) return false;
    return SkipCodes(in, literalCode, distanceCode);
}

bool SkipStoredBlock(BitReader& in) {
    if (!in.SkipBytes(0)) return false;
    const int length = in.Take(16);
    const int complement = in.Take(16);
    if (length < 0 || complement < 0 || (length ^ 0xFFFF) != complement) return false;
    return in.SkipBytes(static_cast<std::size_t>(length));
}

}  // namespace

std::optional<DeflateEnd> FindDeflateEnd(std::span<const unsigned char> data) {
    BitReader in(data);
    for (;;) {
        const std::size_t blockBit = in.position();
        const int final = in.Take(1);
        const int type = in.Take(2);
        bool ok = false;
        switch (type) {
            case 0:
                ok = SkipStoredBlock(in);
                break;
            case 1:
                ok = SkipFixedBlock(in);
                break;
            case 2:
                ok = SkipDynamicBlock(in);
                break;
            default:
                return std::nullopt;
        }
        if (!ok || final < 0) return std::nullopt;
        if (final == 1) return DeflateEnd{blockBit, in.position()};
    }
}

}  // namespace tw
