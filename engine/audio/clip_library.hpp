#pragma once
// Clips by asset name from one folder (assets/sounds/NAME.wav or NAME.ogg), loaded once.
// A name with no file becomes a generated placeholder; the folder's optional
// placeholders.json says what each one sounds like:
//   { "Thunder": { "kind": "noise", "length": 4.5 }, "Theme": { "frequency": 330, "length": 60 } }
#include "engine/audio/clip.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace eng {

class ClipLibrary {
public:
    /// With decodeSamples false (the silent device) only lengths are read.
    explicit ClipLibrary(std::filesystem::path folder, bool decodeSamples = true);

    /// The clip for a name; never null for a non-empty name (a placeholder at worst).
    std::shared_ptr<const AudioClip> get(const std::string& name);
    /// Reads one file (tests, tools); the format follows the extension.
    static Result<AudioClip> loadFile(const std::filesystem::path& file, bool decodeSamples);

    const std::filesystem::path& folder() const { return folder_; }

private:
    void readPlaceholderTable();
    std::shared_ptr<const AudioClip> load(const std::string& name);

    std::filesystem::path folder_;
    bool decodeSamples_;
    bool tableRead_ = false;
    std::map<std::string, PlaceholderSound> table_;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

} // namespace eng
