#include "engine/time/frame_rate_meter.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(FrameRateMeter, ReportsOncePerPeriodAndStartsAfresh) {
    FrameRateMeter meter(1.0);
    std::vector<FrameRateReport> reports;
    // Frames of 1/64 s (exact in binary, so the sums are) with one stall of four frames' time in
    // the first period, which then fills at its 61st frame; the next 64 fill the next one.
    constexpr double kFrame = 1.0 / 64;
    for (int i = 0; i < 150; ++i) {
        const double total = i == 40 ? 4 * kFrame : kFrame;
        if (auto report = meter.Add({total, 0.006, 0.001, 0.020, 0.004})) {
            reports.push_back(*report);
        }
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].frames, 61);
    EXPECT_DOUBLE_EQ(reports[0].longest, 4 * kFrame);
    EXPECT_EQ(reports[1].frames, 64);
    EXPECT_DOUBLE_EQ(reports[1].longest, kFrame);
    EXPECT_NEAR(reports[1].FramesPerSecond(), 64.0, 1e-6);
    for (const FrameRateReport& r : reports) {
        EXPECT_NEAR(r.CpuMs(), 20.0, 1e-6);
        EXPECT_NEAR(r.GameThreadCpuMs(), 4.0, 1e-6);
    }
    // The end of a run reports the part period left, once.
    const std::optional<FrameRateReport> rest = meter.Flush();
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->frames, 25);
    EXPECT_FALSE(meter.Flush());
}

TEST(FrameRateMeter, SplitsTheBusyTimeIntoDrawingAndTheRest) {
    struct Case {
        const char* name;
        FrameTimes frame;
        double fps, drawingMs, outsideMs, waitingMs, outsideShare;
    };
    const Case cases[] = {
        // A frame held to 60 fps: the wait is not work, so the share is of the 12 ms worked.
        {"paced",
         {1.0 / 60, 0.009, 1.0 / 60 - 0.012, 0.0},
         60.0,
         9.0,
         3.0,
         1000.0 / 60 - 12.0,
         0.25},
        {"all drawing", {0.020, 0.020, 0.0, 0.0}, 50.0, 20.0, 0.0, 0.0, 0.0},
        {"no drawing", {0.005, 0.0, 0.0, 0.0}, 200.0, 0.0, 5.0, 0.0, 1.0},
        // Readings taken apart can add to a hair over the frame: nothing is left outside.
        {"over by a hair", {0.010, 0.0070001, 0.003, 0.0}, 100.0, 7.0001, 0.0, 3.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRateMeter meter(0.5);
        std::optional<FrameRateReport> report;
        while (!report)
            report = meter.Add(c.frame);
        EXPECT_NEAR(report->FramesPerSecond(), c.fps, 1e-3);
        EXPECT_NEAR(report->DrawingMs(), c.drawingMs, 1e-3);
        EXPECT_NEAR(report->OutsideMs(), c.outsideMs, 1e-3);
        EXPECT_NEAR(report->WaitingMs(), c.waitingMs, 1e-3);
        EXPECT_NEAR(report->OutsideShare(), c.outsideShare, 1e-3);
    }
}

TEST(FrameRateMeter, TheLogLineCarriesTheFigures) {
    FrameRateReport report;
    report.frames = 60;
    report.sum = {1.0, 0.6, 0.25, 1.8, 0.33};
    report.longest = 0.0216;
    EXPECT_EQ(report.ToString(),
              "fps 60.0: 16.7 ms a frame, drawing 10.0 ms, outside drawing 2.5 ms (20%), "
              "waiting 4.2 ms, CPU 30.0 ms (game thread 5.5 ms), longest 21.6 ms");
}

}  // namespace
}  // namespace engine
