#pragma once
// Texts held in data: one JSON file per component under assets/texts/, named after the
// component (FernandoDial.json; comments allowed). Each key is a text field of the component and
// holds either its ten languages side by side in LangIndex order (es, en, pt, it, fr, de, ru, zh,
// ja, ko), or, for a text that two fields share, the name of the key it repeats (an alias; aliases
// may name aliases). A text shared in only some languages is written out in full.
//
//   { "final2x1": ["Ten muchísimo cuidado.", "Take extreme care.", ...],
//     "final2x2": "final2x1" }
//
// A file is checked whole before anything is handed out: a JSON object, every field of the
// component present and no other, ten non-empty strings per written-out key, every alias
// reaching a written-out key without a cycle. A failed read returns one error naming file, key
// and language; there is no partly read TextData.
#include "Controllers/Textos.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/status.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TextData {
public:
    /// Reads `file` as the texts of a component whose text fields are `fields`; the
    /// component's name, for messages, is the file's stem.
    static eng::Result<TextData> Read(const std::filesystem::path& file,
                                      const std::vector<std::string_view>& fields);
    /// Reads `file` taking its keys as they come (the text check, which knows no components).
    static eng::Result<TextData> ReadAny(const std::filesystem::path& file);
    /// assets/texts/<component>.json under the running engine's data root.
    static eng::Result<TextData> ForComponent(std::string_view component,
                                              const std::vector<std::string_view>& fields);
    /// ForComponent for a component's start-up: a failed read is logged and gives nothing, so
    /// the component's texts stay empty (shown as missing) and the game goes on.
    static std::optional<TextData> LoadForComponent(std::string_view component,
                                                    const std::vector<std::string>& fields);
    /// The folder of the text files under a data root.
    static std::filesystem::path Folder(const std::filesystem::path& dataRoot);

    /// The keys: the component's fields in their order, or the file's keys sorted (ReadAny).
    const std::vector<std::string>& keys() const { return keys_; }
    /// The key's text in a language, aliases followed; nothing for an unknown key or an index
    /// outside 0-9.
    std::optional<std::string_view> text(std::string_view key, int langIndex) const;
    /// One language of every key, in key order (what a GenerateText copies into its fields);
    /// nothing for an index outside 0-9. The views live as long as this TextData.
    std::optional<std::vector<std::string_view>> column(int langIndex) const;
    /// Copies one language of every key into `texts`, in key order, as far as both reach;
    /// an index outside 0-9 changes nothing.
    void fill(int langIndex, std::vector<std::string>& texts) const;
    /// The key an alias names, or nothing when the key is written out (or unknown).
    std::optional<std::string_view> aliasOf(std::string_view key) const;

private:
    using Row = std::array<std::string, textos::NumIdiomas>;
    static eng::Result<TextData> Parse(const std::filesystem::path& file,
                                       const std::vector<std::string_view>* fields);
    /// One key's entry: an alias noted, or ten texts checked and kept.
    eng::Status ReadEntry(const std::filesystem::path& file, const std::string& key,
                          const eng::Json& v);
    /// Every alias to its written-out row; an unknown name or a cycle is an error.
    eng::Status FollowAliases(const std::filesystem::path& file);
    const Row* row(std::string_view key) const;

    std::vector<std::string> keys_;
    std::vector<Row> rows_;
    /// Each key's index into rows_, aliases already followed.
    std::map<std::string, size_t, std::less<>> rowOf_;
    std::map<std::string, std::string, std::less<>> aliases_;
};

/// A component's texts, read from its file on first use. A failed read is logged once (file,
/// key, language) and every later look-up finds nothing, so the fields keep what they hold.
class TextosComponente {
public:
    TextosComponente(std::string_view component, std::vector<std::string_view> fields)
        : component_(component), fields_(std::move(fields)) {}
    /// The key's text in a language; nothing when the file failed or the index is outside 0-9.
    std::optional<std::string_view> text(std::string_view key, int langIndex);

private:
    std::string component_;
    std::vector<std::string_view> fields_;
    std::optional<TextData> datos_;
    bool fallo_ = false;
};
