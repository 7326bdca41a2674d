#include "debugger/app/frame/CDebrixDoc.h"

#include "debugger/target/DModel.h"

CDebrixDoc::CDebrixDoc(DPaneContext& frame, FrameUi& ui) : m_sourceView(frame, m_source), m_memoryView(ui), m_watches(frame, m_watchTree)
{
    m_data.SetLimits(kDataLines, kDataWidth);
    m_output.SetLimits(kOutputLines, kOutputWidth);
    m_file.SetLimits(0, kSourceWidth);
    m_source.SetOwner(this, 0, kSourceWidth);
    // Its view measured the store before the store had its width.
    m_sourceView.Resize(DSourceViewModel::kDefaultVisibleColumns, DSourceViewModel::kDefaultVisibleLines);
    m_memoryView.SetWritten([this] { m_watches.RefreshValues(); });
}

void CDebrixDoc::ViewsChanged(const ViewNotice& notice)
{
    if (DModel::GoodModel() && notice.What() == ViewNotice::Part::Registers)
        m_registerRow.Follow(DModel::Registers());
}
