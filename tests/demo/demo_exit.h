#pragma once

#include <cstdio>
#include <cstdlib>

// Ends a demo program with `code` once all it printed is out. Qt's Wayland client can hang at exit
// joining its event thread (a race in its own teardown, about one exit in twenty under weston); a demo
// needs nothing of that teardown, so it is skipped.
[[noreturn]] inline void EndDemo(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}
