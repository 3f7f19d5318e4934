#pragma once

// How the process's allocators are set up, once, before the first object of the app is made
// and before the SQL engine is first used.
namespace reservaMemoria {

// A search replaces its results in bulk: the routes of the previous one are freed just before
// the new ones are made. glibc keeps small freed blocks in its fast bins unmerged, and the next
// large request merges every one of them first, so the handler that makes the new routes paid
// for freeing the old ones, and then took its blocks from scattered bins. Without fast bins a
// block is merged as it is freed, where the old results go, and the new routes come from whole
// free space. Does nothing where the allocator is not glibc's.
//
// The SQL engine, built thread-safe, counts every block it takes and gives back under one lock
// for the whole process, for statistics and a heap limit the app uses neither of; the start's
// statements take and give back blocks by the thousand. The count is turned off. Once the
// engine has started this is refused and the count stays on, which costs time only.
void ajustar();

} // namespace reservaMemoria
