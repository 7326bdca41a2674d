// The ImageCraft debug-file reader. Structures come in the first pass so that symbols of the
// second can name them whatever the order of the file.
#include "debugger/loaders/DImageCraftLoader.h"

#include <cstring>
#include <vector>

#include "debugger/core/CommandContext.h"
#include "debugger/core/DParser.h"
#include "debugger/core/NativePath.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramFiles.h"
#include "debugger/loaders/ProgramInfo.h"
#include "debugger/target/DModel.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// Built-in type indexes of the type table that the reader names.
constexpr int kTypeU08 = 2;
constexpr int kTypeCode = 16;

// The text after the keyword, without the white space before it.
std::string RestOfLine(DParser& parser)
{
    parser.EatWhite();
    return parser.String();
}

// A structure name: a word, or "." and a number for an anonymous one. 0, or the number reader's
// error when the number is missing or too large.
int StructName(DParser& parser, std::string& name)
{
    parser.EatWhite();
    if (parser.GetChar('.')) {
        unsigned number = 0;
        if (int rc = parser.GetUINT(&number, 10); rc < 0)
            return rc;
        // ParseType writes anonymous structures with the same "Anon%u" spelling, so ".3" here and
        // "S[.3]" in a type code both give "Anon3"; the two formats must change together.
        name = GrFormat("Anon%u", {number});
        return 0;
    }
    name = parser.GetToken();
    return 0;
}

// Where the extension of a path begins ("." included), or npos.
size_t ExtensionStart(const std::string& path)
{
    // A dot counts only after the last separator: in "lib.v2/main" the dot at 3 lies before the
    // separator at 6, so the path has no extension and Load appends to the whole of it.
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}

}  // namespace

DImageCraftLoader::DImageCraftLoader(DProgramFile& file, const MappedAddress& offset) : m_file(file), m_offset(offset)
{
    // Without a usable target model the default page stays 0; with one, 16-bit addresses of the
    // file land in the page the program counter is in when the loader is created.
    if (DModel::GoodModel()) {
        MappedAddress pc;
        DModel::Registers().GetExeAddress(pc);
        m_defaultPage = pc.Page();
    }
}

MappedAddress DImageCraftLoader::AddressFor(uint32_t value)
{
    // The switch is sticky and so depends on record order: 0x8000 gives the default page at first,
    // but after 0x12345 (page 1, address 0x2345) the same 0x8000 gives page 0. Bits above 23 are
    // dropped.
    if (value > 0xFFFF)
        m_wideAddresses = true;
    if (m_wideAddresses)
        return MappedAddress((value >> 16) & 0xFF, value & 0xFFFF);
    return MappedAddress(m_defaultPage, value);
}

int DImageCraftLoader::Load(CommandContext& frame)
{
    const uint64_t length = m_file.Length();
    CLongOperation progress(StrId::Load, m_file.ProgressUnits(2 * length, 2));
    // A different program than last time takes the old one's breakpoints, watches and tables with it;
    // what that clearing reports is not this load's concern.
    frame.LastFileLoaded(m_file.Path().c_str());
    const std::string& path = m_file.Path();
    const size_t extension = ExtensionStart(path);
    const std::string baseName = extension == std::string::npos ? path : path.substr(0, extension);

    DSymbolInfoSink& symbols = CurrentSymbolInfo();
    symbols.SetSymbolStyle(2);
    // ParseType emits "char" for the code 'c', so the name must exist before the first structure
    // is read. A positive result is no error, but the loop below starts only on 0.
    int result = symbols.AddNamed("char", 0, kTypeU08);
    if (result > 0)
        result = 0;
    int lineCount = 0;
    for (int pass = 1; pass <= 2 && result == 0; ++pass) {
        if ((result = m_file.Rewind()) != 0)
            break;
        lineCount = 0;
        std::string line;
        bool tooLong = false;
        while (m_file.ReadLine(line, tooLong)) {
            ++lineCount;
            if (tooLong) {
                result = GrError::InconsistentFileData;
                break;
            }
            // Positive values that ReadLine passes on from the sinks count as success. They become
            // 0 because the pass loop goes on to the second pass only on 0.
            if ((result = ReadLine(line, pass, frame)) < 0)
                break;
            result = 0;
            const uint64_t done = static_cast<uint64_t>(pass - 1) * length + m_file.Position();
            if (!progress.SetPos(m_file.ProgressUnits(done, 2))) {
                result = GrError::Aborted;
                break;
            }
        }
    }
    // This runs after a failure too, so a source that was begun is also ended. The held line goes
    // out before EndFile, since it belongs to the open file, and its error is reported only if
    // nothing failed earlier.
    if (m_sourceOpened) {
        const int rc = PendingLine(0, 0);
        CurrentSourceInfo().EndFile(false, MappedAddress());
        if (result == 0 && rc < 0)
            result = rc;
    }
    if (result < 0) {
        if (lineCount > 0)
            SetLineErrorContext(frame, lineCount, path);
        return result;
    }

    // The image comes from the companion file, read by the hex loader only: a companion that is
    // itself a debug file must not start another debug load.
    const std::string imageName = baseName + (m_motorolaFamily ? ".s19" : ".hex");
    FileHandle image(std::fopen(NativePath(imageName).c_str(), "rb"));
    if (!image) {
        frame.MessageArgument() = imageName;
        return GrError::CannotOpenFile;
    }
    DProgramFile imageFile(image.get(), imageName);
    if ((result = LoadImageFile(imageFile, m_offset, false, frame)) != 0)
        return result;

    // The start value is converted only now, so a wide address met anywhere in the second pass
    // already decides its page. Without a START record the program counter is not set here and
    // ExecuteUntilMain is not called.
    if (m_startSeen) {
        if ((result = DModel::Registers().SetExeAddress(AddressFor(m_start))) != 0)
            return result;
        CurrentSourceInfo().ShowExecutionAddress();
        frame.ExecuteUntilMain();
    }
    return 0;
}

// Handles one record by its first word. Records are not independent: what DIR, FILE and FUNC leave
// in members shapes the LINE and DEF records after them, so lines must come in file order.
// VERSION, CPU and DIR run in both passes and simply set the same members again.
int DImageCraftLoader::ReadLine(const std::string& line, int pass, CommandContext&)
{
    DParser parser(line.c_str(), false);
    const std::string keyword = parser.GetToken();
    parser.EatWhite();
    DSymbolInfoSink& symbols = CurrentSymbolInfo();
    DSourceInfoSink& sources = CurrentSourceInfo();
    const bool second = pass == 2;

    // DEFARG has to be caught here: the test for the "DEF" prefix further down would otherwise
    // take it for a global with a hexadecimal address.
    if (keyword.empty() || keyword == "IMAGECRAFT" || keyword == "DEFARG" || keyword == "STACK" ||
        keyword == "BLOCK" || keyword == "BLOCKEND")
        return 0;
    if (keyword == "VERSION") {
        unsigned major = 0;
        unsigned minor = 0;
        if (int rc = parser.GetUINT(&major, 10); rc < 0)
            return rc;
        parser.GetChar('.');
        if (int rc = parser.GetUINT(&minor, 10); rc < 0)
            return rc;
        // "1.1" gives 11, the highest accepted; "1.2" gives 12 and UnsupportedVersion.
        m_version = static_cast<int>(major * 10 + minor);
        return m_version > kNewestVersion ? GrError::UnsupportedVersion : 0;
    }
    if (keyword == "CPU") {
        const std::string name = parser.GetToken();
        const char* frameRegister = "SP";
        m_motorolaFamily = true;
        if (name == "HC11" || name == "HC12")
            frameRegister = "X";
        else if (name == "HC08")
            frameRegister = "HX";
        else
            m_motorolaFamily = false;
        const int index = DModel::GoodModel() ? DModel::Registers().GetRegIndex(frameRegister) : -1;
        // 255 stands for no register, here and in the calls of DefineSymbol, which turns it into
        // kNoRegister.
        m_frameRegister = index < 0 ? 255 : index;
        return 0;
    }
    if (keyword == "DIR") {
        m_sourceDirectory = RestOfLine(parser);
        return 0;
    }
    if (keyword == "STRUCT" || keyword == "UNION") {
        if (second)
            return 0;
        unsigned size = 0;
        if (int rc = parser.GetUINT(&size, 10); rc < 0)
            return rc;
        std::string name;
        if (int rc = StructName(parser, name); rc < 0)
            return rc;
        return symbols.BeginStruct(name, 0, static_cast<int>(size));
    }
    if (keyword == "FIELD") {
        if (second)
            return 0;
        unsigned offset = 0;
        if (int rc = parser.GetUINT(&offset, 10); rc < 0)
            return rc;
        const std::string name = parser.GetToken();
        const int type = ParseType(parser);
        // A type code that cannot be resolved gives the field type 0 instead of ending the load;
        // DefineSymbol does the same for symbols.
        return symbols.AddNamed(name, static_cast<int>(offset), type < 0 ? 0 : type);
    }
    if (keyword == "STRUCTEND" || keyword == "UNIONEND")
        return second ? 0 : symbols.EndStruct("", 0);
    if (keyword == "FILE") {
        if (!second)
            return 0;
        // The held line is of the previous file, so it must go out before BeginFile changes the
        // current one.
        if (int rc = PendingLine(0, 0); rc < 0)
            return rc;
        const std::string name = RestOfLine(parser);
        m_skippingLines = IsSkippedFile(name);
        if (m_skippingLines)
            return 0;
        m_sourceOpened = true;
        // Directory and name are joined as they stand, so the DIR text has to bring its own final
        // separator.
        return sources.BeginFile(m_sourceDirectory + name, false, MappedAddress());
    }
    if (keyword == "FUNC") {
        if (!second)
            return 0;
        const std::string name = parser.GetToken();
        unsigned address = 0;
        if (int rc = parser.GetUINT(&address, 16); rc < 0)
            return rc;
        m_functionName = name;
        // A function gets two symbols: "_name" at its FUNC address now, and the plain name at the
        // address of the next LINE record. With FUNC at C000 and the first LINE at C004, "_main"
        // is C000 and "main" is C004.
        m_functionSymbolPending = true;
        m_functionOpen = true;
        const MappedAddress at = AddressFor(address);
        TypedValue symbol;
        symbol.value = at;
        symbol.typeIndex = kTypeCode;
        if (int rc = symbols.DefineSymbol("_" + name, true, symbol); rc < 0)
            return rc;
        return sources.BeginFunction(name, true, true, at);
    }
    if (keyword == "FUNCEND") {
        if (!second || !m_functionOpen)
            return 0;
        unsigned address = 0;
        if (int rc = parser.GetUINT(&address, 16); rc < 0)
            return rc;
        m_functionOpen = false;
        return sources.EndFunction(true, AddressFor(address));
    }
    if (keyword == "LINE") {
        if (!second)
            return 0;
        unsigned lineNumber = 0;
        unsigned address = 0;
        if (int rc = parser.GetUINT(&lineNumber, 10); rc < 0)
            return rc;
        if (int rc = parser.GetUINT(&address, 16); rc < 0)
            return rc;
        // This comes before the test for skipped files, so functions of an ignored source still
        // get their plain name.
        if (m_functionSymbolPending) {
            m_functionSymbolPending = false;
            TypedValue symbol;
            symbol.value = AddressFor(address);
            symbol.typeIndex = kTypeCode;
            if (int rc = symbols.DefineSymbol(m_functionName, true, symbol); rc < 0)
                return rc;
        }
        return m_skippingLines ? 0 : PendingLine(address, static_cast<int>(lineNumber));
    }
    if (keyword == "START") {
        if (!second)
            return 0;
        unsigned address = 0;
        if (int rc = parser.GetUINT(&address, 16); rc < 0)
            return rc;
        m_start = address;
        m_startSeen = true;
        return 0;
    }
    if (keyword.compare(0, 3, "DEF") == 0) {
        if (!second)
            return 0;
        const std::string name = parser.GetToken();
        if (keyword == "DEFLOCAL" || keyword == "DEFREG") {
            int number = 0;
            if (int rc = parser.GetInteger(&number, 10); rc < 0)
                return rc;
            const int function = sources.CurrentFunction();
            if (keyword == "DEFLOCAL") {
                // The frame offset bypasses AddressFor because a negative one, such as -2 cast to
                // 0xFFFFFFFE, would look like a wide address and switch later 16-bit addresses to
                // page 0.
                return DefineSymbol(name, MappedAddress(m_defaultPage, static_cast<uint32_t>(number)), parser,
                                    TypedValue::kFunction, function, m_frameRegister, false);
            }
            const int reg = DModel::GoodModel()
                                ? DModel::Registers().GetRegIndex(GrFormat("R%u", {static_cast<unsigned>(number)}).c_str())
                                : GrError::NoSuchRegister;
            if (reg < 0)
                return reg;
            // For a register variable the index is where the value lives, hence the zero address;
            // for DEFLOCAL above it is the base to which the offset belongs. The last argument
            // tells the two apart.
            return DefineSymbol(name, MappedAddress(m_defaultPage, 0), parser, TypedValue::kFunction, function, reg,
                                true);
        }
        unsigned address = 0;
        if (int rc = parser.GetUINT(&address, 16); rc < 0)
            return rc;
        const MappedAddress at = AddressFor(address);
        if (keyword == "DEFSTATIC") {
            if (m_functionOpen)
                return DefineSymbol(name, at, parser, TypedValue::kFunction, sources.CurrentFunction(), 255, false);
            return DefineSymbol(name, at, parser, TypedValue::kFile, sources.CurrentFile(), 255, false);
        }
        return DefineSymbol(name, at, parser, TypedValue::kGlobal, -1, 255, false);
    }
    return GrError::InconsistentFileData;
}

int DImageCraftLoader::DefineSymbol(const std::string& name, const MappedAddress& address, DParser& typeCodes,
                                    int scopeKind, int scopeIndex, int registerIndex, bool isRegisterVariable)
{
    const int type = ParseType(typeCodes);
    TypedValue symbol;
    symbol.value = address;
    symbol.scopeKind = static_cast<int8_t>(scopeKind);
    symbol.scopeIndex = scopeIndex;
    // 255 must be replaced before the narrowing, since int8_t ends at 127.
    symbol.registerIndex = registerIndex == 255 ? TypedValue::kNoRegister : static_cast<int8_t>(registerIndex);
    symbol.isRegisterVariable = isRegisterVariable;
    symbol.typeIndex = type < 0 ? 0 : type;
    return CurrentSymbolInfo().DefineSymbol(name, type >= 0, symbol);
}

int DImageCraftLoader::PendingLine(uint32_t address, int line)
{
    int rc = 0;
    if (m_pendingLine != 0 && (line == 0 || address != m_pendingAddress))
        rc = CurrentSourceInfo().AddLine(m_pendingLine, AddressFor(m_pendingAddress));
    m_pendingLine = line;
    m_pendingAddress = address;
    return rc < 0 ? rc : 0;
}

bool DImageCraftLoader::IsSkippedFile(const std::string& name) const
{
    const size_t extension = ExtensionStart(name);
    if (extension == std::string::npos)
        return false;
    const std::string suffix = name.substr(extension + 1);
    if (GrEqualNoCase(suffix, "h"))
        return true;
    // "main.s" is skipped only when "main.c" is already known to the source table, so the C file
    // has to be registered first.
    if (GrEqualNoCase(suffix, "s"))
        return CurrentSourceInfo().FindFile(name.substr(0, extension) + ".c") >= 0;
    return false;
}

// Translates the codes from left to right into a type text and lets the symbol table parse that.
// Array sizes are collected aside, since they follow the element type in the text: "A[20:10]pc"
// becomes "*char[10.]", while "pA[10:10]c" becomes "*(char[10.])", the parentheses keeping the
// pointer outside the array.
int DImageCraftLoader::ParseType(DParser& parser)
{
    std::string text;
    std::vector<unsigned> dimensions;
    bool pointerBefore = false;
    bool parenthesisOpen = false;
    // Reads "[" a ":" b "]" as decimal numbers.
    auto readPair = [&parser](unsigned& first, unsigned& second) {
        if (!parser.GetChar('['))
            return GrError::NoSuchDataType;
        if (int rc = parser.GetUINT(&first, 10); rc < 0)
            return rc;
        if (!parser.GetChar(':'))
            return GrError::NoSuchDataType;
        if (int rc = parser.GetUINT(&second, 10); rc < 0)
            return rc;
        return parser.GetChar(']') ? 0 : GrError::NoSuchDataType;
    };
    while (!parser.IsEmpty()) {
        const char c = parser.GetChar();
        switch (c) {
        case 'c': text += "char"; break;
        case 'C': text += "S08"; break;
        case 'i':
        case 's': text += "U16"; break;
        case 'I': text += "int"; break;
        case 'l': text += "U32"; break;
        case 'L': text += "S32"; break;
        case 'D': text += "float"; break;
        case 'V': text += "void"; break;
        case 'X': text += "X08"; break;
        case 'Z': {
            unsigned ignored = 0;
            parser.GetUINT(&ignored, 10);
            text += "X08";
            break;
        }
        case 'p':
            text += "*";
            pointerBefore = true;
            break;
        case 'A': {
            unsigned size = 0;
            unsigned count = 0;
            if (int rc = readPair(size, count); rc < 0)
                return rc;
            dimensions.push_back(count);
            if (pointerBefore && !parenthesisOpen) {
                text += "(";
                parenthesisOpen = true;
            }
            break;
        }
        case 'S':
            // "S[" opens a structure name, while a bare S is a plain int.
            if (!parser.GetChar('[')) {
                text += "int";
                break;
            }
            if (parser.GetChar('.')) {
                unsigned number = 0;
                if (int rc = parser.GetUINT(&number, 10); rc < 0)
                    return rc;
                text += GrFormat("Anon%u", {number});
            } else {
                text += parser.GetToken("]");
            }
            if (!parser.GetChar(']'))
                return GrError::NoSuchDataType;
            break;
        case 'F': {
            unsigned offset = 0;
            unsigned width = 0;
            if (int rc = readPair(offset, width); rc < 0)
                return rc;
            // "F[3:5]" has offset 3 and width 5 and gives "U16:5@3": the order is reversed in the
            // text.
            text += GrFormat("U16:%u@%u", {width, offset});
            break;
        }
        case '\n':
        case '\r':
        case ' ':
        case '\t':
        case ']':
        case 'f':
            break;
        default:
            return GrError::NoSuchDataType;
        }
    }
    // Sizes go out last first: "A[6:2]A[3:3]c" collects 2 and 3 and gives "char[3.][2.]".
    for (auto it = dimensions.rbegin(); it != dimensions.rend(); ++it)
        text += GrFormat("[%i.]", {static_cast<int>(*it)});
    if (parenthesisOpen)
        text += ")";
    return CurrentSymbolInfo().ParseType(text);
}
