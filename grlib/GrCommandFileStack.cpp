#include "grlib/GrCommandFileStack.h"

#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrParser.h"
#include "grlib/GrStrings.h"

#include <algorithm>
#include <filesystem>
#include <new>

std::vector<std::string> GrSplitParameters(const char* text)
{
    std::vector<std::string> parameters;
    GrParser parser(text ? text : "");
    for (int i = 0; i < 9; ++i) {
        std::string word = parser.GetToken();
        if (word.empty())
            break;
        parameters.push_back(std::move(word));
    }
    return parameters;
}

const std::string& GrCommandFileEntry::Parameter(int number) const
{
    static const std::string kNone;
    return number >= 1 && number <= 9 ? m_parameters[static_cast<size_t>(number - 1)] : kNone;
}

bool GrCommandFileEntry::Open(const char* name, const std::vector<std::string>& parameters)
{
    m_fileName = name ? name : "";
    // Binary: the line ends are taken off by ReadLine, so files written on Windows read the same.
    m_file.open(m_fileName, std::ios::in | std::ios::binary);
    if (!m_file.is_open())
        return false;
    // Taken now: a command of the file may change the current folder, which a relative name follows.
    std::error_code error;
    m_folder = std::filesystem::absolute(m_fileName, error).parent_path().string();
    if (error)
        m_folder.clear();
    m_file.seekg(0, std::ios::end);
    std::streamoff length = m_file.tellg();
    m_file.seekg(0, std::ios::beg);
    unsigned long long divisor = length > 0 ? (static_cast<unsigned long long>(length) + 99) / 100 : 1;
    m_progressDivisor = static_cast<unsigned>(std::max(divisor, 1ull));

    for (size_t i = 0; i < m_parameters.size(); ++i)
        m_parameters[i] = i < parameters.size() ? parameters[i] : std::string();
    m_lineNumber = 0;
    m_bytesRead = 0;
    return true;
}

bool GrCommandFileEntry::ReadLine(std::string& line)
{
    // The line is read straight into the caller's buffer; only a line with a parameter is copied.
    if (!std::getline(m_file, line)) {
        line.clear();
        return false;
    }
    m_bytesRead += line.size() + (m_file.eof() ? 0 : 1);  // the LF, unless the last line has none
    // Only the line end goes: a CR before the LF belongs to it, every other byte stays.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    ++m_lineNumber;

    if (line.find('%') == std::string::npos)
        return true;
    m_raw.swap(line);
    line.clear();
    line.reserve(m_raw.size());
    for (size_t i = 0; i < m_raw.size(); ++i) {
        if (m_raw[i] == '%' && i + 2 < m_raw.size() && m_raw[i + 1] >= '1' && m_raw[i + 1] <= '9' &&
            m_raw[i + 2] == '%') {
            line += m_parameters[static_cast<size_t>(m_raw[i + 1] - '1')];
            i += 2;  // the replacement is not scanned again
            continue;
        }
        line += m_raw[i];
    }
    return true;
}

int GrCommandFileEntry::ProgressPercent()
{
    long long percent = static_cast<long long>(m_bytesRead / m_progressDivisor);
    return static_cast<int>(std::clamp(percent, 0ll, 100ll));
}

GrCommandFileStack::GrCommandFileStack(int depth) : m_depthLimit(std::min(depth, MaxDepth)) {}

GrCommandFileStack::~GrCommandFileStack()
{
    PopAll();
}

GrCommandFileEntry* GrCommandFileStack::Current() const
{
    return At(m_top);
}

GrCommandFileEntry* GrCommandFileStack::At(int level) const
{
    return level >= 0 && level <= m_top ? m_levels[static_cast<size_t>(level)].get() : nullptr;
}

const char* GrCommandFileStack::CurrentFileName() const
{
    const GrCommandFileEntry* entry = Current();
    return entry ? entry->FileName() : "";
}

int GrCommandFileStack::Push(const char* file, const char* parameters)
{
    return Push(file, GrSplitParameters(parameters));
}

int GrCommandFileStack::Push(const char* file, const std::vector<std::string>& parameters)
{
    if (m_top + 1 >= m_depthLimit)
        return GrError::NestingTooDeep;
    // nothrow: running out of memory is a result code here, not an exception.
    std::unique_ptr<GrCommandFileEntry> entry(new (std::nothrow) GrCommandFileEntry);
    if (!entry)
        return GrError::OutOfMemory;
    if (!entry->Open(file, parameters))
        return GrError::CannotOpenFile;

    entry->m_serial = ++m_lastSerial;
    ++m_top;
    m_levels[static_cast<size_t>(m_top)] = std::move(entry);
    if (!m_progress) {
        // The constructor runs the message pump; the new level is in place before it does.
        auto progress = std::make_unique<CLongOperation>(file ? file : "", 100);
        if (m_top < 0)
            return 0;  // every file was closed from inside that pump: the play is already over
        m_progress = std::move(progress);
    }
    ShowPlaying();
    return 0;
}

void GrCommandFileStack::ShowPlaying()
{
    if (m_progress && m_top >= 0)
        m_progress->SetText(GrLoadString(StrId::Playing) + CurrentFileName());
}

void GrCommandFileStack::Pop()
{
    if (m_top < 0)
        return;
    m_levels[static_cast<size_t>(m_top)].reset();
    --m_top;
    if (m_top >= 0)
        ShowPlaying();
    else
        ReleaseProgress();
}

void GrCommandFileStack::PopAll()
{
    while (m_top >= 0)
        Pop();
}

void GrCommandFileStack::ReleaseProgress()
{
    if (m_progressUpdates > 0)
        m_retiredProgress = std::move(m_progress);  // it is inside SetPos: delete it after
    else
        m_progress.reset();
}

int GrCommandFileStack::NextLine(std::string& line)
{
    while (GrCommandFileEntry* entry = Current()) {
        if (!entry->ReadLine(line)) {
            Pop();
            continue;
        }
        if (!m_progress)
            return 1;
        unsigned serial = entry->m_serial;
        int percent = entry->ProgressPercent();
        ++m_progressUpdates;
        bool goOn = m_progress->SetPos(percent);
        --m_progressUpdates;
        bool cancelled = !goOn || CLongOperation::CancelRequested();
        if (m_progressUpdates == 0)
            m_retiredProgress.reset();
        if (cancelled)
            return GrError::Aborted;
        // The update ran other commands: the file the line came from must still be playing.
        bool stillPlaying = false;
        for (int level = 0; level <= m_top; ++level)
            stillPlaying = stillPlaying || m_levels[static_cast<size_t>(level)]->m_serial == serial;
        if (stillPlaying)
            return 1;
        line.clear();
    }
    line.clear();
    return 0;
}
