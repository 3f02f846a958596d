#pragma once
// The tone of a refused entry: what a screen sounds when it drops what the operator gave (a
// bad scan, a keyed choice no row took, a typed count it does not take), so that nothing is
// dropped without a word.

namespace ostrel {

inline constexpr const char* kRefusedTone = "ringout.wav";

void PlayRefusedTone();

}  // namespace ostrel
