#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A program or debug file open for reading, with its name and a read position that progress
// displays and error messages use. Reads are buffered, so a loader takes a file of any size in one
// pass byte by byte or line by line. The caller owns the FILE and keeps it open.
class DProgramFile {
public:
    // Lines hold at most this many characters; a longer line is reported, never split.
    static constexpr size_t kMaxLine = 1023;

    DProgramFile(std::FILE* file, std::string path);

    const std::string& Path() const { return m_path; }
    uint64_t Length() const { return m_length; }
    // Bytes consumed so far.
    uint64_t Position() const { return m_position; }
    std::FILE* Handle() const { return m_file; }

    // Back to the first byte: 0, or -10 when the file cannot seek.
    int Rewind();
    // The next byte, or -1 at the end of the file.
    int ReadByte()
    {
        if (m_next == m_end && !Fill())
            return -1;
        ++m_position;
        return *m_next++;
    }
    // Up to `count` bytes; the number read (0 at the end of the file).
    size_t Read(uint8_t* destination, size_t count);
    // The next line without its line end: an LF and the CRs before it go, every other byte stays, and
    // a last line without a line end counts. False at the end of the file. `tooLong` tells that the
    // line had more than kMaxLine characters; it is then consumed to its end and `line` holds the first
    // kMaxLine of them.
    bool ReadLine(std::string& line, bool& tooLong);

    // A position of this file scaled for a progress display, whose scale is an int; `passes` times
    // the length must fit as well.
    int ProgressUnits(uint64_t bytes, int passes = 1) const;

private:
    bool Fill();

    std::FILE* m_file;
    std::string m_path;
    uint64_t m_length = 0;
    uint64_t m_position = 0;
    std::vector<uint8_t> m_buffer;
    const uint8_t* m_next = nullptr;
    const uint8_t* m_end = nullptr;
};
