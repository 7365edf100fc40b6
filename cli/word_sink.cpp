#include "cli/word_sink.h"

namespace halvane::cli {

LineSink::LineSink(BlockSink& out)
    : m_out(&out)
    , m_block(new char[kBlockSize])
{
}

void LineSink::AppendMade(Style style, RandomSource& source, std::uint64_t count)
{
    static_assert(kBlockSize > kLineRoom, "a block holds a line");
    const LinesWriter write = LinesWriterFor(style);
    while (count > 0) {
        // The writer stops when the block is full or the words are all made.
        const char* end = write(source, m_block.get() + m_size, m_block.get() + kBlockSize, count);
        m_size = static_cast<std::size_t>(end - m_block.get());
        if (count > 0) {
            WriteBlock();
        }
    }
}

void LineSink::Finish()
{
    WriteBlock();
    m_out->Flush();
}

void LineSink::AppendAfterBlock(std::string_view word)
{
    WriteBlock();
    if (word.size() < kBlockSize) {
        Append(word);
        return;
    }
    // A line longer than a block goes out on its own.
    m_out->Write(word);
    m_out->Write("\n");
}

void LineSink::WriteBlock()
{
    if (m_size > 0) {
        m_out->Write({m_block.get(), m_size});
        m_size = 0;
    }
}

} // namespace halvane::cli
