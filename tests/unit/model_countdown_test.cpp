// The pass counter the clock skips: what it predicts about evaluations that
// only count must be what evaluating would have done.
#include <gtest/gtest.h>

#include "model/Countdown.h"

namespace {

// A counter driven one evaluation at a time, as a state element's compute drives it.
class Ticking : public Countdown {
public:
    using Countdown::Countdown;
    int evaluate() { return tick(); }
};

struct CountCase {
    int period;
    uint32_t actsAt;
    int startAfter;  // evaluations before the prediction is asked for
};

TEST(Countdown, PredictionsMatchEvaluatingOneByOne) {
    const CountCase cases[] = {
        {5, 1u << 1 | 1u << 2, 0},  // the pipelined PC
        {5, 1u << 1, 3},            // a pipeline register, mid-cycle
        {7, 1u << 0, 6},            // the single-cycle PC, one before acting
        {1, 1u << 0, 0},            // acts on every evaluation
    };
    for (const CountCase& c : cases) {
        for (int evaluations = 0; evaluations <= 3 * c.period; ++evaluations) {
            SCOPED_TRACE(testing::Message() << "period " << c.period << ", from " << c.startAfter << ", " << evaluations
                                            << " evaluations");
            Ticking predicted(c.period, c.actsAt), real(c.period, c.actsAt);
            for (int k = 0; k < c.startAfter; ++k) predicted.evaluate(), real.evaluate();
            const int after = predicted.counterAfter(evaluations);
            const uint32_t acting = predicted.actingEvaluations(evaluations);
            uint32_t acted = 0;
            for (int k = 0; k < evaluations; ++k)
                if (c.actsAt >> real.evaluate() & 1) acted |= uint32_t(1) << k;
            EXPECT_EQ(after, real.counter());
            EXPECT_EQ(acting, acted);
            // Set where the skipped evaluations would have left it, it goes on as the real one.
            predicted.resumeAt(after);
            EXPECT_EQ(predicted.evaluate(), real.evaluate());
        }
    }
}

}  // namespace
