#include "cli/word_sink.h"

namespace halvane::cli {

LineSink::LineSink(BlockSink& out)
    : m_out(&out)
    , m_block(new char[kBlockSize])
{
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
