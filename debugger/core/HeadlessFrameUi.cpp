#include "debugger/core/HeadlessFrameUi.h"

#include <algorithm>

#include "grlib/GrTextLines.h"

namespace {

// Bytes 1, 2 and 3 switch the pane's colour; they are no text.
std::string WithoutColourBytes(const std::string& line)
{
    std::string text;
    text.reserve(line.size());
    for (const char c : line) {
        if (c != 1 && c != 2 && c != 3)
            text += c;
    }
    return text;
}

}  // namespace

HeadlessFrameUi::HeadlessFrameUi(Sink paneText, Sink errorText)
    : m_paneText(std::move(paneText)), m_errorText(std::move(errorText))
{
}

void HeadlessFrameUi::WatchStore(GrTextLines& store)
{
    store.SetLimits(0, store.LineWidth());
    m_stores.push_back({&store, 0});
}

void HeadlessFrameUi::WriteOut(WatchedStore& watched, bool includingLast)
{
    GrTextLines& store = *watched.store;
    if (watched.linesWritten > store.GetLineCount())
        watched.linesWritten = 0;  // the store was cleared meanwhile
    // The current line may still grow; the lines before it are finished.
    const int end = includingLast ? store.GetLineCount() : std::min(store.CurrentLine(), store.GetLineCount());
    for (int i = watched.linesWritten; i < end; ++i)
        m_paneText(WithoutColourBytes(store.GetLine(i)) + "\n");
    if (end > watched.linesWritten)
        watched.linesWritten = end;
}

void HeadlessFrameUi::FlushPanes()
{
    for (WatchedStore& watched : m_stores)
        WriteOut(watched, true);
}

void HeadlessFrameUi::UpdateViews(int, const void* changed)
{
    for (WatchedStore& watched : m_stores) {
        if (changed == nullptr || changed == watched.store)
            WriteOut(watched, false);
    }
}

void HeadlessFrameUi::ErrorMessage(const std::string& text)
{
    m_errorText(text + "\n");
}

bool HeadlessFrameUi::AskYesNo(const std::string&)
{
    return false;
}

bool HeadlessFrameUi::AskFileName(const FileDialogRequest&, std::string&)
{
    return false;
}

void HeadlessFrameUi::PostMessage(std::function<void()> message)
{
    std::lock_guard<std::mutex> lock(m_postLock);
    m_posted.push_back(std::move(message));
}

int HeadlessFrameUi::PumpPosted()
{
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        ready.swap(m_posted);
    }
    for (auto& message : ready)
        message();
    return static_cast<int>(ready.size());
}
