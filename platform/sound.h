// SPDX-License-Identifier: GPL-3.0-or-later
// The two sound effects: wave files embedded in the program, played by their
// bare names ("click.wav", "restart.wav") without waiting for them.
#pragma once

#include <initializer_list>

namespace kavelo {

// Starts playing the named wave file and returns at once. A sound that is
// still playing starts again from its beginning. Without an audio device
// nothing is heard, and one line on stderr says so, once: when the sounds are
// loaded at start-up, or at the first sound.
void playSound(const char* name);

// Loads the named wave files now, so that playing them later loads nothing.
// Loading runs on a thread of its own; started while the program ends, that
// thread would find the application gone.
void loadSounds(std::initializer_list<const char*> names);

// For tests: while a recorder is set, each name goes to it instead of to the
// speaker. nullptr plays again.
void setSoundRecorder(void (*recorder)(const char* name));

} // namespace kavelo
