/*
 * Sets the text stores' limits at construction and links the document's models, so that one
 * model's change reaches another.
 */
#include "debugger/app/frame/CDebrixDoc.h"

#include "debugger/target/DModel.h"

CDebrixDoc::CDebrixDoc(CMainFrame& frame, FrameUi& ui) : m_memoryView(ui), m_watches(frame, m_watchTree)
{
    m_data.SetLimits(kDataLines, kDataWidth);
    m_output.SetLimits(kOutputLines, kOutputWidth);
    m_file.SetLimits(0, kSourceWidth);
    m_source.SetOwner(this, 0, kSourceWidth);
    // The callback captures `this`, so the document must stay at its address.
    m_memoryView.SetWritten([this] { m_watches.RefreshValues(); });
}

void CDebrixDoc::ViewsChanged(int, const void* changed)
{
    if (DModel::GoodModel() && changed == &DModel::Registers())
        m_registerRow.Follow(DModel::Registers());
}
