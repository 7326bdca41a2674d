#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class CLongOperation;

// Up to nine white-space separated words of `text`: the parameters of a command file as a PLAY line
// gives them (quotes mean nothing here).
std::vector<std::string> GrSplitParameters(const char* text);

// One playing command file: its name, the open file, its parameters %1%..%9% and the lines read so far.
class GrCommandFileEntry {
public:
    const char* FileName() const { return m_fileName.c_str(); }
    // The absolute folder of the file as it was when the file was opened; "" when unknown.
    const std::string& Folder() const { return m_folder; }
    // Lines read so far; 1 after the first line.
    int LineNumber() const { return m_lineNumber; }
    // Parameter 1..9; empty when missing.
    const std::string& Parameter(int number) const;
    // A figure the player takes as the file starts to play, to compare with later (what the file
    // did meanwhile); 0 until set.
    uint64_t StartMark() const { return m_startMark; }
    void SetStartMark(uint64_t mark) { m_startMark = mark; }

    // Keeps the name, opens the file (false when it cannot be opened) and takes the first nine of
    // `parameters` as parameters 1..9.
    bool Open(const char* name, const std::vector<std::string>& parameters);
    // The next line with its parameters filled in, without its line end (LF or CR LF); false at the end.
    bool ReadLine(std::string& line);
    // How far the file has been read, 0..100.
    int ProgressPercent();

private:
    friend class GrCommandFileStack;
    unsigned m_serial = 0;  // tells this entry from a later one at the same address
    std::string m_fileName;
    std::string m_folder;
    std::ifstream m_file;
    unsigned m_progressDivisor = 1;  // (file length + 99) / 100, at least 1
    // Bytes taken from the file so far: the progress figure without asking the file for its position.
    unsigned long long m_bytesRead = 0;
    std::array<std::string, 9> m_parameters;
    int m_lineNumber = 0;
    uint64_t m_startMark = 0;
    std::string m_raw;  // a line with parameters as read, before they are put in
};

// The command files being played, innermost last. It reads their lines with the parameters filled in
// and shows the innermost file's progress through one CLongOperation; it executes nothing itself.
//
// For the driver (the frame's play loop):
// - Push a file, then take lines with NextLine and interpret them until a line fails, NextLine gives
//   -21 (Cancel) or 0 (no file left); after a failure or a cancel call PopAll.
// - NextLine runs the waiting user-interface messages (through the progress update), so a command typed
//   meanwhile runs between two lines. A play request that arrives that way, not from a line of the
//   stack, must be queued until the play ends or refused: IsReadingLine() is true while NextLine is inside
//   its progress update and Level() >= 0 while files play. Whatever happens during that update, the
//   stack stays sound: a file closed meanwhile gives up the line read from it, and the progress object is
//   deleted only after its update has returned.
class GrCommandFileStack {
public:
    static constexpr int MaxDepth = 10;

    // `depth` files may play at once, at most 10; 0 or less makes every Push fail.
    explicit GrCommandFileStack(int depth);
    ~GrCommandFileStack();

    GrCommandFileStack(const GrCommandFileStack&) = delete;
    GrCommandFileStack& operator=(const GrCommandFileStack&) = delete;

    // Opens `file` as the new innermost level. 0 done; -20 the stack is full; -9 no memory; -10 the file
    // cannot be opened (the caller names it in the message argument).
    int Push(const char* file, const char* parameters);
    // The same with the parameters already apart: each one, blanks and all, is one parameter.
    int Push(const char* file, const std::vector<std::string>& parameters);
    // Closes the innermost file; the progress shows the outer one, or goes when none is left.
    void Pop();
    void PopAll();

    // Index of the innermost file, -1 when none.
    int Level() const { return m_top; }
    int DepthLimit() const { return m_depthLimit; }
    // The innermost file, null when none.
    GrCommandFileEntry* Current() const;
    // The file at `level` (0 the outermost, Level() the innermost); null outside them.
    GrCommandFileEntry* At(int level) const;
    // Its name, "" when none.
    const char* CurrentFileName() const;
    bool IsReadingLine() const { return m_progressUpdates > 0; }

    // 1 a line is in `line`; 0 no file is left; -21 Cancel was pressed (the line just read is not for
    // execution). On 0 and -21 the stack stays as it is.
    int NextLine(std::string& line);

private:
    void ShowPlaying();
    void ReleaseProgress();

    std::unique_ptr<CLongOperation> m_progress;
    int m_depthLimit;
    int m_top = -1;
    std::array<std::unique_ptr<GrCommandFileEntry>, MaxDepth> m_levels;
    int m_progressUpdates = 0;  // NextLine calls inside their progress update (they can nest)
    unsigned m_lastSerial = 0;
    // A progress object whose last file went while it was updating; deleted once its update returned.
    std::unique_ptr<CLongOperation> m_retiredProgress;
};
