#pragma once

// Every dialog that a command, a pane or a menu of the debugger opens, by the id the windows layer
// dispatches on. A dialog is one id and one engine model (debugger/app/dialogs/XxxDialogModel.h) holding its
// fields, rules and the command line it issues; the widget (XxxDialog in a ui/ folder) only draws
// the model and hands it the user's acts. Adding a dialog is adding an id here, its model, and its
// window registered in the windows layer together with the model's type.
enum class DialogId {
    RecordCommands,   // DRecordCommandsDialogModel: RECORD without arguments, "Record Commands"
    Scope,            // DScopeListModel: FILE, FUNCTION and SCOPE without arguments
    Symbols,          // DSymbolListModel: DEFINE, DEFBASE, DEFSCOPED and SYMBOL without arguments
    OutputToPort,     // DOutputToPortDialogModel: OUT without arguments, with the entered port and value
    MemoryAssemble,   // DMemoryAssembleDialogModel: "Assemble Into Memory"
    Address,          // DAddressDialogModel: an address that completes a command
    CallAddress,      // DCallAddressDialogModel: "CALL Needs a Breakpoint Address"
    Breakpoints,      // DBreakpointDialogModel: the Breakpoints list
    TargetCommunications,  // DTargetCommDialogModel: "Target Communications"
    // The register pane and the memory window's family.
    ChangeRegister,   // DChangeRegisterDialogModel: "Change Register"
    MemoryEdit,       // DMemoryEditModel: "Edit Memory" (EDIT without values)
    MemoryRegion,     // DMemoryRegionDialogModel: COPY, FILL, CHECKSUM, DUMP and SAVE over a region
    // Source pane family.
    ViewFile,         // DViewFileDialogModel: VIEW without arguments, with its options page
    FindText,         // DFindTextDialogModel: FIND with nothing to search for yet, the text panes' Find dialog
    // Watches and symbols (debugger/app/dialogs/DWatchDialogModels.h).
    AddWatch,         // DDefineWatchDialogModel: "Add Watch"
    DefineSymbol,     // DDefineSymbolDialogModel: "Define Symbol"
    ModifyWatch,      // DModifyWatchDialogModel: "Modify Watched Value"
    SelectSymbol,     // DSymbolListModel in its picking form: "Select Symbol"
    // Entry and settings dialogs (debugger/app/dialogs/DEntryDialogModels.h and beside it).
    Number,           // DNumberDialogModel: "Goto Line", "Set Delay Between Commands From File", "Tab Size"
    Animate,          // DAnimateDialogModel: "Animate"
    Extensions,       // DExtensionsDialogModel: the programs the debugger starts
    FontAndColor,     // DFontAndColorDialogModel: "Fonts and Colors"
    LoadFile,         // DLoadFileDialogModel: LOAD's file dialog with its options page
};

// The base of every dialog's engine model. The engine builds the model and FrameUi::RunDialog runs
// the dialog of Id() over it, modally; the window reads and changes the model and returns whether
// the user ended with OK. A frame without windows answers every dialog as cancelled.
class DialogModel {
public:
    // The model of dialog `id`.
    explicit DialogModel(DialogId id) : m_id(id) {}
    virtual ~DialogModel() = default;
    DialogModel(const DialogModel&) = delete;
    DialogModel& operator=(const DialogModel&) = delete;

    DialogId Id() const { return m_id; }

private:
    DialogId m_id;
};
