/*
 * Lays out variable images and change lists as little-endian byte strings. ScrambledVarImage
 * builds the plain image first, then scrambles it in place with the engine's keystream.
 */
#include "support/VarFileBuilder.h"

#include <span>

#include "engine/VarKeystream.h"

namespace tw::test {
namespace {

void AppendU16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void AppendI32(std::string& out, int32_t value) {
    // Converting through uint32_t means -1 is written as FF FF FF FF.
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::string Tag(std::string_view tag) {
    // Cut or NUL-padded to exactly four bytes.
    std::string out(tag.substr(0, 4));
    out.resize(4, '\0');
    return out;
}

}  // namespace

std::string PlainVarImage(std::string_view tag, const std::vector<int32_t>& values, uint8_t trailingByte) {
    std::string out = Tag(tag);
    for (int32_t value : values) AppendI32(out, value);
    // The image is 4 + 4 × count + 1 bytes, for example 13 for two values.
    out += static_cast<char>(trailingByte);
    return out;
}

std::string ScrambledVarImage(std::string_view tag, const std::vector<int32_t>& values, uint8_t trailingByte) {
    std::string out = PlainVarImage(tag, values, trailingByte);
    ScrambleVarBlock(std::span(reinterpret_cast<uint8_t*>(out.data()), out.size()), out.size());
    char check = 0;
    // XOR of every scrambled byte, so the XOR over the whole result, check byte included, is zero.
    for (char c : out) check = static_cast<char>(check ^ c);
    out += check;
    return out;
}

std::vector<int32_t> VarValues(int count, int32_t first, int32_t step) {
    std::vector<int32_t> values;
    // The product is taken in 64 bits; first 10, step 5 and count 3 give 10, 15, 20.
    for (int i = 0; i < count; ++i) values.push_back(static_cast<int32_t>(first + static_cast<int64_t>(i) * step));
    return values;
}

std::string ChangeListImage(std::string_view tag, const std::vector<ChangeRecord>& records,
                            std::optional<uint16_t> declaredCount) {
    std::string out = Tag(tag);
    AppendU16(out, declaredCount.value_or(static_cast<uint16_t>(records.size())));
    out += "\xA5\x5A\xA5\x5A\xA5\x5A";
    // Each record is 12 bytes and follows a 12-byte header.
    for (const ChangeRecord& record : records) {
        AppendU16(out, record.index);
        AppendU16(out, record.operation);
        AppendI32(out, record.operand);
        out += "\x5A\xA5\x5A\xA5";
    }
    return out;
}

}  // namespace tw::test
