#pragma once
// Whether this start is a second copy, from what became of the named lock.

namespace tonedeck {

enum class LockOutcome {
    Created,        // this process made the lock
    AlreadyExists,  // the lock was there before
    AccessDenied,   // the lock is there, made by a process with other rights (an elevated one)
    Failed,         // no lock could be made (for example a name the system refuses)
};

// `runningWindowFound`: a window of a running copy was found. Without a lock it is the only
// sign of another copy, and two copies would write the same files.
bool AnotherInstanceRuns(LockOutcome outcome, bool runningWindowFound);

}  // namespace tonedeck
