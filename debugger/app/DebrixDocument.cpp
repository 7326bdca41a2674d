/*
 * Sets the stores' limits at construction and ties the source text to its document.
 */
#include "debugger/app/DebrixDocument.h"

DebrixDocument::DebrixDocument()
{
    m_data.SetLimits(kDataLines, kDataWidth);
    m_output.SetLimits(kOutputLines, kOutputWidth);
    m_source.SetOwner(this, 0, kSourceWidth);
}
