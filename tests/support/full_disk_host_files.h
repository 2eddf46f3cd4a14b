#pragma once
// Local host files on a disk that fills up part-way through a write: while AppendLine or
// WriteFileInPieces runs, no file can grow past `largestFile` bytes, and the write that would pass it
// fails ("File too large") after the bytes that fit, as on a full disk. POSIX only: the limit is the
// process's file size limit, so the test's own files stay free of it.
#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <optional>

#include "core/platform/host_files.h"

namespace morvane::testing {

class FullDiskHostFiles : public LocalHostFiles {
public:
    Status AppendLine(const std::string& path, const std::string& line) override {
        return Limited([&] { return LocalHostFiles::AppendLine(path, line); });
    }
    Status WriteFileInPieces(const std::string& path, const NextPiece& next) override {
        return Limited([&] { return LocalHostFiles::WriteFileInPieces(path, next); });
    }
    Status ReplaceFileDurably(const std::string& path, const Bytes& bytes) override {
        return Limited([&] { return LocalHostFiles::ReplaceFileDurably(path, bytes); });
    }

    std::optional<std::uint64_t> largestFile;  // none: the disk has room

private:
    template <class Write>
    Status Limited(const Write& write) {
        if (!largestFile) return write();
        struct rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit small = saved;
        small.rlim_cur = static_cast<rlim_t>(*largestFile);
        // Past the limit a write fails with EFBIG instead of the signal ending the process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        const Status status = write();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        return status;
    }
};

}  // namespace morvane::testing
#endif
