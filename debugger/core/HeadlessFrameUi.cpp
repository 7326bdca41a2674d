#include "debugger/core/HeadlessFrameUi.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Bytes 1, 2 and 3 switch the pane's colour; they are no text.
bool IsColourByte(char c)
{
    return c == 1 || c == 2 || c == 3;
}

// Sets `text` to `line` with the colour bytes dropped.
void AssignWithoutColourBytes(std::string& text, const std::string& line)
{
    text.assign(line);
    // Most lines hold none: three quick searches, and the copy stays as it is.
    const bool hasColourBytes = std::memchr(line.data(), 1, line.size()) || std::memchr(line.data(), 2, line.size()) ||
                                std::memchr(line.data(), 3, line.size());
    if (hasColourBytes)
        text.erase(std::remove_if(text.begin(), text.end(), IsColourByte), text.end());
}

}  // namespace

HeadlessFrameUi::HeadlessFrameUi(Sink paneText, Sink errorText, std::function<void()> flush)
    : m_paneText(std::move(paneText)), m_errorText(std::move(errorText)), m_flush(std::move(flush))
{
}

void HeadlessFrameUi::WatchStore(GrTextLines& store)
{
    m_stores.push_back({&store, 0});
    store.SetListener(this);
}

HeadlessFrameUi::WatchedStore* HeadlessFrameUi::Find(const GrTextLines& store)
{
    for (WatchedStore& watched : m_stores) {
        if (watched.store == &store)
            return &watched;
    }
    return nullptr;
}

void HeadlessFrameUi::Write(WatchedStore& watched, const std::string& text)
{
    if (m_openLine != nullptr && m_openLine != watched.store) {
        // The other store's line goes on later after a line break of its own.
        m_paneText("\n");
        m_openLine = nullptr;
    }
    m_paneText(text);
    m_wroteSinceFlush = true;
}

void HeadlessFrameUi::LineFinished(const GrTextLines& store, const std::string& line)
{
    WatchedStore* watched = Find(store);
    if (watched == nullptr)
        return;
    std::string& text = m_lineText;
    AssignWithoutColourBytes(text, line);
    // A line written in part, then rubbed out below that part, has nothing more to show.
    const size_t written = std::min(watched->charsWritten, text.size());
    const bool continuesOpenLine = m_openLine == &store;
    if (watched->charsWritten == 0 || continuesOpenLine || written < text.size()) {
        text.erase(0, written);
        text += '\n';
        Write(*watched, text);
    }
    if (m_openLine == &store)
        m_openLine = nullptr;
    watched->charsWritten = 0;
}

void HeadlessFrameUi::Cleared(const GrTextLines& store)
{
    WatchedStore* watched = Find(store);
    if (watched == nullptr)
        return;
    // The line written in part is gone from the store; what comes next starts a line of its own.
    if (m_openLine == &store) {
        m_paneText("\n");
        m_openLine = nullptr;
        m_wroteSinceFlush = true;
    }
    watched->charsWritten = 0;
}

void HeadlessFrameUi::WriteCurrentLines()
{
    for (WatchedStore& watched : m_stores) {
        const GrTextLines& store = *watched.store;
        if (store.CurrentLine() < 0 || store.CurrentLine() >= store.GetLineCount())
            continue;
        // Colour bytes only ever make the stored line longer than its text: a stored line no longer
        // than what was written has nothing new.
        const std::string& stored = store.LineAt(store.CurrentLine());
        if (stored.size() <= watched.charsWritten)
            continue;
        std::string& text = m_lineText;
        AssignWithoutColourBytes(text, stored);
        const size_t length = text.size();
        if (length <= watched.charsWritten)
            continue;
        text.erase(0, watched.charsWritten);
        Write(watched, text);
        watched.charsWritten = length;
        m_openLine = &store;
    }
}

void HeadlessFrameUi::CommandFinished()
{
    WriteCurrentLines();
    if (m_wroteSinceFlush && m_flush)
        m_flush();
    m_wroteSinceFlush = false;
}

void HeadlessFrameUi::FlushPanes()
{
    WriteAndEndCurrentLines();
    if (m_wroteSinceFlush && m_flush)
        m_flush();
    m_wroteSinceFlush = false;
}

void HeadlessFrameUi::WritePending()
{
    WriteCurrentLines();
}

void HeadlessFrameUi::WriteOwnLines(const std::string& text)
{
    WriteAndEndCurrentLines();
    m_paneText(text);
    m_wroteSinceFlush = true;
}

void HeadlessFrameUi::WriteAndEndCurrentLines()
{
    WriteCurrentLines();
    if (m_openLine == nullptr)
        return;
    // A line that goes on later does so after a line break of its own, as after another store's line.
    m_paneText("\n");
    m_openLine = nullptr;
    m_wroteSinceFlush = true;
}

void HeadlessFrameUi::ErrorMessage(const std::string& text)
{
    // Error and question text may share a terminal with the pane text: it starts on a line of its own.
    WriteAndEndCurrentLines();
    m_errorText(text + "\n");
}

bool HeadlessFrameUi::AskYesNo(const std::string& question)
{
    if (m_questionText) {
        WriteAndEndCurrentLines();
        m_questionText(question + (m_answerYes ? " -- answered Yes\n" : " -- answered No\n"));
    }
    return m_answerYes;
}

bool HeadlessFrameUi::AskFileName(const FileDialogRequest&, std::string&)
{
    return false;
}

void HeadlessFrameUi::PostMessage(std::function<void()> message)
{
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        m_posted.push_back(std::move(message));
        m_hasPosted.store(true, std::memory_order_release);
    }
    m_postSignal.notify_one();
}

bool HeadlessFrameUi::WaitForMessage(uint32_t maxMs)
{
    std::unique_lock<std::mutex> lock(m_postLock);
    m_postSignal.wait_for(lock, std::chrono::milliseconds(maxMs), [this] { return !m_posted.empty(); });
    return true;
}

int HeadlessFrameUi::PumpPosted()
{
    // The usual case between two command lines: nothing waits, and neither the lock nor a queue is
    // needed for it. A message posted after this look waits for the next pump.
    if (!m_hasPosted.load(std::memory_order_acquire))
        return 0;
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        ready.swap(m_posted);
        m_hasPosted.store(false, std::memory_order_relaxed);
    }
    for (auto& message : ready)
        message();
    return static_cast<int>(ready.size());
}
