#pragma once
#include <string>
#include <vector>

#include "debugger/core/DialogModel.h"
#include "debugger/core/TypedValue.h"
#include "debugger/symbols/DTypedBuffer.h"

class DDialogContext;
class DParser;
class DTargetMemory;
class DTypeTable;

// Typed values in target memory, element by element: what EDIT with values writes, and the "Edit
// Memory" dialog's session (Read, Write, Next, Previous, the log and the default button). The last
// edit target and the two options live in the dialogs' memory while the program runs.
class DMemoryEditModel : public DialogModel {
public:
    enum class Button { Close, Write, Next, Previous, Read };

    // The value buffer over `types`, for `target`: set to its type, read unless `skipRead`.
    static int SetBuffer(DTypedBuffer& buffer, const TypedValue& target, DTargetMemory& memory, bool skipRead);
    // Parses values from `parser` into consecutive elements and values, writing each element's own
    // bytes as it is parsed; the target's address moves on by the value's size after its last
    // element. The last error or 0.
    static int WriteValues(DTypedBuffer& buffer, TypedValue& target, DTargetMemory& memory, DParser& parser,
                           bool skipRead);

    // The session starts from the last target and the options.
    explicit DMemoryEditModel(DDialogContext& context);

    // Opening: sets the buffer (no read when skipping or the target cannot be talked to) and shows
    // the position and the value.
    void Open();
    // Close: the options are kept for the next session and the target handed back.
    void Close();

    // The fields as the dialog shows them.
    std::string& AddressText() { return m_addressText; }
    // The address field's history: the one every expression field shares, most recent first.
    std::vector<std::string> AddressHistory() const;
    std::string& TypeText() { return m_typeText; }
    std::string& ValueText() { return m_valueText; }
    const std::string& Log() const { return m_log; }
    bool& SkipRead() { return m_skipRead; }
    bool& NextAfterWrite() { return m_nextAfterWrite; }
    const TypedValue& Target() const { return m_target; }
    bool CanTalk() const;

    // Edits of the user; each moves the default button.
    void EditAddress(const std::string& text);
    void EditType(const std::string& text);
    void EditValue(const std::string& text);
    Button DefaultButton() const { return m_default; }
    // Keeps the default while the focus is on a button.
    void SetFocusOnButton(bool onButton) { m_focusOnButton = onButton; }

    // The buttons; 0 or the error already shown in a box.
    int Read();
    int Write();
    int Next();
    int Previous();
    // Enter: the default button's action; true when it was Close.
    bool Enter();

private:
    int TakeOverEdits(bool skipRead);
    int Step(bool forward);
    void ShowPosition();
    void ShowValue(bool skip);
    void AppendLog(const std::string& text);
    void SetDefault(Button button);
    int Fail(int rc);

    DDialogContext& m_context;
    TypedValue m_target;
    DTypedBuffer m_buffer;
    std::string m_addressText;
    std::string m_typeText;
    std::string m_valueText;
    std::string m_log;
    bool m_skipRead;
    bool m_nextAfterWrite;
    bool m_addressEdited = false;
    bool m_typeEdited = false;
    bool m_valueEdited = false;
    bool m_focusOnButton = false;
    Button m_default = Button::Next;
};
