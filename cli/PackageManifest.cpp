/*
 * Turns a text manifest into a package file in three stages. Parser reads the lines into a
 * PackageManifest: header fields, and members that may carry archive entries or variable changes
 * on the lines below them. BuildPackageMembers then turns each member into its bytes. It reads
 * source files relative to the manifest's folder and writes each described archive through the
 * scratch folder to obtain its bytes. PackManifest runs both stages and hands the result to
 * WritePackageFile. Problems are thrown as Fault and caught by ParsePackageManifest or
 * BuildPackageMembers, which pair the message with the line being handled (0 for none).
 */
#include "cli/PackageManifest.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

#include "cli/InputFile.h"
#include "cli/ManifestSyntax.h"
#include "engine/MemberAction.h"
#include "engine/OdaArchive.h"
#include "engine/PackageDirectory.h"
#include "engine/VarChangeList.h"
#include "platform/FileHelpers.h"
#include "platform/ScratchFolder.h"
#include "platform/TextEncoding.h"

namespace tw::cli {
namespace {

// The longest text, member path or archive entry name the format holds (128 bytes with the NUL).
constexpr std::size_t kMaxTextBytes = 127;
// The most records a change list holds: its count is a 16-bit word.
constexpr std::size_t kMaxChangeRecords = std::numeric_limits<uint16_t>::max();
// A manifest is a text a person writes: even one with every record a change list can hold stays
// far below this.
constexpr InputKind kManifestFile{"a manifest", 64u << 20};
// The data of a member is counted in 32 bits.
constexpr InputKind kMemberSource{"the data of a member", std::numeric_limits<uint32_t>::max()};

// Carries the message of a manifest or build problem. Only Fault is caught by ParsePackageManifest
// and BuildPackageMembers.
struct Fault {
    std::string message;
};

using Tokens = std::vector<ManifestToken>;

// Wraps text in quotes without escaping, for use in messages only.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Walks every code from kCopy through kChangeRvar and lists those with a name, so the list follows
// the numeric order of the codes.
std::string ActionList() {
    std::string list;
    for (int32_t action = member_action::kCopy; action <= member_action::kChangeRvar; ++action) {
        if (ActionName(action).empty()) continue;
        if (!list.empty()) list += ", ";
        list += ActionName(action);
    }
    return list;
}

// The range is inclusive at both ends. A token that is not a number, or lies outside the range,
// throws with the token shown.
int64_t NumberIn(const ManifestToken& token, int64_t low, int64_t high, std::string_view what) {
    auto number = ParseManifestNumber(token.text);
    if (!number || *number < low || *number > high) {
        throw Fault{std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not " + Quoted(token.text)};
    }
    return *number;
}

// A member path or an archive entry name: printable ASCII that fits its field.
void CheckName(std::string_view name, std::string_view what) {
    // Allows only 0x20 to 0x7E. Where char is signed, bytes of 0x80 and above are negative, so
    // they also fail the test against ' '.
    for (char c : name) {
        if (c < ' ' || c > '~') throw Fault{std::string(what) + " " + QuoteForManifest(name) + " must be printable ASCII"};
    }
    // At most 127 bytes fit, leaving room for the NUL in the 128-byte field.
    if (name.size() > kMaxTextBytes) {
        throw Fault{std::string(what) + " is " + std::to_string(name.size()) + " bytes long; at most " +
                    std::to_string(kMaxTextBytes) + " fit"};
    }
}

// The header fields: which ones there are and how each is read.
struct HeaderField {
    std::string_view key;
    std::function<void(PackageHeaderFields&, const ManifestToken&)> read;
};

// Makes a reader that checks the token's range and stores it through the member pointer, so one
// table can drive every header field.
std::function<void(PackageHeaderFields&, const ManifestToken&)> Unsigned16(uint16_t PackageHeaderFields::*field,
                                                                          std::string_view key) {
    return [field, key](PackageHeaderFields& header, const ManifestToken& token) {
        header.*field = static_cast<uint16_t>(NumberIn(token, 0, 65535, key));
    };
}

std::function<void(PackageHeaderFields&, const ManifestToken&)> Signed16(int16_t PackageHeaderFields::*field,
                                                                        std::string_view key) {
    return [field, key](PackageHeaderFields& header, const ManifestToken& token) {
        header.*field = static_cast<int16_t>(NumberIn(token, -32768, 32767, key));
    };
}

// The size limit is checked after encoding. Shift_JIS stores a kanji in two bytes, so 64 kanji, at
// 128 bytes, no longer fit. The encoding name here is used only in messages; EncodeForStorage does
// the conversion.
std::function<void(PackageHeaderFields&, const ManifestToken&)> Text(std::string PackageHeaderFields::*field,
                                                                    std::string_view key, int languageIndex) {
    return [field, key, languageIndex](PackageHeaderFields& header, const ManifestToken& token) {
        std::string_view encoding = languageIndex == 2 ? "Shift_JIS" : "Windows-1252";
        auto bytes = EncodeForStorage(token.text, languageIndex);
        if (!bytes) {
            throw Fault{std::string(key) + " " + QuoteForManifest(token.text) + " cannot be stored in " +
                        std::string(encoding) + " (or is not UTF-8)"};
        }
        // An encoded NUL byte is rejected.
        if (bytes->find('\0') != std::string::npos) throw Fault{std::string(key) + " cannot hold a NUL byte"};
        if (bytes->size() > kMaxTextBytes) {
            throw Fault{std::string(key) + " is " + std::to_string(bytes->size()) + " bytes in " +
                        std::string(encoding) + "; at most " + std::to_string(kMaxTextBytes) + " fit"};
        }
        header.*field = *bytes;
    };
}

const std::vector<HeaderField>& HeaderFields() {
    using H = PackageHeaderFields;
    // Built once on first use. Each key is also the word written in the manifest. The Lang2 fields
    // are encoded with language index 2, and the others with 3.
    static const std::vector<HeaderField> fields = {
        {"regionWord", Unsigned16(&H::regionWord, "regionWord")},
        {"customVersion", Signed16(&H::customVersion, "customVersion")},
        {"customVersion2", Signed16(&H::customVersion2, "customVersion2")},
        {"typeKeyword", Text(&H::typeKeyword, "typeKeyword", 3)},
        {"typeLabelLang2", Text(&H::typeLabelLang2, "typeLabelLang2", 2)},
        {"typeLabelOther", Text(&H::typeLabelOther, "typeLabelOther", 3)},
        {"nameLang2", Text(&H::nameLang2, "nameLang2", 2)},
        {"nameOther", Text(&H::nameOther, "nameOther", 3)},
        {"spLevel", Unsigned16(&H::spLevel, "spLevel")},
        {"customUnits", Signed16(&H::customUnits, "customUnits")},
        {"fpUnits", Signed16(&H::fpUnits, "fpUnits")},
        {"rvarSkipFlag", Unsigned16(&H::rvarSkipFlag, "rvarSkipFlag")},
    };
    return fields;
}

constexpr std::string_view kRequiredFields[] = {"regionWord", "customVersion", "typeKeyword"};

// The variable file a change-list action changes: its tag and number of variables.
struct ChangedFile {
    std::string_view name;
    std::string_view tag;
    int count;
};

// Gives the variable file an action changes, the default tag of its change list, and its number of
// variables. Any action other than fvar, gvar or rvar gives nothing.
std::optional<ChangedFile> ChangedFileOf(int32_t action) {
    switch (action) {
        case member_action::kChangeFvar: return ChangedFile{"FVAR", "FCFG", 64};
        case member_action::kChangeGvar: return ChangedFile{"GVAR", "GCFG", 128};
        case member_action::kChangeRvar: return ChangedFile{"RVAR", "RCFG", 32};
        default: return std::nullopt;
    }
}

class Parser {
public:
    PackageManifest Parse(std::string_view text, int& line) {
        // A UTF-8 byte order mark at the start is skipped, so it does not become part of the first
        // word.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        line = 0;
        // The test is <= and the loop breaks only after a line without a newline. So the last line
        // is read even without a newline; a trailing newline yields one empty line, which gives no
        // tokens.
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find('\n', start);
            std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            ++line;
            std::string error;
            auto tokens = SplitManifestLine(raw, error);
            if (!tokens) throw Fault{error};
            if (!tokens->empty()) Statement(*tokens, line);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        // Reset so that errors found after the lines, such as a missing field, are reported with
        // no line.
        line = 0;
        for (std::string_view key : kRequiredFields) {
            if (!seen_.contains(std::string(key))) throw Fault{"the manifest gives no " + std::string(key)};
        }
        // The manifest is moved out, so each Parser serves one parse.
        return std::move(manifest_);
    }

private:
    // Tracks which lines may follow. Entry lines are allowed only below an archive member, and
    // set/and/or only below a change-list member; header fields and a new member close the block.
    enum class Block { None, Archive, Changes };

    // Keywords count only when unquoted.
    void Statement(const Tokens& tokens, int line) {
        const std::string& word = tokens[0].text;
        if (!tokens[0].quoted && word == "member") return Member(tokens, line);
        if (!tokens[0].quoted && word == "entry") return Entry(tokens, line);
        if (!tokens[0].quoted && (word == "set" || word == "and" || word == "or")) return Change(tokens);
        // A quoted first token matches no field either, so it always ends as an unknown word.
        for (const auto& field : HeaderFields()) {
            if (tokens[0].quoted || field.key != word) continue;
            block_ = Block::None;
            // A field given twice is reported with the line where it first appeared.
            if (auto first = seen_.find(word); first != seen_.end())
                throw Fault{word + " is given twice (first on line " + std::to_string(first->second) + ")"};
            // Exactly one value is allowed; a text with blanks must be quoted to stay one token.
            if (tokens.size() != 2) throw Fault{word + " takes one value (put a text with blanks in quotes)"};
            field.read(manifest_.header, tokens[1]);
            seen_[word] = line;
            return;
        }
        throw Fault{"unknown word " + QuoteForManifest(word) +
                    " (a header field, member, or entry/set/and/or below a member)"};
    }

    // Reads member ACTION PATH followed by nothing, file SOURCE, text "...", archive, or changes
    // [TAG]. A new member closes any open block.
    void Member(const Tokens& tokens, int line) {
        block_ = Block::None;
        if (tokens.size() < 3) throw Fault{"member takes an action and a media path: member ACTION PATH ..."};
        ManifestMember member;
        member.line = line;
        auto action = ParseAction(tokens[1].text);
        if (!action) throw Fault{"unknown action " + QuoteForManifest(tokens[1].text) + " (a number or one of " + ActionList() + ")"};
        member.action = *action;
        member.path = tokens[2].text;
        CheckName(member.path, "the media path");
        if (!IsMemberPath(member.path)) {
            throw Fault{"the media path " + QuoteForManifest(member.path) +
                        " must be a relative path of a file below the media root (no drive, no .., no trailing \\)"};
        }
        std::string_view form = tokens.size() > 3 ? std::string_view(tokens[3].text) : std::string_view();
        if (tokens.size() == 3) {
            // With nothing after the path, the member is of the plain data form and has no source
            // of its own.
            member.form = ManifestMember::Form::Data;
        } else if (form == "file" || form == "text") {
            // Both file and text take exactly one value.
            if (tokens.size() != 5) throw Fault{"member ... " + std::string(form) + " takes one value"};
            member.source = Source(form, tokens[4]);
        } else if (form == "archive") {
            if (tokens.size() != 4) throw Fault{"nothing may follow archive on the member line"};
            // An archive is described only for the merge action.
            if (member.action != member_action::kMergeArchive)
                throw Fault{"an archive described here goes with the action merge (2)"};
            member.form = ManifestMember::Form::Archive;
            block_ = Block::Archive;
        } else if (form == "changes") {
            auto file = ChangedFileOf(member.action);
            if (!file) throw Fault{"a change list described here goes with the action fvar (13), gvar (14) or rvar (15)"};
            if (tokens.size() > 5) throw Fault{"changes takes at most a tag"};
            // The tag defaults from the action, for example GCFG for gvar. An explicit tag may be
            // any of the change-list tags.
            member.tag = tokens.size() == 5 ? tokens[4].text : std::string(file->tag);
            if (std::find(std::begin(kChangeListTags), std::end(kChangeListTags), member.tag) == std::end(kChangeListTags))
                throw Fault{"the change-list tag must be FCFG, GCFG or RCFG, not " + QuoteForManifest(member.tag)};
            member.form = ManifestMember::Form::Changes;
            block_ = Block::Changes;
        } else {
            throw Fault{"after the media path comes file SOURCE, text \"...\", archive or changes, not " +
                        QuoteForManifest(tokens[3].text)};
        }
        manifest_.members.push_back(std::move(member));
        // Cleared for each member, so entry names need only be unique within one archive.
        entryLines_.clear();
    }

    // Adds an entry to the last member, which must be an archive. After the name come key-value
    // pairs: file or text once, and info at most once, in any order.
    void Entry(const Tokens& tokens, int line) {
        if (block_ != Block::Archive)
            throw Fault{"entry belongs below a member described as an archive (member merge PATH archive)"};
        if (tokens.size() < 2) throw Fault{"entry takes a name: entry NAME file SOURCE [info N]"};
        ManifestEntry entry;
        entry.line = line;
        entry.name = tokens[1].text;
        CheckName(entry.name, "the entry name");
        if (entry.name.empty()) throw Fault{"the entry name is empty"};
        if (auto first = entryLines_.find(entry.name); first != entryLines_.end()) {
            throw Fault{"entry " + QuoteForManifest(entry.name) + " is already in this archive (line " +
                        std::to_string(first->second) + ")"};
        }
        bool hasInfo = false;
        for (std::size_t i = 2; i < tokens.size(); i += 2) {
            const std::string& key = tokens[i].text;
            // A key left without a value, as in "entry a file", is rejected here.
            if (i + 1 >= tokens.size()) throw Fault{key + " takes a value"};
            if (key == "info" && !hasInfo) {
                // The info value may run from 0 to 0xFFFFFFFF, the full 32-bit range.
                entry.info = static_cast<uint32_t>(NumberIn(tokens[i + 1], 0, 0xFFFFFFFFLL, "info"));
                hasInfo = true;
            } else if ((key == "file" || key == "text") && entry.source.kind == DataSource::Kind::None) {
                entry.source = Source(key, tokens[i + 1]);
            } else {
                throw Fault{"entry takes file SOURCE or text \"...\" once and info N at most once, not " +
                            QuoteForManifest(key)};
            }
        }
        if (entry.source.kind == DataSource::Kind::None)
            throw Fault{"entry " + QuoteForManifest(entry.name) + " needs its data: file SOURCE or text \"...\""};
        entryLines_[entry.name] = line;
        manifest_.members.back().entries.push_back(std::move(entry));
    }

    // Adds a record to the last member, which must be a change list.
    void Change(const Tokens& tokens) {
        if (block_ != Block::Changes)
            throw Fault{tokens[0].text + " belongs below a member described as a change list (member gvar PATH changes)"};
        if (tokens.size() != 3) throw Fault{tokens[0].text + " takes a variable index and an operand"};
        ManifestMember& member = manifest_.members.back();
        // Checked before adding, so the 65536th record is rejected and its message names the
        // member's line.
        if (member.changes.size() == kMaxChangeRecords) {
            throw Fault{"a change list holds at most " + std::to_string(kMaxChangeRecords) +
                        " records; this is one more (member on line " + std::to_string(member.line) + ")"};
        }
        // This cannot fail, because Member opens a Changes block only after ChangedFileOf accepted
        // the action.
        ChangedFile file = *ChangedFileOf(member.action);
        // The index must first be a 16-bit number and then lie below the file's count. For
        // example, rvar accepts 31 and rejects 32.
        auto index = NumberIn(tokens[1], 0, 65535, "the variable index");
        if (index >= file.count) {
            throw Fault{"variable " + std::to_string(index) + " is beyond the " + std::to_string(file.count) +
                        " variables of " + std::string(file.name)};
        }
        VarChange change;
        change.index = static_cast<uint16_t>(index);
        change.operation = tokens[0].text == "set" ? VarChange::kSet : tokens[0].text == "and" ? VarChange::kAnd : VarChange::kOr;
        // Accepts INT32_MIN to 0xFFFFFFFF. Both -1 and 0xFFFFFFFF pass through uint32_t and give
        // the same 32-bit pattern.
        change.operand = static_cast<int32_t>(
            static_cast<uint32_t>(NumberIn(tokens[2], std::numeric_limits<int32_t>::min(), 0xFFFFFFFFLL, "the operand")));
        member.changes.push_back(change);
    }

    // A file source needs a non-empty path, while a text source may be empty.
    static DataSource Source(std::string_view kind, const ManifestToken& value) {
        if (kind == "file" && value.text.empty()) throw Fault{"file needs a path"};
        return DataSource{kind == "file" ? DataSource::Kind::File : DataSource::Kind::Text, value.text};
    }

    PackageManifest manifest_;
    std::map<std::string, int> seen_;        // header field -> line
    std::map<std::string, int> entryLines_;  // entry names of the current archive -> line
    Block block_ = Block::None;
};

// The manifest's bytes are taken as UTF-8, so non-ASCII source names convert correctly. A relative
// path is resolved against the manifest's folder, while an absolute one replaces it under the
// rules of path's operator/.
fs::path SourcePath(const fs::path& baseFolder, const std::string& value) {
    std::u8string utf8(value.begin(), value.end());
    return baseFolder / fs::path(utf8);
}

std::string Data(const DataSource& source, const fs::path& baseFolder) {
    switch (source.kind) {
        case DataSource::Kind::None: return {};
        case DataSource::Kind::Text: return source.value;
        case DataSource::Kind::File: break;
    }
    std::string problem;
    // Source files are capped at the 32-bit size of a member, and a failed read throws with the
    // message ReadInputFile gives.
    auto content = ReadInputFile(SourcePath(baseFolder, source.value), kMemberSource,
                                 "cannot read " + QuoteForManifest(source.value), false, problem);
    if (!content) throw Fault{problem};
    return *content;
}

// `line` follows each entry so that a failed entry names its own line. It returns to the member's
// line for the write, so an archive that cannot be built names the member.
std::string ArchiveBytes(const ManifestMember& member, const fs::path& baseFolder, const fs::path& scratch, int& line) {
    OdaArchive archive;
    for (const auto& entry : member.entries) {
        line = entry.line;
        std::string data = Data(entry.source, baseFolder);
        if (!archive.AppendMember(entry.name, entry.info, {reinterpret_cast<const unsigned char*>(data.data()), data.size()}))
            throw Fault{"entry " + QuoteForManifest(entry.name) + " does not fit an archive"};
    }
    line = member.line;
    fs::path file = scratch / "member.oda";
    std::optional<std::string> bytes;
    // The archive is written to one fixed file in the scratch folder and read back whole; each
    // archive member reuses the same file. Without a scratch folder no archive is built.
    if (!scratch.empty() && archive.Write(file) == 0) bytes = ReadWholeFile(file);
    if (!bytes) throw Fault{"the archive cannot be built (its data is too large, or the temporary folder is not writable)"};
    return *bytes;
}

std::string ChangeListBytes(const ManifestMember& member) {
    // FormatChangeList gives nothing when the records exceed what the 16-bit count holds.
    auto bytes = FormatChangeList(member.tag, member.changes);
    if (!bytes) {
        throw Fault{"a change list holds at most " + std::to_string(kMaxChangeRecords) + " records, not " +
                    std::to_string(member.changes.size())};
    }
    return *bytes;
}

}  // namespace

// On failure, `error` receives the line reached by Parse, which is 0 for problems found after the
// last line.
std::optional<PackageManifest> ParsePackageManifest(std::string_view text, ManifestError& error) {
    int line = 0;
    try {
        return Parser().Parse(text, line);
    } catch (const Fault& fault) {
        error = {line, fault.message};
        return std::nullopt;
    }
}

std::optional<std::vector<PackageMemberContent>> BuildPackageMembers(const PackageManifest& manifest,
                                                                     const fs::path& baseFolder,
                                                                     const fs::path& scratch, ManifestError& error) {
    std::vector<PackageMemberContent> members;
    int line = 0;
    try {
        for (const auto& member : manifest.members) {
            line = member.line;
            PackageMemberContent content{member.action, member.path, {}};
            switch (member.form) {
                case ManifestMember::Form::Data: content.data = Data(member.source, baseFolder); break;
                case ManifestMember::Form::Archive: content.data = ArchiveBytes(member, baseFolder, scratch, line); break;
                case ManifestMember::Form::Changes: content.data = ChangeListBytes(member); break;
            }
            // Each member's data must fit the 32-bit size the package format stores.
            if (content.data.size() > std::numeric_limits<uint32_t>::max())
                throw Fault{"the member's data is larger than a package can hold"};
            members.push_back(std::move(content));
        }
    } catch (const Fault& fault) {
        error = {line, fault.message};
        return std::nullopt;
    }
    return members;
}

bool PackManifest(const fs::path& manifestPath, const fs::path& outputPath, std::string& error) {
    const std::string where = manifestPath.string();
    // The manifest is read whole, within the 64 MiB limit set for manifests.
    auto text = ReadInputFile(manifestPath, kManifestFile, where + ": cannot read the manifest", true, error);
    if (!text) return false;
    ManifestError fault;
    // Formats the error as "path:line: message", or "path: message" when the line is 0.
    auto located = [&] {
        std::string text = where;
        if (fault.line > 0) text.append(":").append(std::to_string(fault.line));
        return text.append(": ").append(fault.message);
    };
    auto manifest = ParsePackageManifest(*text, fault);
    if (!manifest) {
        error = located();
        return false;
    }
    // The scratch folder lives until PackManifest returns, which covers every archive built in
    // BuildPackageMembers.
    ScratchFolder scratch("tailwright-cli");
    auto members = BuildPackageMembers(*manifest, manifestPath.parent_path(), scratch.path(), fault);
    if (!members) {
        error = located();
        return false;
    }
    int result = WritePackageFile(outputPath, manifest->header, *members);
    if (result != 0) {
        // kPackageRefused means the content does not fit the format; any other nonzero result
        // means the write itself failed.
        error = outputPath.string() + (result == kPackageRefused ? ": the package does not fit the format"
                                                                  : ": cannot write the package");
        return false;
    }
    return true;
}

}  // namespace tw::cli
