#pragma once
// Durable file writes: the bytes go to a temporary file in the same folder, which is
// flushed to disk and renamed over the target, and the folder is flushed too, so a crash at
// any point leaves either the old file or the new one whole.
#include "engine/core/status.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// What happens to the file being replaced.
enum class Previous {
    Drop,     // replaced (or there is none)
    Backup,   // kept as "<name>.bak", replacing an older backup
    SetAside, // unreadable: renamed to "<name>.unreadable-<time>", never overwritten
};

Status writeFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                       Previous previous);

enum class ReadOutcome { Ok, Missing, Failed };
struct FileRead {
    ReadOutcome outcome = ReadOutcome::Ok;
    std::string bytes; // Ok
    std::string error; // Failed
};
FileRead readWholeFile(const std::filesystem::path& file);

/// Renames an unreadable file out of the way; returns the new path (empty on failure).
std::filesystem::path setFileAside(const std::filesystem::path& file);

std::filesystem::path backupPathOf(const std::filesystem::path& file);
std::filesystem::path tempPathOf(const std::filesystem::path& file);

uint32_t crc32(std::string_view bytes);

/// Test seam: called after the temporary file is durable, before it replaces the target.
void setBeforeRenameHook(std::function<void()> hook);

} // namespace eng
