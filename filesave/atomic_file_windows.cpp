#include "filesave/save_destination.h"

#ifdef _WIN32

#include "filesave/random_name.h"
#include "filesave/save_error.h"

#include <windows.h>

#include <io.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace fs = std::filesystem;

namespace halvane {
namespace {

constexpr int kNameAttempts = 64;

std::wstring TemporaryName()
{
    const std::string digits = RandomHexDigits(8);
    return L".halvane-" + std::to_wstring(::GetCurrentProcessId()) + L"-"
        + std::wstring(digits.begin(), digits.end()) + L".tmp";
}

// The new content goes to a file beside the target, flushed to the disk and moved over it
// in one step. Paths stay UTF-16 throughout, so that any name the system takes works.
class ReplacingDestination final : public SaveDestination {
public:
    ReplacingDestination(const fs::path& requested)
        : m_requested(requested)
    {
        std::error_code error;
        const fs::file_status status = fs::status(requested, error);
        if (fs::exists(status)
            && (!fs::is_regular_file(status)
                || (fs::status(requested).permissions() & fs::perms::owner_write) == fs::perms::none)) {
            ThrowCannotCreate(requested, fs::is_directory(status) ? EISDIR : EACCES);
        }
        const fs::path folder = requested.parent_path().empty() ? fs::path(L".") : requested.parent_path();
        for (int attempt = 0; attempt < kNameAttempts && m_file == nullptr; ++attempt) {
            m_temporary = folder / TemporaryName();
            errno = 0;
            m_file = ::_wfopen(m_temporary.c_str(), L"wbx"); // "x": never an existing file
            if (m_file == nullptr && errno != EEXIST) {
                break;
            }
        }
        if (m_file == nullptr) {
            m_temporary.clear();
            ThrowCannotCreate(requested, errno);
        }
        std::setvbuf(m_file, nullptr, _IONBF, 0); // the caller buffers, in large blocks
    }

    ~ReplacingDestination() override
    {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
        if (!m_temporary.empty()) {
            ::_wremove(m_temporary.c_str());
        }
    }

    ReplacingDestination(const ReplacingDestination&) = delete;
    ReplacingDestination& operator=(const ReplacingDestination&) = delete;

    void Write(std::string_view bytes) override
    {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
            ThrowWriteError(errno);
        }
    }

    void Finish() override
    {
        errno = 0;
        // _commit is FlushFileBuffers: the bytes are on the disk before the move.
        if (std::fflush(m_file) != 0 || ::_commit(::_fileno(m_file)) != 0) {
            ThrowWriteError(errno);
        }
        const int closed = std::fclose(m_file);
        m_file = nullptr;
        if (closed != 0) {
            ThrowWriteError(errno);
        }
        if (!::MoveFileExW(m_temporary.c_str(), m_requested.c_str(),
                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            ThrowCannotCreate(m_requested, ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : 0);
        }
        m_temporary.clear();
    }

private:
    fs::path m_requested;
    fs::path m_temporary;
    std::FILE* m_file = nullptr;
};

} // namespace

std::unique_ptr<SaveDestination> OpenSaveDestination(const fs::path& path)
{
    return std::make_unique<ReplacingDestination>(path);
}

} // namespace halvane

#endif
