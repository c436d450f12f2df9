/*
 * Finds a clip by name, first in the cache, then as a file in the folder, and finally as a
 * generated placeholder. get() stores whatever load() returns, so each name is resolved once and
 * later callers share the same object. The placeholder table is read lazily, the first time a name
 * has no usable file.
 */
#include "engine/audio/clip_library.hpp"

#include "engine/core/log.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace eng {

namespace fs = std::filesystem;

ClipLibrary::ClipLibrary(fs::path folder, bool decodeSamples)
    : folder_(std::move(folder)), decodeSamples_(decodeSamples) {}

Result<AudioClip> ClipLibrary::loadFile(const fs::path& file, bool decodeSamples) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Error("cannot open " + file.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string ext = file.extension().string();
    // The comparison is case-sensitive, and every extension other than ".ogg" goes to the WAV
    // decoder, which rejects foreign content by its header.
    Result<AudioClip> clip =
        ext == ".ogg" ? decodeOgg(bytes, decodeSamples) : decodeWav(bytes, decodeSamples);
    if (!clip) return Status::Error(file.string() + ": " + clip.status().message());
    clip->name = file.stem().string();
    return clip;
}

std::shared_ptr<const AudioClip> ClipLibrary::get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    auto clip = load(name);
    // Placeholders are cached too, so a file added or repaired later is not picked up by this
    // library.
    clips_[name] = clip;
    return clip;
}

std::shared_ptr<const AudioClip> ClipLibrary::load(const std::string& name) {
    for (const char* ext : {".wav", ".ogg"}) {
        fs::path file = folder_ / (name + ext);
        std::error_code ec;
        // The error_code overload does not throw on a filesystem error; such a file counts as
        // absent.
        if (!fs::exists(file, ec)) continue;
        Result<AudioClip> clip = loadFile(file, decodeSamples_);
        if (clip) {
            // loadFile names the clip after the file stem, which loses any folder part: "ui/click"
            // would be called "click". The full lookup name is restored here.
            clip->name = name;
            return std::make_shared<const AudioClip>(std::move(clip.value()));
        }
        Log::warning("Audio: " + clip.status().message() + "; using a placeholder");
        // A file that exists but fails to decode ends the search, so a broken .wav is not replaced
        // by an .ogg of the same name.
        break;
    }
    readPlaceholderTable();
    auto entry = table_.find(name);
    PlaceholderSound sound =
        entry != table_.end() ? entry->second : PlaceholderSound::forName(name);
    if (entry == table_.end()) Log::debug("Audio: no clip '" + name + "'; using a placeholder");
    return std::make_shared<const AudioClip>(makePlaceholder(name, sound, decodeSamples_));
}

void ClipLibrary::readPlaceholderTable() {
    if (tableRead_) return;
    // Set before reading, so a missing or malformed table is tried, and warned about, only once.
    tableRead_ = true;
    fs::path file = folder_ / "placeholders.json";
    std::ifstream in(file);
    if (!in) return;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The last two arguments turn off parse exceptions and allow comments. A syntax error yields a
    // discarded value, which fails the object test below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (!j.is_object()) {
        Log::warning("Audio: " + file.string() + " is not a JSON object; ignored");
        return;
    }
    for (auto& [name, entry] : j.items()) {
        if (!entry.is_object()) continue;
        // Starting from the name's default lets an entry give only what differs: one with just a
        // length keeps the pitch derived from its name.
        PlaceholderSound sound = PlaceholderSound::forName(name);
        try {
            if (entry.value("kind", "tone") == "noise") sound.kind = PlaceholderSound::Kind::Noise;
            sound.frequency = entry.value("frequency", sound.frequency);
            sound.length = entry.value("length", sound.length);
            sound.amplitude = entry.value("amplitude", sound.amplitude);
        } catch (const nlohmann::json::exception& e) {
            Log::warning("Audio: " + file.string() + ", '" + name + "': " + e.what());
            // A value of the wrong type throws, and the whole entry is skipped, so that name falls
            // back to its default tone instead of a half-read one.
            continue;
        }
        table_[name] = sound;
    }
}

} // namespace eng
