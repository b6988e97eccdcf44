// Sound effects: 33 samples loaded from WAV files, four channels mixed on SDL's audio thread into
// one mono stream of signed 16-bit samples at 22,050 Hz. No volume, no panning, no music.
#pragma once
#include <SDL.h>

#include <cstdint>

constexpr int AUDIO_FREQUENCY = 22050;
constexpr int AUDIO_BUFFER_SAMPLES = 1024;  // one callback fills this many output samples
constexpr int SOUND_SAMPLE_COUNT = 33;      // sample numbers 0..32
constexpr int SOUND_CHANNEL_COUNT = 4;      // channel numbers 0..3
constexpr int SOUND_FILENAME_SIZE = 32;     // "sfx/sfx_%02d.wav" and its terminator fit

// Samples that loop, and the byte offset at which they go on after their end.
constexpr int SOUND_LOOP_SAMPLE_JUMP = 19;
constexpr int SOUND_LOOP_POSITION_JUMP = 22050;  // half a second in
constexpr int SOUND_LOOP_SAMPLE_ENGINE = 23;
constexpr int SOUND_LOOP_POSITION_ENGINE = 0;  // the whole sample repeats

struct SoundSample {
  int16_t* sampleData;    // host byte order; null when the file did not load or was rejected
  uint32_t sampleLength;  // in bytes, two a sample
  int loopPosition;       // byte offset to go on from after the end; -1 plays once
};

struct SoundChannel {
  int16_t* sampleData;  // points into sfx_buf; null while the channel is idle
  int playPosition;     // byte offset of the next sample to mix
  int sampleLength;
  int loopPosition;
};

// Owned for the whole run; written only while the device does not mix.
extern SoundSample sfx_buf[SOUND_SAMPLE_COUNT];
// Written by the main thread and read by the mixer, both only under the audio lock.
extern SoundChannel wav_channels[SOUND_CHANNEL_COUNT];
extern int bPlayingBuffer;        // the device plays (SDL's pause is off)
extern int OutputAudioFreqIndex;  // initial 1; the device opens at 22,050 Hz whatever it is
extern float PlayVolume;          // for Audio_ModifyVolume only; the mixer applies no volume

// Opens the device and loads sfx/sfx_00.wav .. sfx_32.wav from the current directory. With
// soundOn 0 ("--nosound") nothing opens or loads; a missing audio device is reported and the
// system runs silent. Never ends the process.
void Audio_Init(int soundOn);
void Audio_UnInit();
void Audio_EnableAudio(int on);
// Makes all four channels idle.
void Audio_Reset();
void Audio_Lock();
void Audio_Unlock();
// Re-opens the device when the index changes (always at 22,050 Hz).
void Audio_SetOutputAudioFreq(int freqIndex);
int16_t Audio_ModifyVolume(int16_t sample);

// The mixer: the SDL audio callback. The sum of the channels saturates at the 16-bit range.
// Allocates nothing.
void Audio_CallBack(void* userData, Uint8* stream, int len);

// Accepts a loaded sample as it is (signed 16-bit), converts it (unsigned 8-bit) or rejects it
// (other rate or format, no whole sample): then the data is freed and *sampleData is null.
void check_sample_format(const SDL_AudioSpec* spec, int16_t** sampleData, uint32_t* sampleLength,
                         const char* fileName);

// Host call 18: d0.w sample number 0..32, d1.w channel 0..3; starts the sample on the channel
// from its beginning. Numbers out of range are ignored.
void Call_PlaySFX();
