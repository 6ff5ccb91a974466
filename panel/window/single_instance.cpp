#include "panel/window/single_instance.h"

namespace tonedeck {

bool AnotherInstanceRuns(LockOutcome outcome, bool runningWindowFound) {
    switch (outcome) {
        case LockOutcome::Created:
            return false;
        case LockOutcome::AlreadyExists:
        case LockOutcome::AccessDenied:
            return true;
        case LockOutcome::Failed:
            // A lock the system refuses must not keep the only copy from running.
            return runningWindowFound;
    }
    return true;
}

}  // namespace tonedeck
