#pragma once

namespace testsupport {

// A long test that is still getting somewhere says so after each step; the
// per-test watchdog then counts its limit again from there. The limit is for
// a test that waits for something that never comes, not for one that a busy
// machine makes slow.
void NoteProgress();

} // namespace testsupport
