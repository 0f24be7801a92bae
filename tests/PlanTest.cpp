// Programs run through their plans and item by item must be indistinguishable: the same
// stack, variables and error, also when the break key stops them at any poll.
#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "Fixture.h"
#include "objects/Archive.h"
#include "programs/Loops.h"
#include "programs/Plan.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

// Random programs from the pieces plans treat specially (reals, variables, commands on
// reals, stack commands, get, stores, if, while, counted loops, "->", calls of programs)
// and pieces they hand to the item rule, nested a few levels deep. Loops end by
// themselves: "w" and "v" count down, and no piece but the loops stores into them or
// into a loop counter. (A "w" loop inside another that an error leaves under iferr,
// having set "w" again, can keep the outer one going: among the programs drawn here
// there is none.)
class ProgramWriter {
public:
    explicit ProgramWriter(std::mt19937& random) : random_(random) {}

    // Most runs start with a few reals to work on.
    std::string Program() {
        static const std::string starts[] = {"", "2 ", "3 4 ", "5 0.5 2 ", "1 2 3 4 "};
        return "<< " + starts[Pick(std::size(starts))] + Sequence(0) + " >>";
    }

private:
    std::string Sequence(int depth) {
        std::string text;
        for (int n = Between(0, 5); n > 0; --n) text += Item(depth) + ' ';
        return text;
    }

    std::string Item(int depth) {
        static const std::vector<std::string> atoms = {
            "0",
            "1",
            "2",
            "-3",
            "0.5",
            "7",
            "1e308",
            "1e-300 dup *",
            "a",
            "b",
            "c",
            "x",
            "L",
            "s",
            "n",
            "w",
            "k",
            "f",
            "g",
            "h",
            "p",
            "r",
            "u",
            "+",
            "-",
            "*",
            "/",
            "<",
            "==",
            "and",
            "or",
            "abs",
            "neg",
            "inv",
            "sqrt",
            "^",
            "dup",
            "drop",
            "swap",
            "over",
            "get",
            "'x' sto",
            "'n' sto",
            "'a' sto",
            "'b' sto",
            "'c' sto",
            "\"t\"",
            "{ 1 2 }",
            "'q'",
            "depth",
            "rot",
            "dup2",
            "drop2",
            "1 L swap get",
            "L 2 get",
            "2 L 3 get +",
            // put through a name: a list, a position past its end, a real, a local
            "'L' 2 x put",
            "'L' 5 1 put",
            "'x' 1 2 put",
            "'L' a 7 put",
            // ift and ifte on what is there, on reals, on a local and a program
            "ift",
            "ifte",
            "0 5 ift",
            "a x 9 ifte",
            "1 << 2 3 >> ift",
            // ift and ifte of program literals: reading and storing the locals around,
            // failing, calling programs, on a condition that may be no real
            "<< a 1 + >> ift",
            "<< x >> << 2 >> ifte",
            "<< 1 0 / >> << 3 >> ifte",
            "<< 'a' sto >> << drop c >> ifte",
            "<< f >> ift",
            "<< -> c << c c * >> >> << dup >> ifte",
            // number functions that a callback continues into complex numbers, and
            // rounding
            "ln",
            "xroot",
            "asin",
            "2 rnd",
            // a real appended to a list variable through its name
            "L x + 'L' sto",
            "L 5 + 'L' sto",
            "L a + 'L' sto",
            // objects of other classes where the steps expect reals
            "(1,2)",
            "#5h",
            ":t:3",
            "->str",
            "'L' 1 a put",
            // remainders and comparisons that are number functions, on locals, and a
            // difference that the cancellation cleanup rounds
            "a 2 mod",
            "a b <>",
            "1 3 / 3 * 1 -",
        };
        if (depth >= 3 || Between(0, 9) < 7) return atoms[Pick(atoms.size())];
        const std::string inner = Sequence(depth + 1);
        switch (Between(0, 9)) {
            case 0:
                return "if " + Sequence(depth + 1) + " then " + inner + " end";
            case 1:
                return "if " + Sequence(depth + 1) + " then " + inner + " else " +
                       Sequence(depth + 1) + " end";
            case 2:
                return "3 'w' sto while w 0 > repeat " + inner + " w 1 - 'w' sto end";
            case 3:
                return "1 3 for k " + inner + " next";
            case 4:
                return "1 2 start " + inner + " next";
            case 5: {
                // Names of the frames around again, and names of their own.
                static const std::string names[] = {"a b", "c", "a a", "c a"};
                return Sequence(depth + 1) + " -> " + names[Pick(std::size(names))] + " << " +
                       inner + " >>";
            }
            case 6:
                return "iferr " + inner + " then " + Sequence(depth + 1) + " end";
            // Loops on a local counter, whose passes may run compiled. (Its own name: the
            // loops above store into "w", which would be the local inside.)
            case 7:
                return "3 -> v << while v 0 > repeat " + inner + " v 1 - 'v' sto end >>";
            case 8:
                return "2 -> v << do " + inner + " v 1 - 'v' sto until v 0 <= end >>";
            default:
                return "2 'w' sto do " + inner + " w 1 - 'w' sto until w 0 <= end";
        }
    }

    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    size_t Pick(size_t count) {
        return static_cast<size_t>(Between(0, static_cast<int>(count) - 1));
    }

    std::mt19937& random_;
};

// A stop that the user asks for while a program runs: `beep` sets the stop flag, and the
// poll after it stops. (Unlike StopAfterPolls, whose flag is always set, it lets the
// steps that take no polls of their own run until then.)
class StopAtBeep : public Platform {
public:
    StopAtBeep() : Platform(flag_) {}
    bool IsAbortRequested() override { return flag_.exchange(false); }
    bool Tone(double, std::chrono::milliseconds) override {
        flag_ = true;
        return true;
    }

private:
    std::atomic<bool> flag_{false};
};

// The polls of a run that no stop ends.
constexpr int kRunToTheEnd = 1000000;

// What a run of `program` leaves, in a document of its own: the error, the stack, the
// variables, written at full precision. `asLine` runs its items as an entry line instead:
// the line's own plan runs them where a structure stands at its top, the item rule does
// otherwise (and a failed line gives the stack back). The break key stops the run at the
// poll numbered `polls`, or else `platform` runs it (the headless one where null).
std::string Outcome(const std::string& program, bool plans, int polls, bool asLine = false,
                    Platform* platform = nullptr) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    // The variables the pieces use: a real, a list, a string, and programs, one of which
    // leaves its literals behind, one of which overwrites itself before it does (and has
    // them waiting for a command that the break key may stop), one of which reads and
    // stores the locals of its callers, one of which only reads them, and one with loops
    // and locals of its own.
    ExecuteLine(
        u"1.5 'x' sto { 1 2.5 \"s\" 4 } 'L' sto \"str\" 's' sto 0 'n' sto "
        u"<< -> a << a 2 * a 1 + >> >> 'f' sto << 7 3 >> 'g' sto "
        u"<< 0 'h' sto 7 8 9 drop >> 'h' sto << a 1 + 'a' sto c >> 'p' sto "
        u"<< -> a << 0 1 3 for k a k * + next 1 -> c << while c 3 < repeat c 1 + 'c' sto end "
        u"c >> + >> >> 'r' sto << a c * >> 'u' sto");
    EXPECT_EQ(doc.GetLastErrorNumber(), 0);
    doc.Stack().Clear();

    SetPlansEnabled(plans);
    testing::StopAfterPolls stopAfterPolls(polls);
    if (polls < kRunToTheEnd) platform = &stopAfterPolls;
    std::ostringstream outcome;
    {
        std::optional<PlatformScope> scope;
        if (platform) scope.emplace(*platform);
        try {
            if (asLine) {
                ExecuteLine(FromUtf8(program.substr(2, program.size() - 4)));
                outcome << "line error " << doc.GetLastErrorNumber() << '\n';
            } else {
                const CItem parsed = ParseProgram(FromUtf8(program));
                ExecuteProgram(static_cast<const CBaseProgram&>(*parsed));
            }
        } catch (const xCommand& error) {
            outcome << "error " << error.GetErrorNumber() << ' ' << ToUtf8(error.GetCommandName())
                    << '\n';
        }
    }
    SetPlansEnabled(true);

    outcome << "stack:";
    for (const CItem& item : doc.Stack()) outcome << ' ' << ToUtf8(FullPrecisionText(*item));
    // The globals in their order, which `vars` shows; the locals an error left bound, by
    // name (their entries' order, and entries without a value, which stand for no local,
    // are the document's own business).
    const auto written = [](const CItem& entry) {
        const auto& name = static_cast<const CName&>(*entry);
        return ToUtf8(name.GetText()) + '=' + ToUtf8(FullPrecisionText(*name.GetValue()));
    };
    outcome << "\nvariables:";
    for (const CItem& entry : std::as_const(doc).GlobalVariables())
        outcome << ' ' << written(entry);
    std::set<std::string> locals;
    for (const CItem& entry : std::as_const(doc).LocalVariables())
        if (static_cast<const CName&>(*entry).GetValue()) locals.insert(written(entry));
    outcome << " | locals:";
    for (const std::string& local : locals) outcome << ' ' << local;
    outcome << "\nnesting " << doc.NestingDepth();
    return outcome.str();
}

// Stops `program` at every poll in turn, up to the run that ends by itself (or 20), and
// expects the same outcome through plans and item by item each time; the number of the
// run that ended by itself.
int PollsOfTheSameRun(const std::string& program) {
    int polls = 1;
    for (; polls < 20; ++polls) {
        const std::string planned = Outcome(program, true, polls);
        EXPECT_EQ(planned, Outcome(program, false, polls)) << program << " polls " << polls;
        if (!planned.starts_with("error 20 ")) break;
    }
    return polls;
}

TEST(PlanTest, ProgramsRunTheSameThroughPlansAndItemByItem) {
    // The ways out of a plan, written down, and then random programs. With a limit of
    // polls, the break key stops a run at the same command both ways.
    std::vector<std::string> programs = {
        "<< 1 0 / >>",
        "<< 1 \"a\" + >>",
        "<< 5 'x' sto >>",
        "<< 'x' sto >>",
        "<< 1 2 3 4 5 6 7 8 9 10 + + + >>",
        "<< { 1 2 } 3 get >>",
        "<< { 1 \"s\" } 2 get >>",
        "<< 1e308 10 * >>",
        "<< 1 2 -> a b << a b + 'a' sto a >> a >>",
        "<< 1 -> a b << a >> >>",
        "<< 0 1 1000 for k k + next >>",
        "<< 1 1000 for k 7 next depth >>",
        "<< 1 5 for k k 3 > if then k end next >>",
        "<< g g + h h 'h' rcl >>",
        "<< 2 f f drop >>",
        "<< 3 'w' sto while w repeat w 1 - 'w' sto end w >>",
        "<< 1 2 swap over dup drop >>",
        "<< x 2 ^ x sqrt * 'n' sto n >>",
        // A real that the stack shares is not changed in place by a store.
        "<< 2 'x' sto 'x' rcl 5 'x' sto x >>",
        "<< 1 -> a << a 1 + 'a' sto 'a' rcl 5 'a' sto a >> >>",
        // Locals that wait in a plan's frame, and what binds them: a store into the local
        // of a frame further out (waiting, or bound from the start by a string), a
        // program that uses its caller's locals, a counter of the same name, an error.
        "<< 1 -> c << 2 -> a << 5 'c' sto c >> c >> >>",
        "<< \"t\" -> c << 2 -> a << 5 'c' sto c >> c >> >>",
        "<< 1 2 -> c a << p a c >> a >>",
        "<< 1 -> k << 1 3 for k k next k >> >>",
        "<< iferr 1 2 -> a b << 3 'a' sto 1 0 / >> then a b end a >>",
        "<< iferr << \"t\" 1 -> c << -> c << 1 0 / >> >> >> eval then c end >>",
        "<< << 2 -> a << 5 'c' sto >> c >> 'q' sto 1 -> c << q c >> >>",
        // put through the name of a waiting local, which hides a global list of that name
        "<< { 1 2 } 'c' sto 5 -> c << 'c' 1 9 put >> c >>",
        // and of a local further out (bound from the start, as it holds a list), which
        // the frame inside puts back as it ends
        "<< { 1 2 } -> l << 0 -> x << 'l' 1 9 put l >> l >> >>",
        // A command on two locals, the one further out bound (by the counted loop) while
        // the other waits, and on a local and a real
        "<< 5 -> a << 1 1 for k next 3 -> b << b a - b a + * b 2 / >> >> >>",
        // get on a local: its list once bound (as it holds one), the real of a waiting
        // local (the global list of that name is not the local's)
        "<< { 4 5 6 } 2 -> l a << l a get l 1 get + l 9 get >> >>",
        "<< 2 1 -> L b << L b get >> >>",
        // Conditions that are one command on a local and a real or another local, which
        // their plans take at once from the second run on: on waiting locals, failing, on
        // a bound local
        "<< 3 -> a << while a 0 > repeat a 1 - 'a' sto end a do a 1 + 'a' sto until a 2 >= end >> "
        ">>",
        "<< 1 2 -> a b << 1 2 start if a b < then a end if b a < then b end next >> >>",
        "<< 1 1 -> a b << 1 2 start if a b / then 0 'b' sto end next >> >>",
        "<< 1 -> a << 1 1 for k next 1 2 start if a 2 < then 5 end next >> >>",
        "<< 1 -> a << 1 1 for k next 5 -> b << 1 2 start if a 0 < then 5 end next >> >> >>",
        // The counter of a for loop waits in a frame of its own: stored into by the
        // body, with a string, read by a program called by name (hiding a local of its
        // name until the loop ends), left bound by an error
        "<< 1 9 for k k 2 + 'k' sto k next >>",
        "<< 1 5 for k \"s\" 'k' sto next >>",
        "<< 1 2 -> a c << 1 3 for c p drop c next c >> >>",
        "<< iferr 1 3 for k k 2 == if then 1 0 / end next then k end >>",
        "<< 4 -> n << 0 1 n for k 1 k for j k j * + next next n >> >>",
        // with steps, one the wrong way, a counter named as a global, a counter inside
        // a loop of the same counter
        "<< 0 10 1 for k k + -3 step 0 1 2 for k k + 0.5 step 1 0 for k k next >>",
        "<< 1 3 for x x next x 1 2 for k 1 2 for k k next k next >>",
        // A start loop leaves the locals around waiting; a for loop inside binds them
        "<< 2 -> a << 1 3 start a 1 + 'a' sto a 5 > if then 1 1 for k a next end next a >> >>",
        // Programs and bodies that are one "->" or one "if": the condition pending from
        // the caller, the locals waiting, and a recursion through both
        "<< << if then 5 else 6 end >> 'q' sto 1 q 0 q >>",
        "<< 1 2 -> a b << if a b < then a else b end >> >>",
        "<< << -> a << if a 2 > then a 1 - q a * else 1 end >> >> 'q' sto 5 q >>",
        // ift and ifte of program literals on a pending condition: the program chosen
        // reads and stores the locals around it, fails under the command's name, runs
        // on a condition that is no real, and recurses
        "<< 0 1 10 for k k 3 mod 0 == << k >> << 0 >> ifte + next >>",
        "<< 1 5 for k k 2 mod << k 10 * >> ift next >>",
        "<< 1 -> a << 1 << 7 'a' sto >> ift 0 << 8 >> << a 1 + 'a' sto >> ifte a >> >>",
        "<< iferr 1 << 5 1 0 / >> << 2 >> ifte then depth end >>",
        "<< 1 << 1 0 / >> ift >>",
        "<< \"s\" << 1 >> << 2 >> ifte >>",
        "<< << -> n << n 0 > << n 1 - q n + >> << 0 >> ifte >> >> 'q' sto 4 q >>",
        // Number functions with complex answers outside their domain, which the general
        // path gives after the number function has failed on the locals
        "<< -0.5 -> a << a 3 xroot a sqrt a ln 2 a ^ a asin >> >>",
        "<< 2 -> a << a sqrt a 3 ^ a 3 xroot a ln 1.23456 a rnd 1.23456 -2 trnc >> >>",
        // A real appended to the list of a variable through its name, in place once the
        // list is the variable's own: a literal, a local, a variable's real, a string
        // (the ordinary way), a variable that holds a real, and a local of the caller
        // whose list the program's text shares at first
        "<< L 7 + 'L' sto 1 3 for k L k + 'L' sto L x + 'L' sto next L >>",
        "<< L s + 'L' sto x 1 + 'x' sto L x >>",
        "<< { 1 } -> L << << L 5 + 'L' sto L 6 + 'L' sto >> eval L >> L >>",
        "<< { 1 } -> L << L 2 + 'L' sto << 1 -> a << L 5 + 'L' sto L >> >> eval L >> >>",
        // Whole passes of loops at once: on reals taken from under the loop (changed,
        // moved, left as they were), on a list variable's elements, with "if" and ifte
        // inside; a pass that fails midway (a flag, a position get refuses, a variable
        // that holds no real), once or on every pass; a store into the local of a
        // frame further out; a loop inside the body, which runs it the ordinary way
        "<< 0 5 -> n << 0 while n 1 > repeat 1 + if n 2 mod then n 3 * 1 + else n 2 / end "
        "'n' sto end >> >>",
        "<< 1 2 3 -> a << 1 4 for k rot swap dup drop k + next >> >>",
        "<< 7 8 1 3 start swap 0 + swap next >>",
        "<< 1 1 -> ok j << while ok j 4 < and repeat L j get 2 == if then 0 'ok' sto end "
        "j 1 + 'j' sto end ok j >> >>",
        "<< 5 -> a << 0 1 4 for k a k - k 1 + 0 ifte + next >> >>",
        "<< 2 -> a << 0 while a -3 > repeat 1 a / + a 1 - 'a' sto end >> >>",
        "<< 0 1 9 for k L k get + next >>",
        "<< 1 -> a << 1 3 for k a k + x + 'a' sto 'x' \"s\" sto next a >> >>",
        "<< 1 -> a << 1 3 for k 1e308 k * 10 * drop a 1 + 'a' sto next a >> >>",
        "<< 1 -> a << 1 2 -> b << 1 3 for k a b + 'a' sto next >> a >> >>",
        "<< 2 -> a << 1 3 for k 1 a for j a j + 'a' sto next next a >> >>",
        "<< 3 -> a << do a 1 - 'a' sto until a 0 <= end a >> >>",
        // Programs called by name that run compiled: more results than there is room for
        // pending, arguments that the stack holds rather than the pending reals, a
        // counted loop stepping down, the locals of a "->" inside its caller's
        "<< << 1 2 3 4 5 6 7 8 >> 'q' sto q + + + + + + + >>",
        "<< << -> a b << a b - 10 1 for k k + -2 step >> >> 'q' sto 4 5 (1,2) drop q >>",
        "<< << -> a << a 2 -> b << a b * 'a' sto a >> a + >> >> 'q' sto 3 q 1 -> a << a q >> >>",
    };
    std::mt19937 random(20261213);
    ProgramWriter writer(random);
    while (programs.size() < 2500) programs.push_back(writer.Program());

    std::uniform_int_distribution<int> polls(1, 40);
    int stopped = 0;
    for (size_t i = 0; i < programs.size(); ++i) {
        // A third of the runs is stopped by the break key; the others run to their end.
        const int limit = i % 3 == 2 ? polls(random) : kRunToTheEnd;
        const std::string planned = Outcome(programs[i], true, limit);
        ASSERT_EQ(planned, Outcome(programs[i], false, limit)) << programs[i];
        if (planned.starts_with("error 20 ")) ++stopped;
        ASSERT_EQ(Outcome(programs[i], true, limit, true), Outcome(programs[i], false, limit, true))
            << "as a line: " << programs[i];
    }
    // The comparison covers the break key's way out as well as the others.
    EXPECT_GT(stopped, 100);
}

// Steps that run together (a real or a variable and the command after it; a list
// variable, a position and `get`): a break at any of their commands leaves what the
// command found, as it would item by item. So does a break in a program that has
// overwritten its own variable: its literals reach the stack before it is gone.
TEST(PlanTest, TheBreakKeyStopsStepsThatRunTogetherAsItStopsTheirCommand) {
    for (const char* program : {"<< 1 x + x * 2 - 3 / >>", "<< 4 -> a << a a * a - 2 a ^ >> >>",
                                "<< L 4 get L x get L 2 get + * >>", "<< 1 h >>",
                                "<< 3 -> a << 'L' 1 a put 'L' a x put L >> >>",
                                "<< 2 -> a << while a 0 > repeat a 1 - 'a' sto end >> >>",
                                "<< 0 1 3 for k k + next >>"}) {
        const int polls = PollsOfTheSameRun(program);
        EXPECT_GE(polls, 5) << program;  // the program, then four polls in it
        EXPECT_LT(polls, 20) << program;
    }
}

// Steps that need more reals than are pending take those on the stack: literals that the
// stack shares with the program (`depth` puts the pending ones there), a real the stack
// holds alone, a variable's real, and not a string among them. Every poll stops them
// where it stops their command item by item.
TEST(PlanTest, StepsTakeTheRealsOfTheStackAsTheirCommandsFindThem) {
    for (const char* program : {
             "<< 5 3 depth drop - >>",
             "<< 5 depth drop 3 - >>",
             "<< 5 depth 3 - >>",
             "<< 2 depth - >>",
             "<< 'x' rcl 3 / >>",
             "<< 'x' rcl 'n' sto n >>",
             "<< 2 depth drop neg >>",
             "<< 5 3 depth drop swap - >>",
             "<< 1 2 3 depth drop rot - - >>",
             "<< 7 2 depth drop dup2 / / >>",
             "<< 4 9 depth drop over - 'x' sto x >>",
             "<< 1 \"s\" 2 drop2 >>",
             "<< 6 0 depth drop / >>",
             "<< 1 5 7 depth drop ifte >>",
             "<< 0 5 depth drop ift >>",
             "<< \"s\" 1 depth drop 2 - >>",
         }) {
        const int polls = PollsOfTheSameRun(program);
        EXPECT_GE(polls, 3) << program;  // the program and a command at least
        EXPECT_LT(polls, 20) << program;
    }
}

// The nesting limit stops a program at the same structure both ways, also at one that a
// plan runs in line, and at a program that ifte chooses: every limit up to the depth the
// program reaches.
TEST(PlanTest, TheNestingLimitStopsTheSameStructure) {
    for (const std::string program : {
             "<< << -> n << n 0 > if then n 1 - 'd' rcl eval else 0 if then 1 end end >> >> "
             "'d' sto 2 d >>",
             "<< << -> n << n 0 > << n 1 - d >> << 0 << 1 >> ift >> ifte >> >> 'd' sto 2 d >>",
         }) {
        const int before = EvaluationNestingLimit();
        int failed = 0;
        for (int limit = 2; limit <= 24; ++limit) {
            SetEvaluationNestingLimit(limit);
            const std::string planned = Outcome(program, true, kRunToTheEnd);
            EXPECT_EQ(planned, Outcome(program, false, kRunToTheEnd))
                << program << " limit " << limit;
            if (planned.starts_with("error 19 ")) ++failed;
        }
        SetEvaluationNestingLimit(before);
        EXPECT_GT(failed, 0) << program;   // the lower limits stop it
        EXPECT_LT(failed, 23) << program;  // the higher ones do not
    }
}

// A number function that fails in a plan leaves no error flag behind for the general
// path of its command, which may compute something else first (xroot the reciprocal of
// its root): at every depth of the stack, also where the arguments straddle two of its
// blocks and the command cannot run in place.
TEST(PlanTest, AFailedNumberFunctionLeavesNoFlagBehind) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    doc.ResetHistory();
    for (int depth = 0; depth < 70; ++depth) {
        doc.Stack().Clear();
        for (int i = 0; i < depth; ++i) doc.Push(CItem::Real(i));
        ExecuteLine(u"<< -0.5 -> a << a 3 xroot >> >> eval");
        ASSERT_EQ(doc.GetLastErrorNumber(), 0) << "depth " << depth;
        EXPECT_EQ(doc.Level(1)->GetClassId(), ClassId::Complex) << "depth " << depth;
    }
}

// A stop asked for while steps run that take no polls of their own (a program that ifte
// or ift chooses) stops the run where the ordinary way stops it.
TEST(PlanTest, AStopAskedForMidwayStopsWhereTheOrdinaryWayDoes) {
    for (const char* program : {
             "<< 1 << 440 0 beep 2 3 + >> << 0 >> ifte 4 >>",
             "<< 0 1 3 for k k << 440 0 beep k >> ift + next >>",
             "<< 2 -> a << 1 << 440 0 beep >> ift a a * >> >>",
             "<< 1 3 for k L k + 'L' sto k 2 == << 440 0 beep >> ift next L >>",
         }) {
        StopAtBeep planned;
        StopAtBeep itemByItem;
        const std::string outcome = Outcome(program, true, kRunToTheEnd, false, &planned);
        EXPECT_EQ(outcome, Outcome(program, false, kRunToTheEnd, false, &itemByItem)) << program;
        EXPECT_TRUE(outcome.starts_with("error 20 ")) << program << ": " << outcome;
    }
}

// A stop asked for from outside while a loop runs compiled, inside a program called by
// name (the break key, pressed while the window waits for the run), ends the run with
// the break error instead of letting the loop run on. (Unstopped, the loop would take
// seconds.)
TEST(PlanTest, TheBreakKeyStopsALoopThatRunsCompiled) {
    class StopFromOutside : public Platform {
    public:
        StopFromOutside() : Platform(flag_) {}
        bool IsAbortRequested() override { return flag_.exchange(false); }
        void Ask() { flag_ = true; }

    private:
        std::atomic<bool> flag_{false};
    } platform;
    std::thread breakKey([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform.Ask();
    });
    const std::string outcome = Outcome("<< << -> n << 0 1 n for k k + next >> >> 'q' sto 2e8 q >>",
                                        true, kRunToTheEnd, false, &platform);
    breakKey.join();
    EXPECT_TRUE(outcome.starts_with("error 20 ")) << outcome;
}

// A program loaded from its archive runs through plans as the one it was stored from:
// the counters of its loops are the same names.
TEST(PlanTest, ALoadedProgramRunsAsItsOriginal) {
    const auto run = [](const CItem& program) {
        CDocData doc;
        doc.ApplyNewDocumentModes();
        ExecuteProgram(static_cast<const CBaseProgram&>(*program));
        std::string stack;
        for (const CItem& item : doc.Stack()) stack += ToUtf8(FullPrecisionText(*item)) + ' ';
        return stack;
    };
    const CItem original = ParseProgram(
        u"<< 0 1 4 for k k + next 3 -> a << 1 2 for j a j * + next 1 2 start "
        u"a next >> >>");
    CArchiveWriter writer;
    writer.WriteItem(original);
    CArchiveReader reader(writer.Bytes());
    const CItem loaded = reader.ReadItem();
    EXPECT_EQ(run(loaded), run(original));
    EXPECT_EQ(run(original), "19 3 3 ");
}

// << 1 -> name body >>, with `body` shared.
CItem OneLocalAround(const char16_t* name, const CItem& body) {
    CItemList names;
    names.Append(Make<CName>(Text(name), false));
    CItemList items;
    items.Append(CItem::Real(1));
    items.Append(Make<CLocalProgram>(std::move(names), body));
    return Make<CProgram>(std::move(items));
}

// A list that two "->" share (as a clone does, or a document that names one object in two
// places) runs with the locals of the one it runs inside, also while it runs inside the
// other further out.
TEST(PlanTest, AListOfTwoStructuresRunsWithTheLocalsOfEach) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    ExecuteLine(u"10 'a' sto 20 'b' sto 1 'x' sto");
    const CItem body = ParseProgram(u"<< if x then 0 'x' sto g end a b + >>");
    doc.StoreVariable(u"g", OneLocalAround(u"b", body));
    ExecuteProgram(static_cast<const CProgram&>(*OneLocalAround(u"a", body)));
    ASSERT_EQ(doc.Depth(), 2u);
    EXPECT_EQ(As<CReal>(doc.Level(2))->Value(), 2);   // in g: its caller's a and its own b
    EXPECT_EQ(As<CReal>(doc.Level(1))->Value(), 21);  // then: its own a and the global b
}

// The same for a condition that its plan takes at once (a command on a local and a
// real): inside the other "->", the name is the global variable's.
TEST(PlanTest, AConditionOfTwoStructuresTakesTheLocalOfEach) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    ExecuteLine(u"10 'a' sto");
    const CItem body = ParseProgram(u"<< if a 5 < then 100 else 200 end >>");
    for (const char16_t* name : {u"a", u"a", u"b"})
        ExecuteProgram(static_cast<const CProgram&>(*OneLocalAround(name, body)));
    ASSERT_EQ(doc.Depth(), 3u);
    EXPECT_EQ(As<CReal>(doc.Level(3))->Value(), 100);  // the local a, 1
    EXPECT_EQ(As<CReal>(doc.Level(2))->Value(), 100);  // again, with the plan made
    EXPECT_EQ(As<CReal>(doc.Level(1))->Value(), 200);  // the global a, 10
}

}  // namespace
}  // namespace tarsel
