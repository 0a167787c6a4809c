// Tests of what a user without privileges meets (a folder that cannot be read or written): run as
// root, such a test runs again in a fresh copy of its test binary, for that one test, with the
// privileges dropped to "nobody", and takes the child's outcome as its own; run as any other
// user, the test body runs in place.
#pragma once

// Use first in a test body: as root, runs the test as "nobody" in a child and returns.
#define HFTP_RUN_UNPRIVILEGED()                                                                              \
    do {                                                                                                     \
        if (RanUnprivilegedInChild())                                                                        \
            return;                                                                                          \
    } while (false)

// True when the running test needed a child and has run in one (its outcome is recorded here);
// false when this process is unprivileged and runs the test itself.
bool RanUnprivilegedInChild();

// Called first in main: in such a child, drops root's privileges before anything else runs.
void DropPrivilegesInChild();
