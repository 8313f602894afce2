// Input-script commands that reach past the input layer:
//   expect pref KEY VALUE    the stored value (absent reads 0)
//   screenshot PATH          a note until a platform offers pictures; Runtime puts the platform's
//                            own command in place of this one while it runs
#include "engine/app/EngineStartup.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/PreferenceStore.h"

namespace skipper {

namespace {
using Line = InputScript::Line;

void addCommands() {
    InputScript::addCommand("expect pref",
                            {2, 2,
                             [](const Line& l, InputScript::Context&) {
                                 int want = InputScript::integer(l, 1);
                                 int got = PreferenceStore::getInt(l.args[0]);
                                 if (got != want)
                                     throw ScriptFailure(l.source + ":" + std::to_string(l.number) +
                                                         ": expected pref \"" + l.args[0] + "\" to be " +
                                                         std::to_string(want) + ", found " + std::to_string(got) +
                                                         (PreferenceStore::hasKey(l.args[0]) ? "" : " (absent)"));
                                 return 0;
                             },
                             [](const Line& l) { InputScript::integer(l, 1); }});

    InputScript::addCommand("screenshot",
                            {1,
                             1,
                             [](const Line& l, InputScript::Context&) {
                                 Log::info("no picture for screenshot " + l.args[0] + " (nothing draws yet)");
                                 return 0;
                             },
                             {}});
}

}  // namespace

void addAppScriptCommands() { addCommands(); }

}  // namespace skipper
