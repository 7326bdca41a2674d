/*
 * Edits target memory through a typed buffer that knows its current element, for example one
 * member of a structure. The target holds the address and type, and the buffer holds the bytes
 * there. Edits to the address and type only set flags; Read, Write and the steps first call
 * TakeOverEdits, which parses them and reloads the buffer. Afterwards ShowPosition and ShowValue
 * refresh the fields and the log, in that order, because the first starts the log line that the
 * second continues.
 */
#include "debugger/app/dialogs/DMemoryEditModel.h"

#include <algorithm>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DDialogContext.h"
#include "debugger/core/DParser.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DMemoryRegion.h"
#include "debugger/target/DModel.h"
#include "debugger/symbols/DTypeTable.h"
#include "grlib/GrErrors.h"

namespace {

// The bytes of the current scalar element only: members not given keep what memory holds.
int WriteCurrentElement(const DTypedBuffer& buffer, const MappedAddress& at, DTargetMemory& memory)
{
    if (buffer.Path().empty())
        return GrError::NoSuchDataType;
    const DTypedBuffer::Step& step = buffer.Path().back();
    const TypeRecord* record = DModel::TypeTable().GetResolvedType(step.type);
    // The element is cut off at the buffer's end: a 4-byte type at offset 6 of an 8-byte buffer
    // writes 2 bytes. Without a type record the rest of the buffer is taken.
    const int size = std::min(record ? record->size : buffer.Size(), buffer.Size() - step.offset);
    if (step.offset < 0 || size <= 0)
        return GrError::IllegalValue;
    // The element's bytes never run past the top of the address space into its bottom.
    if (int rc = CheckMemoryRegion(at, static_cast<uint64_t>(step.offset) + static_cast<uint64_t>(size)); rc != 0)
        return rc;
    MappedAddress element = at;
    element += step.offset;
    return memory.WriteMemory(element, buffer.Buffer() + step.offset, size);
}

}  // namespace

// Sets the type first, since it decides how much is read. With `skipRead` the call succeeds
// without touching memory, so the buffer must not be taken for what the target holds.
int DMemoryEditModel::SetBuffer(DTypedBuffer& buffer, const TypedValue& target, DTargetMemory& memory, bool skipRead)
{
    if (int rc = buffer.SetType(target.typeIndex); rc != 0)
        return rc;
    return skipRead ? 0 : buffer.Read(memory, target.value);
}

// Writes the values one by one, each to the current element, and moves on to the next object of
// the same type when the elements run out. Three values for a 2-byte scalar at 1000 hex go to
// 1000, 1002 and 1004. An error in the middle leaves the earlier values written and `target` where
// the writing stopped.
int DMemoryEditModel::WriteValues(DTypedBuffer& buffer, TypedValue& target, DTargetMemory& memory, DParser& parser,
                                  bool skipRead)
{
    parser.EatWhite();
    while (!parser.IsEmpty()) {
        if (int rc = buffer.ParseValue(parser); rc != 0)
            return rc;
        if (int rc = WriteCurrentElement(buffer, target.value, memory); rc != 0)
            return rc;
        parser.EatWhite();
        // Leaving before NextElement keeps the buffer on the element just written, so a following
        // Next moves on by exactly one.
        if (parser.IsEmpty())
            break;
        if (buffer.NextElement() != 0) {
            // The next value takes at least one byte: it must start below the top, not wrap to 0.
            if (int rc = CheckMemoryRegion(target.value, static_cast<uint64_t>(buffer.Size()) + 1); rc != 0)
                return rc;
            target.value += buffer.Size();
            if (int rc = SetBuffer(buffer, target, memory, skipRead); rc != 0)
                return rc;
        }
    }
    return 0;
}

DMemoryEditModel::DMemoryEditModel(DDialogContext& context)
    : DialogModel(DialogId::MemoryEdit),
      m_context(context),
      m_target(context.DialogMemory().MemoryEdit().target),
      m_buffer(DModel::TypeTable()),
      m_skipRead(context.DialogMemory().MemoryEdit().skipRead),
      m_nextAfterWrite(context.DialogMemory().MemoryEdit().nextAfterWrite)
{
}

std::vector<std::string> DMemoryEditModel::AddressHistory() const
{
    return m_context.DialogMemory().Expressions().Items();
}

bool DMemoryEditModel::CanTalk() const
{
    return DModel::HasCommInterface() && DModel::TargetComm().CommOK();
}

// Shows the error and returns its code, so a caller can report and leave in one statement.
int DMemoryEditModel::Fail(int rc)
{
    m_context.ErrorBox(rc, nullptr);
    return rc;
}

void DMemoryEditModel::Open()
{
    const bool skip = m_skipRead || !CanTalk();
    if (int rc = SetBuffer(m_buffer, m_target, DModel::Model(), skip); rc != 0)
        Fail(rc);
    ShowPosition();
    ShowValue(skip);
}

void DMemoryEditModel::Close()
{
    MemoryEditMemory& remembered = m_context.DialogMemory().MemoryEdit();
    remembered.skipRead = m_skipRead;
    remembered.nextAfterWrite = m_nextAfterWrite;
    remembered.target = m_target;
}

void DMemoryEditModel::AppendLog(const std::string& text)
{
    m_log += text;
}

void DMemoryEditModel::ShowPosition()
{
    const std::string position = m_target.value.String(false) + m_buffer.ElementPath();
    // Each position begins a new log line. After a read and a write it looks like 1000, a tab,
    // (int) 5 = 7, where the last part comes from Write.
    AppendLog("\r\n" + position + "\t");
    m_addressText = position;
    m_addressEdited = false;
}

void DMemoryEditModel::ShowValue(bool skip)
{
    m_typeText = m_buffer.TypeName();
    m_typeEdited = false;
    const std::string value = skip ? "??" : m_buffer.ValueText();
    AppendLog(" (" + m_typeText + ") " + value);
    m_valueText = value;
    m_valueEdited = false;
    SetDefault(Button::Next);
}

void DMemoryEditModel::SetDefault(Button button)
{
    // While the focus is on a button, the default stays as it is and edits do not change it.
    if (!m_focusOnButton)
        m_default = button;
}

void DMemoryEditModel::EditAddress(const std::string& text)
{
    m_addressText = text;
    m_addressEdited = true;
    // Marking the type too makes TakeOverEdits apply the type field to the new address; a type
    // text that parses wins over the type the address expression gave.
    m_typeEdited = true;
    m_valueText.clear();
    SetDefault(Button::Read);
}

void DMemoryEditModel::EditType(const std::string& text)
{
    m_typeText = text;
    m_typeEdited = true;
    m_valueText.clear();
    SetDefault(Button::Read);
}

void DMemoryEditModel::EditValue(const std::string& text)
{
    m_valueText = text;
    m_valueEdited = true;
    // Enter writes once there is a value text and steps on when the field is empty.
    SetDefault(text.empty() ? Button::Next : Button::Write);
}

int DMemoryEditModel::TakeOverEdits(bool skipRead)
{
    // With nothing edited the buffer is not reloaded, which keeps the current element; a reload
    // here would lose the place inside a structure.
    if (!m_addressEdited && !m_typeEdited)
        return 0;
    if (m_addressEdited) {
        DParser parser(m_addressText.c_str());
        // Parsing into a copy keeps the target intact on an error. The edited flag also stays set,
        // so the next action tries the text again.
        TypedValue value = m_target;
        if (int rc = parser.GetTypedValue(&value, true); rc < 0)
            return Fail(rc);
        m_target = value;
        m_addressEdited = false;
        // The address field shares the history of every expression field.
        m_context.DialogMemory().Expressions().Add(m_addressText);
    }
    if (m_typeEdited && !m_typeText.empty()) {
        DParser parser(m_typeText.c_str());
        int type = 0;
        // A type text that does not parse leaves the type as it was.
        if (DModel::TypeTable().ParseType(parser, &type) == 0)
            m_target.typeIndex = type;
    }
    m_typeEdited = false;
    if (int rc = SetBuffer(m_buffer, m_target, DModel::Model(), skipRead || !CanTalk()); rc != 0)
        return Fail(rc);
    return 0;
}

int DMemoryEditModel::Read()
{
    // Passing false makes an explicit Read ignore the option to skip reading.
    if (int rc = TakeOverEdits(false); rc != 0)
        return rc;
    ShowPosition();
    ShowValue(false);
    return 0;
}

int DMemoryEditModel::Write()
{
    if (int rc = TakeOverEdits(m_skipRead); rc != 0)
        return rc;
    const std::string text = m_valueText;
    DParser parser(text.c_str());
    if (int rc = WriteValues(m_buffer, m_target, DModel::Model(), parser, m_skipRead); rc != 0)
        return Fail(rc);
    // Logged before Next or ShowPosition, since either starts a new line and the written text
    // belongs to the old one.
    AppendLog(" = " + text);
    if (m_nextAfterWrite)
        return Next();
    ShowPosition();
    ShowValue(m_skipRead);
    return 0;
}

// Moves by one element within the value and changes the address only when the buffer has no
// further element that way. For a 4-byte type at 1000 hex, stepping forward past the end gives
// 1004 and stepping back past the start gives FFC.
int DMemoryEditModel::Step(bool forward)
{
    if (int rc = TakeOverEdits(m_skipRead); rc != 0)
        return rc;
    const int moved = forward ? m_buffer.NextElement() : m_buffer.PreviousElement();
    if (moved != 0) {
        m_target.value += forward ? m_buffer.Size() : -m_buffer.Size();
        if (int rc = SetBuffer(m_buffer, m_target, DModel::Model(), m_skipRead || !CanTalk()); rc != 0)
            return Fail(rc);
        if (!forward) {
            // Stepping back out of a value enters the previous one at its last element.
            while (m_buffer.NextElement() == 0) {
            }
        }
    }
    ShowPosition();
    ShowValue(m_skipRead || !CanTalk());
    return 0;
}

int DMemoryEditModel::Next()
{
    return Step(true);
}

int DMemoryEditModel::Previous()
{
    return Step(false);
}

// Performs the default button's action and returns true only when the dialog is to close. The
// other actions' codes can be dropped because Fail has already shown the error.
bool DMemoryEditModel::Enter()
{
    switch (m_default) {
    case Button::Close:
        Close();
        return true;
    case Button::Write:
        Write();
        return false;
    case Button::Next:
        Next();
        return false;
    case Button::Previous:
        Previous();
        return false;
    case Button::Read:
        Read();
        return false;
    }
    return false;
}
