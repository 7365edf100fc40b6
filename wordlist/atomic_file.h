#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// A save that did not happen: "Cannot create file <path>" or "Stream write error".
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces a file's whole content, all at once or not at all.
//
// The bytes go to a new temporary file beside the target; Commit() flushes it to disk and
// renames it over the target. Until then, and whenever anything fails, the target keeps its
// old content and the temporary file is removed. A symbolic link is written through, not
// replaced.
class AtomicFile {
public:
    // Throws SaveError("Cannot create file <path>") when the target is a folder, exists but
    // cannot be written, or no temporary file can be made beside it.
    explicit AtomicFile(const std::filesystem::path& path);
    ~AtomicFile();

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Buffered; throws SaveError("Stream write error") when writing fails.
    void Write(std::string_view bytes);

    // Throws SaveError("Stream write error") when the data cannot be flushed, and
    // SaveError("Cannot create file <path>") when the target cannot be replaced.
    void Commit();

private:
    void Flush();
    void Discard() noexcept;
    [[noreturn]] void FailCreate();
    [[noreturn]] void FailWrite();

    std::filesystem::path m_requested; // as the caller named it, for messages
    std::filesystem::path m_target;    // where the bytes end up (a link's target)
    std::filesystem::path m_temporary;
    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    bool m_committed = false;
};

} // namespace halvane
