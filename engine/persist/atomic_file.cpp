/*
 * Replaces files by writing a temporary file beside the target, flushing it to disk, renaming it
 * over the target and flushing the folder. The old file can first be kept as a backup or moved
 * aside under a new name. Reading returns a whole file and tells a missing one from a failed read,
 * and a checksum function covers byte strings. Failures of system calls are reported with the text
 * for errno, so each message is built before another call can change it.
 */
#include "engine/persist/atomic_file.hpp"

#include "engine/core/log.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::function<void()>& beforeRenameHook() {
    static std::function<void()> hook;
    return hook;
}

std::string sysError(const char* what, const fs::path& p) {
    return str(what, " ", p.string(), ": ", std::strerror(errno));
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Gives up ownership, so the destructor will not close the descriptor again.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure, since retrying without progress could loop forever.
        if (n <= 0) return false;
        // A write may take only part: if 4 of 10 bytes went out, the next round sends the
        // remaining 6.
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool fsyncRetrying(int fd) {
    int r;
    do
        r = ::fsync(fd);
    while (r < 0 && errno == EINTR);
    return r == 0;
}

Status writeDurably(const fs::path& file, std::string_view bytes) {
    Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.ok()) return Status::Error(sysError("cannot create", file));
    if (!writeAll(fd.get(), bytes)) return Status::Error(sysError("cannot write", file));
    if (!fsyncRetrying(fd.get())) return Status::Error(sysError("cannot flush", file));
    // Closed by hand because close can still report a write error, which the destructor would
    // ignore.
    if (::close(fd.release()) != 0) return Status::Error(sysError("cannot close", file));
    return Status::Ok();
}

// The rename is an entry in the folder, so flushing the file alone does not make it survive a
// power loss.
Status syncFolder(const fs::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.ok() || !fsyncRetrying(fd.get())) return Status::Error(sysError("cannot flush", dir));
    return Status::Ok();
}

// The old file's inode becomes the backup (a hard link, so the target itself is never
// missing); where links are not supported, a durable copy.
Status keepBackup(const fs::path& target) {
    // For "a.dat" the backup is "a.dat.bak", staged as "a.dat.bak.tmp". Sharing the inode works
    // because writeFileAtomic replaces the target by rename and does not write into it.
    fs::path bak = backupPathOf(target);
    fs::path staging = bak;
    staging += ".tmp";
    ::unlink(staging.c_str());
    if (::link(target.c_str(), staging.c_str()) != 0) {
        FileRead old = readWholeFile(target);
        if (old.outcome != ReadOutcome::Ok) return Status::Error(sysError("cannot read", target));
        Status s = writeDurably(staging, old.bytes);
        if (!s) return s;
    }
    // The previous backup stays until this rename replaces it, so a failed copy does not cost the
    // older one.
    if (::rename(staging.c_str(), bak.c_str()) != 0)
        return Status::Error(sysError("cannot rename", staging));
    return Status::Ok();
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

fs::path backupPathOf(const fs::path& file) {
    fs::path p = file;
    p += ".bak";
    return p;
}

fs::path tempPathOf(const fs::path& file) {
    fs::path p = file;
    p += ".tmp";
    return p;
}

// The hook runs once the new contents are flushed and the old file is dealt with, just before the
// target is replaced. An empty function removes it.
void setBeforeRenameHook(std::function<void()> hook) {
    beforeRenameHook() = std::move(hook);
}

Status writeFileAtomic(const fs::path& target, std::string_view bytes, Previous previous) {
    // A bare file name has an empty parent path, which cannot be created or opened as a folder.
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return Status::Error(str("cannot create folder ", dir.string(), ": ", ec.message()));

    // It lies in the target's folder because rename does not work across file systems.
    fs::path tmp = tempPathOf(target);
    Status s = writeDurably(tmp, bytes);
    if (!s) {
        ::unlink(tmp.c_str());
        return s;
    }
    bool exists = fs::exists(target, ec);
    // A failed backup is only a warning, and the new contents are still written.
    if (exists && previous == Previous::Backup) {
        if (Status b = keepBackup(target); !b)
            Log::warning(str("no backup of ", target.string(), ": ", b.message()));
    }
    // Failure here stops the write, because the rename below would destroy the only copy of the
    // unreadable file.
    if (exists && previous == Previous::SetAside && setFileAside(target).empty()) {
        ::unlink(tmp.c_str());
        return Status::Error(str("cannot set the unreadable ", target.string(), " aside"));
    }
    if (auto& hook = beforeRenameHook()) hook();
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        // Built before the unlink, which may overwrite errno.
        Status err = Status::Error(sysError("cannot replace", target));
        ::unlink(tmp.c_str());
        return err;
    }
    // An error from here means the flush failed; the new contents are already in place under the
    // target's name.
    return syncFolder(dir);
}

FileRead readWholeFile(const fs::path& file) {
    FileRead r;
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) {
        r.outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
        r.error = sysError("cannot open", file);
        return r;
    }
    struct stat st {};
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // has grown is still read whole.
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) r.bytes.reserve(size_t(st.st_size));
    std::array<char, 65536> buf;
    for (;;) {
        ssize_t n = ::read(fd.get(), buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.outcome = ReadOutcome::Failed;
            r.error = sysError("cannot read", file);
            // Bytes read before the error are dropped, so a caller cannot take a partial file for
            // a whole one.
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        r.bytes.append(buf.data(), size_t(n));
    }
    return r;
}

// Returns the new path, or an empty one on failure, which writeFileAtomic tests for.
fs::path setFileAside(const fs::path& file) {
    std::string base = file.string() + ".unreadable-" + timeStamp();
    fs::path aside = base;
    // The stamp counts whole seconds, so a second file set aside within the same second gets "-2",
    // the next "-3".
    for (int n = 2; fs::exists(aside); ++n)
        aside = base + "-" + std::to_string(n);
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        Log::error(sysError("cannot set aside", file));
        return {};
    }
    Log::warning(str("unreadable file ", file.string(), " kept as ", aside.string()));
    return aside;
}

// The common reflected CRC-32, as in zlib: "123456789" gives 0xCBF43926 and empty input gives 0.
uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        // Each entry is the effect of shifting out one byte, bit by bit, so the loop below needs
        // one lookup per byte.
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

} // namespace eng
