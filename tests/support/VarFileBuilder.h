#pragma once
// Builders for variable files and change lists, byte for byte as they lie on the media and in
// packages, for tests and seed programs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::test {

// The plain image: 4-byte tag, the values as signed 32-bit little-endian numbers, trailing byte.
std::string PlainVarImage(std::string_view tag, const std::vector<int32_t>& values, uint8_t trailingByte = 0);

// The plain image scrambled with the keystream of its length, followed by its check byte.
std::string ScrambledVarImage(std::string_view tag, const std::vector<int32_t>& values, uint8_t trailingByte = 0);

// `count` values: value i is `first` + i × `step`.
std::vector<int32_t> VarValues(int count, int32_t first = 0, int32_t step = 0);

struct ChangeRecord {
    uint16_t index;
    uint16_t operation;
    int32_t operand;
};

// A change list: tag, record count (the number of records, or `declaredCount` when given), the
// header's unread bytes, then each record with its unread bytes. Unread bytes are filled with a
// non-zero pattern, so that reading them by mistake shows.
std::string ChangeListImage(std::string_view tag, const std::vector<ChangeRecord>& records,
                            std::optional<uint16_t> declaredCount = std::nullopt);

}  // namespace tw::test
