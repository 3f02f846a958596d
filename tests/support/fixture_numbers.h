#pragma once
// Numbers that tests make their own records with, beside the demo rows: no demo file takes
// them (DemoNumbersTest), so a test's records never meet a demo file it did not load.

namespace ostrel::testsupport {

// Pallet numbers P000800 to P000999 of the pallet stream.
inline constexpr int kFirstFixturePallet = 800;
inline constexpr int kLastFixturePallet = 999;

}  // namespace ostrel::testsupport
