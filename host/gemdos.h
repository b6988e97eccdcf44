// GEMDOS-style file services of the game's saved games, and the one emulated drive.
// The services are host calls: arguments on the game's stack at a7, a7+2, ... as GEMDOS takes
// them (without the function number), results in d0. Nothing else of the machine changes.
#pragma once
#include <dirent.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

// GEMDOS error numbers.
constexpr int GEMDOS_EFILNF = -33;  // file not found
constexpr int GEMDOS_EPTHNF = -34;  // path not found
constexpr int GEMDOS_ENHNDL = -35;  // no handle left
constexpr int GEMDOS_EIHNDL = -37;
constexpr int GEMDOS_EIMBA = -40;   // buffer not inside game memory
constexpr int GEMDOS_ENMFIL = -49;  // no more files
constexpr int GEMDOS_EWRITF = -10;
constexpr int GEMDOS_EWRPRO = -13;  // write-protected: the directory takes no new file  // write fault: a save that could not be completed

constexpr int MAX_FILE_HANDLES = 32;
constexpr int BASE_FILEHANDLE = 64;  // slot i is handle i + 64
constexpr int MAX_DTAS_FILES = 256;
constexpr int GEMDOS_PATH_MAX = 256;  // size of every host path buffer

// The disk transfer area as it lies in game memory (big-endian fields).
constexpr uint32_t DTA_SIZE = 44;
constexpr int DTA_OFS_INDEX = 0;  // word: search slot (Fsnext reads byte 1)
constexpr int DTA_OFS_MAGIC = 2;  // long: search mark
constexpr int DTA_OFS_ATTRIB = 21;
constexpr int DTA_OFS_TIME = 22;
constexpr int DTA_OFS_DATE = 24;
constexpr int DTA_OFS_SIZE = 26;
constexpr int DTA_OFS_NAME = 30;
constexpr int DTA_NAME_SIZE = 14;
constexpr uint32_t DTA_MAGIC_NUMBER = 0x4B53444DU;

constexpr int GEMDOS_FILE_ATTRIB_READONLY = 0x01;
constexpr int GEMDOS_FILE_ATTRIB_VOLUME_LABEL = 0x08;
constexpr int GEMDOS_FILE_ATTRIB_SUBDIRECTORY = 0x10;

// A handle from Fcreate writes a temporary beside its file (tempName, in the directory
// dirFd); Fclose renames it over finalName, so a failed save leaves the old file whole.
struct FileHandleEntry {
  int inUse;
  FILE* file;
  int dirFd;             // -1 for a handle of Fopen
  int failed;            // a write came short: Fclose discards the temporary
  char tempName[GEMDOS_PATH_MAX];
  char finalName[GEMDOS_PATH_MAX];
};

// Faults the tests inject into the next Fcreate, Fwrite or Fclose, as a full disk or a
// failing medium would make them. Each clears itself once used.
enum GemDOS_Fault { GEMDOS_FAULT_NONE, GEMDOS_FAULT_CREATE, GEMDOS_FAULT_WRITE, GEMDOS_FAULT_CLOSE };
extern GemDOS_Fault GemDOS_InjectedFault;
extern int GemDOS_InjectedResult;  // what the faulted call answers in d0

// The prefix of the temporaries' names: a leading '.', so that no search lists them.
constexpr const char* GEMDOS_TEMP_PREFIX = ".kestrane-save-";

struct DirSearchEntry {
  int inUse;
  int nameCount;          // matching entries kept
  int nextName;           // next one to hand out
  struct dirent** names;  // the listing's entries, owned by the slot
  char searchDir[GEMDOS_PATH_MAX];
};

struct EmulatedDrive {
  char root[GEMDOS_PATH_MAX];
};

extern FileHandleEntry FileHandles[MAX_FILE_HANDLES];
extern DirSearchEntry InternalDTAs[MAX_DTAS_FILES];
extern int DTAIndex;   // search slot the next Fsfirst takes
extern uint8_t* pDTA;  // the game's current DTA, or null
extern EmulatedDrive emudrive;

// Start-up and shutdown.
void GemDOS_Init();
void GemDOS_InitDrives();
void GemDOS_UnInitDrives();
void GemDOS_Reset();

// Maps a game file name onto a host path (a buffer of GEMDOS_PATH_MAX bytes), finding each
// directory and the file name case-insensitively. Returns 0, leaving the buffer empty, for a
// name that would leave the working directory (a host-absolute path, "..", control
// characters) or whose host path does not fit the buffer. The calls then reach the path
// without following symbolic links, so a link is refused like a missing file.
int GemDOS_CreateHardDriveFileName(const char* pszFileName, char* pszDestName);

// Host calls (slots 26, 60..65, 78, 79).
void GemDOS_SetDTA();
void GemDOS_Create();
void GemDOS_Open();
void GemDOS_Close();
void GemDOS_Read();
void GemDOS_Write();
void GemDOS_UnLink();
void GemDOS_SFirst();
void GemDOS_SNext();

// Pieces of the calls.
int match(const char* pat, const char* name);
int PopulateDTA(const char* path, const struct dirent* file);
int GemDOS_FindFreeFileHandle();
int GemDOS_IsInvalidFileHandle(int slot);
void ClearInternalDTA();
uint16_t time2dos(time_t t);
uint16_t date2dos(time_t t);
int GemDOS_ConvertAttribute(mode_t mode);
void fsfirst_dirname(const char* path, char* dirname);
void fsfirst_dirmask(const char* path, char* mask);
int baselen(const char* s);
