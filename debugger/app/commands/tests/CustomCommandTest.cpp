/*
 * Checks CUSTOM on two levels: command lines run against a stub interface, and the encoder and
 * decoder called alone with chosen formats. On the first level the encoded parameters reach
 * SendCustom, which records them and hands back the prepared reply, and the decoded text becomes
 * the last data line. The format tests use the same Request buffer for both directions: Encode
 * fills it with output, Decode reads the reply from it.
 */
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "debugger/app/commands/CustomCommand.h"
#include "grlib/GrErrors.h"

namespace {

// An interface whose custom request is a stub: it records what was sent and answers with the
// reply the test chose.
class CustomComm : public CountingComm {
public:
    using CountingComm::CountingComm;
    int code = -1;
    std::vector<uint8_t> sent;
    std::vector<uint8_t> reply;
    int reportedLength = -1;  // >= 0: the length the interface claims instead of the reply's
    int result = 0;

    // The request is recorded before a forced failure returns, and on failure the reply buffer and
    // length stay untouched. Only the bytes of the prepared reply are copied, even when
    // reportedLength claims more.
    int SendCustom(uint8_t requestCode, const uint8_t* output, int outputLength, uint8_t* replyBuffer,
                   int& replyLength) override
    {
        code = requestCode;
        sent.assign(output, output + outputLength);
        if (result != 0)
            return result;
        std::copy(reply.begin(), reply.end(), replyBuffer);
        replyLength = reportedLength >= 0 ? reportedLength : static_cast<int>(reply.size());
        return 0;
    }
};

class CustomCommand : public ModelFixture {
protected:
    std::unique_ptr<CustomComm> custom;

    void SetUp() override
    {
        ModelFixture::SetUp();
        custom = std::make_unique<CustomComm>(4);
        ASSERT_EQ(custom->Open(ui), 0);
        // The stub takes the place of the interface that the base fixture works with, so command
        // lines run from here on reach SendCustom above.
        DModel::SetCommInterface(custom.get());
    }
    void TearDown() override
    {
        // The base interface goes back in before the stub is freed; otherwise the model would be
        // left with a dangling pointer during the base teardown.
        DModel::SetCommInterface(comm.get());
        custom.reset();
        ModelFixture::TearDown();
    }
    static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

TEST_F(CustomCommand, SendsTheRequestCodeAndTheEncodedParameters)
{
    struct Case {
        const char* line;
        std::vector<uint8_t> sent;
    };
    // A missing parameter and an empty quoted one both send the default text. Quotes keep a blank
    // inside the parameter, and what follows the closing quote is dropped. The string goes out
    // with its 0 byte.
    const Case cases[] = {
        {"CUSTOM", {'r', 'u', ' ', 'd', 'o', 'l', 'p', 'h', 0}},
        {"CUSTOM xyz", {'x', 'y', 'z', 0}},
        {"CUSTOM \"two words\" ignored", {'t', 'w', 'o', ' ', 'w', 'o', 'r', 'd', 's', 0}},
        {"CUSTOM \"\"", {'r', 'u', ' ', 'd', 'o', 'l', 'p', 'h', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), 0);
        // The request code travels as an argument of its own and is not repeated in the sent
        // bytes.
        EXPECT_EQ(custom->code, 0xFE);
        EXPECT_EQ(custom->sent, c.sent);
    }
}

TEST_F(CustomCommand, ShowsTheReplyOnANewDataLine)
{
    custom->reply = {'a', 'b', 0};
    EXPECT_EQ(Run("CUSTOM xyz"), 0);
    // The reply is used up at the 0 byte: the closing "<" is not written.
    EXPECT_EQ(DataLines().back(), "This is xyz >a< >b");

    const int lines = frame->DataText().GetLineCount();
    // With no reply bytes even the fixed text of the format is left out, yet a line is still
    // added.
    custom->reply = {};
    EXPECT_EQ(Run("CUSTOM xyz"), 0);  // an empty reply: an empty line
    EXPECT_EQ(frame->DataText().GetLineCount(), lines + 1);
    EXPECT_EQ(DataLines().back(), "");
}

TEST_F(CustomCommand, FailuresWriteNothing)
{
    // The count is taken once: of the three runs below only the successful one may add a line.
    const int lines = frame->DataText().GetLineCount();
    custom->result = GrError::NoResponse;
    EXPECT_EQ(Run("CUSTOM"), GrError::NoResponse);
    custom->result = 0;
    custom->reply = {'a'};  // %c takes it, then the reply is used up before %s: fine
    EXPECT_EQ(Run("CUSTOM"), 0);
    EXPECT_EQ(DataLines().back(), "This is ru dolph >a");
    EXPECT_EQ(frame->DataText().GetLineCount(), lines + 1);
    // An interface without custom requests.
    DModel::SetCommInterface(comm.get());
    EXPECT_EQ(Run("CUSTOM"), GrError::NotSupported);
    EXPECT_EQ(frame->DataText().GetLineCount(), lines + 1);
}

TEST_F(CustomCommand, ReplyLongerThanTheBufferIsCut)
{
    custom->reply = {'a', 'b', 'c', 0};
    // The claim is far above the four bytes copied, so the length has to be cut to the buffer.
    // Bytes are still left after the 0 that ends "bc", which is why the closing "<" appears here.
    custom->reportedLength = 100000;
    EXPECT_EQ(Run("CUSTOM q"), 0);
    EXPECT_EQ(DataLines().back(), "This is q >a< >bc<");
}

TEST(CustomEncode, OutputFormats)
{
    struct Case {
        const char* name;
        const char* format;
        std::vector<std::string> parameters;
        int result;
        std::vector<uint8_t> bytes;
    };
    // Numbers go out low byte first: 300 is 0x012C and becomes 2C 01. An address gets a 0 byte in
    // front, and a string a 0 byte behind. An empty parameter selects the default in quotes. The
    // last two rows test the limit: 255 characters and the 0 byte fill the 256 bytes exactly.
    const Case cases[] = {
        {"hex bytes", "FE 01 2", {}, 0, {0xFE, 0x01, 0x02}},
        {"decimal, two bytes", "%2d", {"300"}, 0, {0x2C, 0x01}},
        {"hex, width 3", "%3X", {"1234"}, 0, {0x34, 0x12, 0x00}},
        {"width 1 keeps the low byte", "%x", {"1234"}, 0, {0x34}},
        {"address", "%a", {"1234"}, 0, {0x00, 0x34, 0x12}},
        {"string with default", "%\"def\"s %s", {"", "ab"}, 0, {'d', 'e', 'f', 0, 'a', 'b', 0}},
        {"bytes around a conversion", "01 %x 02", {"FF"}, 0, {0x01, 0xFF, 0x02}},
        {"missing number", "%d", {}, GrError::OperandMissing, {}},
        {"bad conversion", "%q", {"1"}, GrError::BadOutputFormat, {}},
        {"bad character", "01 ; 02", {}, GrError::BadOutputFormat, {}},
        {"percent at the end", "%", {}, GrError::BadOutputFormat, {}},
        {"more than the buffer", "%s", {std::string(300, 'x')}, GrError::ValueTooLarge, {}},
        {"exactly the buffer", "%s", {std::string(255, 'x')}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DCustomCommand command("t", 1, c.format, "");
        DCustomCommand::Request request;
        // Conversions use the parameters in order, so in the string row "" belongs to the first %s
        // and "ab" to the second.
        for (size_t i = 0; i < c.parameters.size(); ++i)
            request.parameters[i] = c.parameters[i];
        EXPECT_EQ(command.Encode(request), c.result);
        if (c.result == 0 && !c.bytes.empty()) {
            EXPECT_EQ(std::vector<uint8_t>(request.buffer, request.buffer + request.byteCount), c.bytes);
        }
        // A success with no expected bytes marks the full-buffer row, where only the count is
        // compared.
        if (c.result == 0 && c.bytes.empty()) {
            EXPECT_EQ(request.byteCount, 256);
        }
    }
}

TEST(CustomDecode, ReplyFormats)
{
    struct Case {
        const char* name;
        const char* format;
        std::vector<uint8_t> reply;
        int result;
        const char* text;
    };
    // Decoding ends as soon as the reply is used up, so "[%x ]" leaves no blank after FF, while
    // "n=%2d!" keeps its "!" thanks to the third byte. A number that lacks bytes is an error
    // outside brackets but just ends the repetition inside them: 01 00 02 gives "1," and the lone
    // 02 is dropped.
    const Case cases[] = {
        {"repeated part", "[%x ]", {0x01, 0x2A, 0xFF}, 0, "1 2A FF"},
        {"decimal, two bytes", "n=%2d!", {0x2C, 0x01, 0x00}, 0, "n=300!"},
        {"hex, four bytes", "%4x", {0x78, 0x56, 0x34, 0x12}, 0, "12345678"},
        {"address", "at %a", {0x00, 0x34, 0x12}, 0, "at 1234"},
        {"escapes", "\\%\\[\\n\\t%c", {'z'}, 0, "%[\r\n\tz"},
        {"parameter", "%p2:%c", {'k'}, 0, "second:k"},
        {"string without its 0 byte", "<%s>", {'h', 'i'}, 0, "<hi"},
        {"short reply outside brackets", "%2d", {0x01}, GrError::InsufficientReply, ""},
        {"short reply inside brackets", "[%2d,]", {0x01, 0x00, 0x02}, 0, "1,"},
        {"short address", "%a", {0x00, 0x01}, GrError::InsufficientReply, ""},
        {"bad escape", "\\q", {0x01}, GrError::BadReplyFormat, ""},
        {"bad conversion", "%q", {0x01}, GrError::BadReplyFormat, ""},
        {"bad parameter number", "%p0", {0x01}, GrError::BadReplyFormat, ""},
        {"second bracket", "[[%c]", {0x01}, GrError::BadReplyFormat, ""},
        {"empty reply", "text %c", {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DCustomCommand command("t", 1, "", c.format);
        DCustomCommand::Request request;
        // Parameters are counted from 1 in the format: %p2 shows "second", and %p0 is refused.
        request.parameters[0] = "first";
        request.parameters[1] = "second";
        std::copy(c.reply.begin(), c.reply.end(), request.buffer);
        request.byteCount = static_cast<int>(c.reply.size());
        std::string text;
        EXPECT_EQ(command.Decode(request, text), c.result);
        // The text is compared on success only; after an error its content is left open.
        if (c.result == 0) {
            EXPECT_EQ(text, c.text);
        }
    }
}

}  // namespace
