/*
 * Splits manifest lines into tokens, writes bytes back as one token the splitter reads unchanged,
 * parses signed decimal or hexadecimal numbers, and maps member actions to names and back.
 * SplitManifestLine hands each quoted token to ReadQuoted. QuoteForManifest emits only the escapes
 * ReadQuoted accepts, and quotes any text that plain reading would split, drop or misread.
 * ActionName and ParseAction both search the one table kActionNames, so a name and its code always
 * match.
 */
#include "cli/ManifestSyntax.h"

#include <limits>

#include "engine/MemberAction.h"

namespace tw::cli {
namespace {

// One pairing of an action code with the word a manifest uses for it.
struct ActionNameEntry {
    int32_t action;
    std::string_view name;
};

using namespace member_action;

// What the installation does with each action, in a word.
constexpr ActionNameEntry kActionNames[] = {
    {kCopy, "copy"},
    {kMergeArchive, "merge"},
    {kCopySttff, "copy-sttff"},
    {kCopyDicdat, "copy-dicdat"},
    {kCopyEobj, "copy-eobj"},
    {kDelete, "delete"},
    {kDeleteSttff, "delete-sttff"},
    {kDeleteDicdat, "delete-dicdat"},
    {kDeleteEobj, "delete-eobj"},
    {kChangeFvar, "fvar"},
    {kChangeGvar, "gvar"},
    {kChangeRvar, "rvar"},
};

// A fixed set of blanks, the same for every locale, so a line splits the same way everywhere.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Serves decimal parsing as well. The caller rejects a digit at or above its base, so 'a' fails in
// a decimal number.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted token starting after its opening quote; `at` ends after the closing quote.
bool ReadQuoted(std::string_view line, std::size_t& at, std::string& text, std::string& error) {
    // Reaching the end of the line without a closing quote, including a backslash as the last
    // character, ends at the unclosed-quote error below.
    while (at < line.size()) {
        char c = line[at++];
        if (c == '"') return true;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (at >= line.size()) break;
        char escape = line[at++];
        switch (escape) {
            case '\\': text += '\\'; break;
            case '"': text += '"'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'x': {
                // Both digits must be present on the line. For example, "\x4" at the end of a line
                // fails instead of reading past it.
                int high = at < line.size() ? HexDigit(line[at]) : -1;
                int low = at + 1 < line.size() ? HexDigit(line[at + 1]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x needs two hexadecimal digits";
                    return false;
                }
                // For example, \x1B gives the byte 27 and \x00 gives a NUL byte.
                text += static_cast<char>(high * 16 + low);
                at += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + escape + " in quotes (write \\\\ for a backslash)";
                return false;
        }
    }
    error = "the quote is not closed on this line";
    return false;
}

}  // namespace

std::optional<std::vector<ManifestToken>> SplitManifestLine(std::string_view line, std::string& error) {
    std::vector<ManifestToken> tokens;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        // A '#' starts a comment only where a token would start, so "a#b" stays one token while "a
        // #b" ends after "a".
        if (at >= line.size() || line[at] == '#') break;
        ManifestToken token;
        // A quoted token is read with its escapes resolved. An unquoted one runs to the next
        // blank, and quotes and backslashes inside it are kept as they are.
        if (line[at] == '"') {
            ++at;
            token.quoted = true;
            if (!ReadQuoted(line, at, token.text, error)) return std::nullopt;
            // The closing quote must be followed by a blank or the end of the line. For example,
            // "ab"c is rejected instead of being read as two tokens.
            if (at < line.size() && !IsBlank(line[at])) {
                error = "a closing quote must end its word";
                return std::nullopt;
            }
        } else {
            while (at < line.size() && !IsBlank(line[at])) token.text += line[at++];
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::string QuoteForManifest(std::string_view bytes) {
    // Empty text, or text starting with '#' or '"', is quoted. Read plain, it would give no token,
    // a comment, or a quoted token.
    bool plain = !bytes.empty() && bytes.front() != '#' && bytes.front() != '"';
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        // Blanks, control bytes, DEL and any double quote also force quotes. Bytes above 0x7F do
        // not, since the unsigned cast puts them above ' '.
        if (byte <= ' ' || byte == 0x7F || c == '"') plain = false;
    }
    if (plain) return std::string(bytes);
    std::string out = "\"";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // The remaining control bytes and DEL become \x with two uppercase digits, for
                // example 0x01 as \x01 and 0x7F as \x7F.
                if (byte < ' ' || byte == 0x7F) {
                    constexpr char kHex[] = "0123456789ABCDEF";
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::optional<int64_t> ParseManifestNumber(std::string_view token) {
    bool negative = false;
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    int base = 10;
    // The size must exceed 2, so a bare "0x" stays decimal and then fails on the 'x'.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        token.remove_prefix(2);
    }
    if (token.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : token) {
        int digit = HexDigit(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        // Checked before multiplying, this keeps the magnitude within INT64_MAX. So
        // "-9223372036854775808" is rejected, while "9223372036854775807" and its negative are
        // accepted.
        if (value > (static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) - static_cast<uint64_t>(digit)) /
                        static_cast<uint64_t>(base))
            return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    auto signedValue = static_cast<int64_t>(value);
    // Negating cannot overflow, since the magnitude is at most INT64_MAX.
    return negative ? -signedValue : signedValue;
}

std::string_view ActionName(int32_t action) {
    for (const auto& entry : kActionNames) {
        if (entry.action == action) return entry.name;
    }
    // Codes without a name give an empty view. ActionList relies on this to skip them.
    return {};
}

// Names are tried first. Failing that, any number within int32_t is accepted as a code, whether or
// not it has a name.
std::optional<int32_t> ParseAction(std::string_view token) {
    for (const auto& entry : kActionNames) {
        if (entry.name == token) return entry.action;
    }
    auto number = ParseManifestNumber(token);
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

}  // namespace tw::cli
