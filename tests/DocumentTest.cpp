/*
 * Exercises how CTarselDoc saves and loads the calculator's binary document. Its ten fields hold
 * the modes, the stack, the variables, the statistics, the time value of money and the coordinate
 * mode. Expected files are built with ByteBuilder; per the file's own comments, a class is named
 * once and later records refer back to classes and objects by index. Tests cover exact bytes,
 * round trips, cut, hostile and old-schema files, and odd loaded objects given to every command.
 * They also cover saving to disk through repaired paths, failures and links, close decisions, and
 * copying or editing stack levels.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "ByteBuilder.h"
#include "Fixture.h"
#include "TemporaryFolder.h"
#include "document/Files.h"
#include "document/TarselDoc.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

namespace fs = std::filesystem;
using testing::StopAfterPolls;
using testing::TemporaryFolder;

// Fields 8 to 10 of a document whose statistics matrix, time-value-of-money values and
// coordinate mode are those of a new document.
ByteBuilder& NewDocumentTail(ByteBuilder& bytes) {
    // Field 8 is an empty statistics matrix with the linfit model.
    bytes.Dword(0).Dword(0).Dword(0).Dword(1).Double(0).Double(0).Wide(u"linfit");
    // Field 9 is the time value of money in StateText's order: N, rate, PV, PMT and FV at 0, and
    // 12 periods per year.
    bytes.Dword(1).Double(0).Double(0).Double(0).Double(0).Double(0).Double(12);
    // Field 10 is the coordinate mode. 0 is rectangular, and SmallDocumentHasExactBytes writes 1
    // for polar.
    return bytes.Dword(0);
}

Bytes NewDocumentBytes() {
    ByteBuilder bytes;
    // These are the five mode words of a new document: Std with 0 digits, base 3 (marked HEX in
    // SmallDocumentHasExactBytes), word size 64 and angle 2 (marked RAD). An empty stack and no
    // variables follow.
    bytes.Dword(0).Dword(0).Dword(3).Dword(64).Dword(2).Dword(0).Dword(0);
    return NewDocumentTail(bytes).bytes;
}

// A document whose stack holds the objects written by `objects` (which writes `count`
// object references), with no variables, in the modes of a new document.
Bytes DocumentWithStack(std::uint32_t count, const std::function<void(ByteBuilder&)>& objects) {
    // The modes are the same. The stack count comes before the objects, which must supply that
    // many references, and the variable count 0 comes after them.
    ByteBuilder bytes;
    bytes.Dword(0).Dword(0).Dword(3).Dword(64).Dword(2).Dword(count);
    objects(bytes);
    bytes.Dword(0);
    return NewDocumentTail(bytes).bytes;
}

// Reads the file as raw bytes, so any change to it shows in a comparison.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DocumentTest : public ::testing::Test {
protected:
    // Every test starts from a new document, so StoreBytes can be compared with NewDocumentBytes
    // after a refused open.
    DocumentTest() {
        SetLocaleCharacters({});
        document.NewDocument();
    }

    // The last error number, 0 after success, decides the answer. Errors come back as whole lines
    // such as "WAIT error:  Bad argument value.".
    std::string Run(const std::string& line) {
        ExecuteLine(FromUtf8(line));
        CDocData& doc = document.Data();
        if (doc.GetLastErrorNumber() == 0) return {};
        return ToUtf8(ErrorLine(doc.GetLastErrorNumber(), doc.GetLastErrorName()));
    }

    // Objects are joined in the stack's own order, deepest first and level 1 last, as the expected
    // strings of the editing test show.
    std::string StackText() const {
        std::string text;
        for (const CItem& item : document.Data().Stack()) {
            if (!text.empty()) text += ' ';
            text += ToUtf8(item->ToText(TextForm::Plain));
        }
        return text;
    }

    // The whole state of the calculator, as a script test would see it.
    std::string StateText() {
        // Returns the stack, the variables with their values, the modes as numbers, the statistics
        // with columns and slope, and the six time-value-of-money values, separated by bars.
        // std::to_string prints doubles with six decimals, so smaller differences do not show.
        CDocData& doc = document.Data();
        std::string text = StackText() + " |";
        for (const CItem& variable : doc.GlobalVariables())
            text += ' ' + ToUtf8(As<CName>(variable)->GetText()) + '=' +
                    ToUtf8(As<CName>(variable)->GetValue()->ToText(TextForm::Plain));
        text += " | " + std::to_string(static_cast<int>(doc.GetDisplayMode())) + ' ' +
                std::to_string(doc.GetDigits()) + ' ' +
                std::to_string(static_cast<int>(doc.GetBase())) + ' ' +
                std::to_string(doc.GetWordSize()) + ' ' +
                std::to_string(static_cast<int>(doc.GetAngleMode())) + ' ' +
                std::to_string(static_cast<int>(doc.GetCoordinateMode()));
        const CStatisticsMatrix& statistics = doc.Statistics();
        text += " | " + std::to_string(statistics.RowCount()) + 'x' +
                std::to_string(statistics.Columns()) + ' ' + ToUtf8(statistics.Model());
        for (const double value : statistics.Values()) text += ' ' + std::to_string(value);
        text += " x" + std::to_string(statistics.XColumn()) + " y" +
                std::to_string(statistics.YColumn()) + ' ' + std::to_string(statistics.Slope());
        const CTVM& tvm = doc.TVM();
        for (const double value :
             {tvm.GetN(), tvm.GetRate(), tvm.GetPV(), tvm.GetPMT(), tvm.GetFV(), tvm.GetPerYear()})
            text += ' ' + std::to_string(value);
        return text;
    }

    CTarselDoc document;
};

TEST_F(DocumentTest, NewDocumentIsTenFieldsOfDefaults) {
    // Changes every field the file holds, so the reset below has something to undo in each of
    // them.
    ASSERT_EQ(Run("1 'x' sto 2 3 fix [[1 2]] stosum deg plr 8 stws 5 ston"), "");
    document.SetModified();
    document.NewDocument();
    EXPECT_EQ(document.StoreBytes(), NewDocumentBytes());
    // NewDocument also clears the modified flag and leaves a single undo snapshot.
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.Data().SnapshotCount(), 1u);
}

TEST_F(DocumentTest, SmallDocumentHasExactBytes) {
    // A list stored in a variable and recalled to the stack is written once.
    ASSERT_EQ(Run("4 fix rad plr 16 stws { 1 \"ab\" } 'v' sto v 2.5 [[1 2]] stosum"), "");
    ASSERT_EQ(Run("8 ston 7 stopmt"), "");
    // Each class name is written once. The 2.5 refers back to CReal by index and the variable's
    // value to the list by its object index, so loading rebuilds one shared list.
    const Bytes expected = ByteBuilder{}
                               .Dword(1)  // FIX 4
                               .Dword(4)
                               .Dword(3)  // HEX
                               .Dword(16)
                               .Dword(2)                 // RAD
                               .Dword(2)                 // the stack
                               .NewClass("CObjectList")  // class 1, the list is object 2
                               .Dword(2)
                               .NewClass("CReal")  // class 3, object 4
                               .Double(1)
                               .NewClass("CCharString")  // class 5, object 6
                               .Wide(u"ab")
                               .Word(0x8003)  // 2.5, object 7
                               .Double(2.5)
                               .Dword(1)  // the variables
                               .NewClass("CName")
                               .Wide(u"v")
                               .Dword(1)
                               .Word(2)   // the list again
                               .Dword(1)  // statistics: one row of two columns
                               .Dword(2)
                               .Dword(0)
                               .Dword(1)
                               .Double(0)
                               .Double(0)
                               .Wide(u"linfit")
                               .Double(1)
                               .Double(2)
                               .Dword(1)  // time value of money
                               .Double(8)
                               .Double(0)
                               .Double(0)
                               .Double(7)
                               .Double(0)
                               .Double(12)
                               .Dword(1)  // polar
                               .bytes;
    EXPECT_EQ(document.StoreBytes(), expected);

    // The load is checked in a second document; a false result from OpenBytes means success.
    CTarselDoc reopened;
    ASSERT_FALSE(reopened.OpenBytes(expected));
    const CDocData& doc = reopened.Data();
    ASSERT_EQ(doc.Depth(), 2u);
    // After loading, the stack entry and the variable hold the same list, not two copies.
    EXPECT_TRUE(doc.Level(2).SameObject(As<CName>(doc.GlobalVariables()[0])->GetValue()));
    EXPECT_EQ(doc.GetWordSize(), 16);
    EXPECT_EQ(doc.GetCoordinateMode(), CoordinateMode::Polar);
    EXPECT_EQ(doc.TVM().GetN(), 8);
    EXPECT_EQ(doc.SnapshotCount(), 1u);
}

TEST_F(DocumentTest, WholeStateRoundTrips) {
    // Every class of object, on the stack and in variables, with every mode changed.
    ASSERT_EQ(Run("3 sci oct 20 stws grad plr"), "");
    ASSERT_EQ(Run("-0 #777o (1,-2) \"s\\\"t\" 'n' :tag: 5 { 1 { } } [ 1 2 ] [[ 1 2 ][ 3 4 ]] "
                  "9.81_m/s^2 20_\u00B0C"),
              "");
    ASSERT_EQ(Run("<< 1 + >> << if dup then 1 else 2 end >> << iferr 1 then 2 end >> "
                  "<< do 1 until 1 end >> "
                  "<< while 0 repeat 1 end >> << 1 3 for k k next >> << 1 3 start 2 step >> "
                  "<< -> a b << a b + >> >>"),
              "");
    // x is stored twice, so the save must keep the later 3. p reads x and y when it runs at the
    // end.
    ASSERT_EQ(Run("1 'x' sto \"two\" 'y' sto << x y >> 'p' sto 3 'x' sto"), "");
    ASSERT_EQ(Run("[[1 2 3][4 5 6]] stosum 3 xcol 1 ycol lr drop drop"), "");
    ASSERT_EQ(Run("360 ston 6.5 stoi%yr 100000 stopv 0 stofv calcpmt drop 4 stopyr"), "");
    const std::string before = StateText();
    const Bytes saved = document.StoreBytes();

    // The state is replaced first, and ASSERT_NE proves the reload has something to restore.
    document.NewDocument();
    ASSERT_NE(StateText(), before);
    ASSERT_FALSE(document.OpenBytes(saved));
    EXPECT_EQ(StateText(), before);
    // Saving the loaded document gives the same bytes, so nothing is lost or reordered between
    // load and save.
    EXPECT_EQ(document.StoreBytes(), saved);
    // Running p on a cleared stack shows that the program and both variables came back usable.
    EXPECT_EQ(Run("std clear p"), "");
    EXPECT_EQ(StackText(), "3 \"two\"");
}

TEST_F(DocumentTest, FilesCutAfterTheVariablesTakeDefaultsForTheRest) {
    ASSERT_EQ(Run("1 'x' sto 2 [[1 2][3 4]] stosum 2 xcol 9 ston plr"), "");
    const Bytes whole = document.StoreBytes();
    // Where fields 8, 9 and 10 begin: statistics take 4 ints, 2 doubles, "linfit" (10
    // bytes) and 4 doubles; time value of money an int and 6 doubles.
    const size_t field10 = whole.size() - 4;
    // The cut points are counted back from the end of the whole file: the coordinate mode, the
    // time value of money, then the statistics of the 2x2 matrix.
    const size_t field9 = field10 - 4 - 6 * 8;
    const size_t field8 = field9 - (16 + 16 + 4 + 12 + 32);
    struct Case {
        size_t cut;
        size_t rows;
        double n;
        CoordinateMode coordinates;
    };
    // A cut at a field boundary keeps every field before it and gives the later fields their
    // new-document values. The stack and the variable survive in every case; the statistics rows
    // survive from field9 on, N = 9 from field10, and polar mode only with the whole file.
    for (const Case& c : {Case{field8, 0, 0, CoordinateMode::Rectangular},
                          Case{field9, 2, 0, CoordinateMode::Rectangular},
                          Case{field10, 2, 9, CoordinateMode::Rectangular},
                          Case{whole.size(), 2, 9, CoordinateMode::Polar}}) {
        SCOPED_TRACE(c.cut);
        ASSERT_FALSE(document.OpenBytes(Bytes(whole.begin(), whole.begin() + c.cut)));
        const CDocData& doc = document.Data();
        EXPECT_EQ(StackText(), "2");
        EXPECT_EQ(doc.GlobalVariables().Count(), 1u);
        EXPECT_EQ(doc.Statistics().RowCount(), c.rows);
        EXPECT_EQ(doc.Statistics().XColumn(), c.rows ? 1 : 0);
        EXPECT_EQ(ToUtf8(doc.Statistics().Model()), "linfit");
        EXPECT_EQ(doc.TVM().GetN(), c.n);
        EXPECT_EQ(doc.TVM().GetPerYear(), 12);
        EXPECT_EQ(doc.GetCoordinateMode(), c.coordinates);
    }
    // Cut anywhere within the first seven fields, the file is refused.
    for (size_t cut = 0; cut < field8; ++cut) {
        // Any shorter cut is refused and leaves a new document. Pushing 5 first shows that the
        // reset really happens on each try.
        ASSERT_EQ(Run("5"), "");
        EXPECT_EQ(document.OpenBytes(Bytes(whole.begin(), whole.begin() + cut)),
                  FileFailure::UnexpectedFormat);
        EXPECT_EQ(document.StoreBytes(), NewDocumentBytes()) << cut;
    }
}

TEST_F(DocumentTest, OlderRecordsOfIntegersAndCountedLoopsLoad) {
    // Schema 1 of an integer holds 32 bits; schema 1 of a counted loop has no step value.
    const Bytes bytes = DocumentWithStack(2, [](ByteBuilder& b) {
        // Schema 1 of CInteger holds one 32-bit value, shown as #FFFFFFFFh.
        b.NewClass("CInteger", 1).Dword(0xFFFFFFFF);
        b.NewClass("CForProgram", 1).Dword(0).Dword(0).Wide(u"k").Dword(1);
        b.NewClass("CName").Wide(u"k").Dword(0).Word(0);
    });
    ASSERT_FALSE(document.OpenBytes(bytes));
    EXPECT_EQ(StackText(), "#FFFFFFFFh for k k next");
    // Stored and run, the old loop counts from 1 to 3 in steps of 1, even though its record holds
    // no step.
    EXPECT_EQ(Run("'f' sto 1 3 f"), "");
    EXPECT_EQ(StackText(), "#FFFFFFFFh 1 2 3");
}

TEST_F(DocumentTest, HostileFilesAreRefusedAndLeaveANewDocument) {
    const auto real = [](ByteBuilder& b) { b.NewClass("CReal").Double(1); };
    // Builds a file that differs from a valid one only in its display, base and angle words.
    // withModes(3, 0, 0) at the end loads, so the refusals come from the larger values.
    const auto withModes = [&](std::uint32_t display, std::uint32_t base, std::uint32_t angle) {
        ByteBuilder b;
        b.Dword(display).Dword(0).Dword(base).Dword(64).Dword(angle).Dword(1);
        real(b);
        b.Dword(0);
        return NewDocumentTail(b).bytes;
    };
    // Builds a file with an empty stack plus the given variable count and records, so faults in
    // the variable field can be tried.
    const auto withVariables = [&](std::uint32_t count,
                                   const std::function<void(ByteBuilder&)>& variables) {
        ByteBuilder b;
        b.Dword(0).Dword(0).Dword(3).Dword(64).Dword(2).Dword(0).Dword(count);
        variables(b);
        return NewDocumentTail(b).bytes;
    };
    // The faults tried are an empty file, an unknown or overlong class name, schema 0, empty or
    // undefined references, a count far above the objects present and impossible string lengths.
    // Also tried are self-containing objects, wrong inner classes, empty elements, a loop step of
    // 0, modes past their range and bad variables.
    const std::vector<Bytes> hostile = {
        {},
        DocumentWithStack(1, [](ByteBuilder& b) { b.NewClass("CWindow"); }),
        DocumentWithStack(1, [](ByteBuilder& b) { b.NewClass(std::string(64, 'C')); }),
        DocumentWithStack(1, [](ByteBuilder& b) { b.NewClass("CReal", 0).Double(1); }),
        DocumentWithStack(1, [](ByteBuilder& b) { b.Word(0); }),  // empty level
        DocumentWithStack(1, [](ByteBuilder& b) { b.Word(1); }),  // index not given
        DocumentWithStack(2, [](ByteBuilder& b) { b.NewClass("CReal").Double(1).Word(3); }),
        DocumentWithStack(0x40000000, [](ByteBuilder&) {}),  // absurd count
        DocumentWithStack(1,
                          [](ByteBuilder& b) {  // absurd string
                              b.NewClass("CCharString")
                                  .Byte(0xFF)
                                  .Word(0xFFFE)
                                  .Byte(0xFF)
                                  .Word(0xFFFF)
                                  .Dword(0x7FFFFFFF);
                          }),
        DocumentWithStack(1,
                          [](ByteBuilder& b) {  // a list holding itself
                              b.NewClass("CObjectList").Dword(1).Word(2);
                          }),
        DocumentWithStack(
            1,
            [](ByteBuilder& b) {  // a name whose value is its own list
                b.NewClass("CObjectList").Dword(1).NewClass("CName").Wide(u"x").Dword(1).Word(2);
            }),
        DocumentWithStack(1,
                          [](ByteBuilder& b) {  // a tag holding a class
                              b.NewClass("CTag").Wide(u"t").Word(1);
                          }),
        DocumentWithStack(
            1,
            [](ByteBuilder& b) {  // a unit value with a real as factor
                b.NewClass("CRealUnit").Double(1).Dword(1).NewClass("CReal").Double(2);
            }),
        DocumentWithStack(1,
                          [](ByteBuilder& b) {  // an empty element, which would run
                              b.NewClass("CProgram").Dword(1).Word(0);
                          }),
        DocumentWithStack(1, [](ByteBuilder& b) { b.NewClass("CTag").Wide(u"").Word(0); }),
        DocumentWithStack(
            1,
            [](ByteBuilder& b) {  // a counted loop that never counts
                b.NewClass("CForProgram", 2).Dword(1).Dword(1).Wide(u"").Double(0).Dword(0);
            }),
        withModes(4, 3, 2),
        withModes(0, 4, 2),
        withModes(0, 3, 3),
        withModes(0xFFFFFFFF, 3, 2),
        withVariables(1, real),  // a variable that is no name
        withVariables(1, [](ByteBuilder& b) { b.NewClass("CName").Wide(u"x").Dword(1).Word(0); }),
        withVariables(2,
                      [&](ByteBuilder& b) {  // the same name twice
                          b.NewClass("CName").Wide(u"x").Dword(1);
                          real(b);
                          b.Word(0x8001).Wide(u"x").Dword(1).Word(4);
                      }),
    };
    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        // Before each file the document is changed and given a path. The checks can then see that
        // a refusal resets the state, forgets the path and leaves one snapshot.
        ASSERT_EQ(Run("1 'x' sto 2 3 fix"), "");
        document.SetPathName("/somewhere/old.TRS");
        EXPECT_EQ(document.OpenBytes(hostile[i]), FileFailure::UnexpectedFormat);
        EXPECT_EQ(document.StoreBytes(), NewDocumentBytes());
        EXPECT_TRUE(document.PathName().empty());
        EXPECT_EQ(document.Data().SnapshotCount(), 1u);
    }
    // The same files written out correctly do load.
    EXPECT_FALSE(document.OpenBytes(withModes(3, 0, 0)));
    EXPECT_FALSE(document.OpenBytes(DocumentWithStack(1, real)));
}

// Nothing may run for ever, or wait.
class QuickStop : public StopAfterPolls {
public:
    QuickStop() : StopAfterPolls(10'000) {}
    // Sleep and Tone return at once and report success, so wait and beep cost no time.
    bool Sleep(std::chrono::milliseconds) override { return true; }
    bool Tone(double, std::chrono::milliseconds) override { return true; }
};

// Odd objects that a file can hold although no entry line makes them. Every command,
// given them as arguments, either works or fails with an error: none may crash.
TEST_F(DocumentTest, OddObjectsFromAFileSurviveEveryCommand) {
    // Among these are a unit with an empty name and a NaN exponent, a name spelled like a command
    // that carries a value, and control structures with empty parts. Others are NaN and infinite
    // numbers and a string with control characters and a lone surrogate.
    const std::vector<std::function<void(ByteBuilder&)>> odd = {
        [](ByteBuilder& b) { b.NewClass("CSingleUnit").Wide(u"m").Double(2); },
        [](ByteBuilder& b) { b.NewClass("CName").Wide(u"").Dword(0).Word(0); },
        [](ByteBuilder& b) {
            b.NewClass("CName").Wide(u"sin").Dword(0).NewClass("CReal").Double(0.5);
        },
        [](ByteBuilder& b) { b.NewClass("CIfProgram").Dword(7).Dword(0).Dword(0).Dword(0); },
        [](ByteBuilder& b) { b.NewClass("CCaseProgram").Dword(0).Dword(0); },
        [](ByteBuilder& b) { b.NewClass("CWhileProgram").Dword(0).Dword(0); },
        [](ByteBuilder& b) { b.NewClass("CDoProgram").Dword(0).Dword(0); },
        [](ByteBuilder& b) {
            b.NewClass("CForProgram", 2).Dword(0).Dword(1).Wide(u"").Double(std::nan("")).Dword(0);
        },
        [](ByteBuilder& b) { b.NewClass("CLocalProgram").Dword(0).NewClass("CProgram").Dword(0); },
        [](ByteBuilder& b) { b.NewClass("CRealUnit").Double(1).Dword(0); },
        [](ByteBuilder& b) {
            b.NewClass("CRealUnit")
                .Double(1)
                .Dword(1)
                .NewClass("CSingleUnit")
                .Wide(u"")
                .Double(std::nan(""));
        },
        [](ByteBuilder& b) {
            b.NewClass("CRealUnit")
                .Double(-1)
                .Dword(1)
                .NewClass("CSingleUnit")
                .Wide(u"m")
                .Double(1e300);
        },
        // Matrices without rows or columns are refused when read (ArchiveTest).
        [](ByteBuilder& b) { b.NewClass("CVector").Dword(0); },
        [](ByteBuilder& b) { b.NewClass("CReal").Double(std::nan("")); },
        [](ByteBuilder& b) { b.NewClass("CComplex").Double(INFINITY).Double(std::nan("")); },
        [](ByteBuilder& b) { b.NewClass("CCharString").Wide(u"\x1B]0;\x07\xD800"); },
    };
    const CCommandList& commands = document.Data().Commands();
    for (size_t i = 0; i < odd.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(document.OpenBytes(DocumentWithStack(1, odd[i])));
        // Level 1 of the loaded document is kept so it can be put back into v before each command.
        const CItem object = document.Data().Level(1);
        // The argument setups around the object are: none, a 1 above it, a 1 below it, a second
        // copy, and a 2 between two copies.
        for (const char* arguments : {"", "1", "1 swap", "dup", "'v' rcl 2 swap"}) {
            for (size_t c = 0; c < commands.Count(); ++c) {
                // Restored each time, because the previous command may have changed or purged v.
                document.Data().StoreVariable(u"v", object);
                // clear empties the stack, so each command sees only the prepared arguments.
                ASSERT_EQ(Run(std::string("clear 'v' rcl ") + arguments), "");
                QuickStop platform;
                // Installed for each command, so loops stop after a bounded number of polls and
                // waits return at once. The scope ends with the iteration.
                const PlatformScope installed(platform);
                // The command may fail with an error; only a crash or a broken stack fails the
                // test.
                Run(ToUtf8(commands.At(c).GetName()));
                for (const CItem& item : document.Data().Stack()) {
                    // Every remaining level must hold an object, and both text forms must be
                    // produced without crashing.
                    ASSERT_TRUE(item) << ToUtf8(commands.At(c).GetName()) << ' ' << arguments;
                    item->ToText(TextForm::Display);
                    item->ToText(TextForm::Hp48);
                }
            }
        }
        // After all the commands have run, the document can still be saved.
        EXPECT_TRUE(document.StoreBytes().size() > 0);
    }
}

TEST(DocumentPath, DoubledExtensionLosesItsSecondHalf) {
    // Only a second trailing .TRS, in any letter case, is removed, and only one per call, so three
    // become two. A name that is nothing but .TRS.TRS, or has .TXT before .TRS, stays as typed,
    // and non-ASCII letters pass unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"x.TRS.TRS", "x.TRS"},
        {"/a/b.trs.Trs", "/a/b.trs"},
        {".TRS.TRS", ".TRS.TRS"},
        {"x.TRS", "x.TRS"},
        {"x.TRS.TRS.TRS", "x.TRS.TRS"},
        {"x.TXT.TRS", "x.TXT.TRS"},
        {"d\u00E9j\u00E0.TRS.TRS", "d\u00E9j\u00E0.TRS"},
    };
    for (const auto& [typed, saved] : cases) EXPECT_EQ(RepairPath(typed).string(), saved) << typed;
}

TEST_F(DocumentTest, SavedFileOpensAsTheSameDocument) {
    const TemporaryFolder folder;
    ASSERT_EQ(Run("1 'x' sto 2 \"three\""), "");
    document.SetModified();
    // Saving to a doubled name writes the repaired name instead; a false result means success.
    ASSERT_FALSE(document.Save(folder / "calc.TRS.TRS"));
    EXPECT_EQ(document.PathName(), folder / "calc.TRS");
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(fs::exists(folder / "calc.TRS.TRS"));
    // The file holds exactly the bytes that StoreBytes gives.
    EXPECT_EQ(fs::file_size(folder / "calc.TRS"), document.StoreBytes().size());

    const Bytes saved = document.StoreBytes();
    document.NewDocument();
    ASSERT_FALSE(document.Open(folder / "calc.TRS"));
    EXPECT_EQ(document.StoreBytes(), saved);
    EXPECT_EQ(document.PathName(), folder / "calc.TRS");
    EXPECT_EQ(document.Data().SnapshotCount(), 1u);

    // A missing file and a folder both fail to open, and the failure leaves a new document.
    EXPECT_EQ(document.Open(folder / "missing.TRS"), FileFailure::CannotOpen);
    EXPECT_EQ(document.StoreBytes(), NewDocumentBytes());
    EXPECT_EQ(document.Open(folder.Path()), FileFailure::CannotOpen);
    EXPECT_EQ(ToUtf8(FailureMessage(FileFailure::CannotOpen)), "Failed to open document.");
    EXPECT_EQ(ToUtf8(FailureMessage(FileFailure::UnexpectedFormat)), "Unexpected file format.");
    EXPECT_EQ(ToUtf8(FailureMessage(FileFailure::CannotSave)), "Failed to save document.");
}

// A save that fails half way (here: the file size limit, as a full disk would) leaves the
// previous file whole and no temporary file behind.
TEST_F(DocumentTest, FailedSaveKeepsThePreviousFile) {
    const TemporaryFolder folder;
    const fs::path file = folder / "calc.TRS";
    ASSERT_EQ(Run("1 2 3"), "");
    ASSERT_FALSE(document.Save(file));
    // Permissions are set to owner read and write, so the last save can show they are kept.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const std::string before = FileText(file);

    // The loop's 1000 values make the document too big for the 4096-byte limit below.
    ASSERT_EQ(Run("1 1000 for k k next"), "");
    document.SetModified();
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, writing past RLIMIT_FSIZE fails with an error instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto failure = document.Save(file);
    // The limit and the handler are restored right after the save, before any assertion can end
    // the test.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(failure, FileFailure::CannotSave);
    // The failed save keeps the document modified, leaves the old file unchanged and leaves no
    // other file in the folder.
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(FileText(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

    // Saved again, the file keeps its permissions.
    ASSERT_FALSE(document.Save(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(DocumentTest, SavingThroughALinkWritesTheLinkedFile) {
    const TemporaryFolder folder;
    ASSERT_EQ(Run("5"), "");
    ASSERT_FALSE(document.Save(folder / "real.TRS"));
    // link.TRS points at real.TRS. Saving through it must replace the target's contents while the
    // link stays a link.
    fs::create_symlink(folder / "real.TRS", folder / "link.TRS");
    ASSERT_EQ(Run("6"), "");
    ASSERT_FALSE(document.Save(folder / "link.TRS"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.TRS"));
    ASSERT_FALSE(document.Open(folder / "real.TRS"));
    // 5 and 6 in real.TRS prove that the second save wrote through the link.
    EXPECT_EQ(StackText(), "5 6");
}

TEST_F(DocumentTest, UnsavedChangesAreSavedDroppedOrAskedFor) {
    // An unmodified document closes with no action. Once it is modified, the argument decides:
    // false asks, and true discards an untitled document but saves one that has a path.
    EXPECT_EQ(document.BeforeClose(true), CloseAction::Proceed);
    EXPECT_EQ(document.BeforeClose(false), CloseAction::Proceed);
    document.SetModified();
    EXPECT_EQ(document.BeforeClose(true), CloseAction::Discard);  // untitled
    EXPECT_EQ(document.BeforeClose(false), CloseAction::Ask);
    document.SetPathName("calc.TRS");
    EXPECT_EQ(document.BeforeClose(true), CloseAction::Save);
    EXPECT_EQ(document.BeforeClose(false), CloseAction::Ask);
}

TEST_F(DocumentTest, CopiedLevelsHoldEveryDigitInRectangularForm) {
    ASSERT_EQ(Run("2 3 / (1,1) 2 fix plr"), "");
    // Level 2 is copied with all its digits despite FIX 2, and level 1 in rectangular form despite
    // polar mode. Levels 0 and 3 do not exist and give nullopt.
    EXPECT_EQ(document.CopyLevel(2), u"6.66666666666667E-1");
    EXPECT_EQ(document.CopyLevel(1), u"(1,1)");
    EXPECT_EQ(document.CopyLevel(3), std::nullopt);
    EXPECT_EQ(document.CopyLevel(0), std::nullopt);
    // Copying leaves unchanged the modes it bypasses.
    EXPECT_EQ(document.Data().GetDisplayMode(), DisplayMode::Fix);
    EXPECT_EQ(document.Data().GetDigits(), 2);
    EXPECT_EQ(document.Data().GetCoordinateMode(), CoordinateMode::Polar);
}

TEST_F(DocumentTest, EditingLevelOneTakesItOffForTheEntryLine) {
    ASSERT_EQ(Run("<< 1 + >> 'p' sto 1 3 / 'p' 'q'"), "");
    const size_t snapshots = document.Data().SnapshotCount();
    // A quoted name without a variable is edited as itself.
    EXPECT_EQ(document.EditLevel1(), u"'q'");
    // The name of a variable brings its contents.
    EXPECT_EQ(document.EditLevel1(), u"<< 1 + >>");
    // Both edits took their level off, leaving the third, and each edit added one undo snapshot.
    EXPECT_EQ(StackText(), "3.33333333333333E-1");
    EXPECT_EQ(document.Data().SnapshotCount(), snapshots + 2);
    EXPECT_EQ(document.Data().UndoPosition(), 1u);
    // Undo brings back 'p', undoing only the latest edit.
    Undo();
    EXPECT_EQ(StackText(), "3.33333333333333E-1 'p'");
    Redo();
    ASSERT_EQ(Run("1 fix"), "");
    // The edited number keeps every digit despite FIX 1. With the stack then empty, EditLevel1
    // gives nullopt.
    EXPECT_EQ(document.EditLevel1(), u"3.33333333333333E-1");
    EXPECT_EQ(document.EditLevel1(), std::nullopt);
    EXPECT_EQ(document.Data().GetDigits(), 1);
}

// Records of every class written out by hand as the format lays them out: each loads as
// the object it describes, and runs as that object. In each document the first class
// takes index 1 and the object after it index 2.
TEST_F(DocumentTest, HandWrittenRecordsOfEveryClassLoad) {
    // Writes a name's text, its quoted flag (1 prints it in quotes, 0 lets it run) and a closing 0
    // word.
    const auto name = [](ByteBuilder& b, std::u16string_view text, std::uint32_t quoted) {
        b.Wide(text).Dword(quoted).Word(0);
    };
    struct Case {
        std::function<void(ByteBuilder&)> record;
        const char* line;  // run on the loaded stack
        const char* stack;
    };
    const Case cases[] = {
        {[](ByteBuilder& b) { b.NewClass("CReal").Double(-1.5); }, "", "-1.5"},
        {[](ByteBuilder& b) { b.NewClass("CComplex").Double(1).Double(-2); }, "", "(1,-2)"},
        {[](ByteBuilder& b) { b.NewClass("CCharString").Wide(u"s t"); }, "", "\"s t\""},
        // Without the 16-bit mark, characters are single bytes of code page 1252.
        {[](ByteBuilder& b) { b.NewClass("CCharString").Byte(3).Byte('a').Byte(0xE9).Byte(0x80); },
         "", "\"a\u00E9\u20AC\""},
        {[&](ByteBuilder& b) { name(b.NewClass("CName"), u"x", 1); }, "", "'x'"},
        {[](ByteBuilder& b) { b.NewClass("CTag").Wide(u"t").NewClass("CReal").Double(2); }, "obj->",
         "2 \"t\""},
        {[](ByteBuilder& b) {
             // The second real reuses the CReal class by index instead of naming it again.
             b.NewClass("CObjectList").Dword(2).NewClass("CReal").Double(1).Word(0x8003).Double(2);
         },
         "", "{ 1 2 }"},
        {[](ByteBuilder& b) { b.NewClass("CVector").Dword(2).Double(3).Double(4); }, "", "[3 4]"},
        {[](ByteBuilder& b) { b.NewClass("CMatrix").Dword(2).Dword(1).Double(5).Double(6); }, "",
         "[[5][6]]"},
        {[](ByteBuilder& b) { b.NewClass("CInteger", 2).Dword(0x10).Dword(1); }, "", "#100000010h"},
        {[](ByteBuilder& b) {
             // One unit factor, m to the power -1, prints as 1/m.
             b.NewClass("CRealUnit")
                 .Double(2.5)
                 .Dword(1)
                 .NewClass("CSingleUnit")
                 .Wide(u"m")
                 .Double(-1);
         },
         "", "2.5_1/m"},
        {[&](ByteBuilder& b) {
             // A program of 1 and an unquoted +, so 3 swap eval adds them to give 4.
             b.NewClass("CProgram").Dword(2).NewClass("CReal").Double(1);
             name(b.NewClass("CName"), u"+", 0);
         },
         "3 swap eval", "4"},
        // if 1 then 2 else 3 end
        {[](ByteBuilder& b) {
             b.NewClass("CIfProgram").Dword(0).Dword(1).NewClass("CReal").Double(1);
             b.Dword(1).Word(0x8003).Double(2).Dword(1).Word(0x8003).Double(3);
         },
         "eval", "2"},
        // case 0 then 10 end 1 then 20 end 30 end
        {[](ByteBuilder& b) {
             b.NewClass("CCaseProgram").Dword(2);
             b.NewClass("CIfProgram").Dword(0).Dword(1).NewClass("CReal").Double(0);
             b.Dword(1).Word(0x8005).Double(10).Dword(0);
             b.Word(0x8003).Dword(0).Dword(1).Word(0x8005).Double(1);
             b.Dword(1).Word(0x8005).Double(20).Dword(0);
             b.Dword(1).Word(0x8005).Double(30);
         },
         "eval", "20"},
        // do 7 until 1 end: the test comes first in the record
        {[](ByteBuilder& b) {
             b.NewClass("CDoProgram").Dword(1).NewClass("CReal").Double(1);
             b.Dword(1).Word(0x8003).Double(7);
         },
         "eval", "7"},
        // while 0 repeat 5 end
        {[](ByteBuilder& b) {
             // The test is 0, so the body never runs and nothing is left.
             b.NewClass("CWhileProgram").Dword(1).NewClass("CReal").Double(0);
             b.Dword(1).Word(0x8003).Double(5);
         },
         "eval", ""},
        // for k k next, and start 10 2 step
        {[&](ByteBuilder& b) {
             // Schema 2 of the loop with step 1 and the unquoted k as its body. rot brings the
             // program above 1 and 3 before eval.
             b.NewClass("CForProgram", 2).Dword(0).Dword(0).Wide(u"k").Double(1).Dword(1);
             name(b.NewClass("CName"), u"k", 0);
         },
         "1 3 rot eval", "1 2 3"},
        {[&](ByteBuilder& b) {
             // An unnamed counter with step 2 from 1 to 5 runs three times, at 1, 3 and 5.
             b.NewClass("CForProgram", 2).Dword(1).Dword(1).Wide(u"").Double(2).Dword(1);
             b.NewClass("CReal").Double(10);
         },
         "1 5 rot eval", "10 10 10"},
        // -> a << a a + >>
        {[&](ByteBuilder& b) {
             // One quoted local a, then its body a a +. The 5 binds a, so eval gives 10.
             b.NewClass("CLocalProgram").Dword(1);
             name(b.NewClass("CName"), u"a", 1);
             b.NewClass("CProgram").Dword(3);
             name(b.Word(0x8003), u"a", 0);
             name(b.Word(0x8003), u"a", 0);
             name(b.Word(0x8003), u"+", 0);
         },
         "5 swap eval", "10"},
    };
    // Each record is loaded as the only stack level, then the case's line runs on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack);
        ASSERT_FALSE(document.OpenBytes(DocumentWithStack(1, c.record)));
        EXPECT_EQ(Run(c.line), "");
        EXPECT_EQ(StackText(), c.stack);
    }
}

}  // namespace
}  // namespace tarsel
