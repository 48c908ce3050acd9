#pragma once

// The prompt sound's player. It lives in a module of its own (the "sound"
// folder beside the program), so that the multimedia libraries it needs load
// only when a sound first plays, not with every start of the program.

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays a WAV file (a file-system path) once or looping until stop; a new
    // sound replaces the one playing.
    virtual void play(const char* path, bool loop) = 0;
    virtual void stop() = 0;
};

// The module's one export: a new player, owned by the caller.
extern "C" {
using CreateSoundPlayer = SoundPlayer* (*)();
}
inline constexpr const char* kCreateSoundPlayerSymbol = "voxaCreateSoundPlayer";
