#include "clipped_progress_bar.h"

#include <QProgressBar>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Step {
    enum { Max, Position } what;
    int value;
};

struct Case {
    const char *name;
    std::vector<Step> steps;
    int expectedMax;
    int expectedPosition;
};

TEST(ClippedProgressBar, KeepsPositionWithinZeroToMaxAsReadAndAsShown)
{
    const Case cases[] = {
        {"position inside the range is kept", {{Step::Max, 5}, {Step::Position, 3}}, 5, 3},
        {"position above the maximum is clipped to it", {{Step::Max, 5}, {Step::Position, 9}}, 5, 5},
        {"negative position is clipped to zero", {{Step::Max, 5}, {Step::Position, -2}}, 5, 0},
        {"lowering the maximum pulls the position down", {{Step::Max, 5}, {Step::Position, 4}, {Step::Max, 2}}, 2, 2},
        {"raising the maximum keeps the position", {{Step::Max, 2}, {Step::Position, 2}, {Step::Max, 7}}, 7, 2},
        {"negative maximum is taken as zero", {{Step::Max, 4}, {Step::Position, 4}, {Step::Max, -1}}, 0, 0},
        {"empty range holds position zero", {{Step::Max, 0}, {Step::Position, 3}}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProgressBar bar;
        ClippedProgressBar clipped(&bar);
        for (const Step &step : c.steps) {
            if (step.what == Step::Max)
                clipped.SetMax(step.value);
            else
                clipped.SetPosition(step.value);
        }
        EXPECT_EQ(clipped.Max(), c.expectedMax);
        EXPECT_EQ(clipped.Position(), c.expectedPosition);
        // On screen: a plain bar (never the busy animation of an empty range)
        // filled to the same fraction.
        EXPECT_EQ(bar.minimum(), 0);
        EXPECT_GT(bar.maximum(), bar.minimum());
        EXPECT_EQ(bar.value(), c.expectedPosition);
        if (c.expectedMax > 0) {
            EXPECT_EQ(bar.maximum(), c.expectedMax);
        }
    }
}

} // namespace
