#pragma once
#include <vector>

#include "Xm.h"

// Instrument numbers (1-based, as in the patterns).
enum Ins { kLead = 1, kBell, kBass, kPad, kKick, kSnare, kHat, kOpenHat };

// The melody's sound, chosen per tune.
enum class LeadTimbre { Pulse, Square, Saw, Flute };

std::vector<xm::Instrument> MakeInstruments(LeadTimbre lead = LeadTimbre::Pulse);
