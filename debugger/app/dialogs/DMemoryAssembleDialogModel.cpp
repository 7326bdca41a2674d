/*
 * Assembles one typed instruction at a time and moves the address on behind it, so that
 * consecutive lines fill consecutive memory. Assemble parses the address, runs the current
 * assembler, logs the bytes and then prepares the fields for the next line. An error leaves the
 * address, both texts and the history as they were, and only the focus moves to the field at
 * fault.
 */
#include "debugger/app/dialogs/DMemoryAssembleDialogModel.h"

#include <cstdio>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/DParser.h"
#include "debugger/target/DAssembler.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"

DMemoryAssembleDialogModel::DMemoryAssembleDialogModel(CMainFrame& frame, const MappedAddress& start)
    : DialogModel(DialogId::MemoryAssemble), m_frame(frame), m_address(start), m_addressText(start.String(false))
{
}

bool DMemoryAssembleDialogModel::CanAssemble() const
{
    // The interface test comes before TargetComm() is used, and short-circuiting keeps that order.
    return !m_instructionText.empty() && DModel::HasCommInterface() && DModel::TargetComm().CommOK();
}

DMemoryAssembleDialogModel::Outcome DMemoryAssembleDialogModel::Assemble()
{
    if (m_instructionText.empty())
        return Outcome::Closed;

    DParser parser(m_addressText.c_str());
    MappedAddress at;
    if (int rc = parser.GetMappedAddress(&at); rc < 0) {
        m_frame.ErrorBox(rc, m_addressText.c_str());
        m_focus = Focus::Address;
        return Outcome::Failed;
    }
    DAssembler* assembler = CurrentAssembler();
    const int length = assembler ? assembler->Assemble(m_instructionText.c_str(), at) : GrError::NotSupported;
    if (length < 0) {
        m_frame.ErrorBox(length, m_instructionText.c_str());
        m_focus = Focus::Instruction;
        return Outcome::Failed;
    }

    // The address field shares the history of every address field.
    m_frame.DialogMemory().Expressions().Add(m_addressText);
    m_history += m_addressText;
    m_history += "  ";
    // Two hex digits and the terminator need three characters. The loop also stops at the buffer's
    // end if the reported length is larger.
    char hex[4];
    for (int i = 0; i < length && i < static_cast<int>(assembler->InstructionBuffer().size()); ++i) {
        std::snprintf(hex, sizeof hex, "%02X", assembler->InstructionBuffer()[static_cast<size_t>(i)]);
        m_history += hex;
    }
    m_history += '\t';
    m_history += m_instructionText;
    m_history += "\r\n";

    // A 3-byte instruction at 1000 hex makes 1003 the next address, in the field as well as in
    // GetAddress().
    at += length;
    m_address = at;
    m_addressText = at.String(false);
    m_instructionText.clear();
    m_focus = Focus::Instruction;
    return Outcome::Assembled;
}
