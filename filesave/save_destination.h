#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace halvane {

// Where a save's bytes go until they are final, and how they become final; one kind per
// system. Write and Finish throw SaveError.
class SaveDestination {
public:
    virtual ~SaveDestination() = default;
    virtual void Write(std::string_view bytes) = 0;
    virtual void Finish() = 0;

protected:
    SaveDestination() = default;
    SaveDestination(const SaveDestination&) = default;
    SaveDestination& operator=(const SaveDestination&) = default;
};

// Opens the destination for a save to path; throws SaveError("Cannot create file <path>").
[[nodiscard]] std::unique_ptr<SaveDestination> OpenSaveDestination(const std::filesystem::path& path);

} // namespace halvane
