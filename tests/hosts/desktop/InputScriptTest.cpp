/*
 * Checks the two pieces that turn desktop input into touches: the text script parser and the
 * mapper from mouse and finger events to touch records. The parser tests feed whole scripts as
 * strings and look at either the command list or the error text, since a bad script yields an
 * error and no commands. The mapper tests call one TouchMapper in sequence, because what each call
 * returns depends on the presses still held from earlier calls.
 */
#include <gtest/gtest.h>

#include "InputScript.h"
#include "TouchMapper.h"

namespace varnelle::desktop {
namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScript, ReadsEveryCommandWithCommentsAndBlankLines) {
    ScriptParseResult result = parseInputScript(
        "# demo\n"
        "wait-ms 4000\n"
        "\n"
        "tap 384 512   # the play button\n"
        "tap-px 10 20\n"
        "drag 100 100 300 100\n"
        "drag-px 0 0 5 5 120\n"
        "pinch 384 512 50 150\n"
        "wait-frames 3\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "answer no\n"
        "screenshot home-1\n"
        "key fullscreen\n"
        "resize 1920 1080\n"
        "exit\n");
    ASSERT_EQ(result.error, "");
    // Fatal, like the check above it, because the lines below index up to commands[14]. The
    // comment line and the blank line yield no command, so 17 script lines give 15.
    ASSERT_EQ(result.commands.size(), 15u);
    EXPECT_EQ(result.commands[0].kind, Kind::kWaitMillis);
    EXPECT_EQ(result.commands[0].milliseconds, 4000);
    EXPECT_EQ(result.commands[1].kind, Kind::kTap);
    EXPECT_FALSE(result.commands[1].pixels);
    EXPECT_EQ(result.commands[1].line, 4);
    EXPECT_TRUE(result.commands[2].pixels);
    EXPECT_EQ(result.commands[3].milliseconds, 300);  // default drag duration
    EXPECT_EQ(result.commands[4].milliseconds, 120);
    // Values keep the order they have in the script, so index 3 of "pinch 384 512 50 150" is the
    // last number.
    EXPECT_FLOAT_EQ(result.commands[5].values[3], 150);
    EXPECT_EQ(result.commands[6].frames, 3);
    EXPECT_EQ(result.commands[7].text, "back");
    EXPECT_EQ(result.commands[10].text, "no");
    EXPECT_EQ(result.commands[11].text, "home-1");
    EXPECT_EQ(result.commands[12].text, "fullscreen");
    EXPECT_EQ(result.commands[13].kind, Kind::kResize);
    EXPECT_FLOAT_EQ(result.commands[13].values[1], 1080);
    EXPECT_EQ(result.commands[14].kind, Kind::kExit);
}

TEST(InputScript, RefusesTheWholeScriptOnABadLine) {
    // Messages are compared whole, so a change of wording or of a limit in the parser must be
    // repeated here. A nan compares false with both limits, so a check for "below the minimum or
    // above the maximum" would let it through. 2.5 lies in range and is refused only for not being
    // whole.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"tap 1 2\njump 3", "line 2: unknown command \"jump\""},
        {"tap 1", "line 1: wrong number of values for \"tap\""},
        {"tap 1 x", "line 1: \"x\" is not a number"},
        {"wait-ms -5", "line 1: \"-5\": a duration in ms must lie from 0 to 3600000"},
        // Numbers that would overflow a count or hang the player, or put a finger nowhere.
        {"tap 1 2\nwait-frames 1e30", "line 2: \"1e30\": a frame count must lie from 0 to 216000"},
        {"wait-frames nan", "line 1: \"nan\": a frame count must lie from 0 to 216000"},
        {"wait-frames 3000000000", "line 1: \"3000000000\": a frame count must lie from 0 to 216000"},
        {"wait-frames 2.5", "line 1: \"2.5\": a frame count is whole"},
        {"wait-ms inf", "line 1: \"inf\": a duration in ms must lie from 0 to 3600000"},
        {"tap 1e9 2", "line 1: \"1e9\": a coordinate must lie from -16384 to 16384"},
        {"tap 5 -inf", "line 1: \"-inf\": a coordinate must lie from -16384 to 16384"},
        {"drag 0 0 1 1 0", "line 1: \"0\": a drag duration in ms must lie from 1 to 3600000"},
        {"pinch 384 512 -10 100", "line 1: \"-10\": a finger distance must lie from 0 to 16384"},
        // A binary line is printed escaped.
        {"\x01\x7f\xff\x1b[2J", "line 1: unknown command \"\\x01\\x7f\\xff\\x1b[2J\""},
        {"tap 1 \x9b", "line 1: \"\\x9b\" is not a number"},
        {"key home", "line 1: \"key\" needs one valid word"},
        {"resize 1920", "line 1: wrong number of values for \"resize\""},
        {"resize 20 1080", "line 1: \"20\": a window size in pixels must lie from 64 to 8192"},
        {"resize 800.5 600", "line 1: \"800.5\": a window size in pixels is whole"},
        {"screenshot ../../etc/x", "line 1: \"screenshot\" needs one valid word"},
        {"screenshot .hidden", "line 1: \"screenshot\" needs one valid word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptParseResult result = parseInputScript(c.text);
        EXPECT_EQ(result.error, c.error);
        // Commands before the bad line are dropped too: in the first case "tap 1 2" is valid, yet
        // the list stays empty.
        EXPECT_TRUE(result.commands.empty());
    }
    // A file that cannot be read reports through the same error field.
    EXPECT_NE(loadInputScript("/nonexistent/script.txt").error, "");
}

TEST(TouchMapper, ModifierDragAddsAMirroredSecondFinger) {
    using Phase = TouchRecord::Phase;
    TouchMapper mapper;
    auto began = mapper.mouseDown(100, 100, true);
    // The press alone gives one touch even with the modifier held; the second finger begins at the
    // first move.
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].id, 0);

    auto moved = mapper.mouseMove(130, 90);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[1].phase, Phase::kBegan);
    EXPECT_EQ(moved[1].id, 1);
    // The second finger mirrors the pointer through the press point (100, 100): x is 2 * 100 - 130
    // = 70 and y is 2 * 100 - 90 = 110.
    EXPECT_FLOAT_EQ(moved[1].x, 70);
    EXPECT_FLOAT_EQ(moved[1].y, 110);

    moved = mapper.mouseMove(140, 100);
    EXPECT_EQ(moved[1].phase, Phase::kMoved);
    auto ended = mapper.mouseUp(140, 100);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].phase, Phase::kEnded);
    // The release ended both fingers, so a move with no button held gives no records.
    EXPECT_TRUE(mapper.mouseMove(150, 100).empty());
}

TEST(TouchMapper, FingersKeepTheirIdsAndFocusLossCancelsAll) {
    using Phase = TouchRecord::Phase;
    TouchMapper mapper;
    // This press is never released, so it still counts as a touch when everything is cancelled
    // below.
    mapper.mouseDown(5, 5, false);
    EXPECT_EQ(mapper.mouseMove(6, 5).size(), 1u);  // no second finger without the modifier
    int first = mapper.fingerDown(77, 10, 10)[0].id;
    int second = mapper.fingerDown(78, 20, 20)[0].id;
    EXPECT_NE(first, second);
    // The caller's finger number 77 keeps the touch id it was given at its press.
    EXPECT_EQ(mapper.fingerMove(77, 11, 11)[0].id, first);
    EXPECT_TRUE(mapper.fingerDown(77, 0, 0).empty());  // already down

    auto cancelled = mapper.cancelAll();
    // Three touches are held: the mouse and fingers 77 and 78. The repeated press of 77 added
    // none.
    ASSERT_EQ(cancelled.size(), 3u);
    for (const TouchRecord& record : cancelled) EXPECT_EQ(record.phase, Phase::kCancelled);
    // Cancelling also forgets the fingers, so a late release of 77 does not end its touch a second
    // time.
    EXPECT_TRUE(mapper.fingerUp(77, 0, 0).empty());
}

}  // namespace
}  // namespace varnelle::desktop
