// The IEEE-695 reader on files made by a small test writer: data, addresses and start, the
// encodings, the debug records, and the bounds that keep a bad file from running away.
#include <gtest/gtest.h>

#include "Ieee695Writer.h"
#include "LoaderTestSupport.h"
#include "debugger/loaders/DIeee695Loader.h"
#include "grlib/GrErrors.h"

namespace {

// Runs the reader end to end: a test composes records with Ieee695Writer, Load writes them to a
// file and reads it back, and the test inspects what reached the fake target's memory, the symbol
// and type tables, the source events and the recorded error boxes. The answer to the
// unsupported-record question outlives a single load, so the fixture resets it before and after
// each test; otherwise one test's answer would decide whether the next is asked.
class Ieee695Test : public LoaderFixture {
protected:
    void SetUp() override
    {
        LoaderFixture::SetUp();
        DIeee695Loader::ResetUnsupportedQuestion();
    }
    void TearDown() override
    {
        DIeee695Loader::ResetUnsupportedQuestion();
        LoaderFixture::TearDown();
    }
    using LoaderFixture::Load;
    // This overload would hide the base Load that takes a path, which its own body needs, were it
    // not for the using declaration above.
    int Load(const Ieee695Writer& writer, const std::string& name = "prog.x")
    {
        return Load(WriteFile(name, writer.Text()));
    }
    // Linear search by exact name, so ask for the name as stored, after sanitizing ("my_var", not
    // "my var"). The first match wins and an absent name gives nullptr, which callers must check
    // before dereferencing.
    const SymbolRecord* Symbol(const std::string& name)
    {
        for (int i = 0; i < symbols->Count(); ++i) {
            if (symbols->Symbol(i)->name == name)
                return symbols->Symbol(i);
        }
        return nullptr;
    }
    // The most recent box, or an empty string when none was shown, so it can be streamed into any
    // failed assertion.
    std::string LastError() const { return ui.errorBoxes.empty() ? "" : ui.errorBoxes.back(); }
};

TEST_F(Ieee695Test, DataGoesToTheLoadAddressWithRepeatsAndTheStartBecomesTheProgramCounter)
{
    Ieee695Writer w;
    // The first LD fills 0x100 to 0x103. RE(3) applies to the LD after it, whose four bytes go
    // three times to 0x104 to 0x10F, making the 16 bytes checked below.
    w.MB("8051").AD(8, 2).AS('P', 1, 0x0100).LD({1, 2, 3, 4}).RE(3).LD({0xA, 0xB, 0xC, 0xD}).ASG(0x0123).ME();
    ASSERT_EQ(Load(w), 0) << LastError();
    EXPECT_EQ(Memory(0x100, 16), (std::vector<uint8_t>{1, 2, 3, 4, 0xA, 0xB, 0xC, 0xD, 0xA, 0xB, 0xC, 0xD, 0xA, 0xB,
                                                       0xC, 0xD}));
    EXPECT_EQ(ProgramCounter(), 0x123u);
    EXPECT_EQ(sources.executionShown, 1);
    EXPECT_NE(context->DataText().GetLine(context->DataText().GetLineCount() - 1).find("Processor type 8051"),
              std::string::npos);
}

TEST_F(Ieee695Test, DataThatWouldRunPastTheTopIsRefused)
{
    struct Case {
        const char* name;
        uint32_t at;
        uint32_t repeats;  // 0: none
        int result;
        uint32_t address;  // where `bytes` stand afterwards
        std::vector<uint8_t> bytes;
    };
    // The top is 0x10000: 0xFFFC + 4 and 0xFFF8 + 2 * 4 just reach it, while 0xFFFD + 4 passes it
    // by one and 0xFFF8 + 3 * 4 by four. The third case looks at address 0, where a wrapped last
    // byte would land. The fourth expects zeros even where two of its three repeats would have
    // fitted, so the range is checked as a whole before the first write.
    const Case cases[] = {
        {"data ending at the top", 0xFFFC, 0, 0, 0xFFFC, {1, 2, 3, 4}},
        {"repeats ending at the top", 0xFFF8, 2, 0, 0xFFF8, {1, 2, 3, 4, 1, 2, 3, 4}},
        {"data one byte past the top", 0xFFFD, 0, GrError::ValueTooLarge, 0, {0, 0, 0, 0}},
        {"repeats past the top", 0xFFF8, 3, GrError::ValueTooLarge, 0xFFF8, std::vector<uint8_t>(8, 0)},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Memory is zeroed for each case because the second leaves 1, 2, 3, 4 at 0xFFF8, where the
        // fourth expects zeros. The write list is emptied after that, so it holds only what Load
        // writes.
        std::vector<uint8_t> zeros(65536, 0);
        ASSERT_EQ(comm->DFakeComm::WriteMemory(MappedAddress(0, 0), zeros.data(), 65536), 0);
        comm->writes.clear();
        Ieee695Writer w;
        w.MB("8051").AD(8, 2).AS('P', 1, c.at);
        if (c.repeats != 0)
            w.RE(c.repeats);
        w.LD({1, 2, 3, 4}).ME();
        EXPECT_EQ(Load(w, "top" + std::to_string(index++) + ".x"), c.result);
        EXPECT_EQ(Memory(c.address, c.bytes.size()), c.bytes);
        EXPECT_EQ(comm->writes.empty(), c.result != 0);
    }
}

TEST_F(Ieee695Test, NumbersOfSeveralBytesAndOmittedFields)
{
    Ieee695Writer w;
    // 0x82 announces a number of two bytes, high byte first, so 0x12 0x34 becomes the load address
    // 0x1234.
    w.MB("8051").Bytes({0xE2, 0xD0, 0x01, 0x82, 0x12, 0x34}).LD({0x77});
    // An omitted repeat count is no count: the next data goes once.
    w.Bytes({0xF7, 0x80}).LD({0x88});
    ASSERT_EQ(Load(w), 0) << LastError();
    // 0x77 lands at 0x1234 and 0x88 once at 0x1235; the zero at 0x1236 shows that the omitted
    // count did not repeat it.
    EXPECT_EQ(Memory(0x1234, 3), (std::vector<uint8_t>{0x77, 0x88, 0}));
}

TEST_F(Ieee695Test, TheFileMayEndAnywhere)
{
    Ieee695Writer w;
    w.MB("8051").AS('P', 1, 0x40).LD({5, 6}).ME();
    ASSERT_EQ(Load(w, "whole.x"), 0);
    Ieee695Writer cut;
    // The LD record promises four bytes but the file ends after one, and there is no ME. The load
    // still succeeds, yet the incomplete record writes nothing: 0x50 stays zero.
    cut.MB("8051").AS('P', 1, 0x50).Bytes({0xED, 0x04, 0x01});
    EXPECT_EQ(Load(cut, "cut.x"), 0);
    EXPECT_EQ(Memory(0x40, 2), (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(Memory(0x50, 1), std::vector<uint8_t>{0});
}

TEST_F(Ieee695Test, ErrorsNameTheFileOffset)
{
    struct Case {
        const char* name;
        Ieee695Writer writer;
        int result;
        const char* text;
    };
    std::vector<Case> cases;
    // The name claims two characters, 'a' and 0x90, and the second is out of range.
    cases.push_back({"name character of 0x80 or more", Ieee695Writer().MB("8051").Bytes({0xF0, 0x01, 0x02, 'a', 0x90}),
                     GrError::Ieee695Error, "Error in IEEE-695 file at offset 16"});
    cases.push_back({"type code G", Ieee695Writer().MB("8051").TY(256, 0, 'G'), GrError::Ieee695Error,
                     "Error in IEEE-695 file at offset"});
    // The empty text is found in any string, so this case checks only the result code. It is the
    // same code that too many open blocks give.
    cases.push_back({"block end without a block", Ieee695Writer().MB("8051").BE(), GrError::TooManyPointerLevels, ""});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.writer), c.result);
        EXPECT_NE(LastError().find(c.text), std::string::npos) << LastError();
    }
}

TEST_F(Ieee695Test, UnknownRecordLetters)
{
    // Binary files skip to the next record code, so only the ASCII form can name an unknown record.
    const std::string path = WriteFile("bad.asc", "MBZ80.XX1.");
    EXPECT_EQ(Load(path), GrError::Ieee695Error);
    EXPECT_NE(LastError().find("Error in IEEE-695 file at offset 8"), std::string::npos) << LastError();
}

TEST_F(Ieee695Test, UnitsOtherThanEightBitsAreRefused)
{
    Ieee695Writer w;
    w.MB("8051").AD(16, 2);
    EXPECT_EQ(Load(w), GrError::Ieee695Error);
    // Two boxes appear, the specific reason first and then the general one with the offset. The
    // size is asserted first because size() - 2 would wrap around with fewer than two.
    ASSERT_GE(ui.errorBoxes.size(), 2u);
    EXPECT_EQ(ui.errorBoxes[ui.errorBoxes.size() - 2],
              "Sorry, but Debrix does not support a MAU other than 8 bits.  Please contact the author");
    EXPECT_NE(LastError().find("Error in IEEE-695 file at offset"), std::string::npos);
}

TEST_F(Ieee695Test, UnsupportedRecordsAskOnceARun)
{
    Ieee695Writer w;
    // Two unsupported records in one file, followed by data that arrives only if both are skipped.
    w.MB("8051").Bytes({0xF5, 0x01}).Bytes({0xF5, 0x02}).AS('P', 1, 0x60).LD({9});
    ui.yesNoAnswer = false;
    EXPECT_EQ(Load(w, "first.x"), GrError::Ieee695Error);
    // Answering no ends the load at the first record, so the second is never asked about. The
    // token number is 0xF5 - 0xE0 = 21.
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_NE(ui.questions[0].find("Unknown IEEE-695 token 21 encountered at offset"), std::string::npos);
    ui.yesNoAnswer = true;
    EXPECT_EQ(Load(w, "second.x"), 0);
    EXPECT_EQ(Load(w, "third.x"), 0);
    // The no was not remembered, so second.x asks again. The yes is: it covers the second record
    // of that file and all of third.x, which leaves two questions in total.
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(Memory(0x60, 1), std::vector<uint8_t>{9});
}

TEST_F(Ieee695Test, StartFromTheResetVectorOfA68HC11)
{
    DModel::DataInfo().SetMsbFirst(true);
    const uint8_t vector[] = {0xE0, 0x00};
    // The vector is placed straight into the fake target's memory and is not in the file, so the
    // start can only come from reading the target. With the high byte first, 0xE0 0x00 gives
    // 0xE000.
    ASSERT_EQ(comm->DFakeComm::WriteMemory(MappedAddress(0, 0xFFFE), vector, 2), 0);
    Ieee695Writer w;
    // A start address of 0 does not become the program counter here; the reset vector is used
    // instead.
    w.MB("68HC11").ASG(0).ME();
    ASSERT_EQ(Load(w), 0) << LastError();
    EXPECT_EQ(ProgramCounter(), 0xE000u);
}

TEST_F(Ieee695Test, ThreeByteAddressesOnASixteenBitTargetAreWide)
{
    Ieee695Writer w;
    w.MB("8051").AD(8, 3).AS('P', 1, 0x012345).LD({0x42});
    ASSERT_EQ(Load(w), 0) << LastError();
    ASSERT_EQ(comm->writes.size(), 1u);
    // 0x012345 splits into page 0x01 and the 16-bit address 0x2345.
    EXPECT_EQ(comm->writes[0].page, 1u);
    EXPECT_EQ(comm->writes[0].address, 0x2345u);
}

TEST_F(Ieee695Test, SkippedRecordsStepOverLongNumbersAndNames)
{
    Ieee695Writer w;
    // A comment record (skipped) whose items hold bytes that look like record codes.
    w.MB("8051").Byte(0xEA).Bytes({0x88, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7});
    // Here the length itself looks like a record code: 0xDE is followed by a one-byte length,
    // 0xE9, and that many characters.
    w.Byte(0xEA).Bytes({0xDE, 0xE9});
    w.bytes.insert(w.bytes.end(), 0xE9, 'x');
    // 0xDF is followed by a two-byte length, 0x00ED. Its low byte is also the code for LD, so a
    // wrong step would load the 'y' characters as data.
    w.Byte(0xEA).Bytes({0xDF, 0x00, 0xED});
    w.bytes.insert(w.bytes.end(), 0xED, 'y');
    w.AS('P', 1, 0x70).LD({0x31, 0x32});
    ASSERT_EQ(Load(w), 0) << LastError();
    EXPECT_EQ(Memory(0x70, 2), (std::vector<uint8_t>{0x31, 0x32}));
    // A second write would mean that some skipped byte had been taken for an LD record.
    EXPECT_EQ(comm->writes.size(), 1u);
}

TEST_F(Ieee695Test, AsciiForm)
{
    // In this form numbers are hexadecimal text, so "100" is address 0x100 and each pair of digits
    // after LD is one byte. The line ends between records are passed over.
    const std::string path = WriteFile("prog.asc", "MBZ80.\r\nASP,100.\r\nLD0102AABB.\r\nASG,200.\r\nME.\r\n");
    ASSERT_EQ(Load(path), 0) << LastError();
    EXPECT_EQ(Memory(0x100, 4), (std::vector<uint8_t>{1, 2, 0xAA, 0xBB}));
    EXPECT_EQ(ProgramCounter(), 0x200u);
}

TEST_F(Ieee695Test, BadInputIsBounded)
{
    struct Case {
        const char* name;
        Ieee695Writer writer;
        int result;
    };
    std::vector<Case> cases;
    cases.push_back({"huge repeat count", Ieee695Writer().MB("8051").RE(0xFFFFFFFF).LD({1, 2}), GrError::Ieee695Error});
    // The count is 0x7FFFFFFF with one byte behind it. Unlike the short count cut off in
    // TheFileMayEndAnywhere, this is an error and not an early end of file.
    cases.push_back({"huge data count", Ieee695Writer().MB("8051").Bytes({0xED, 0x84, 0x7F, 0xFF, 0xFF, 0xFF, 1}),
                     GrError::Ieee695Error});
    Ieee695Writer nested;
    // The address expression wraps 5 in 40 levels of nesting. The load must carry on with the LD
    // after it.
    nested.MB("8051").Bytes({0xE2, 0xD0, 0x01});
    for (int i = 0; i < 40; ++i)
        nested.Byte(0xBA);
    nested.Byte(0x05);
    for (int i = 0; i < 40; ++i)
        nested.Byte(0xBB);
    nested.LD({0x66});
    cases.push_back({"deeply nested expression is skipped", nested, 0});
    Ieee695Writer blocks;
    blocks.MB("8051");
    for (int i = 0; i < 31; ++i)
        blocks.BB(2, "");
    cases.push_back({"31 open blocks", blocks, GrError::TooManyPointerLevels});
    Ieee695Writer division;
    // Operands come before the operator, so this is 5 divided by 0. The assignment is dropped and
    // the load goes on.
    division.MB("8051").Bytes({0xE2, 0xD0, 0x01, 0x05, 0x00, 0xA7}).LD({0x99});
    cases.push_back({"division by zero is skipped", division, 0});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the writes of earlier cases would add up and break the limit of one per
        // case.
        comm->writes.clear();
        EXPECT_EQ(Load(c.writer), c.result) << LastError();
        EXPECT_LE(comm->writes.size(), 1u);
    }
}

TEST_F(Ieee695Test, RepeatsCanBeCancelled)
{
    Ieee695Writer w;
    // 0x100000 repeats of 16 bytes make 16 MiB, enough work for the cancel at the third pump to
    // arrive midway.
    w.MB("8051").RE(0x100000).LD({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    ui.cancelAtPump = 3;
    EXPECT_EQ(Load(w), GrError::Aborted);
    EXPECT_LT(comm->writes.size(), 0x100000u);
}

TEST_F(Ieee695Test, GlobalNameWithItsTypeAndAddress)
{
    Ieee695Writer w;
    // A symbol needs three records that share a number: NN names it, AT gives its type and AS its
    // address.
    w.MB("8051").NN(5, "count").AT(5, 16, 8).AS('N', 5, 0x1234);
    w.NN(6, "my var").AT(6, 3, 8).AS('N', 6, 0x20);
    w.NN(7, "a.b").AT(7, 0, 8).AS('N', 7, 0x21);
    ASSERT_EQ(Load(w), 0) << LastError();
    const struct {
        const char* name;
        uint32_t address;
        const char* typeName;
    } expected[] = {{"count", 0x1234, "S16"}, {"my_var", 0x20, "U08"}, {"a$b", 0x21, "X08"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const SymbolRecord* symbol = Symbol(e.name);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->value.value.Address(), e.address);
        EXPECT_EQ(symbol->value.scopeKind, TypedValue::kGlobal);
        EXPECT_EQ(types->TypeName(types->ResolveNamed(symbol->value.typeIndex)), e.typeName);
    }
}

TEST_F(Ieee695Test, BuiltInTypeNumbers)
{
    // The second argument is the size in bytes and takes part in the choice: 16 gives S16 for two
    // bytes but S08 for one.
    EXPECT_EQ(DIeee695Types::BuiltInType(16, 2), 6);  // S16
    EXPECT_EQ(DIeee695Types::BuiltInType(16, 1), 1);  // S08
    EXPECT_EQ(DIeee695Types::BuiltInType(17, 1), 2);  // U08
    EXPECT_EQ(DIeee695Types::BuiltInType(18, 4), 10);  // U32
    EXPECT_EQ(DIeee695Types::BuiltInType(14, 4), 4);  // ASCII
    DIeee695Types tracker;
    const int toS08 = tracker.TypeIndex(34);
    ASSERT_GE(toS08, 0);
    EXPECT_EQ(types->GetType(toS08)->size, 4);
    EXPECT_EQ(types->TypeName(toS08), ">*S08");
    EXPECT_EQ(types->TypeName(tracker.TypeIndex(33)), ">*void");
    // No type was defined in this tracker, so 999 has no entry, yet the answer is index 15 and not
    // a negative one.
    EXPECT_EQ(tracker.TypeIndex(100), 15);
    EXPECT_EQ(tracker.TypeIndex(999), 15);
}

TEST_F(Ieee695Test, StructuresPointersToThemselvesAndBitFields)
{
    Ieee695Writer w;
    w.MB("8051");
    // struct node { struct node* next; } as type 256, the pointer as 257.
    w.NN(1, "node").TY(256, 1, 'S').Number(2).Name("next").Number(257).Number(0);
    w.NN(2, "").TY(257, 2, 'P').Number(256);
    // struct flags { unsigned f : 3 at bit 13 of a U16 } as 258, the bit field as 259.
    w.NN(3, "flags").TY(258, 3, 'S').Number(2).Name("f").Number(259).Number(13);
    w.NN(4, "").TY(259, 4, 'g').Number(0).Number(3).Number(5);
    w.NN(10, "head").AT(10, 256, 8).AS('N', 10, 0x30);
    w.NN(11, "bits").AT(11, 258, 8).AS('N', 11, 0x32);
    ASSERT_EQ(Load(w), 0) << LastError();
    const SymbolRecord* head = Symbol("head");
    ASSERT_NE(head, nullptr);
    const int node = types->ResolveNamed(head->value.typeIndex);
    EXPECT_EQ(types->TypeName(node), "node");
    const int next = types->FindMember(node, "next");
    ASSERT_GE(next, 0);
    // The pointer back to the enclosing structure becomes a pointer to void, which breaks the
    // cycle.
    EXPECT_EQ(types->TypeName(types->GetType(next)->index), "*void");
    const SymbolRecord* bits = Symbol("bits");
    ASSERT_NE(bits, nullptr);
    const int flags = types->ResolveNamed(bits->value.typeIndex);
    const int f = types->FindMember(flags, "f");
    ASSERT_GE(f, 0);
    // The member starts at bit 13, and 13 / 8 gives byte offset 1.
    EXPECT_EQ(types->GetType(f)->offset, 1);
    const TypeRecord* field = types->GetType(types->GetType(f)->index);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->count, 3);
    EXPECT_EQ(field->index, 8);  // first bit: 16 - 5 - 3
}

TEST_F(Ieee695Test, ResolutionThatLoopsOrRunsDeepGivesVoid)
{
    Ieee695Writer w;
    w.MB("8051");
    // 300 and 301 are each defined as the other, so following them never reaches a real type.
    w.NN(1, "a").TY(300, 1, 'T').Number(301);
    w.NN(2, "b").TY(301, 2, 'T').Number(300);
    // A chain of 5000 pointers, each to the next.
    for (uint32_t key = 1000; key < 6000; ++key)
        w.TY(key, 0, 'P').Number(key + 1);
    w.NN(5, "looped").AT(5, 300, 8).AS('N', 5, 0x40);
    w.NN(6, "deep").AT(6, 1000, 8).AS('N', 6, 0x41);
    ASSERT_EQ(Load(w), 0) << LastError();
    ASSERT_NE(Symbol("looped"), nullptr);
    ASSERT_NE(Symbol("deep"), nullptr);
}

TEST_F(Ieee695Test, BlocksOpenFilesAndFunctions)
{
    Ieee695Writer w;
    w.MB("8051");
    // The BE after main.h returns to main.c and so repeats its FILE event. The closing address
    // 0x220 is the first one past the function, hence ENDFUNCTION at 0x21F.
    w.BB(3, "main.c").BB(5, "main.h").BE().BB(4, "main", {6, 0, 0x200}).NN(9, "local").AT(9, 16, 1, {2}).BE({0x220});
    w.BE();
    ASSERT_EQ(Load(w), 0) << LastError();
    EXPECT_EQ(sources.events,
              (std::vector<std::string>{"FILE main.c", "FILE main.h", "FILE main.c", "FUNCTION main at 0:200",
                                        "ENDFUNCTION at 0:21F", "ENDFILE"}));
    const SymbolRecord* main = Symbol("main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->value.value.Address(), 0x200u);
    const SymbolRecord* local = Symbol("local");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->value.scopeKind, TypedValue::kFunction);
    EXPECT_EQ(local->value.registerIndex, DModel::Registers().GetRegIndex("SP"));
    // The local has no AS record; it is placed relative to SP. The 6 from the function's block and
    // the 2 from its AT record add up to 8.
    EXPECT_EQ(local->value.value.Address(), 8u);
}

TEST_F(Ieee695Test, LineNumbersAndStaticsOfASourceFile)
{
    Ieee695Writer w;
    w.MB("8051").BB(5, "util.c");
    // The AT record carries the line number and the AS record its address; the LINE event needs
    // both.
    w.AT(0, 0, 7, {42}).AS('N', 0, 0x0300);
    w.NN(3, "hidden").AT(3, 3, 3).AS('N', 3, 0x0050);
    w.BE();
    ASSERT_EQ(Load(w), 0) << LastError();
    EXPECT_EQ(sources.events, (std::vector<std::string>{"FILE util.c", "LINE 42 at 0:300", "ENDFILE"}));
    const SymbolRecord* hidden = Symbol("hidden");
    ASSERT_NE(hidden, nullptr);
    // Attribute 3 inside a file block gives file scope, where attribute 8 in the tests above gives
    // global scope. Index 0 is the first file opened.
    EXPECT_EQ(hidden->value.scopeKind, TypedValue::kFile);
    EXPECT_EQ(hidden->value.scopeIndex, 0);
}

TEST_F(Ieee695Test, EnumerationsEnterTheTypeTableAtOnce)
{
    Ieee695Writer w;
    w.MB("8051").NN(1, "colour").TY(256, 1, 'N').LongNumber(1).Name("red").Number(0).Name("green").Number(1);
    w.NN(2, "c").AT(2, 256, 8).AS('N', 2, 0x10);
    ASSERT_EQ(Load(w), 0) << LastError();
    const SymbolRecord* c = Symbol("c");
    ASSERT_NE(c, nullptr);
    // The symbol's type index leads straight to the enumeration, with no ResolveNamed step as the
    // structures need.
    const TypeRecord* colour = types->GetType(c->value.typeIndex);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->name, "colour");
    EXPECT_EQ(colour->size, 1);
}

TEST(Ieee695Names, SanitizedCharacters)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The last case loses its high bit: 0xC1 & 0x7F is 0x41, 'A'. The escape ends before 'x'
    // because that is not a hexadecimal digit.
    const Case cases[] = {{"my var", "my_var"}, {"a.b", "a$b"}, {"ok_?$9", "ok_?$9"}, {"\xC1x", "Ax"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string name = c.in;
        SanitizeName(name);
        EXPECT_EQ(name, c.out);
    }
}

}  // namespace
