/*
 * Wraps a JSON object in a head with a checksum and takes it apart again. Writing joins head and
 * data as text; reading cuts at the same place, checks the head, then the checksum over the raw
 * bytes, and only then parses the data. splitJsonObject serves callers that want the members'
 * texts unparsed. The state found on reading later tells writeDocument what to do with the file on
 * disk.
 */
#include "engine/persist/document.hpp"

#include "engine/persist/atomic_file.hpp"

#include <cstdio>

namespace eng {

namespace {

// Writing and reading both rely on this exact spelling, without spaces. Quotes inside the head's
// string values are escaped when dumped, so the first match in an encoded document is the real
// key, even if the data has its own "data" member.
constexpr std::string_view DataKey = ",\"data\":";

std::string checksumOf(std::string_view body) {
    char hex[16];
    // Padded to eight digits because checksums are compared as strings: 0x1a2b gives
    // crc32:00001a2b.
    std::snprintf(hex, sizeof hex, "%08x", crc32(body));
    return std::string("crc32:") + hex;
}

LoadedDocument unreadable(const std::string& name, const std::string& why) {
    LoadedDocument d;
    d.state = LoadedDocument::State::Unreadable;
    d.error = name + ": " + why;
    return d;
}

// The bytes of "data" as written: after the head, up to the document's closing brace.
bool dataSlice(std::string_view text, std::string_view& body) {
    size_t at = text.find(DataKey);
    size_t end = text.find_last_not_of(" \t\r\n");
    if (at == std::string_view::npos || end == std::string_view::npos || text[end] != '}')
        return false;
    // For {"format":1,"data":{}} the key starts at 11 and is 8 long, so from is 19, end is 21 and
    // the body is the two bytes {}.
    size_t from = at + DataKey.size();
    if (end < from) return false;
    body = text.substr(from, end - from);
    return true;
}

} // namespace

std::string encodeDocumentText(std::string_view kind, std::string_view body) {
    Json head = {{"format", DocumentFormat}, {"kind", kind}, {"checksum", checksumOf(body)}};
    std::string text = head.dump();
    text.pop_back(); // the closing brace: "data" goes last
    text.reserve(text.size() + DataKey.size() + body.size() + 2);
    text += DataKey;
    text += body;
    text += "}\n";
    return text;
}

std::string encodeDocument(std::string_view kind, const Json& data) {
    return encodeDocumentText(kind, data.dump());
}

CheckedDocument checkDocument(std::string_view kind, std::string_view bytes,
                              const std::string& name) {
    // body is a view into bytes, so the caller has to keep those alive. It stays set when a later
    // check fails; only the state tells whether it may be used.
    CheckedDocument c;
    c.state = LoadedDocument::State::Unreadable;
    size_t at = bytes.find(DataKey);
    if (!dataSlice(bytes, c.body)) {
        c.error = name + ": truncated or damaged";
        return c;
    }
    // The head was cut before a comma, so a brace closes it again. With exceptions off, bad JSON
    // comes back as a discarded value. The format is tested before the checksum so that another
    // version is reported as such and not as damage.
    Json head = Json::parse(std::string(bytes.substr(0, at)) + "}", nullptr, false);
    if (head.is_discarded() || !head.is_object() || !head.contains("format") ||
        !head["format"].is_number_integer())
        c.error = name + ": no format version (not a file of ours, or damaged)";
    else if (head["format"].get<int>() != DocumentFormat)
        c.error = name + ": unsupported format version " + head["format"].dump();
    else if (!head.contains("kind") || head["kind"] != kind)
        c.error = name + ": not a " + std::string(kind) + " file";
    else if (!head.contains("checksum") || head["checksum"] != checksumOf(c.body))
        c.error = name + ": checksum mismatch (the file was damaged)";
    else
        c.state = LoadedDocument::State::Ok;
    return c;
}

LoadedDocument decodeDocument(std::string_view kind, std::string_view bytes,
                              const std::string& name) {
    CheckedDocument c = checkDocument(kind, bytes, name);
    if (c.state != LoadedDocument::State::Ok) return {c.state, {}, c.error};
    Json data = Json::parse(c.body, nullptr, false);
    // A matching checksum does not prove the shape: a body of [] passes checkDocument and is
    // refused here.
    if (data.is_discarded() || !data.is_object()) return unreadable(name, "no data");
    LoadedDocument d;
    d.state = LoadedDocument::State::Ok;
    d.data = std::move(data);
    return d;
}

namespace {
size_t skipSpace(std::string_view t, size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'))
        ++i;
    return i;
}

// The end of the JSON value starting at i (strings and nesting followed), or npos.
size_t valueEnd(std::string_view t, size_t i) {
    int depth = 0;
    bool inString = false;
    for (; i < t.size(); ++i) {
        char ch = t[i];
        if (inString) {
            // Steps over the escaped character too, so an escaped quote does not end the string.
            if (ch == '\\')
                ++i;
            else if (ch == '"') {
                inString = false;
                if (depth == 0) return i + 1;
            }
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '{' || ch == '[') {
            ++depth;
        } else if (ch == '}' || ch == ']') {
            // A bare value can run up to its parent's closing brace: in {"a":7} the scan starts at
            // 5 and returns 6, leaving the brace for the caller.
            if (--depth < 0) return i; // the end of the enclosing object
            if (depth == 0) return i + 1;
        } else if (depth == 0 &&
                   (ch == ',' || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r')) {
            return i;
        }
    }
    return depth == 0 && !inString ? i : std::string_view::npos;
}
} // namespace

// Fills members as it goes, without clearing it first, so a false result can leave some entries
// behind. A repeated key keeps its last value.
bool splitJsonObject(std::string_view t, std::map<std::string, std::string>& members) {
    size_t i = skipSpace(t, 0);
    if (i >= t.size() || t[i] != '{') return false;
    i = skipSpace(t, i + 1);
    if (i < t.size() && t[i] == '}') return skipSpace(t, i + 1) == t.size();
    while (i < t.size()) {
        size_t keyEnd = t[i] == '"' ? valueEnd(t, i) : std::string_view::npos;
        if (keyEnd == std::string_view::npos) return false;
        Json key = Json::parse(t.substr(i, keyEnd - i), nullptr, false);
        i = skipSpace(t, keyEnd);
        if (!key.is_string() || i >= t.size() || t[i] != ':') return false;
        i = skipSpace(t, i + 1);
        size_t end = valueEnd(t, i);
        if (end == std::string_view::npos || end == i) return false;
        members[key.get<std::string>()] = std::string(t.substr(i, end - i));
        i = skipSpace(t, end);
        if (i < t.size() && t[i] == '}') return skipSpace(t, i + 1) == t.size();
        if (i >= t.size() || t[i] != ',') return false;
        // Another key has to follow a comma: in {"a":1,} the next character is a brace, which the
        // key test at the top of the loop refuses.
        i = skipSpace(t, i + 1);
    }
    return false;
}

LoadedDocument readDocument(const std::filesystem::path& file, std::string_view kind) {
    FileRead r = readWholeFile(file);
    if (r.outcome == ReadOutcome::Missing) return {};
    if (r.outcome == ReadOutcome::Failed) return unreadable(file.string(), r.error);
    return decodeDocument(kind, r.bytes, file.string());
}

Status writeDocument(const std::filesystem::path& file, std::string_view text,
                     LoadedDocument::State previous) {
    Previous p = previous == LoadedDocument::State::Ok           ? Previous::Backup
                 : previous == LoadedDocument::State::Unreadable ? Previous::SetAside
                                                                 : Previous::Drop;
    return writeFileAtomic(file, text, p);
}

} // namespace eng
