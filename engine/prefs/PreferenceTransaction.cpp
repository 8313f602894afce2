#include "engine/prefs/PreferenceTransaction.h"

#include <exception>

#include "engine/prefs/PreferenceStore.h"

namespace skipper {

PreferenceTransaction::PreferenceTransaction() : exceptionsAtStart_(std::uncaught_exceptions()) {
    PreferenceStore::beginGroup();
}

// An exception in flight that was not in flight at the start means the operation failed.
PreferenceTransaction::~PreferenceTransaction() {
    PreferenceStore::endGroup(std::uncaught_exceptions() == exceptionsAtStart_);
}

}  // namespace skipper
