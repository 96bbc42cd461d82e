// The two sound effects: wave files embedded in the program, played by their
// bare names ("click.wav", "restart.wav") without waiting for them.
#pragma once

namespace kavelo {

// Starts playing the named wave file and returns at once. A sound that is
// still playing starts again from its beginning. Without an audio device
// nothing is heard, and one line on stderr says so at the first sound.
void playSound(const char* name);

// For tests: while a recorder is set, each name goes to it instead of to the
// speaker. nullptr plays again.
void setSoundRecorder(void (*recorder)(const char* name));

} // namespace kavelo
