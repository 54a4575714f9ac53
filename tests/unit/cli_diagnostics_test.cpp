// The runner keeps standard output for its JSON and text: the core's reports go to standard error.
#include <gtest/gtest.h>

#include <string>

#include "cli/Input.h"
#include "clock_ops.h"
#include "model/Mux3.h"
#include "sim_support.h"

using namespace simtest;

TEST(RunnerDiagnostics, InvalidInputReportsGoToStandardError) {
    Simulator sim;
    ASSERT_EQ(LoadProgramToRun(sim, std::string(CORVANE_SOURCE_DIR) + "/examples/load-use.def", LayoutKind::Forwarding),
              0);
    Component& mux = named(sim, "forwardBMux");
    mux.setPortValue(Mux3::Control, 3);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    clockops::evaluate(mux);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid Input: ComponentID: " + std::to_string(mux.id) + "\n");
}
