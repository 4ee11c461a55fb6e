// A sound player library that plays nothing and writes what it was asked to
// do, one line a request, to the file named by TAVRINE_TEST_SOUND_LOG, for
// tests of what reaches the player when the game plays a sound. The game's
// player program loads it in a process of its own, so the list goes through
// a file rather than memory the test could read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/plugins/SoundFunctions.h"

namespace {

struct Effect {
    std::string path;
};

// One write with O_APPEND a line, so lines from any thread stay whole.
void Note(const std::string& line)
{
    const char* log = std::getenv("TAVRINE_TEST_SOUND_LOG");
    if (!log)
        return;
    const int file = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    const std::string text = line + '\n';
    (void)!::write(file, text.data(), text.size());
    ::close(file);
}

void* Create(const char* path)
{
    auto* effect = new Effect { path };
    Note("create " + effect->path);
    return effect;
}

void Play(void* effect)
{
    Note("play " + static_cast<Effect*>(effect)->path);
}

void Destroy(void* effect)
{
    auto* sound = static_cast<Effect*>(effect);
    Note("destroy " + sound->path);
    delete sound;
}

} // namespace

TAVRINE_PLUGIN_TABLE(SoundFunctions { .Create = &Create, .Play = &Play, .Destroy = &Destroy })
