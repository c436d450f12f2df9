#pragma once
// The file format shared by preferences and saves: one line of JSON
//   {"checksum":"crc32:<hex>","format":1,"kind":"<kind>","data":{...}}
// whose checksum covers the exact bytes of "data", so a truncated or altered file is refused
// as a whole instead of being half-read. The files are not meant to be edited by hand.
#include "engine/core/reflect.hpp"
#include "engine/core/status.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace eng {

inline constexpr int DocumentFormat = 1;

struct LoadedDocument {
    enum class State { Ok, Missing, Unreadable } state = State::Missing;
    Json data;         // Ok: the "data" object
    std::string error; // Unreadable: why, with the file name
    bool ok() const { return state == State::Ok; }
};

std::string encodeDocument(std::string_view kind, const Json& data);
/// `body` is the JSON text of the data object.
std::string encodeDocumentText(std::string_view kind, std::string_view body);
/// Parses and checks a whole document; `name` labels the errors.
LoadedDocument decodeDocument(std::string_view kind, std::string_view bytes,
                              const std::string& name);

/// Checks the head and the checksum without parsing the data; Ok gives the data's bytes.
struct CheckedDocument {
    LoadedDocument::State state = LoadedDocument::State::Missing;
    std::string_view body;
    std::string error;
};
CheckedDocument checkDocument(std::string_view kind, std::string_view bytes,
                              const std::string& name);

/// Splits a JSON object's text into its members' texts, unparsed. False when malformed.
bool splitJsonObject(std::string_view text, std::map<std::string, std::string>& members);

LoadedDocument readDocument(const std::filesystem::path& file, std::string_view kind);
/// Writes an encoded document durably. `previous` is what reading the file now on disk gave:
/// a good file is kept as the backup, an unreadable one is set aside.
Status writeDocument(const std::filesystem::path& file, std::string_view text,
                     LoadedDocument::State previous);

} // namespace eng
