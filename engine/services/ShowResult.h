#pragma once
// How an advert ended, as the advert service reports it to whoever showed it.
namespace skipper {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

const char* showResultName(ShowResult result);

}  // namespace skipper
