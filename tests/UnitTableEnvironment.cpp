// The unit table is loaded once per process, as the front ends do at start-up.
#include <gtest/gtest.h>

#include "units/UnitDatabase.h"

namespace {

class UnitTableEnvironment : public ::testing::Environment {
public:
    void SetUp() override { tarsel::LoadUnitTable(); }
};

const auto* const kUnitTable = ::testing::AddGlobalTestEnvironment(new UnitTableEnvironment);

}  // namespace
