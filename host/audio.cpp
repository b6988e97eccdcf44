/*
 * Loads the numbered WAV files into a sample table and mixes up to four of them at once in the
 * callback that SDL runs on its audio thread. Audio_Init opens the device, which SDL starts
 * paused, fills the table and only then unpauses, so the mixer does not run over a half-loaded
 * table. Call_PlaySFX copies a sample's pointer, length and loop start into a channel under the
 * audio lock; the mixer moves the channel on and clears it at its end. Channels only borrow the
 * sample data, so they are cleared before samples are freed.
 */
#include "host/audio.h"

#include <cstdio>
#include <cstring>

#include "host/configuration.h"
#include "machine/machine.h"

SoundSample sfx_buf[SOUND_SAMPLE_COUNT];
SoundChannel wav_channels[SOUND_CHANNEL_COUNT];
int bPlayingBuffer = 0;
int OutputAudioFreqIndex = 1;
float PlayVolume = 1.0f;

// What the last Audio_Init was asked for, so that a re-open after a rate change asks the same.
static int bAudioWanted = 1;

// The mixer's running sums: the channels are added in 32 bits and saturated once at the end.
static int32_t mixAccum[AUDIO_BUFFER_SAMPLES];

static void FreeSampleData(int16_t* data) {
  SDL_FreeWAV(reinterpret_cast<Uint8*>(data));
}

// A rejection nulls the pointer but may leave *sampleLength as it was, so callers must test the
// pointer, not the length.
void check_sample_format(const SDL_AudioSpec* spec, int16_t** sampleData, uint32_t* sampleLength,
                         const char* fileName) {
  if (spec->freq != AUDIO_FREQUENCY) {
    printf("Sample %s is the wrong sample rate (wanted %dHz). Ignoring.\n", fileName,
           AUDIO_FREQUENCY);
    FreeSampleData(*sampleData);
    *sampleData = nullptr;
    return;
  }
  if (spec->format == AUDIO_U8) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*sampleData);
    // One input byte becomes one 16-bit sample, so the byte count is the sample count here and
    // doubles afterwards.
    uint32_t count = *sampleLength;
    // Allocated as SDL allocates a loaded WAV, so that every sample is freed the same way.
    int16_t* wide = static_cast<int16_t*>(SDL_malloc(size_t(count) * 2 + 2));
    if (!wide) {
      printf("Sample %s does not fit in memory. Ignoring.\n", fileName);
      FreeSampleData(*sampleData);
      *sampleData = nullptr;
      return;
    }
    // Flipping the top bit moves the unsigned midpoint to zero, and the shift scales to 16 bits:
    // 0x80 gives 0, 0xFF gives 32512, 0x00 gives -32768.
    for (uint32_t i = 0; i < count; i++) wide[i] = int16_t(uint16_t((bytes[i] ^ 0x80) << 8));
    FreeSampleData(*sampleData);
    *sampleData = wide;
    *sampleLength = count * 2;
  } else if (spec->format != AUDIO_S16LSB) {
    printf("Sample %s is not 16-bit-signed or 8-bit unsigned. Ignoring.", fileName);
    FreeSampleData(*sampleData);
    *sampleData = nullptr;
    return;
  }
  // The mixer reads whole samples: a stray last byte would be read past the data.
  *sampleLength &= ~1U;
  // The mixer takes at least one sample a pass, so data of length 0 must not reach a channel.
  if (*sampleLength == 0) {
    printf("Sample %s holds no sound. Ignoring.\n", fileName);
    FreeSampleData(*sampleData);
    *sampleData = nullptr;
  }
}

// The mixer tests for -1 to play once; it cannot test for 0, because 0 is a real loop start.
static int SampleLoopPosition(int n) {
  if (n == SOUND_LOOP_SAMPLE_JUMP) return SOUND_LOOP_POSITION_JUMP;
  if (n == SOUND_LOOP_SAMPLE_ENGINE) return SOUND_LOOP_POSITION_ENGINE;
  return -1;
}

static void Audio_LoadSamples() {
  // Samples of an earlier start are released; no channel may keep pointing into them.
  Audio_Reset();
  for (int n = 0; n < SOUND_SAMPLE_COUNT; n++) {
    SoundSample& s = sfx_buf[n];
    if (s.sampleData) FreeSampleData(s.sampleData);
    // The entry is emptied before loading, so a file that fails to load does not leave the freed
    // pointer behind.
    s = SoundSample{nullptr, 0, -1};

    char name[SOUND_FILENAME_SIZE];
    snprintf(name, sizeof name, "sfx/sfx_%02d.wav", n);
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(name, &spec, &data, &length)) {
      printf("Error loading %s: %s\n", name, SDL_GetError());
    } else {
      s.sampleData = reinterpret_cast<int16_t*>(data);
      s.sampleLength = length;
      check_sample_format(&spec, &s.sampleData, &s.sampleLength, name);
    }
    s.loopPosition = SampleLoopPosition(n);
    // The mixer jumps to the loop start without looking: it must lie inside the data.
    if (s.sampleData && s.loopPosition >= 0 && uint32_t(s.loopPosition) >= s.sampleLength) {
      printf("Sample %s is too short to loop from byte %d. Playing it once.\n", name,
             s.loopPosition);
      s.loopPosition = -1;
    }
  }
}

// The request is stored before any early return, so Audio_SetOutputAudioFreq can repeat it even
// after a failed open.
void Audio_Init(int soundOn) {
  bAudioWanted = soundOn;
  if (!soundOn) {
    puts("Sound: Disabled");
    return;
  }
  // Closing the device leaves the audio subsystem up, so a re-open skips this step.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    fprintf(stderr, "Could not init audio: %s\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec desired;
  memset(&desired, 0, sizeof desired);
  desired.freq = AUDIO_FREQUENCY;
  desired.format = AUDIO_S16LSB;
  desired.channels = 1;
  desired.samples = AUDIO_BUFFER_SAMPLES;
  desired.callback = Audio_CallBack;
  desired.userdata = nullptr;
  // No obtained record: SDL converts to whatever the hardware needs.
  if (SDL_OpenAudio(&desired, nullptr) < 0) {
    fprintf(stderr, "Can't use audio: %s\n", SDL_GetError());
    ConfigureParams.soundEnabled = 0;
    return;
  }
  Audio_LoadSamples();
  Audio_EnableAudio(1);
}

// bPlayingBuffer mirrors SDL's pause state. It must be 0 when a device is opened, or the unpause
// is skipped and the new device stays silent; this is why both places that close the device call
// this with 0 first.
void Audio_EnableAudio(int on) {
  if (on) {
    if (!bPlayingBuffer) {
      SDL_PauseAudio(0);
      bPlayingBuffer = 1;
    }
  } else if (bPlayingBuffer) {
    SDL_PauseAudio(1);
    bPlayingBuffer = 0;
  }
}

// The samples stay allocated; a later Audio_LoadSamples frees them.
void Audio_UnInit() {
  Audio_EnableAudio(0);
  SDL_CloseAudio();
}

// Zeroed channels have a null sampleData, which means idle. Their loopPosition becomes 0, not -1,
// which does no harm because Call_PlaySFX sets all four fields.
void Audio_Reset() {
  Audio_Lock();
  memset(wav_channels, 0, sizeof wav_channels);
  Audio_Unlock();
}

void Audio_Lock() {
  SDL_LockAudio();
}
void Audio_Unlock() {
  SDL_UnlockAudio();
}

void Audio_SetOutputAudioFreq(int freqIndex) {
  if (freqIndex == OutputAudioFreqIndex) return;
  OutputAudioFreqIndex = freqIndex;
  Audio_EnableAudio(0);
  SDL_CloseAudio();
  Audio_Init(bAudioWanted);
}

// The cast truncates toward zero: -3 at volume 0.5 gives -1.
int16_t Audio_ModifyVolume(int16_t sample) {
  if (PlayVolume == 1.0f) return sample;
  return int16_t(int(float(sample) * PlayVolume));
}

// SDL holds the audio lock while it runs the callback, so the channels cannot change during a mix
// and no lock is taken here.
void Audio_CallBack(void* /*userData*/, Uint8* stream, int len) {
  if (len <= 0) return;
  int anyPlaying = 0;
  for (const SoundChannel& ch : wav_channels) anyPlaying |= ch.sampleData != nullptr;
  if (!anyPlaying) {
    memset(stream, 0, size_t(len));
    return;
  }
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  const int total = len / 2;
  // The sums hold 1024 samples, so a longer request is mixed in rounds: 5000 bytes are 2500
  // samples, done as 1024, 1024 and 452.
  for (int base = 0; base < total; base += AUDIO_BUFFER_SAMPLES) {
    const int n = total - base < AUDIO_BUFFER_SAMPLES ? total - base : AUDIO_BUFFER_SAMPLES;
    memset(mixAccum, 0, sizeof(mixAccum[0]) * size_t(n));
    for (SoundChannel& ch : wav_channels) {
      int i = 0;
      // Runs up to the channel's end (or the chunk's), then the loop or the end is applied.
      while (i < n && ch.sampleData) {
        // Positions are in bytes, runs in samples. At byte 2048 of 3000, 476 samples are left. The
        // minimum of 1 keeps the loop moving.
        int left = (ch.sampleLength - ch.playPosition + 1) / 2;
        if (left < 1) left = 1;
        const int run = left < n - i ? left : n - i;
        const int16_t* src = ch.sampleData + ch.playPosition / 2;
        int32_t* acc = mixAccum + i;
        for (int k = 0; k < run; k++) acc[k] += src[k];
        i += run;
        ch.playPosition += 2 * run;
        if (ch.playPosition >= ch.sampleLength) {
          // Clearing the channel ends the inner loop. A jump to the loop start lets it go on, so a
          // short loop can wrap several times in one chunk.
          if (ch.loopPosition == -1)
            ch = SoundChannel{};
          else
            ch.playPosition = ch.loopPosition;
        }
      }
    }
    int16_t* dst = out + base;
    for (int k = 0; k < n; k++) {
      // Clamping waits until the channels are summed: 30000 + 10000 - 15000 gives 25000, where
      // clamping after each addition would give 17767.
      const int32_t v = mixAccum[k];
      dst[k] = int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
  }
  if (len & 1) stream[len - 1] = 0;
}

// The low words are taken as signed, so 0xFFFF is -1 and is ignored. A sample still playing on the
// channel is cut off, and one that did not load silences the channel.
void Call_PlaySFX() {
  const int n = int16_t(GetReg(0));
  const int c = int16_t(GetReg(1));
  if (n < 0 || n >= SOUND_SAMPLE_COUNT || c < 0 || c >= SOUND_CHANNEL_COUNT) return;
  Audio_Lock();
  SoundChannel& ch = wav_channels[c];
  const SoundSample& s = sfx_buf[n];
  ch.sampleData = s.sampleData;
  ch.playPosition = 0;
  ch.sampleLength = int(s.sampleLength);
  ch.loopPosition = s.loopPosition;
  Audio_Unlock();
}
