#include "media/CustomList.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

// The reader takes a file line by line in pieces of at most this many characters.
constexpr size_t kMaxPiece = 2047;

// Splits like the C library's strtok: leading delimiters are skipped, a token ends at the next
// delimiter, which is consumed.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    std::optional<std::string_view> Next(std::string_view delimiters) {
        size_t start = text_.find_first_not_of(delimiters, position_);
        if (start == std::string_view::npos) {
            position_ = text_.size();
            return std::nullopt;
        }
        size_t end = text_.find_first_of(delimiters, start);
        if (end == std::string_view::npos) end = text_.size();
        position_ = end < text_.size() ? end + 1 : end;
        return text_.substr(start, end - start);
    }

private:
    std::string_view text_;
    size_t position_ = 0;
};

// Text to integer like the C library: blanks, an optional sign, digits up to the first other
// character; 0 without digits. Values beyond 32 bits are clamped.
int32_t ToInt(std::optional<std::string_view> token) {
    if (!token) return 0;
    std::string_view s = *token;
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > static_cast<long long>(INT32_MAX) + 1) value = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

void ParseLine(std::string_view line, MediaEntryList& list, int depUnits) {
    if (!line.empty() && line.front() == '/') return;
    Tokenizer tokens(line);
    std::optional<std::string_view> token[9];
    for (int i = 0; i < 8; ++i) token[i] = tokens.Next("\t\n");
    token[8] = tokens.Next("\n");
    for (int i = 0; i < 6; ++i)
        if (!token[i]) return;
    if (*token[0] == "KAVOWARE") {
        list.headerText = std::string(*token[1]);
        return;
    }
    MediaEntry entry;
    entry.typeName = *token[0];
    entry.typeLabelLang2 = *token[1];
    entry.typeLabelOther = *token[2];
    entry.nameLang2 = *token[3];
    entry.nameOther = *token[4];
    entry.customUnits = ToInt(token[5]);
    entry.fpUnits = ToInt(token[6]);
    entry.spLevel = ToInt(token[7]);
    entry.rvarSkipFlag = ToInt(token[8]);
    // The feature demonstration is listed with 20 units but takes what the capacity table says.
    if (*token[5] == "20" && *token[4] == "Feature demonstration" && *token[0] == "PLAYMODE1")
        entry.customUnits = depUnits;
    list.entries.push_back(std::move(entry));
}

// A text as one field: never empty, never holding a separator.
std::string Field(const std::string& text) {
    if (text.empty()) return " ";
    std::string field = text;
    for (char& c : field)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return field;
}

}  // namespace

void ParseCustomList(std::string_view content, MediaEntryList& list, int depUnits) {
    list.entries.clear();
    // Text mode: CR LF reads as LF.
    std::string text;
    text.reserve(content.size());
    for (size_t i = 0; i < content.size(); ++i)
        if (!(content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')) text += content[i];

    std::string_view rest = text;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        size_t length = end == std::string_view::npos ? rest.size() : end + 1;
        if (length > kMaxPiece) length = kMaxPiece;
        ParseLine(rest.substr(0, length), list, depUnits);
        rest.remove_prefix(length);
    }
}

std::string FormatCustomList(const MediaEntryList& list) {
    std::string out = "KAVOWARE\t" + Field(list.headerText) + "\tnull\tnull\tnull\tnull\r\n";
    for (const auto& e : list.entries) {
        if (e.editState == DELETE_ITEM) continue;
        out += Field(e.typeName) + '\t' + Field(e.typeLabelLang2) + '\t' + Field(e.typeLabelOther) + '\t' +
               Field(e.nameLang2) + '\t' + Field(e.nameOther) + '\t' + std::to_string(e.customUnits) + '\t' +
               std::to_string(e.fpUnits) + '\t' + std::to_string(e.spLevel) + '\t' + std::to_string(e.rvarSkipFlag) +
               "\r\n";
    }
    return out;
}

bool ReadCustomList(const fs::path& mediaPath, MediaEntryList& list, int depUnits) {
    list.entries.clear();
    if (mediaPath.empty()) return false;
    auto path = ResolveBelow(mediaPath, kCustomListPath);
    std::ifstream file(*path, std::ios::binary);
    if (!file) return false;
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return false;
    ParseCustomList(content, list, depUnits);
    return true;
}

bool WriteCustomList(const fs::path& mediaPath, const MediaEntryList& list) {
    if (mediaPath.empty()) return false;
    auto path = ResolveBelow(mediaPath, kCustomListPath);
    int error = WriteFileAtomically(*path, FormatCustomList(list));
    if (error != 0) {
        ShowSystemErrorCode(error);
        return false;
    }
    return true;
}

}  // namespace tw
