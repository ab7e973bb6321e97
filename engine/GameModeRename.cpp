#include "engine/GameModeRename.h"

#include <array>

namespace tw {
namespace {

bool IsGameMode(int gameMode) { return gameMode >= 1 && gameMode <= 3; }

// Tokens of game modes 1, 2 and 3 for each rule.
std::array<std::string_view, 3> RuleTokens(RenameRule rule) {
    switch (rule) {
        case RenameRule::Sttff: return {"STTFF0", "STTFF1", "STTFF2"};
        case RenameRule::Dicdat: return {"DICDAT_A", "DICDAT_B", "DICDAT_C"};
        case RenameRule::Eobj: return {"EOBJ_A", "EOBJ_B", "EOBJ_C"};
    }
    return {};
}

constexpr std::string_view kMemberTokens[] = {"game1", "game0", "dx0", "dy0", "dz0", "tx0", "ty0",
                                              "tz0",   "px0",   "py0", "pz0", "nx0", "ny0", "nz0"};

}  // namespace

std::string RenameForGameMode(std::string_view path, RenameRule rule, int gameMode) {
    if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
    size_t nameStart = path.find_last_of("\\/");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::string result(path);
    if (!IsGameMode(gameMode)) return result;

    auto tokens = RuleTokens(rule);
    std::string_view from = tokens[0];
    std::string_view to = tokens[static_cast<size_t>(gameMode - 1)];
    // Both tokens of a rule have the same length, so replacing in place keeps every position.
    for (size_t at = result.find(from, nameStart); at != std::string::npos; at = result.find(from, at + to.size())) {
        result.replace(at, from.size(), to);
    }
    return result;
}

std::string RenameMemberForGameMode(std::string_view name, int gameMode) {
    std::string result(name);
    if (!IsGameMode(gameMode)) return result;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const char digit = static_cast<char>('0' + gameMode);
    for (std::string_view token : kMemberTokens) {
        // The first occurrence, then the first one found by a second search: for a token whose
        // digit stays the same that is the same occurrence again.
        for (int pass = 0; pass < 2; ++pass) {
            size_t at = result.find(token);
            if (at == std::string::npos) break;
            result[at + token.size() - 1] = digit;
        }
    }
    return result;
}

}  // namespace tw
