// The host settings record. Settings come only from the built-in defaults and the command line;
// nothing is read from or written to a settings file.
#pragma once

constexpr int CONFIG_KEYMAPFILE_SIZE = 256;

struct HostConfiguration {
  int fullScreen;        // full screen wanted
  int screenSize;        // 0: 320x240 window, 1: 640x400 doubled, 2: 640x400 by Scale2x
  int keyReleaseEnable;  // with keyReleaseGate: automatic release of held keys
  int keyMapping;        // 0 symbolic table, 1 scan code less offset, 2 table from keyMapFile
  char keyMapFile[CONFIG_KEYMAPFILE_SIZE];
  int soundEnabled;
  int keyReleaseGate;
};

// The settings in force, read by every host module.
extern HostConfiguration ConfigureParams;

// Clears the whole record, then sets the defaults.
void Configuration_SetDefault();
