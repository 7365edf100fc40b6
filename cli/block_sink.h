#pragma once

#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace halvane::cli {

// The reader of standard output has gone (a closed pipe): the tool stops without a message.
class OutputClosed : public std::runtime_error {
public:
    OutputClosed()
        : std::runtime_error("the reader of standard output has gone")
    {
    }
};

// Where the tool's standard output goes, in large blocks. Write() and Flush() throw
// SaveError("Stream write error") when the bytes cannot be written, and OutputClosed when
// nobody reads them any more.
class BlockSink {
public:
    virtual ~BlockSink() = default;
    virtual void Write(std::string_view block) = 0;
    virtual void Flush() = 0;

protected:
    BlockSink() = default;
    BlockSink(const BlockSink&) = default;
    BlockSink& operator=(const BlockSink&) = default;
};

// A C stream, such as stdout.
class FileBlockSink final : public BlockSink {
public:
    explicit FileBlockSink(std::FILE* file)
        : m_file(file)
    {
    }
    void Write(std::string_view block) override;
    void Flush() override;

private:
    [[noreturn]] static void Fail();

    std::FILE* m_file = nullptr;
};

// A C++ stream; it has no way to tell a closed pipe from any other failure.
class StreamBlockSink final : public BlockSink {
public:
    explicit StreamBlockSink(std::ostream& stream)
        : m_stream(&stream)
    {
    }
    void Write(std::string_view block) override;
    void Flush() override;

private:
    std::ostream* m_stream = nullptr;
};

} // namespace halvane::cli
