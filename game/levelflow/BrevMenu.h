#pragma once
// An empty behaviour the menu scene carries; it does nothing.
#include "engine/core/Behaviour.h"

class BrevMenu : public skipper::Behaviour {};
