#include "debugger/app/frame/CDebrixDoc.h"

#include "debugger/app/panes/DWatchView.h"

CDebrixDoc::CDebrixDoc(FrameUi& ui) : m_memoryView(ui)
{
    m_data.SetLimits(kDataLines, kDataWidth);
    m_output.SetLimits(kOutputLines, kOutputWidth);
    m_file.SetLimits(0, kSourceWidth);
    m_source.SetOwner(this, 0, kSourceWidth);
}

CDebrixDoc::~CDebrixDoc()
{
    if (m_watchPane)
        m_watchPane->DocumentGone();
}
