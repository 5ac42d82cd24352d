#pragma once

#include "HidrawLights.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

// Makes `count` lights behind the system's hidapi for each test. Where umockdev cannot run the
// test is skipped with the reason, except on CI (LUMASTRAND_CI set), where that is a failure.
template <unsigned count = 1> class HidrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string reason = HidrawLights::unavailableReason();
        if (!reason.empty()) {
            if (std::getenv("LUMASTRAND_CI"))
                FAIL() << "the real driver is not tested: " << reason;
            GTEST_SKIP() << reason;
        }
        lights = std::make_unique<HidrawLights>(count);
    }
    void TearDown() override { lights.reset(); }

    vdev::VirtualDevice& light(unsigned index = 0) { return lights->light(index); }

    std::unique_ptr<HidrawLights> lights;
};
