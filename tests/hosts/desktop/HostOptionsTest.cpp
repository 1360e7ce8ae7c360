/*
 * Feeds argument lists to the command-line parser and checks the resulting options, their defaults
 * and the refusals. Each list passes through one helper that adds the program name, and each parse
 * starts from fresh options, so cases do not affect one another. A refusal is recognised by a
 * non-empty error text, whose wording is left open.
 */
#include <gtest/gtest.h>

#include "HostOptions.h"

namespace varnelle::desktop {
namespace {

// Takes the list by value because it inserts the program's name at the front, where a real
// argument vector has it.
HostOptionsResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "varnelle");
    return parseHostOptions(static_cast<int>(args.size()), args.data());
}

TEST(HostOptions, ReadsEveryOptionAndDefaultsHeadlessAnswersToYes) {
    HostOptionsResult r =
        parse({"--headless", "--size", "1080x1920", "--script", "a.txt", "--out", "shots", "--photo",
               "me.png", "--assets", "/a", "--frames", "12", "--demo", "canvas"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.width, 1080);
    EXPECT_EQ(r.options.height, 1920);
    EXPECT_EQ(r.options.scriptPath, "a.txt");
    EXPECT_EQ(r.options.outputFolder, "shots");
    EXPECT_EQ(r.options.photoPath, "me.png");
    EXPECT_EQ(r.options.assetRoot, "/a");
    EXPECT_EQ(r.options.frames, 12);
    EXPECT_EQ(r.options.demo, "canvas");
    EXPECT_EQ(r.options.answer, DialogAnswer::kYes);
    // The explicit answer comes before --headless here, so the headless default of yes must not
    // overwrite a choice already made.
    EXPECT_EQ(parse({"--answer", "no", "--headless"}).options.answer, DialogAnswer::kNo);
    EXPECT_EQ(parse({}).options.answer, DialogAnswer::kAsk);
    EXPECT_EQ(parse({"--demo", "widgets"}).options.demo, "widgets");
    EXPECT_TRUE(r.options.sizeGiven);
    EXPECT_FALSE(parse({}).options.sizeGiven) << "a window without --size takes last run's size";
    EXPECT_FALSE(parse({}).options.kiosk);
    EXPECT_TRUE(parse({"--kiosk"}).options.kiosk);

    // The seed is 2^64 - 1, the largest 64-bit value, so it must be read as unsigned. --monkey
    // also switches headless on by itself.
    HostOptionsResult monkey = parse({"--monkey", "18446744073709551615", "--events", "20000"});
    ASSERT_EQ(monkey.error, "");
    EXPECT_TRUE(monkey.options.monkey);
    EXPECT_TRUE(monkey.options.headless);
    EXPECT_EQ(monkey.options.monkeySeed, 18446744073709551615ull);
    EXPECT_EQ(monkey.options.monkeyEvents, 20000);
    EXPECT_EQ(monkey.options.drawEvery, 1);
    EXPECT_EQ(parse({"--monkey", "1", "--draw-every", "60"}).options.drawEvery, 60);
}

TEST(HostOptions, TheParentalGateIsOnUnlessSwitchedOff) {
    EXPECT_TRUE(parse({}).options.parentalGate);
    EXPECT_TRUE(parse({"--headless"}).options.parentalGate);
    EXPECT_FALSE(parse({"--headless", "--no-parental-gate"}).options.parentalGate);
}

// Covers missing values, numbers out of range and unknown names. The seed 18446744073709551616 is
// one above the largest accepted, and -1 must be refused instead of wrapping round to it.
// --draw-every 8 fails only for want of a headless run, since 60 is accepted together with
// --monkey.
TEST(HostOptions, RefusesBadArguments) {
    const std::vector<std::vector<const char*>> cases = {
        {"--size", "10x10"},
        {"--size", "800"},
        {"--size"},
        {"--answer", "maybe"},
        {"--frames", "0"},
        {"--demo", "game"},
        {"--loud"},
        {"--monkey", "-1"},
        {"--monkey", "18446744073709551616"},
        {"--monkey", "x"},
        {"--events", "0"},
        {"--draw-every", "0"},
        {"--draw-every", "8"},  // a window draws every frame
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        EXPECT_NE(parse(args).error, "");
    }
}

}  // namespace
}  // namespace varnelle::desktop
