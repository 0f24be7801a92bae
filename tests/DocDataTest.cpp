/*
 * Checks the calculator's document state through the CalculatorTest fixture's `doc`. Mode setters
 * clamp their arguments and send one notification code per change, and the mode commands reach
 * those same setters. Storing reorders global variables, local bindings shadow globals and are
 * saved and restored by frames, and recalled variables share one object. New-document modes can be
 * restored, and CurrentDoc follows the most recently constructed document that still exists.
 */
#include <cmath>

#include "Fixture.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

// Digits are clamped to 0..15. Word sizes follow the table: 0 becomes 1, 65 and -3 both become 64,
// and values from 1 to 64 stay as given.
TEST_F(CalculatorTest, ModeSettersClampAndNotify) {
    std::vector<int> codes;
    doc.SetNotification([&](int code) { codes.push_back(code); });

    const struct { int given, stored; } digits[] = {{20, 15}, {-1, 0}, {7, 7}};
    for (const auto& d : digits) {
        doc.SetDisplayMode(DisplayMode::Fix, d.given);
        EXPECT_EQ(doc.GetDigits(), d.stored);
    }
    const struct {
        int given, stored;
    } sizes[] = {{0, 1}, {65, 64}, {1, 1}, {-3, 64}, {64, 64}, {17, 17}};
    for (const auto& s : sizes) {
        doc.SetWordSize(s.given);
        EXPECT_EQ(doc.GetWordSize(), s.stored) << s.given;
    }
    doc.SetAngleMode(AngleMode::Grad);
    // acos(-1) is pi, so grads scale by pi/200 and degrees by pi/180, while radians need no factor
    // at all.
    EXPECT_DOUBLE_EQ(doc.GetAngleFactor(), std::acos(-1.0) / 200);
    doc.SetAngleMode(AngleMode::Deg);
    EXPECT_DOUBLE_EQ(doc.GetAngleFactor(), std::acos(-1.0) / 180);
    doc.SetAngleMode(AngleMode::Rad);
    EXPECT_EQ(doc.GetAngleFactor(), 1.0);
    doc.SetBase(Base::Bin);
    doc.SetCoordinateMode(CoordinateMode::Polar);
    // Display mode three times, then angle three times, base, coordinates; word size is silent.
    EXPECT_EQ(codes, (std::vector<int>{2, 2, 2, 4, 4, 4, 3, 5}));
}

TEST_F(CalculatorTest, ModeCommandsGoThroughTheSetters) {
    std::vector<int> codes;
    doc.SetNotification([&](int code) { codes.push_back(code); });
    // One command per mode gives one notification each, in the order the commands run.
    Run("4 sci deg bin plr");
    EXPECT_EQ(doc.GetDisplayMode(), DisplayMode::Sci);
    EXPECT_EQ(doc.GetDigits(), 4);
    EXPECT_EQ(doc.GetAngleMode(), AngleMode::Deg);
    EXPECT_EQ(doc.GetBase(), Base::Bin);
    EXPECT_EQ(doc.GetCoordinateMode(), CoordinateMode::Polar);
    EXPECT_EQ(codes, (std::vector<int>{2, 4, 3, 5}));
    // std resets the digit count to 0 as well as the display mode.
    Run("std");
    EXPECT_EQ(doc.GetDisplayMode(), DisplayMode::Std);
    EXPECT_EQ(doc.GetDigits(), 0);
}

TEST_F(CalculatorTest, StoringMovesTheVariableToTheEnd) {
    // Storing to x again moves it after y, so the list follows the latest store, not the first
    // creation.
    Run("1 'x' sto 2 'y' sto 3 'x' sto");
    ASSERT_EQ(doc.GlobalVariables().Count(), 2u);
    EXPECT_EQ(As<CName>(doc.GlobalVariables()[0])->GetText(), u"y");
    const auto* x = As<CName>(doc.GlobalVariables()[1]);
    EXPECT_EQ(x->GetText(), u"x");
    EXPECT_DOUBLE_EQ(As<CReal>(x->GetValue())->Value(), 3);
}

TEST_F(CalculatorTest, LocalsComeFirstAndTakeStores) {
    // A local k shadows the global k for both lookup and store. The global value 1 reappears
    // untouched after ClearLocals.
    Run("1 'k' sto");
    doc.BindLocal(u"k", CItem::Real(2));
    EXPECT_DOUBLE_EQ(As<CReal>(doc.FindVariable(u"k"))->Value(), 2);
    doc.StoreVariable(u"k", CItem::Real(3));
    EXPECT_DOUBLE_EQ(As<CReal>(doc.FindVariable(u"k"))->Value(), 3);
    doc.ClearLocals();
    EXPECT_DOUBLE_EQ(As<CReal>(doc.FindVariable(u"k"))->Value(), 1);
}

TEST_F(CalculatorTest, ClearingLocalsUnderOpenFramesLeavesNothingBehind) {
    // ClearLocals also drops the bindings the frames saved. Leaving and closing the frames
    // afterwards must therefore restore neither 1 nor 2.
    doc.BindLocal(u"k", CItem::Real(1));
    const CDocData::LocalFrame outer = doc.OpenLocalFrame();
    doc.BindLocal(u"k", CItem::Real(2));  // written down: k is older than the frame
    const CDocData::LocalFrame inner = doc.OpenLocalFrame();
    doc.BindLocal(u"k", CItem::Real(3));
    doc.ClearLocals();
    doc.LeaveLocalFrame(inner);
    doc.CloseLocalFrame(outer);  // nothing is left to put back
    EXPECT_TRUE(doc.LocalVariables().IsEmpty());
    EXPECT_FALSE(doc.FindVariable(u"k"));
}

TEST_F(CalculatorTest, StoreKeepsACopyAndRecallSharesIt) {
    Run("{ 1 } 'l' sto");
    // Recalling l twice pushes the very object the variable holds, at both levels.
    Run("l l");
    EXPECT_TRUE(doc.Level(1).SameObject(doc.Level(2)));
    EXPECT_TRUE(doc.Level(1).SameObject(doc.FindVariable(u"l")));
}

TEST_F(CalculatorTest, NewDocumentModes) {
    // Every mode is first moved off its default, so each check below sees a real reset.
    doc.SetDisplayMode(DisplayMode::Eng, 3);
    doc.SetBase(Base::Oct);
    doc.SetWordSize(8);
    doc.SetAngleMode(AngleMode::Deg);
    doc.SetCoordinateMode(CoordinateMode::Polar);
    doc.ApplyNewDocumentModes();
    EXPECT_EQ(doc.GetDisplayMode(), DisplayMode::Std);
    EXPECT_EQ(doc.GetDigits(), 0);
    EXPECT_EQ(doc.GetBase(), Base::Hex);
    EXPECT_EQ(doc.GetWordSize(), 64);
    EXPECT_EQ(doc.GetAngleMode(), AngleMode::Rad);
    EXPECT_EQ(doc.GetCoordinateMode(), CoordinateMode::Rectangular);
}

TEST(CurrentDocTest, TheNewestDocumentIsCurrentUntilItGoes) {
    // No fixture is used here, so no document exists at the start. The newest live CDocData is
    // current, and destroying it makes the previous one current again.
    EXPECT_FALSE(HasCurrentDoc());
    {
        CDocData first;
        EXPECT_EQ(&CurrentDoc(), &first);
        {
            CDocData second;
            EXPECT_EQ(&CurrentDoc(), &second);
        }
        EXPECT_EQ(&CurrentDoc(), &first);
    }
    EXPECT_FALSE(HasCurrentDoc());
}

}  // namespace
}  // namespace tarsel
