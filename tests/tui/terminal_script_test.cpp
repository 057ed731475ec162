// The scripted terminal's hook: run at each key wait, after the screen is
// recorded and before the key is taken.
#include <gtest/gtest.h>

#include "support/scenario.h"
#include "support/screen_finders.h"
#include "tui/console.h"
#include "tui/keys.h"
#include "tui/terminal_script.h"

namespace {

TEST(ScriptKeyWaitHook, RunsAtEachWaitBetweenTheScreenAndTheKey) {
    ScenarioResult r = RunScenario("", Keys({"a", "b"}), [] {
        SetScriptKeyWaitHook([](int k) {
            MoveCursor(1, 2 + k);
            WriteText("hook " + std::to_string(k));
        });
        const std::uint8_t first = WaitForKey();
        WriteText(std::string(1, static_cast<char>(first)));
        WaitForKey();
        WaitForKey();
    });
    // Two keys and the wait that found none left.
    ASSERT_EQ(KeyWaits(r), 3u);
    EXPECT_EQ(TextAt(ScreenAtKeyWait(r, 0), 1, 2, 6), "      ");
    EXPECT_EQ(TextAt(ScreenAtKeyWait(r, 1), 1, 2, 7), "hook 0a");
    EXPECT_EQ(TextAt(ScreenAtKeyWait(r, 2), 1, 3, 6), "hook 1");
}

} // namespace
