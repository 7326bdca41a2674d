/*
 * Gives loaders buffered sequential reading of a FILE, in blocks or by lines. Fill refills one
 * shared buffer, and Read and ReadLine both drain it between m_next and m_end, so the two may be
 * mixed. The position counts bytes handed out, not bytes fetched.
 */
#include "debugger/loaders/DProgramFile.h"

#include <climits>

#include "grlib/GrErrors.h"

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

DProgramFile::DProgramFile(std::FILE* file, std::string path)
    : m_file(file), m_path(std::move(path)), m_buffer(kBufferSize)
{
    if (m_file && std::fseek(m_file, 0, SEEK_END) == 0) {
        const long end = std::ftell(m_file);
        if (end > 0)
            m_length = static_cast<uint64_t>(end);
    }
    if (m_file)
        std::rewind(m_file);
}

int DProgramFile::Rewind()
{
    // If the buffer were kept, the next read would deliver bytes left from before the seek.
    m_next = m_end = nullptr;
    m_position = 0;
    if (!m_file || std::fseek(m_file, 0, SEEK_SET) != 0)
        return GrError::CannotOpenFile;
    std::clearerr(m_file);
    return 0;
}

bool DProgramFile::Fill()
{
    if (!m_file)
        return false;
    const size_t got = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    m_next = m_buffer.data();
    m_end = m_next + got;
    return got != 0;
}

size_t DProgramFile::Read(uint8_t* destination, size_t count)
{
    size_t done = 0;
    while (done < count) {
        if (m_next == m_end && !Fill())
            break;
        const size_t piece = std::min(count - done, static_cast<size_t>(m_end - m_next));
        std::copy(m_next, m_next + piece, destination + done);
        m_next += piece;
        done += piece;
    }
    m_position += done;
    return done;
}

bool DProgramFile::ReadLine(std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
        if (m_next == m_end && !Fill())
            break;
        // Set by the line end as well, so an empty line returns true and differs from the end of
        // the file.
        any = true;
        ++m_position;
        const char c = static_cast<char>(*m_next++);
        if (c == '\n')
            break;
        if (line.size() < kMaxLine)
            line.push_back(c);
        else
            tooLong = true;
    }
    // Only the line end goes: CR LF and LF files read alike, and no real character is lost.
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

int DProgramFile::ProgressUnits(uint64_t bytes, int passes) const
{
    uint64_t total = m_length * static_cast<uint64_t>(passes > 0 ? passes : 1);
    int shift = 0;
    // The shift comes from the total, not from `bytes`, so one display keeps one scale: 3 GiB in
    // two passes is 6 GiB and needs a shift of 2.
    while ((total >> shift) > static_cast<uint64_t>(INT_MAX))
        ++shift;
    return static_cast<int>(bytes >> shift);
}
