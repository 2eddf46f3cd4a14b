#pragma once
// A progress that records every step and can be told to stop at one, or to act at each step as
// another program changing files meanwhile would.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/progress.h"

namespace morvane::testing {

class RecordedProgress : public Progress {
public:
    void Working(const std::string& what) override { working.push_back(what); }
    bool Advance(std::int64_t done, std::int64_t total) override {
        steps.emplace_back(done, total);
        if (onStep) onStep(steps.size() - 1);
        return !(stopAt && steps.size() > *stopAt);
    }

    std::optional<std::size_t> stopAt;             // the step (from 0) that answers "stop", and every later one
    std::function<void(std::size_t step)> onStep;  // runs at each step, before its answer
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;  // (done, total) as told
    std::vector<std::string> working;
};

}  // namespace morvane::testing
