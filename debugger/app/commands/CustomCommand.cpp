/*
 * Sends a target-specific request built from a format string and turns the reply into text by a
 * second format string. Run collects the parameters from the command line, Encode writes the
 * request bytes, the communication interface exchanges them for the reply, and Decode produces the
 * text, which CmdCustom prints and captures. One Request carries the state through these steps:
 * its buffer holds first the bytes sent and then the reply, while its parameters last for the
 * whole run so that the reply text can quote them. The command object itself stays constant and
 * can be shared.
 */
#include "debugger/app/commands/CustomCommand.h"

#include <algorithm>

#include "debugger/app/commands/DCommandContext.h"
#include "debugger/core/DParser.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"
#include "grlib/GrTextLines.h"

namespace {

// Folds ASCII letters only, independent of the locale, so format letters work in either case.
char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Appends to the request buffer; false when it is full.
bool Append(DCustomCommand::Request& request, uint32_t byte)
{
    // The test comes before the write, so byte 256 is the last one stored and a 257th is refused
    // with the buffer untouched.
    if (request.byteCount >= DCustomCommand::kBufferSize)
        return false;
    request.buffer[request.byteCount++] = static_cast<uint8_t>(byte & 0xFF);
    return true;
}

// Little-endian value of `width` reply bytes at the read index, which advances.
uint32_t TakeValue(DCustomCommand::Request& request, int width)
{
    uint32_t value = 0;
    // The caller must have checked that `width` bytes are left, as nothing is tested here. Bytes
    // 34 12 with width 2 give 0x1234. The cast to unsigned comes before the shift because a fourth
    // byte moves up by 24 bits, into the sign bit of an int.
    for (int i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(request.buffer[request.readIndex++]) << (8 * i);
    return value;
}

}  // namespace

DCustomCommand::DCustomCommand(std::string name, int code, std::string outputFormat, std::string replyFormat)
    : m_name(std::move(name)), m_code(code), m_outputFormat(std::move(outputFormat)), m_replyFormat(std::move(replyFormat))
{
}

// Without a parameter this sends the 8 characters of the default and a 0 byte, 9 in all. A reply
// of 41 48 69 00 then reads "This is ru dolph >A< >Hi": the last "<" is missing because decoding
// ends with the reply's last byte.
const DCustomCommand& DCustomCommand::BuiltIn()
{
    static const DCustomCommand command("foobar", 0xFE, "%\"ru dolph\"s", "This is %p1 >%c< >%s<");
    return command;
}

int DCustomCommand::Encode(Request& request) const
{
    request.byteCount = 0;
    GrParser format(m_outputFormat.c_str());
    int parameter = 0;
    for (;;) {
        format.EatWhite();
        if (format.IsEmpty())
            return 0;
        unsigned number = 0;
        // A plain number uses up no parameter. Only its low byte is sent, so 1B45 would send 45.
        if (format.GetUINT(&number, 16, false) > 0) {
            if (!Append(request, number))
                return GrError::ValueTooLarge;
            continue;
        }
        if (format.GetChar() != '%')
            return GrError::BadOutputFormat;
        // With more conversions than parameters the extra ones see an empty text.
        std::string empty;
        // A reference, so that a default text set below lands in the request itself. For an extra
        // conversion it lands in `empty`, which is new on each pass and so cannot leak into the
        // next one.
        std::string& text = parameter < kMaxParameters ? request.parameters[parameter] : empty;
        int width = 1;
        // Widths and default texts may come in any order before the letter that ends the
        // conversion. Digits are taken singly and the last one wins: "%12d" has width 2, not 12.
        for (bool converting = true; converting;) {
            const char c = Fold(format.GetChar());
            if (c >= '1' && c <= '4') {
                width = c - '0';
                continue;
            }
            if (c == '"') {
                std::string defaultText;
                while (!format.IsEmpty() && format.PeekChar() != '"')
                    defaultText += format.GetChar();
                format.GetChar('"');
                // Stored back into the parameter, so "%p" in the reply format later shows the
                // default as well.
                if (text.empty())
                    text = defaultText;
                continue;
            }
            switch (c) {
            case 'a': {
                DParser parser(text.c_str());
                MappedAddress address;
                if (int rc = parser.GetMappedAddress(&address); rc < 0)
                    return rc;
                // Append keeps the low 8 bits of each value, so page 2, address 8000 hex goes out
                // as 02 00 80.
                if (!Append(request, address.Page()) || !Append(request, address.Address()) ||
                    !Append(request, address.Address() >> 8))
                    return GrError::ValueTooLarge;
                break;
            }
            case 'd':
            case 'x': {
                DParser parser(text.c_str());
                unsigned value = 0;
                if (int rc = parser.GetExpr(&value, c == 'd' ? 10 : 16); rc < 0)
                    return rc;
                // Bytes above the width are dropped silently: 300 with "%2d" sends 2C 01, with
                // "%d" only 2C.
                for (int i = 0; i < width; ++i) {
                    if (!Append(request, value >> (8 * i)))
                        return GrError::ValueTooLarge;
                }
                break;
            }
            case 's':
                for (const char ch : text) {
                    if (!Append(request, static_cast<uint8_t>(ch)))
                        return GrError::ValueTooLarge;
                }
                if (!Append(request, 0))
                    return GrError::ValueTooLarge;
                break;
            default:
                return GrError::BadOutputFormat;
            }
            converting = false;
        }
        ++parameter;
    }
}

int DCustomCommand::Decode(Request& request, std::string& text) const
{
    text.clear();
    request.readIndex = 0;
    const std::string& format = m_replyFormat;
    size_t at = 0;
    // Where the repeated part begins; none yet.
    size_t mark = std::string::npos;
    auto left = [&] { return request.byteCount - request.readIndex; };
    // An empty reply gives an empty text and success, and literal text behind the last conversion
    // appears only while reply bytes remain.
    while (left() > 0 && at < format.size()) {
        const char c = format[at++];
        if (c == '\\') {
            const char escaped = at < format.size() ? Fold(format[at++]) : '\0';
            switch (escaped) {
            case '%': text += '%'; break;
            case '[': text += '['; break;
            case 'n': text += "\r\n"; break;
            case 't': text += '\t'; break;
            default: return GrError::BadReplyFormat;
            }
            continue;
        }
        if (c == '[') {
            if (mark != std::string::npos)
                return GrError::BadReplyFormat;
            mark = at;
            continue;
        }
        // The mark stays set, so a part repeats until the reply is used up and format text behind
        // "]" is never reached. "[%c ]" turns 41 42 into "A B". Without an open "[" the "]" is
        // plain text.
        if (c == ']' && mark != std::string::npos) {
            at = mark;
            continue;
        }
        if (c != '%') {
            text += c;
            continue;
        }
        int width = 1;
        char conversion = at < format.size() ? Fold(format[at++]) : '\0';
        while (conversion >= '1' && conversion <= '4') {
            width = conversion - '0';
            conversion = at < format.size() ? Fold(format[at++]) : '\0';
        }
        int needed = 0;
        switch (conversion) {
        case 'a': needed = 3; break;
        case 'c': needed = 1; break;
        case 'd':
        case 'x': needed = width; break;
        case 'p':
        case 's': break;
        default: return GrError::BadReplyFormat;
        }
        // With "[%2x]" a reply of 34 12 56 yields 1234 and the odd byte is dropped.
        if (left() < needed) {
            // A repeated part ends quietly where the reply does.
            return mark != std::string::npos ? 0 : GrError::InsufficientReply;
        }
        switch (conversion) {
        case 'a': {
            // Read in a statement of its own, since C++ does not fix the order in which two
            // arguments of one call are evaluated.
            const uint32_t page = TakeValue(request, 1);
            const MappedAddress address(page, TakeValue(request, 2));
            text += address.String(false);
            break;
        }
        case 'c':
            text += static_cast<char>(TakeValue(request, 1));
            break;
        case 'd':
            text += GrFormat("%u", {TakeValue(request, width)});
            break;
        case 'x':
            text += GrFormat("%X", {TakeValue(request, width)});
            break;
        case 'p': {
            const char digit = at < format.size() ? format[at++] : '\0';
            // One digit reaches parameters 1 to 9; a tenth can be sent but not quoted.
            if (digit < '1' || digit > '9')
                return GrError::BadReplyFormat;
            text += request.parameters[digit - '1'];
            break;
        }
        case 's':
            while (left() > 0) {
                const uint8_t byte = request.buffer[request.readIndex++];
                if (byte == 0)
                    break;
                text += static_cast<char>(byte);
            }
            break;
        }
    }
    return 0;
}

int DCustomCommand::Run(DCommandContext& frame, std::string& text) const
{
    if (!DModel::GoodModel() || !DModel::HasCommInterface())
        return GrError::CannotInitComms;
    Request request;
    DParser& parser = frame.CommandParser();
    // Further text after the tenth parameter is ignored.
    for (int i = 0; i < kMaxParameters; ++i) {
        parser.EatWhite();
        if (parser.IsEmpty())
            break;
        request.parameters[i] = parser.GetQuotedToken();
    }
    // Encoding comes first, so a bad parameter fails before anything is sent.
    if (int rc = Encode(request); rc != 0)
        return rc;
    int count = request.byteCount;
    if (int rc = DModel::TargetComm().SendCustom(static_cast<uint8_t>(m_code), request.buffer, request.byteCount,
                                                 request.buffer, count);
        rc != 0)
        return rc;
    // Never read beyond the buffer, whatever the interface reports.
    request.byteCount = std::clamp(count, 0, kBufferSize);
    return Decode(request, text);
}

int CmdCustom(DCommandContext& frame)
{
    std::string text;
    // On an error nothing is printed or captured.
    if (int rc = DCustomCommand::BuiltIn().Run(frame, text); rc != 0)
        return rc;
    GrTextLines& data = frame.DataText();
    data.NewLine(-1);
    data.Print(text.c_str());
    frame.Capture(text);
    frame.UpdateViews(ViewNotice::Text(data, true));
    return 0;
}
