// Key presses pushed into SDL's queue as the window system would deliver them, and display
// passes run until the loop has read every one: a test checks what its keys did only once none
// is left waiting in the queue, whatever else the window system delivered around them.
#pragma once
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

inline void push_key(SDL_Window* window, SDL_Scancode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_EVENT_KEY_DOWN;
    e.key.scancode = key;
    e.key.repeat = repeat;
    e.key.down = true;
    e.key.windowID = window ? SDL_GetWindowID(window) : 0;
    EXPECT_TRUE(SDL_PushEvent(&e)) << "the key was not queued: " << SDL_GetError();
}

// Runs pass() at least once and until SDL's queue holds no key press, for at most 60 s of the
// host's time; true when every key was read.
template <class Pass>
bool pass_until_keys_read(Pass pass) {
    const Uint64 deadline = SDL_GetTicksNS() + 60'000'000'000ull;
    do {
        pass();
    } while (SDL_HasEvent(SDL_EVENT_KEY_DOWN) && SDL_GetTicksNS() < deadline);
    return !SDL_HasEvent(SDL_EVENT_KEY_DOWN);
}
