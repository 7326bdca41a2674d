#pragma once
#include <cstdint>
#include <string>

class DCommandContext;

// A target-specific request: a code byte, an output format that turns the command's parameters into
// the bytes sent, and a reply format that turns the bytes received into text.
//
// Output format: hex numbers are bytes as they stand; "%" converts the next parameter, optionally
// with a width 1..4 and a quoted default text, by "a" (mapped address: page, low, high), "d" or "x"
// (an expression in radix 10 or 16, width bytes, least significant first) or "s" (the characters
// and a 0 byte).
// Reply format: text is copied; "\%", "\[", "\n", "\t" escape; one "[...]" part repeats while reply
// bytes are left; "%" with an optional width converts by "a", "c", "d", "x", "s", or "p1".."p9" (a
// parameter's text). Decoding stops as soon as the reply is used up.
class DCustomCommand {
public:
    static constexpr int kMaxParameters = 10;
    static constexpr int kBufferSize = 256;

    // One run: the parameters, the bytes sent and then the reply, and the read position in it.
    struct Request {
        std::string parameters[kMaxParameters];
        uint8_t buffer[kBufferSize] = {};
        int byteCount = 0;
        int readIndex = 0;
    };

    DCustomCommand(std::string name, int code, std::string outputFormat, std::string replyFormat);

    // Reads up to ten parameters from the frame's parser, encodes, sends, decodes: 0 or an error.
    int Run(DCommandContext& frame, std::string& text) const;
    // The output format over request.parameters into request.buffer: 0, -142 for a bad format
    // character, -29 when the request would not fit the buffer, or a parameter's error.
    int Encode(Request& request) const;
    // The reply format over the reply in request.buffer: 0, -143 or -144.
    int Decode(Request& request, std::string& text) const;

    const std::string& Name() const { return m_name; }
    int Code() const { return m_code; }

    // The request CUSTOM sends.
    static const DCustomCommand& BuiltIn();

private:
    std::string m_name;
    int m_code;
    std::string m_outputFormat;
    std::string m_replyFormat;
};

// CUSTOM: runs the built-in request and prints the reply's text on a new line of the Data pane.
int CmdCustom(DCommandContext& frame);
