// The text forms of values in the host-callback log lines (the shared default forms).
#include <gtest/gtest.h>

#include <limits>

#include "platform/text/TextForms.h"

namespace Tamsel {
namespace {

// Checks the exact text of booleans and floats, where a changed digit or exponent would alter the
// log lines. Plain digits serve from 0.0001 up to 1234567, while 1e7 and 0.00001 take an exponent
// of at least two digits.
TEST(LogText, BooleansAndFloatsInTheirGeneralForm) {
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {300.0f, "300"},
        {812.5f, "812.5"},
        {0.1f, "0.1"},
        {-2.25f, "-2.25"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {16777216.0f, "1.6777216E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-6f, "1.5E-06"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    // Comparing texts lets the NaN row pass, since NaN equals no number, itself included.
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace Tamsel
