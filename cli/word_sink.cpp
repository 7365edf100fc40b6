#include "cli/word_sink.h"

namespace halvane::cli {

LineSink::LineSink(BlockSink& out)
    : m_out(&out)
{
    m_block.reserve(kBlockSize);
}

void LineSink::Finish()
{
    WriteBlock();
    m_out->Flush();
}

void LineSink::WriteBlock()
{
    if (!m_block.empty()) {
        m_out->Write(m_block);
        m_block.clear();
    }
}

} // namespace halvane::cli
