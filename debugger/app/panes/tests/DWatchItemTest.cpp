// Watch items and the watch pane's model over an in-memory tree: expansion, reading at the right
// addresses, modify and write, register variables, scope, automatic locals and recording.
#include <filesystem>

#include "WatchFixture.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/symbols/DSourceManager.h"
#include "grlib/GrErrors.h"

namespace {

// Checks watch items against a target held in memory: a test pokes bytes, adds a typed value
// directly or through a WATCH command, then compares entry texts, effective addresses and the fake
// interface's logs of reads and writes. Expected texts are built by the type table from given
// bytes, so a mismatch points at the wrong bytes or type, not at number formatting. Tests reach an
// item again through the tree by the start of its text and open it with ExpandChildren before
// looking at its children. The scope tests extend the same fixture with two functions, to see
// automatic locals come and go.
class WatchItemTest : public WatchFixture {
protected:
    // The text the type table gives those bytes, as the item must show it.
    std::string Formatted(std::vector<uint8_t> bytes, int type)
    {
        return Types().ValueText(bytes.data(), static_cast<int>(bytes.size()), type);
    }
    TypedValue ValueAt(uint32_t page, uint32_t address, int type)
    {
        TypedValue value;
        value.value.Set(page, address);
        value.typeIndex = type;
        return value;
    }
    // Returns Create's error before the tree is touched. On success the item moves into the tree,
    // so tests fetch it back with Top instead of keeping a pointer from here.
    int Add(const std::string& name, const TypedValue& value, int offset = 0)
    {
        std::unique_ptr<DWatchItem> item;
        if (int rc = DWatchItem::Create(name, value, offset, false, item); rc != 0)
            return rc;
        return DWatchItem::AddToTree(std::move(item), Tree(), nullptr);
    }
};

TEST_F(WatchItemTest, ArrayElementsTakeOffsetsFromOneBase)
{
    // Ten two-byte elements at 0x100 with an offset of 4 cover 0x104 to 0x117, the last 20 of the
    // 24 bytes poked below.
    const int array = Types().MakeArray(10, DTypeTable::U16);
    Poke(0, 0x100, {});
    for (uint32_t i = 0; i < 24; ++i)
        Poke(0, 0x100 + i, {static_cast<uint8_t>(0x30 + i)});
    ASSERT_EQ(Add("a", ValueAt(0, 0x100, array), 4), 0);
    DWatchItem* a = Top("a = ");
    ASSERT_NE(a, nullptr);
    // Until it is expanded, the entry has one placeholder child, which ExpandChildren replaces
    // with the elements.
    EXPECT_EQ(ChildTexts(a->Entry()), std::vector<std::string>{"dummy"});
    ASSERT_EQ(a->ExpandChildren(Tree()), 0);
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) {
        // Each byte holds 0x30 plus its distance from 0x100, so element i starts with 0x34 + 2i:
        // element 3 must show 3A 3B.
        const auto low = static_cast<uint8_t>(0x30 + 4 + 2 * i);
        expected.push_back("[" + std::to_string(i) + "] = " + Formatted({low, static_cast<uint8_t>(low + 1)},
                                                                         DTypeTable::U16));
    }
    EXPECT_EQ(ChildTexts(a->Entry()), expected);
    int i = 0;
    for (WatchEntry child = Tree().FirstChild(a->Entry()); child; child = Tree().NextSibling(child), ++i)
        EXPECT_EQ(Tree().EntryItem(child)->EffectiveAddress(), MappedAddress(0, 0x104 + 2 * i)) << i;

    // Refreshing the top item re-reads every element.
    Poke(0, 0x104, {0xEE, 0xDD});
    a->Refresh(Tree());
    EXPECT_EQ(Tree().EntryText(Tree().FirstChild(a->Entry())), "[0] = " + Formatted({0xEE, 0xDD}, DTypeTable::U16));
    // An item counts as changed when its bytes differ from the previous read; element 1 was
    // re-read too, but found the same bytes.
    EXPECT_TRUE(Tree().EntryItem(Tree().FirstChild(a->Entry()))->IsChanged());
    EXPECT_FALSE(Tree().EntryItem(Tree().NextSibling(Tree().FirstChild(a->Entry())))->IsChanged());
}

// A large array opens into slices of at most a hundred entries, and an element is read only once
// its slice is opened: a watch of four million elements opens at once.
TEST_F(WatchItemTest, LargeArraysOpenIntoSlicesWhoseElementsAreReadWhenOpened)
{
    const int array = Types().MakeArray(250, DTypeTable::U16);
    // The cast wraps at 256, so byte 400, where element 200 starts, holds 0x90 and the next one
    // 0x91.
    for (uint32_t i = 0; i < 500; ++i)
        Poke(0, 0x1000 + i, {static_cast<uint8_t>(i)});
    ASSERT_EQ(Add("w", ValueAt(0, 0x1000, array)), 0);
    DWatchItem* w = Top("w = ");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ExpandChildren(Tree()), 0);
    ASSERT_EQ(ChildTexts(w->Entry()), (std::vector<std::string>{"[0..99]", "[100..199]", "[200..249]"}));
    // Walks the siblings to the end and returns null for an entry without children.
    const auto lastChild = [&](WatchEntry entry) {
        WatchEntry last = nullptr;
        for (WatchEntry child = Tree().FirstChild(entry); child; child = Tree().NextSibling(child))
            last = child;
        return last;
    };
    DWatchItem* slice = Tree().EntryItem(lastChild(w->Entry()));
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(ChildTexts(slice->Entry()), std::vector<std::string>{"dummy"});
    // Clearing the log here leaves just the reads of this one expansion to count: one for each of
    // the slice's 50 elements.
    comm->reads.clear();
    ASSERT_EQ(slice->ExpandChildren(Tree()), 0);
    const std::vector<std::string> elements = ChildTexts(slice->Entry());
    ASSERT_EQ(elements.size(), 50u);
    EXPECT_EQ(elements.front(), "[200] = " + Formatted({0x90, 0x91}, DTypeTable::U16));
    EXPECT_EQ(comm->reads.size(), 50u);
    const WatchEntry last = lastChild(slice->Entry());
    EXPECT_EQ(Tree().EntryItem(last)->EffectiveAddress(), MappedAddress(0, 0x1000 + 2 * 249));
    // The slice level must not show in the expression: the element is w[249], whichever slices lie
    // between it and the array.
    EXPECT_EQ(pane->FullExpression(last), "w[249]");
    // A refresh re-reads the opened elements only.
    comm->reads.clear();
    w->Refresh(Tree());
    EXPECT_EQ(comm->reads.size(), 50u);

    // Four million elements: four slices of a million, then ten thousand, then a hundred, then the
    // elements; no level has more than a hundred entries, and only the last hundred are read.
    const int huge = Types().MakeArray(4000000, DTypeTable::U08);
    // Four million bytes from 0x2000 run far past 0xFFFF; the checks below look at names, entry
    // counts and reads, not at contents.
    ASSERT_EQ(Add("xs", ValueAt(0, 0x2000, huge)), 0);
    DWatchItem* xs = Top("xs = ");
    ASSERT_NE(xs, nullptr);
    comm->reads.clear();
    const std::vector<std::string> firstLevel = {"[0..999999]", "[1000000..1999999]", "[2000000..2999999]",
                                                 "[3000000..3999999]"};
    DWatchItem* opened = xs;
    // Each pass opens the last entry of the level before: xs, then [3000000..3999999],
    // [3990000..3999999] and [3999900..3999999]. After the fourth pass the variable holds the
    // element [3999999] itself.
    for (int depth = 0; depth < 4; ++depth) {
        SCOPED_TRACE(depth);
        ASSERT_EQ(opened->ExpandChildren(Tree()), 0);
        const std::vector<std::string> texts = ChildTexts(opened->Entry());
        EXPECT_LE(texts.size(), 100u);
        if (depth == 0) {
            EXPECT_EQ(texts, firstLevel);
        }
        opened = Tree().EntryItem(lastChild(opened->Entry()));
        ASSERT_NE(opened, nullptr);
    }
    EXPECT_EQ(opened->Expression(), "[3999999]");
    EXPECT_EQ(pane->FullExpression(opened->Entry()), "xs[3999999]");
    EXPECT_EQ(comm->reads.size(), 100u);
    // By level, w has 1 + 3 + 50 entries and xs has 1 + 4 + 100 + 100 + 100. Even with one
    // placeholder for each of the 203 unopened slices that makes 562, so the bound catches a tree
    // that opens more than was asked for.
    EXPECT_LT(Tree().EntryCount(), 700);
}

TEST_F(WatchItemTest, ZeroCountArrayExpandsToNothing)
{
    const int array = Types().MakeArray(0, DTypeTable::U08);
    ASSERT_EQ(Add("z", ValueAt(0, 0x10, array)), 0);
    DWatchItem* z = Top("z = ");
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->ExpandChildren(Tree()), 0);
    // The item must count as expanded although it has no children, so an empty array differs from
    // one that was not opened yet.
    EXPECT_TRUE(z->IsExpanded());
    EXPECT_TRUE(ChildTexts(z->Entry()).empty());
}

TEST_F(WatchItemTest, PointerChildrenShowAndWriteThePointee)
{
    const int pointer = Types().MakePointer(2, DTypeTable::U08);
    Poke(2, 0x40, {0x34, 0x12});   // 1234, least significant byte first
    Poke(2, 0x1234, {0xAB});
    ASSERT_EQ(Add("p", ValueAt(2, 0x40, pointer)), 0);
    // The cast is unchecked and relies on Create making a DWatchPointer for a pointer type. A null
    // from Top stays null and stops the test on the next line.
    auto* p = static_cast<DWatchPointer*>(Top("p = "));
    ASSERT_NE(p, nullptr);
    // The two stored bytes give only the address 0x1234; the target is expected on page 2, where
    // the pointer itself lies.
    EXPECT_EQ(p->TargetAddress(), MappedAddress(2, 0x1234));
    EXPECT_FALSE(p->IsChanged());
    ASSERT_EQ(p->ExpandChildren(Tree()), 0);
    // At once, before any refresh, the child shows the pointed-to byte, not the pointer's own.
    EXPECT_EQ(ChildTexts(p->Entry()), std::vector<std::string>{"-> = " + Formatted({0xAB}, DTypeTable::U08)});
    DWatchItem* child = Tree().EntryItem(Tree().FirstChild(p->Entry()));
    EXPECT_EQ(child->EffectiveAddress(), MappedAddress(2, 0x1234));
    // The text is read as hexadecimal and written to the pointee; the two checks on 0x40 and 0x41
    // show that the pointer's own bytes stay as they were.
    ASSERT_EQ(child->ModifyValue("5A"), 0);
    EXPECT_EQ(Peek(2, 0x1234), 0x5A);
    EXPECT_EQ(Peek(2, 0x40), 0x34);
    EXPECT_EQ(Peek(2, 0x41), 0x12);

    // Moving the pointer moves its child at the next refresh.
    Poke(2, 0x40, {0x00, 0x20});
    Poke(2, 0x2000, {0x77});
    p->Refresh(Tree());
    EXPECT_EQ(ChildTexts(p->Entry()), std::vector<std::string>{"-> = " + Formatted({0x77}, DTypeTable::U08)});
    // The pointer went from 1234 to 2000, yet it does not report itself as changed.
    EXPECT_FALSE(p->IsChanged());
}

TEST_F(WatchItemTest, StructuresAndStructurePointersExpandToMembers)
{
    // Member x takes byte 0 and y bytes 1 and 2, three bytes in all.
    RunAll({"STRUCT 0 pt", "DEFTYPE 0 x U08", "DEFTYPE 1 y U16", "ENDSTRUCT 3"});
    const int pt = Types().FindTopLevel("pt");
    const int pointer = Types().MakePointer(2, pt);
    Poke(0, 0x50, {0x11, 0x22, 0x33});
    // These bytes make the pointer 0x0050, so q leads to the structure that s watches: both
    // expansions must show the same values and differ only in the "." or "->" before the member.
    Poke(0, 0x60, {0x50, 0x00});
    ASSERT_EQ(Add("s", ValueAt(0, 0x50, pt)), 0);
    ASSERT_EQ(Add("q", ValueAt(0, 0x60, pointer)), 0);
    DWatchItem* s = Top("s = ");
    DWatchItem* q = Top("q = ");
    ASSERT_TRUE(s && q);
    // A structure has no value of its own to show, so its text is the name of its type.
    EXPECT_EQ(Tree().EntryText(s->Entry()), "s = pt");
    ASSERT_EQ(s->ExpandChildren(Tree()), 0);
    ASSERT_EQ(q->ExpandChildren(Tree()), 0);
    const std::vector<std::string> members = {".x = " + Formatted({0x11}, DTypeTable::U08),
                                              ".y = " + Formatted({0x22, 0x33}, DTypeTable::U16)};
    EXPECT_EQ(ChildTexts(s->Entry()), members);
    EXPECT_EQ(ChildTexts(q->Entry()), (std::vector<std::string>{"->x = " + Formatted({0x11}, DTypeTable::U08),
                                                                "->y = " + Formatted({0x22, 0x33}, DTypeTable::U16)}));

    // A structure cannot be modified as a unit, and nothing is written.
    comm->writes.clear();
    EXPECT_FALSE(s->CanModify());
    EXPECT_EQ(s->ModifyValue("1"), GrError::CannotWriteType);
    EXPECT_TRUE(comm->writes.empty());
    EXPECT_EQ(pane->FullExpression(Tree().NextSibling(Tree().FirstChild(s->Entry()))), "s.y");
}

// One byte order: what R1 and R2 hold at first, the number they form, and what they must hold
// after a new value is written.
struct RegisterCase {
    const char* name;
    // True puts the most significant byte in the lower-numbered register, R1.
    bool msbFirst;
    uint8_t r1;
    uint8_t r2;
    uint32_t value;               // the value R1 and R2 make together
    const char* written;          // a new value
    uint8_t newR1;
    uint8_t newR2;
};

TEST_F(WatchItemTest, RegisterVariablesInBothByteOrders)
{
    const RegisterCase cases[] = {
        {"most significant first", true, 0x12, 0x34, 0x1234, "0ABCD", 0xAB, 0xCD},
        {"least significant first", false, 0x12, 0x34, 0x3412, "0ABCD", 0xCD, 0xAB},
    };
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The byte order belongs to the model, not to the item, so it is set before the watch is
        // added and before the expected bytes are built.
        DModel::DataInfo().SetMsbFirst(c.msbFirst);
        DModel::Registers().PutRegVal(1, c.r1, false);
        DModel::Registers().PutRegVal(2, c.r2, false);
        // The address 0:0 is a filler: the register index and the flag below make the item take
        // its bytes from R1 and R2.
        TypedValue value = ValueAt(0, 0, DTypeTable::X16);
        value.registerIndex = 1;
        value.isRegisterVariable = true;
        ASSERT_EQ(Add("r", value), 0);
        DWatchItem* r = Top("r = ");
        ASSERT_NE(r, nullptr);
        std::vector<uint8_t> bytes(2);
        // Stores the number in the target's byte order. Both cases give the bytes 12 34, the
        // registers in ascending order: 0x1234 high byte first, 0x3412 low byte first.
        DModel::DataInfo().PutTargetU16(bytes.data(), c.value);
        EXPECT_EQ(r->ValueText(), Formatted(bytes, DTypeTable::X16));
        ASSERT_EQ(r->ModifyValue(c.written), 0);
        EXPECT_EQ(DModel::Registers().GetRegVal(1), c.newR1);
        EXPECT_EQ(DModel::Registers().GetRegVal(2), c.newR2);
        // Null deletes all watches, so the next case's Top("r = ") cannot find this one.
        pane->DeleteWatch(nullptr);
    }
    // Past the last register there is nothing to assemble the value from.
    TypedValue value = ValueAt(0, 0, DTypeTable::X32);
    value.registerIndex = 3;
    value.isRegisterVariable = true;
    std::unique_ptr<DWatchItem> item;
    // Create accepts the value; the refusal comes when the item is read, as four bytes from
    // register 3 would need registers 3 to 6.
    ASSERT_EQ(DWatchItem::Create("far", value, 0, false, item), 0);
    EXPECT_EQ(item->ReadValue(value.value), GrError::IllegalRegisterVariable);
}

TEST_F(WatchItemTest, WatchesThatDoNotFitTheValueBytesAreRefused)
{
    // The odd sizes go straight into the type table, which accepts both records, so the refusal
    // below comes from adding the watch and not from defining the type.
    TypeRecord wide;
    wide.typeClass = DTypeTable::Pointer;
    wide.nest = DTypeTable::kNoLevel;
    wide.name = "wide";
    wide.size = 5;
    wide.index = DTypeTable::U08;
    const int widePointer = Types().Add(wide);
    ASSERT_GE(widePointer, 0);
    EXPECT_EQ(pane->AddWatch("wide", ValueAt(0, 0x10, widePointer)), GrError::WatchTooLong);
    EXPECT_EQ(Tree().EntryCount(), 0);
    TypeRecord big;
    big.typeClass = DTypeTable::Primitive;
    big.nest = DTypeTable::kNoLevel;
    big.name = "big";
    big.size = 33;
    const int bigType = Types().Add(big);
    ASSERT_GE(bigType, 0);
    EXPECT_EQ(pane->AddWatch("big", ValueAt(0, 0x10, bigType)), GrError::WatchTooLong);
    // Both watches were refused before the target was read, and neither left an entry in the tree.
    EXPECT_TRUE(comm->reads.empty());
}

TEST_F(WatchItemTest, AValueThatWouldRunPastTheTopIsNotWritten)
{
    struct Case {
        const char* name;
        uint32_t address;
        int type;
        int result;
    };
    // With 0xFFFF as the top, X16 at FFFE uses FFFE and FFFF and fits. X16 at FFFF and X32 at FFFD
    // would each need one byte at 0x10000.
    const Case cases[] = {
        {"X16 ending at the top", 0xFFFE, DTypeTable::X16, 0},
        {"U08 at the top", 0xFFFF, DTypeTable::U08, 0},
        {"X16 one byte past the top", 0xFFFF, DTypeTable::X16, GrError::ValueTooLarge},
        {"X32 past the top", 0xFFFD, DTypeTable::X32, GrError::ValueTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Add("v", ValueAt(0, c.address, c.type)), 0);
        DWatchItem* item = Top("v = ");
        ASSERT_NE(item, nullptr);
        // Watching a value that crosses the top is allowed; only modifying it is refused.
        ASSERT_EQ(item->EffectiveAddress(), MappedAddress(0, c.address));
        comm->writes.clear();
        EXPECT_EQ(item->ModifyValue("1"), c.result);
        // A refused value must leave no write at all, not even of the bytes that would have
        // fitted.
        EXPECT_EQ(comm->writes.empty(), c.result != 0);
        // Bytes 0 and 1 stay zero, which shows that a value does not wrap round to the start of
        // the page.
        EXPECT_EQ(Peek(0, 0), 0);
        EXPECT_EQ(Peek(0, 1), 0);
        pane->DeleteWatch(nullptr);
    }
}

// Adds module m with functions f and g, two locals of f, a global, and automatic watching of
// locals switched on.
class WatchScopeTest : public WatchItemTest {
protected:
    void SetUp() override
    {
        WatchItemTest::SetUp();
        // The scoped names are written module#function#name, and the numbers are hexadecimal: loc
        // lies at 0x40 and cnt at 0x41, where the bytes 05 and 06 are poked.
        RunAll({"FILE m.c", "FUNCTION f 100", "ENDFUNCTION 120", "FUNCTION g 200", "ENDFUNCTION 220", "ENDFILE",
                "DEFSCOPED m#f#loc 40 %U08", "DEFSCOPED m#f#cnt 41 %U08", "DEFINE glob 30 %U08"});
        Poke(0, 0x40, {0x05, 0x06});
        services->SetAutoWatchLocals(true);
    }
    // Acts as a stop inside the named function by setting the source manager's current file and
    // function. It does not touch the watches: a test has to run a bare WATCH afterwards to bring
    // them up to date.
    void EnterFunction(const char* name)
    {
        DSourceManager& sources = DModel::SourceManager();
        const int function = sources.FindFunction(name, -1);
        sources.SetCurrentFile(sources.FunctionFile(function));
        sources.SetCurrentFunction(function);
    }
};

TEST_F(WatchScopeTest, LocalsComeOncePerEntryAndGoWhenLeft)
{
    // The scope lets plain "loc" be found while f is not the current function. Its type X08 tells
    // this typed watch from the automatic one, which shows as U08.
    RunAll({"WATCH glob", "SCOPE m#f", "WATCH loc %X08"});
    EnterFunction("g");
    ASSERT_EQ(Run("WATCH"), 0);
    EXPECT_EQ(Tree().Lines(), (std::vector<std::string>{"glob = " + Formatted({0}, DTypeTable::U08),
                                                      "loc = (not in scope)"}));
    EnterFunction("f");
    ASSERT_EQ(Run("WATCH"), 0);
    ASSERT_EQ(Run("WATCH"), 0);   // again inside f: re-read, nothing added
    const std::string loc = Formatted({0x05}, DTypeTable::U08);
    // The typed watches keep their places; f's locals follow in the order they were defined, so
    // loc appears twice.
    EXPECT_EQ(Tree().Lines(), (std::vector<std::string>{"glob = " + Formatted({0}, DTypeTable::U08),
                                                      "loc = " + Formatted({0x05}, DTypeTable::X08), "loc = " + loc,
                                                      "cnt = " + Formatted({0x06}, DTypeTable::U08)}));
    EXPECT_TRUE(Top("cnt")->IsAutomatic());
    EnterFunction("g");
    ASSERT_EQ(Run("WATCH"), 0);
    // The automatic locals went; the typed watch of the same name stays and says why it is empty.
    EXPECT_EQ(Tree().Lines(), (std::vector<std::string>{"glob = " + Formatted({0}, DTypeTable::U08),
                                                      "loc = (not in scope)"}));
    EnterFunction("f");
    ASSERT_EQ(Run("WATCH"), 0);
    // Entering f a second time adds its locals again: glob, the typed loc, and the automatic loc
    // and cnt.
    EXPECT_EQ(Tree().EntryCount(), 4);
}

TEST_F(WatchScopeTest, RecordWritesScopeLinesAndEndsWithALoneWatch)
{
    // Without automatic locals the tree holds just the two typed watches, which makes the recorded
    // text predictable.
    services->SetAutoWatchLocals(false);
    // The last command leaves the scope m#f again, so the recording needs a SCOPE line of its own
    // before loc.
    RunAll({"WATCH glob %U16", "SCOPE m#f", "WATCH loc", "SCOPE #"});
    const std::string path = (std::filesystem::temp_directory_path() / "watch-record.dbr").string();
    ASSERT_EQ(Run("RECORD \"" + path + "\" W"), 0);
    ASSERT_EQ(Run("STOP"), 0);
    const std::string text = ReadTextFile(path);
    // The type is written out even where none was typed: "WATCH loc" comes back as "WATCH loc
    // %U08".
    EXPECT_NE(text.find("WATCH glob %U16\nSCOPE m#f\nWATCH loc %U08\nWATCH\n"), std::string::npos) << text;

    // Played into an empty pane, the file gives the same watches.
    const std::vector<std::string> before = Tree().Lines();
    ASSERT_EQ(Run("WATCH -"), 0);
    ASSERT_EQ(Tree().EntryCount(), 0);
    ASSERT_EQ(Run("PLAY \"" + path + "\""), 0);
    EXPECT_EQ(Tree().Lines().size(), before.size());
    EXPECT_EQ(Tree().EntryText(Tree().FirstChild(nullptr)), before.front());
    std::filesystem::remove(path);
}

// A sequence of commands run in one pane, with the outcome expected after the last of them.
struct CommandCase {
    const char* name;
    std::vector<const char*> lines;
    // Compared with the last command's result alone; -1 stands for any negative result.
    int lastResult;
    // The top entries in order, each cut after "= ", so the values play no part.
    std::vector<std::string> entriesStartWith;
};

TEST_F(WatchItemTest, WatchCommandForms)
{
    RunAll({"DEFINE g 30 %U08", "DEFINE h 31 %U08"});
    const CommandCase cases[] = {
        {"an expression", {"WATCH g"}, 0, {"g = "}},
        {"two, then a refresh", {"WATCH g", "WATCH h", "WATCH"}, 0, {"g = ", "h = "}},
        {"a type and a count", {"WATCH g %U16 5"}, 0, {"g = "}},
        {"a lone minus deletes all", {"WATCH g", "WATCH h", "WATCH -"}, 0, {}},
        {"a minus with more does nothing", {"WATCH g", "WATCH - g"}, 0, {"g = "}},
        {"an unknown symbol", {"WATCH nosuch"}, GrError::NoSuchSymbol, {}},
        {"an unknown type", {"WATCH g %nosuchtype"}, -1, {}},
        {"trailing text that is no number", {"WATCH g zz"}, -1, {}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        for (const char* line : c.lines)
            result = Run(line);
        if (c.lastResult == -1)
            EXPECT_LT(result, 0);
        else
            EXPECT_EQ(result, c.lastResult);
        std::vector<std::string> tops;
        // Keeps the text up to two characters past the position of '=': "g = 00" becomes "g = ".
        for (WatchEntry entry = Tree().FirstChild(nullptr); entry; entry = Tree().NextSibling(entry))
            tops.push_back(Tree().EntryText(entry).substr(0, Tree().EntryText(entry).find('=') + 2));
        EXPECT_EQ(tops, c.entriesStartWith);
        pane->DeleteWatch(nullptr);
    }
    // "%U16" made the watch read two bytes.
    comm->reads.clear();
    RunAll({"WATCH g %U16 5"});
    ASSERT_FALSE(comm->reads.empty());
    // The second part of a logged read is its length; the trailing 5 in the command does not make
    // it longer than the U16's two bytes.
    EXPECT_EQ(comm->reads.back().second, 2);
    EXPECT_EQ(Top("g")->TypeIndex(), DTypeTable::U16);
}

// A frame without any window keeps its watches in its document: WATCH adds, refreshes and deletes
// there, and each change reaches whoever follows the tree.
TEST_F(WatchItemTest, AFrameWithoutAWindowKeepsItsWatchesInTheDocument)
{
    int treeChanges = 0;
    frame->Document().Watches().SetTreeChanged([&treeChanges] { ++treeChanges; });
    RunAll({"DEFINE g 30 %U08", "WATCH g"});
    // Two commands ran but the tree changed once, since DEFINE makes a symbol and no watch.
    EXPECT_EQ(treeChanges, 1);
    ASSERT_EQ(frame->Document().WatchTree().EntryCount(), 1);
    Poke(0, 0x30, {0x17});
    RunAll({"WATCH"});
    EXPECT_EQ(treeChanges, 2);
    EXPECT_EQ(frame->Document().WatchTree().Lines(),
              std::vector<std::string>{"g = " + Formatted({0x17}, DTypeTable::U08)});
    RunAll({"WATCH -"});
    EXPECT_EQ(treeChanges, 3);
    EXPECT_EQ(frame->Document().WatchTree().EntryCount(), 0);
    // The callback refers to a local variable of this test, so it must be gone before that
    // variable is, as the fixture's frame lives longer.
    frame->Document().Watches().SetTreeChanged(nullptr);
}

// Deleting all watches shows the Watch tab only when there was one to delete: a new program's
// clean-up deletes them at every load and must leave the tab in front alone.
TEST_F(WatchItemTest, DeletingAllWatchesShowsThePaneOnlyWhenThereWereAny)
{
    int shows = 0;
    frame->Document().Watches().SetShown([&shows] { ++shows; });
    RunAll({"WATCH -"});
    EXPECT_EQ(shows, 0);
    RunAll({"DEFINE g 30 %U08", "WATCH g"});
    EXPECT_EQ(shows, 1);
    RunAll({"WATCH -"});
    // Deleting the one watch counts as a showing of its own, on top of the one from adding it.
    EXPECT_EQ(shows, 2);
    RunAll({"WATCH -"});
    EXPECT_EQ(shows, 2);
    frame->Document().Watches().SetShown(nullptr);
}

TEST_F(WatchItemTest, AGoRefreshesTheWatchesAtTheStop)
{
    RunAll({"DEFINE g 30 %U08", "WATCH g"});
    Poke(0, 0x30, {0x42});
    frame->ShowWatch();
    EXPECT_EQ(Tree().EntryText(Tree().FirstChild(nullptr)), "g = " + Formatted({0x42}, DTypeTable::U08));
    EXPECT_TRUE(Top("g")->IsChanged());
    frame->ShowWatch();
    // The second refresh reads 42 again, so the mark goes: a value is compared with the read
    // before it, not with the one the watch started from.
    EXPECT_FALSE(Top("g")->IsChanged());
}

}  // namespace

