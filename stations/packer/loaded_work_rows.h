#pragma once
// The session's work rows as its last load wrote them. A step that rests on them across a
// prompt (a box move or rescan, the removal of boxes not rescanned, a merge, a commit) goes on
// only while they are all still there: a sweep that took this session for one whose program
// had gone (its connection lost for longer than the grace period) may have emptied them while
// the operator answered, and work over rows that are gone would move nothing and count as
// done, take every box for one not rescanned, or finalise a pallet without its cartons.

#include <cstdint>

namespace ostrel::packer {

// The loader's count of the rows it wrote: what later steps check against.
void NoteLoadedWorkRows(int64_t rows);

// Stops the step (throws) unless the session's work rows are the rows loaded, as many as
// were written. Inside the step's transaction it also locks them, so that no sweep takes them
// until the step ends. The first time they are found gone the error names it (an
// OperatorError), for the step's trap to log and to tell the operator in words of its own;
// every later check of the same load stops without a word, so the operator hears it once. A
// count that cannot be read stops the step too (reported by the layer).
void EnsureLoadedWorkRowsKept();

}  // namespace ostrel::packer
