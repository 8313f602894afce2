#pragma once
// What a test or bench process registers before its first test, as the game's executable does at
// start: the engine's and the game's start-up lists, then the test support's own scene types.
namespace skipper::test {

void registerEverything();

}  // namespace skipper::test
