#pragma once

#include "cli/block_sink.h"
#include "listengine/make_words.h"
#include "memory/short_copy.h"
#include "wordlist/word_file_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace halvane::cli {

// The tool's two sinks throw SaveError when writing fails.

// Lines ended by "\n", gathered into large blocks so that no word costs a write of its own.
class LineSink final : public WordSink {
public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

    explicit LineSink(BlockSink& out);
    void Append(std::string_view word) override
    {
        if (word.size() >= kBlockSize - m_size) [[unlikely]] {
            AppendAfterBlock(word);
            return;
        }
        // A word is a few dozen bytes: copied in pieces of fixed sizes rather than by a call.
        CopyShort(m_block.get() + m_size, word.data(), word.size());
        m_size += word.size();
        m_block[m_size++] = '\n';
    }
    void Finish() override;
    // A block of lines at a time, without a call per word.
    void AppendMade(Style style, RandomSource& source, std::uint64_t count) override;

private:
    void AppendAfterBlock(std::string_view word);
    void WriteBlock();

    BlockSink* m_out = nullptr;
    // A plain buffer: a string would check its capacity and keep its terminator on every word.
    std::unique_ptr<char[]> m_block;
    std::size_t m_size = 0;
};

// The saved-list format (CR LF line ends) through the window's own writer; the file is
// replaced, all at once, only by Finish().
class SavedListSink final : public WordSink {
public:
    // Throws SaveError("Cannot create file <path>") at once when the file cannot be made.
    explicit SavedListSink(const std::filesystem::path& path)
        : m_writer(path)
    {
    }
    void Append(std::string_view word) override { m_writer.Append(word); }
    void Finish() override { m_writer.Commit(); }

private:
    WordFileWriter m_writer;
};

} // namespace halvane::cli
