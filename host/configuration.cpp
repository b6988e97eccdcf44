/*
 * Holds the one settings record and resets it to its defaults: full screen and sound on, the rest
 * zero.
 */
#include "host/configuration.h"

#include <cstring>

HostConfiguration ConfigureParams;

void Configuration_SetDefault() {
  memset(&ConfigureParams, 0, sizeof(ConfigureParams));
  ConfigureParams.fullScreen = 1;
  ConfigureParams.screenSize = 0;
  ConfigureParams.keyReleaseEnable = 0;
  ConfigureParams.keyMapping = 0;
  ConfigureParams.keyMapFile[0] = '\0';
  ConfigureParams.soundEnabled = 1;
  ConfigureParams.keyReleaseGate = 0;
}
