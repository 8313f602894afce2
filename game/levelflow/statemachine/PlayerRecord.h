#pragma once
// Saving and loading the state-machine pair's player record: both records keep the same three
// values under the same keys.
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "game/vocabulary/ProgressKeys.h"

namespace PlayerRecord {

// Writes the three keys as one change, then flushes: the record is durable before a scene change.
template <class Record>
void save(const Record& r) {
    {
        skipper::PreferenceTransaction record;
        skipper::PreferenceStore::setInt(ProgressKeys::kRecordLevelCurrent, r.LevelCurrent);
        skipper::PreferenceStore::setInt(ProgressKeys::kRecordLevelEnded, r.LevelEnded);
        skipper::PreferenceStore::setInt(ProgressKeys::kRecordScore, r.Score);
    }
    skipper::PreferenceStore::flush();
}

// Reads each key only if present; an absent key leaves the value as it was.
template <class Record>
void load(Record& r) {
    auto read = [](const char* key, int& value) {
        if (skipper::PreferenceStore::hasKey(key)) value = skipper::PreferenceStore::getInt(key);
    };
    read(ProgressKeys::kRecordLevelCurrent, r.LevelCurrent);
    read(ProgressKeys::kRecordLevelEnded, r.LevelEnded);
    read(ProgressKeys::kRecordScore, r.Score);
}

}  // namespace PlayerRecord
