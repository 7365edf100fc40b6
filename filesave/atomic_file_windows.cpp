#include "filesave/save_destination.h"

#ifdef _WIN32

#include "filesave/console_interrupt_windows.h"
#include "filesave/random_name.h"
#include "filesave/save_error.h"
#include "filesave/windows_text.h"

#include <windows.h>

#include <string>

namespace fs = std::filesystem;

namespace halvane {
namespace {

constexpr int kNameAttempts = 64;
// WriteFile takes a 32-bit count.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

std::wstring TemporaryName()
{
    const std::string digits = RandomHexDigits(8);
    return L".halvane-" + std::to_wstring(::GetCurrentProcessId()) + L"-"
        + std::wstring(digits.begin(), digits.end()) + L".tmp";
}

// Writes every byte, or returns false with GetLastError() set.
bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto piece = static_cast<DWORD>(bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite);
        DWORD written = 0;
        if (::WriteFile(file, bytes.data(), piece, &written, nullptr) == FALSE) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool MarkForDeletion(HANDLE file, bool deleted)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// NUL, CON, a serial port or a pipe: written through as it is, as the shell's ">" would.
class DeviceDestination final : public SaveDestination {
public:
    explicit DeviceDestination(HANDLE device)
        : m_device(device)
    {
    }
    ~DeviceDestination() override { ::CloseHandle(m_device); }
    DeviceDestination(const DeviceDestination&) = delete;
    DeviceDestination& operator=(const DeviceDestination&) = delete;

    void Write(std::string_view bytes) override
    {
        if (!WriteAll(m_device, bytes)) {
            ThrowWriteError(LastWindowsError());
        }
    }

    void Finish() override { }

private:
    HANDLE m_device;
};

// The new content goes to a file beside the target, flushed to the disk and moved over it in
// one step. The file is marked for deletion from its first moment until that step, so that
// an interrupted or killed save leaves nothing: the system removes it with the last handle.
// Paths stay UTF-16 throughout, so that any name the system takes works.
class ReplacingDestination final : public SaveDestination {
public:
    explicit ReplacingDestination(const fs::path& requested)
        : m_requested(requested)
    {
        const fs::path folder = requested.parent_path().empty() ? fs::path(L".") : requested.parent_path();
        const InterruptHeldBack held;
        for (int attempt = 0; attempt < kNameAttempts && m_file == INVALID_HANDLE_VALUE; ++attempt) {
            m_temporary = folder / TemporaryName();
            m_file = ::CreateFileW(m_temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (m_file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) {
                break;
            }
        }
        if (m_file == INVALID_HANDLE_VALUE) {
            const std::error_code error = LastWindowsError();
            m_temporary.clear();
            ThrowCannotCreate(requested, error);
        }
        // Where the file system cannot mark it, the destructor still removes it.
        m_marked = MarkForDeletion(m_file, true);
    }

    ~ReplacingDestination() override
    {
        const InterruptHeldBack held;
        if (m_file != INVALID_HANDLE_VALUE) {
            MarkForDeletion(m_file, true);
            ::CloseHandle(m_file);
            m_file = INVALID_HANDLE_VALUE;
        }
        if (!m_temporary.empty()) {
            ::DeleteFileW(m_temporary.c_str());
        }
    }

    ReplacingDestination(const ReplacingDestination&) = delete;
    ReplacingDestination& operator=(const ReplacingDestination&) = delete;

    void Write(std::string_view bytes) override
    {
        if (!WriteAll(m_file, bytes)) {
            ThrowWriteError(LastWindowsError());
        }
    }

    void Finish() override
    {
        // The bytes are on the disk before the move; the wait for them can be interrupted.
        if (::FlushFileBuffers(m_file) == FALSE) {
            ThrowWriteError(LastWindowsError());
        }
        const InterruptHeldBack held;
        if (m_marked && !MarkForDeletion(m_file, false)) {
            ThrowWriteError(LastWindowsError());
        }
        const BOOL closed = ::CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        if (closed == FALSE) {
            ThrowWriteError(RemoveTemporary(LastWindowsError()));
        }
        if (::MoveFileExW(
                m_temporary.c_str(), m_requested.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
            == FALSE) {
            ThrowCannotCreate(m_requested, RemoveTemporary(LastWindowsError()));
        }
        m_temporary.clear();
    }

private:
    // Once unmarked and closed, the file is removed by name before the interrupt is let in.
    std::error_code RemoveTemporary(std::error_code error)
    {
        ::DeleteFileW(m_temporary.c_str());
        m_temporary.clear();
        return error;
    }

    fs::path m_requested;
    fs::path m_temporary;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_marked = false;
};

} // namespace

std::unique_ptr<SaveDestination> OpenSaveDestination(const fs::path& path)
{
    // The target is opened first, before any word is made: a name the system cannot hold, a
    // missing folder, a read-only file or a folder is refused here with the system's reason,
    // and a device is written through.
    HANDLE target
        = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
            ThrowCannotCreate(path, LastWindowsError());
        }
    } else if (::GetFileType(target) != FILE_TYPE_DISK) {
        return std::make_unique<DeviceDestination>(target);
    } else {
        // Refused as Windows refuses to open it for writing, even where an administrator's
        // rights would let the open through.
        BY_HANDLE_FILE_INFORMATION information{};
        const bool readOnly = ::GetFileInformationByHandle(target, &information) != 0
            && (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        ::CloseHandle(target);
        if (readOnly) {
            ThrowCannotCreate(path, std::error_code(ERROR_ACCESS_DENIED, WindowsErrorCategory()));
        }
    }
    return std::make_unique<ReplacingDestination>(path);
}

} // namespace halvane

#endif
