#include "media/CustomList.h"

#include <cerrno>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"
#include "platform/LinkStatus.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/SystemError.h"
#include "platform/TextLines.h"

namespace tw {
namespace {

// The reader takes a file line by line in pieces of at most this many characters.
constexpr size_t kMaxPiece = 2047;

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
    for (const auto& line : TextPieces(content, kMaxPiece)) ParseLine(line, list, depUnits);
}

std::string FormatCustomList(const MediaEntryList& list) {
    std::string out = "KAVOWARE\t" + Field(list.headerText) + "\tnull\tnull\tnull\tnull\r\n";
    for (const auto& e : list.entries) {
        if (e.editState == DELETE_ITEM) continue;
        // A line that starts with '/' is a comment: such a type name goes after a tab, which the
        // reader passes over.
        if (e.typeName.starts_with('/')) out += '\t';
        out += Field(e.typeName) + '\t' + Field(e.typeLabelLang2) + '\t' + Field(e.typeLabelOther) + '\t' +
               Field(e.nameLang2) + '\t' + Field(e.nameOther) + '\t' + std::to_string(e.customUnits) + '\t' +
               std::to_string(e.fpUnits) + '\t' + std::to_string(e.spLevel) + '\t' + std::to_string(e.rvarSkipFlag) +
               "\r\n";
    }
    return out;
}

namespace {
// A list of every slot type many times over is a few kilobytes.
constexpr std::uint64_t kMaxCustomListBytes = 1 << 20;
}  // namespace

bool ReadCustomList(const fs::path& mediaPath, MediaEntryList& list, int depUnits, int* error) {
    list.entries.clear();
    if (error) *error = 0;
    if (mediaPath.empty()) return false;
    const fs::path path = *ResolveBelow(mediaPath, kCustomListPath);
    std::error_code status;
    if (!fs::exists(LinkStatus(path, status))) return false;
    int failure = 0;
    auto content = ReadWholeFile(path, kMaxCustomListBytes, failure);
    if (!content) {
        if (error) *error = failure != 0 ? failure : EIO;
        return false;
    }
    ParseCustomList(*content, list, depUnits);
    return true;
}

bool WriteCustomList(const fs::path& mediaPath, const MediaEntryList& list, Messages& messages) {
    if (mediaPath.empty()) return false;
    auto path = ResolveBelow(mediaPath, kCustomListPath);
    int error = WriteFileAtomically(*path, FormatCustomList(list));
    if (error != 0) {
        messages.ShowSystemError(error);
        return false;
    }
    return true;
}

}  // namespace tw
