/*
 * Reads a component's JSON file into a table of texts and answers look-ups from it. Parse is the
 * single way in: KeysOf settles the key list and its order, ReadEntry sorts each entry into
 * aliases_ or rows_, and FollowAliases then gives each alias the row of the key it ends at. After
 * that each name in keys_ has an index in rowOf_, which column relies on. Errors pass upwards as a
 * Status until LoadForComponent or TextosComponente logs them.
 */
#include "Controllers/TextData.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// A negative lang leaves the language out; otherwise it must be a valid index into Codigos.
std::string where(const fs::path& file, std::string_view key, int lang = -1) {
    std::string s = file.filename().string() + ": key '" + std::string(key) + "'";
    if (lang >= 0) s += ", language '" + std::string(textos::Codigos[size_t(lang)]) + "'";
    return s;
}

bool contains(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

/// The file's keys, after checking them against the component's fields when there are any.
eng::Result<std::vector<std::string>> KeysOf(const fs::path& file, const eng::Json& j,
                                             const std::vector<std::string_view>* fields) {
    std::vector<std::string> found;
    for (const auto& [key, value] : j.items())
        found.push_back(key);
    if (!fields) return found;
    // Unknown keys are looked for before missing ones, so a misspelt field is reported under the
    // name that stands in the file.
    for (const std::string& key : found)
        if (std::find(fields->begin(), fields->end(), key) == fields->end())
            return eng::Status::Error(where(file, key) + ": unknown key for " +
                                      file.stem().string());
    // The result follows the order of `fields`, not the file's, because column and fill match
    // texts to fields by position.
    std::vector<std::string> keys;
    for (std::string_view field : *fields) {
        if (!contains(found, field)) return eng::Status::Error(where(file, field) + ": missing");
        keys.emplace_back(field);
    }
    return keys;
}

/// "a -> b -> a".
std::string Path(const std::vector<std::string>& chain) {
    std::string path;
    for (const std::string& k : chain)
        path += (path.empty() ? "" : " -> ") + k;
    return path;
}

/// Ten non-empty strings.
eng::Status CheckLanguages(const fs::path& file, const std::string& key, const eng::Json& v) {
    // The count comes first so that v[lang] below stays inside the array.
    if (v.size() != size_t(textos::NumIdiomas))
        return eng::Status::Error(where(file, key) + ": " + std::to_string(v.size()) +
                                  " languages, expected " + std::to_string(textos::NumIdiomas));
    for (int lang = 0; lang < textos::NumIdiomas; ++lang) {
        const eng::Json& t = v[size_t(lang)];
        if (!t.is_string()) return eng::Status::Error(where(file, key, lang) + ": not a string");
        if (t.get_ref<const std::string&>().empty())
            return eng::Status::Error(where(file, key, lang) + ": empty text");
    }
    return eng::Status::Ok();
}

} // namespace

fs::path TextData::Folder(const fs::path& dataRoot) {
    return dataRoot / "assets" / "texts";
}

eng::Result<TextData> TextData::Read(const fs::path& file,
                                     const std::vector<std::string_view>& fields) {
    return Parse(file, &fields);
}

eng::Result<TextData> TextData::ReadAny(const fs::path& file) {
    return Parse(file, nullptr);
}

eng::Result<TextData> TextData::ForComponent(std::string_view component,
                                             const std::vector<std::string_view>& fields) {
    eng::Engine* engine = eng::Engine::currentOrNull();
    if (!engine)
        return eng::Status::Error(std::string(component) + ": texts read without an engine");
    return Read(Folder(engine->config().dataRoot) / (std::string(component) + ".json"), fields);
}

std::optional<TextData> TextData::LoadForComponent(std::string_view component,
                                                   const std::vector<std::string>& fields) {
    std::vector<std::string_view> views(fields.begin(), fields.end());
    eng::Result<TextData> read = ForComponent(component, views);
    if (!read.ok()) {
        eng::Log::error(read.status().message());
        return std::nullopt;
    }
    return std::move(read.value());
}

void TextData::fill(int langIndex, std::vector<std::string>& texts) const {
    std::optional<std::vector<std::string_view>> col = column(langIndex);
    if (!col) return;
    // Slot i takes the text of key i, and `texts` is not resized: with 3 slots and 5 keys the
    // first three are written, with 5 slots and 3 keys the last two keep what they held.
    for (size_t i = 0; i < texts.size() && i < col->size(); ++i)
        texts[i] = std::string((*col)[i]);
}

eng::Result<TextData> TextData::Parse(const fs::path& file,
                                      const std::vector<std::string_view>* fields) {
    eng::Result<eng::Json> json = eng::SceneLoader::readJson(file);
    if (!json) return json.status();
    const eng::Json& j = json.value();
    if (!j.is_object())
        return eng::Status::Error(file.filename().string() +
                                  ": expected an object of texts by key");
    eng::Result<std::vector<std::string>> keys = KeysOf(file, j, fields);
    if (!keys) return keys.status();

    TextData data;
    data.keys_ = std::move(keys.value());
    // The entries are all read before an alias is followed, since an alias may name a key that
    // comes later in the list.
    for (const std::string& key : data.keys_)
        if (eng::Status s = data.ReadEntry(file, key, j.at(key)); !s) return s;
    if (eng::Status s = data.FollowAliases(file); !s) return s;
    return data;
}

eng::Status TextData::ReadEntry(const fs::path& file, const std::string& key, const eng::Json& v) {
    if (v.is_string()) {
        aliases_[key] = v.get<std::string>();
        return eng::Status::Ok();
    }
    if (!v.is_array())
        return eng::Status::Error(where(file, key) +
                                  ": expected ten texts or the name of another key");
    if (eng::Status s = CheckLanguages(file, key, v); !s) return s;
    Row row;
    for (size_t lang = 0; lang < row.size(); ++lang)
        row[lang] = v[lang].get<std::string>();
    // Taken before the push, so the size is the index the new row gets: 0 for the first. An index
    // stays good when rows_ grows, where a pointer would not.
    rowOf_[key] = rows_.size();
    rows_.push_back(std::move(row));
    return eng::Status::Ok();
}

// With the targets checked first, a walk can only end at a written-out key or meet a key again, so
// rowOf_.at finds its row. With a naming b, b naming c and c in row 4, the walk for a goes b, c
// and stores 4, sharing the row instead of copying its texts.
eng::Status TextData::FollowAliases(const fs::path& file) {
    for (const auto& [key, target] : aliases_)
        if (!contains(keys_, target))
            return eng::Status::Error(where(file, key) + ": alias of unknown key '" + target + "'");
    for (const std::string& key : keys_) {
        if (!aliases_.count(key)) continue;
        std::vector<std::string> chain = {key};
        std::string at = aliases_.at(key);
        while (aliases_.count(at)) {
            // Tested before the push, or `at` would always find itself. The repeated key is still
            // added so the message shows the loop closed; a loop that leaves out the starting key
            // is caught too, as in a -> b -> c -> b.
            bool seen = contains(chain, at);
            chain.push_back(at);
            if (seen) return eng::Status::Error(where(file, key) + ": alias cycle " + Path(chain));
            at = aliases_.at(at);
        }
        rowOf_[key] = rowOf_.at(at);
    }
    return eng::Status::Ok();
}

const TextData::Row* TextData::row(std::string_view key) const {
    auto it = rowOf_.find(key);
    return it == rowOf_.end() ? nullptr : &rows_[it->second];
}

std::optional<std::string_view> TextData::text(std::string_view key, int langIndex) const {
    const Row* r = row(key);
    if (!r || langIndex < 0 || langIndex >= textos::NumIdiomas) return std::nullopt;
    return (*r)[size_t(langIndex)];
}

std::optional<std::vector<std::string_view>> TextData::column(int langIndex) const {
    if (langIndex < 0 || langIndex >= textos::NumIdiomas) return std::nullopt;
    std::vector<std::string_view> texts;
    for (const std::string& key : keys_)
        texts.push_back(rows_[rowOf_.at(key)][size_t(langIndex)]);
    return texts;
}

// One step only: with a naming b and b naming c, this gives b for a.
std::optional<std::string_view> TextData::aliasOf(std::string_view key) const {
    auto it = aliases_.find(key);
    if (it == aliases_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string_view> TextosComponente::text(std::string_view key, int langIndex) {
    // Either a kept table or fallo_ ends the reading for good. A look-up made before the engine
    // exists counts as a failure too, so the first one must wait for it.
    if (!datos_ && !fallo_) {
        eng::Result<TextData> leido = TextData::ForComponent(component_, fields_);
        if (leido)
            datos_ = std::move(leido.value());
        else
            eng::Log::error(leido.status().message());
        fallo_ = !leido;
    }
    if (!datos_) return std::nullopt;
    return datos_->text(key, langIndex);
}
