// Leaks on purpose, in one of three ways our own code could, so the test can show that
// LeakSanitizer still reports it with tests/sanitizers/lsan.supp in force:
//   new     a block our code allocates and drops;
//   sdl     memory a library we call hands back to us (SDL_strdup), never freed;
//   thread  a block allocated on a thread our code starts.
#include "engine/core/log.hpp"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Volatile so the optimiser keeps the lost pointers until main returns.
void* volatile g_sink = nullptr;

__attribute__((noinline)) void leakBlockFromOurCode() {
    g_sink = new std::string(eng::str("probe block ", 42, " lost on purpose"));
    g_sink = nullptr;
}

__attribute__((noinline)) void leakLibraryMemoryFromOurCode() {
    g_sink = SDL_strdup("probe text from SDL, lost on purpose");
    g_sink = nullptr;
}

__attribute__((noinline)) void leakOnOurThread() {
    std::thread([] { leakBlockFromOurCode(); }).join();
}

// LeakSanitizer scans live stack words: clear the ones the leak left behind, so the lost
// pointer cannot linger in a stale slot and keep the block "reachable".
__attribute__((noinline)) void scrubStack() {
    volatile char junk[64 * 1024];
    for (auto& c : junk)
        c = 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* kind = argc > 1 ? argv[1] : "";
    if (!std::strcmp(kind, "new"))
        leakBlockFromOurCode();
    else if (!std::strcmp(kind, "sdl"))
        leakLibraryMemoryFromOurCode();
    else if (!std::strcmp(kind, "thread"))
        leakOnOurThread();
    else {
        std::fprintf(stderr, "usage: leak_probe new|sdl|thread\n");
        return 2;
    }
    scrubStack();
    return 0;
}
