#pragma once
#include <string>

// The options page of the LOAD file dialog as an engine model: the page draws it and hands the
// user's acts to it; the dialog then issues the command line it builds.
class DLoadOptionsDialogModel {
public:
    // The fourth filter of the LOAD dialog's list is "Binary files (*.BIN)".
    static constexpr int kBinaryFilterIndex = 4;
    // The page's note: a hex file has no symbols, and the help topic (a page of the help's contents
    // titled so) tells where they come from.
    static constexpr const char* kNote =
        "Note: hex and binary files do not contain source-level debugging information.\n"
        "For source-level debugging, select ImageCraft DBG or IEEE 695 files, or see \"Generating Symbol Files\" "
        "in Debrix Help.";

    // The offset comes from the remembered text (the dialog memory's LoadOffsetText, which an
    // accepted offset updates), the S2 choice from the data conventions.
    explicit DLoadOptionsDialogModel(std::string& rememberedOffset);

    // The binary box follows the chosen filter (1-based index).
    void FilterChanged(int filterIndex);
    // Unchecking empties the offset; checking with an empty offset puts "0" there.
    void SetBinary(bool binary);
    // OK: the S2 choice goes to the data conventions; then 0, or the code whose text the page shows
    // with the focus on the offset (-23 for a binary load without offset, or the offset's parse
    // error). An accepted offset text is remembered for the next dialog.
    int Accept();
    // What LOAD is issued with for the chosen file: the file in double quotes, the offset, " B".
    std::string CommandArguments(const std::string& path) const;

    std::string offsetText;
    bool binary = false;
    // True: S2 records have linear addresses; false: banked.
    bool s2Linear = false;

private:
    std::string& m_rememberedOffset;
};
