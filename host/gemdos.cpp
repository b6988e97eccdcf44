// GEMDOS-style file services and the emulated drive.
//
// The game names files the Atari way (optional drive and colon, "\" separators, upper-case 8.3
// names); they are mapped onto the host's file system below the working directory, each
// directory and file name found case-insensitively. Every name, address and length the game
// passes is checked first: a name can never leave the working directory and a transfer never
// reaches outside the memory image. Host files are reached one directory at a time from the
// working directory, never through a symbolic link (docs/files.md).
#include "host/gemdos.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/file.h"
#include "machine/machine.h"

FileHandleEntry FileHandles[MAX_FILE_HANDLES];
DirSearchEntry InternalDTAs[MAX_DTAS_FILES];
int DTAIndex;
uint8_t* pDTA;
EmulatedDrive emudrive;
GemDOS_Fault GemDOS_InjectedFault = GEMDOS_FAULT_NONE;
int GemDOS_InjectedResult = 0;

// A 68000 address on the stack keeps only its low 24 bits.
static constexpr uint32_t GEMDOS_ADDRESS_MASK = 0xFFFFFF;

static uint32_t GemDOS_StackLong(int offset) {
  return uint32_t(MemReadLong(uint32_t(GetReg(15)) + uint32_t(offset)));
}

static int GemDOS_StackWord(int offset) {
  return MemReadWord(uint32_t(GetReg(15)) + uint32_t(offset));
}

// Copies the game's zero-terminated name into a GEMDOS_PATH_MAX buffer. 0 when the name runs
// off the image or does not fit.
static int GemDOS_ReadGameName(uint32_t addr, char* pszName) {
  addr &= GEMDOS_ADDRESS_MASK;
  for (uint32_t i = 0; i < uint32_t(GEMDOS_PATH_MAX); i++) {
    if (!MemInImage(addr + i, 1)) break;
    pszName[i] = char(m68kram[addr + i]);
    if (pszName[i] == '\0') return 1;
  }
  pszName[0] = '\0';
  return 0;
}

/*-----------------------------------------------------------------------*/
/* Slots */

static void GemDOS_FreeList(struct dirent** list, int n) {
  for (int i = 0; i < n; i++) free(list[i]);
  free(list);
}

static void GemDOS_FreeSearchSlot(DirSearchEntry* entry) {
  if (entry->names) GemDOS_FreeList(entry->names, entry->nameCount);
  entry->names = nullptr;
  entry->nameCount = 0;
  entry->nextName = 0;
  entry->inUse = 0;
}

// Frees a handle's slot; a save that was never closed leaves its file as it was.
static void GemDOS_FreeHandle(FileHandleEntry& h) {
  if (h.inUse && h.dirFd >= 0) {
    unlinkat(h.dirFd, h.tempName, 0);
    close(h.dirFd);
  }
  h.inUse = 0;
  h.file = nullptr;
  h.dirFd = -1;
  h.failed = 0;
}

static void GemDOS_CloseAllFiles() {
  for (FileHandleEntry& h : FileHandles) {
    if (h.inUse && h.file) fclose(h.file);
    GemDOS_FreeHandle(h);
  }
}

// Takes the fault a test injected into this step, once.
static bool GemDOS_Faulted(GemDOS_Fault step) {
  if (GemDOS_InjectedFault != step) return false;
  GemDOS_InjectedFault = GEMDOS_FAULT_NONE;
  return true;
}

static void GemDOS_FreeAllSearches() {
  for (DirSearchEntry& e : InternalDTAs) GemDOS_FreeSearchSlot(&e);
}

void ClearInternalDTA() {
  GemDOS_FreeSearchSlot(&InternalDTAs[DTAIndex]);
}

int GemDOS_FindFreeFileHandle() {
  for (int i = 0; i < MAX_FILE_HANDLES; i++)
    if (!FileHandles[i].inUse) return i;
  return -1;
}

int GemDOS_IsInvalidFileHandle(int slot) {
  return slot < 0 || slot >= MAX_FILE_HANDLES || !FileHandles[slot].inUse;
}

void GemDOS_Init() {
  GemDOS_CloseAllFiles();
  GemDOS_FreeAllSearches();
  DTAIndex = 0;
}

void GemDOS_InitDrives() {
  strcpy(emudrive.root, "./");
  File_CleanFileName(emudrive.root);
}

void GemDOS_UnInitDrives() {
  GemDOS_CloseAllFiles();
  GemDOS_FreeAllSearches();
  pDTA = nullptr;
  DTAIndex = 0;
}

void GemDOS_Reset() {
  GemDOS_UnInitDrives();
}

/*-----------------------------------------------------------------------*/
/* Small pieces */

int baselen(const char* s) {
  return int(strcspn(s, "."));
}

uint16_t time2dos(time_t t) {
  struct tm tm;
  if (!localtime_r(&t, &tm)) return 0;
  return uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

uint16_t date2dos(time_t t) {
  struct tm tm;
  if (!localtime_r(&t, &tm)) return 0;
  int year = tm.tm_year + 1900;
  if (year < 1980) year = 1980;
  return uint16_t((((year - 1980) & 0x7F) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

int GemDOS_ConvertAttribute(mode_t mode) {
  return S_ISDIR(mode) ? GEMDOS_FILE_ATTRIB_SUBDIRECTORY : 0;
}

void fsfirst_dirname(const char* path, char* dirname) {
  const char* slash = strrchr(path, '/');
  if (!slash) {
    strcpy(dirname, ".");
    return;
  }
  size_t len = size_t(slash - path);
  if (len > size_t(GEMDOS_PATH_MAX - 1)) len = GEMDOS_PATH_MAX - 1;
  memcpy(dirname, path, len);
  dirname[len] = '\0';
}

void fsfirst_dirmask(const char* path, char* mask) {
  const char* slash = strrchr(path, '/');
  const char* m = slash ? slash + 1 : path;
  snprintf(mask, GEMDOS_PATH_MAX, "%s", m);
}

static void GemDOS_UpperCopy(char* dst, const char* src) {
  int i = 0;
  for (; i < GEMDOS_PATH_MAX - 1 && src[i]; i++) dst[i] = char(toupper((unsigned char)src[i]));
  dst[i] = '\0';
}

int match(const char* pat, const char* name) {
  char p[GEMDOS_PATH_MAX], n[GEMDOS_PATH_MAX];
  GemDOS_UpperCopy(p, pat);
  GemDOS_UpperCopy(n, name);
  if (n[0] == '.') return 0;  // never ".", ".." or hidden files
  if (strcmp(p, "*.*") == 0 || strcmp(p, n) == 0) return 1;

  const char* m = p;
  const char* s = n;
  while (*s) {
    if (*m == '*') {
      // A star at a "." matches nothing; otherwise it takes the name up to its next ".".
      while (*s && *s != '.') s++;
      m++;
    } else if (*m == '?') {
      m++;
      s++;
    } else {
      if (*m != *s) return 0;
      m++;
      s++;
    }
  }
  return *m == '\0';
}

/*-----------------------------------------------------------------------*/
/* Host files below the working directory */

// Opens a directory below the working directory one component at a time, never following a
// symbolic link: a link may lead anywhere on the host, and its target may change between a
// check and a use. -1 for a missing directory, a link, "..", or a host-absolute path.
static int GemDOS_OpenDirBeneath(const char* dir) {
  if (dir[0] == '/') return -1;
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  char comp[GEMDOS_PATH_MAX];
  for (const char* p = dir; fd >= 0 && *p;) {
    size_t len = strcspn(p, "/");
    if (len >= sizeof comp) {
      close(fd);
      return -1;
    }
    memcpy(comp, p, len);
    comp[len] = '\0';
    p += len;
    if (*p == '/') p++;
    if (comp[0] == '\0' || strcmp(comp, ".") == 0) continue;
    int next = strcmp(comp, "..") == 0
                   ? -1
                   : openat(fd, comp, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(fd);
    fd = next;
  }
  return fd;
}

// The directory of a path, opened as above, with the entry name after its last "/" in name
// (a GEMDOS_PATH_MAX buffer). -1 when the directory is out of reach or the name is empty, "."
// or "..".
static int GemDOS_OpenParentBeneath(const char* path, char* name) {
  char dir[GEMDOS_PATH_MAX];
  fsfirst_dirname(path, dir);
  fsfirst_dirmask(path, name);
  if (name[0] == '\0' || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return -1;
  return GemDOS_OpenDirBeneath(dir);
}

// 1 for an entry of an open directory that is a regular file or a directory: the file
// services see nothing else (no link, pipe, device or socket is listed or deleted).
static int GemDOS_IsPlainEntry(int dirfd, const char* name, struct stat* st) {
  return fstatat(dirfd, name, st, AT_SYMLINK_NOFOLLOW) == 0 && (S_ISREG(st->st_mode) || S_ISDIR(st->st_mode));
}

// scandir for a directory already opened: every entry, sorted by cmp, in a list that the
// caller frees entry by entry. The count, or -1 when the directory cannot be read.
static int GemDOS_ScanDir(int dirfd, struct dirent*** pList,
                          int (*cmp)(const struct dirent**, const struct dirent**)) {
  // A descriptor of its own, so that the listing starts at the first entry.
  int fd = openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return -1;
  }
  std::vector<struct dirent*> entries;
  bool failed = false;
  for (;;) {
    errno = 0;
    const struct dirent* e = readdir(d);
    if (!e) {
      failed = errno != 0;
      break;
    }
    auto* copy = static_cast<struct dirent*>(calloc(1, sizeof(struct dirent)));
    if (!copy) {
      failed = true;
      break;
    }
    snprintf(copy->d_name, sizeof copy->d_name, "%s", e->d_name);
    entries.push_back(copy);
  }
  closedir(d);
  struct dirent** list = nullptr;
  if (!failed) list = static_cast<struct dirent**>(malloc((entries.size() + 1) * sizeof *list));
  if (!list) {
    for (struct dirent* e : entries) free(e);
    return -1;
  }
  auto before = [cmp](const struct dirent* a, const struct dirent* b) { return cmp(&a, &b) < 0; };
  std::sort(entries.begin(), entries.end(), before);
  std::copy(entries.begin(), entries.end(), list);
  *pList = list;
  return int(entries.size());
}

// Opens a regular file below the working directory with open(2) flags; the file itself is
// never a link either. A directory, device or pipe is no file for the game.
static FILE* GemDOS_OpenFileBeneath(const char* path, int flags) {
  char name[GEMDOS_PATH_MAX];
  int dirfd = GemDOS_OpenParentBeneath(path, name);
  if (dirfd < 0) return nullptr;
  // Emptied only once it is known to be a regular file; and no waiting on a pipe meanwhile.
  int fd = openat(dirfd, name, (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  close(dirfd);
  if (fd < 0) return nullptr;
  struct stat st;
  int fl = fcntl(fd, F_GETFL);
  FILE* f = nullptr;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !((flags & O_TRUNC) && ftruncate(fd, 0)) &&
      fl != -1 && fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0) {
    int access = flags & O_ACCMODE;
    f = fdopen(fd, access == O_RDONLY ? "rb" : access == O_WRONLY ? "wb" : "r+b");
  }
  if (!f) close(fd);
  return f;
}

// unlink below the working directory; a link, pipe or device is refused like a missing
// file (and a directory by unlink itself).
static int GemDOS_UnlinkBeneath(const char* path) {
  char name[GEMDOS_PATH_MAX];
  int dirfd = GemDOS_OpenParentBeneath(path, name);
  if (dirfd < 0) return -1;
  struct stat st;
  int r = GemDOS_IsPlainEntry(dirfd, name, &st) ? unlinkat(dirfd, name, 0) : -1;
  close(dirfd);
  return r;
}

/*-----------------------------------------------------------------------*/
/* Name mapping */

// Host-absolute paths, ".." components and control characters would let a game name reach
// outside the working directory (or make names no one can type).
static int GemDOS_StaysInWorkingDir(const char* path) {
  if (path[0] == '/') return 0;
  const char* comp = path;
  for (const char* p = path;; p++) {
    unsigned char c = (unsigned char)*p;
    if (c == '\0' || c == '/' || c == '\\') {
      if (p - comp == 2 && comp[0] == '.' && comp[1] == '.') return 0;
      if (c == '\0') return 1;
      comp = p + 1;
    } else if (c < 0x20 || c == 0x7F) {
      return 0;
    }
  }
}

// dir + "/" + name, or the name alone for the current directory (an empty dir).
static int GemDOS_JoinPath(char* pszDest, const char* dir, const char* name) {
  char buf[GEMDOS_PATH_MAX];
  int n = dir[0] ? snprintf(buf, sizeof buf, "%s/%s", dir, name)
                 : snprintf(buf, sizeof buf, "%s", name);
  if (n < 0 || n >= GEMDOS_PATH_MAX) return 0;
  memcpy(pszDest, buf, size_t(n) + 1);
  return 1;
}

static int GemDOS_ByNameBytes(const struct dirent** a, const struct dirent** b) {
  return strcmp((*a)->d_name, (*b)->d_name);
}

// First entry of dir, in name order, that equals name ignoring case (or, with prefix, begins
// with it). With dirsOnly only subdirectories count (a link is none).
static int GemDOS_FindEntry(const char* dir, const char* name, int dirsOnly, int prefix,
                            char* pszFound) {
  int dirfd = GemDOS_OpenDirBeneath(dir);
  if (dirfd < 0) return 0;
  struct dirent** list;
  int n = GemDOS_ScanDir(dirfd, &list, GemDOS_ByNameBytes);
  if (n < 0) {
    close(dirfd);
    return 0;
  }
  size_t len = strlen(name);
  int found = 0;
  for (int i = 0; i < n && !found; i++) {
    const char* entry = list[i]->d_name;
    int hit = prefix ? strncasecmp(entry, name, len) == 0 : strcasecmp(entry, name) == 0;
    if (hit && dirsOnly) {
      struct stat st;
      hit = fstatat(dirfd, entry, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    if (hit) {
      snprintf(pszFound, GEMDOS_PATH_MAX, "%s", entry);
      found = 1;
    }
  }
  close(dirfd);
  GemDOS_FreeList(list, n);
  return found;
}

// With exactName the file name must be the host file's whole name (any case): a create or a
// delete of an 8-character name never reaches a longer host file by the prefix rule.
static int GemDOS_MapName(const char* pszFileName, char* pszDestName, bool exactName) {
  pszDestName[0] = '\0';
  if (pszFileName[0] == '\0') return 1;
  if (!GemDOS_StaysInWorkingDir(pszFileName) ||
      !GemDOS_StaysInWorkingDir(File_RemoveFileNameDrive(pszFileName)))
    return 0;

  // dir: the host directory reached so far ("" is the current directory).
  char dir[GEMDOS_PATH_MAX];
  const char* rest;
  if (pszFileName[1] == ':' || pszFileName[0] == '\\') {
    // Every drive letter is the one emulated drive; a leading "\" is its root.
    snprintf(dir, sizeof dir, "%s", emudrive.root);
    rest = File_RemoveFileNameDrive(pszFileName);
    if (rest[0] == '\\') rest++;
  } else {
    dir[0] = '\0';
    rest = pszFileName;
  }

  char comp[GEMDOS_PATH_MAX], found[GEMDOS_PATH_MAX];
  for (const char* bs; (bs = strchr(rest, '\\')) != nullptr; rest = bs + 1) {
    size_t len = size_t(bs - rest);
    if (len >= sizeof comp) return 0;
    memcpy(comp, rest, len);
    comp[len] = '\0';
    // A short component must be the directory's full name; a long one may be the start of a
    // longer host name. Failing that, any entry that begins with it.
    if (GemDOS_FindEntry(dir, comp, 1, baselen(comp) >= 8, found) ||
        GemDOS_FindEntry(dir, comp, 0, 1, found)) {
      if (!GemDOS_JoinPath(dir, dir, found)) return 0;
    } else {
      if (!GemDOS_JoinPath(dir, dir, comp)) return 0;
      fprintf(stderr, "no path for %s/%s\n", dir, bs + 1);
    }
  }

  // The file name: a search mask or a name not yet created stays as the game wrote it.
  snprintf(comp, sizeof comp, "%s", rest);
  if (comp[0] != '\0' && !strpbrk(comp, "?*") &&
      GemDOS_FindEntry(dir, comp, 0, !exactName && baselen(comp) >= 8, found))
    snprintf(comp, sizeof comp, "%s", found);

  if (!GemDOS_JoinPath(pszDestName, dir, comp) || !GemDOS_StaysInWorkingDir(pszDestName)) {
    pszDestName[0] = '\0';
    return 0;
  }
  return 1;
}

int GemDOS_CreateHardDriveFileName(const char* pszFileName, char* pszDestName) {
  return GemDOS_MapName(pszFileName, pszDestName, false);
}

/*-----------------------------------------------------------------------*/
/* DTA */

int PopulateDTA(const char* path, const struct dirent* file) {
  int dirfd = pDTA ? GemDOS_OpenDirBeneath(path) : -1;
  if (dirfd < 0) return 0;
  struct stat st;
  int plain = GemDOS_IsPlainEntry(dirfd, file->d_name, &st);
  close(dirfd);
  if (!plain) return 0;  // gone, or replaced by a link or another kind of entry

  // Cut to 13 characters so that the game always finds the name's zero byte.
  uint8_t* name = pDTA + DTA_OFS_NAME;
  memset(name, 0, DTA_NAME_SIZE);
  for (int i = 0; i < DTA_NAME_SIZE - 1 && file->d_name[i]; i++)
    name[i] = uint8_t(toupper((unsigned char)file->d_name[i]));

  do_put_mem_long(pDTA + DTA_OFS_SIZE, uint32_t(st.st_size));
  uint16_t t = time2dos(st.st_mtime), d = date2dos(st.st_mtime);
  pDTA[DTA_OFS_TIME] = uint8_t(t >> 8);
  pDTA[DTA_OFS_TIME + 1] = uint8_t(t);
  pDTA[DTA_OFS_DATE] = uint8_t(d >> 8);
  pDTA[DTA_OFS_DATE + 1] = uint8_t(d);
  pDTA[DTA_OFS_ATTRIB] = uint8_t(GemDOS_ConvertAttribute(st.st_mode));
  return 1;
}

// Hands out the next entry of a search into the DTA: d0 = 0, or -49 when there is none left
// or it can no longer be read.
static void GemDOS_FillNextEntry(DirSearchEntry* search) {
  if (search->nextName >= search->nameCount) {
    SetReg(0, GEMDOS_ENMFIL);
    return;
  }
  const struct dirent* entry = search->names[search->nextName++];
  if (!PopulateDTA(search->searchDir, entry)) {
    fprintf(stderr, "\tError setting DTA.\n");
    SetReg(0, GEMDOS_ENMFIL);
    return;
  }
  SetReg(0, 0);
}

/*-----------------------------------------------------------------------*/
/* Host calls */

void GemDOS_SetDTA() {
  uint32_t addr = GemDOS_StackLong(0) & GEMDOS_ADDRESS_MASK;
  // A DTA that does not lie wholly in the image is no DTA: searches then fail.
  pDTA = MemInImage(addr, DTA_SIZE) ? m68kram + addr : nullptr;
}

// Opens the mapped name in a new handle slot with open(2) flags (-1: no such mode): d0 =
// handle, -35 or -33.
static void GemDOS_OpenHandle(const char* pszFileName, int flags) {
  char path[GEMDOS_PATH_MAX];
  if (!GemDOS_CreateHardDriveFileName(pszFileName, path)) {
    SetReg(0, GEMDOS_EFILNF);
    return;
  }
  int slot = GemDOS_FindFreeFileHandle();
  if (slot < 0) {
    SetReg(0, GEMDOS_ENHNDL);
    return;
  }
  FILE* f = flags != -1 ? GemDOS_OpenFileBeneath(path, flags) : nullptr;
  if (!f) {
    SetReg(0, GEMDOS_EFILNF);
    return;
  }
  FileHandles[slot].inUse = 1;
  FileHandles[slot].file = f;
  FileHandles[slot].dirFd = -1;
  FileHandles[slot].failed = 0;
  SetReg(0, slot + BASE_FILEHANDLE);
}

// The one file a call names, read from the game's memory: 0 (and d0 = -33) when the name
// cannot be read, or holds "?" or "*": a wildcard names a search, never a file to open,
// create or delete.
static int GemDOS_ReadFileName(char* name) {
  if (GemDOS_ReadGameName(GemDOS_StackLong(0), name) && !strpbrk(name, "?*")) return 1;
  SetReg(0, GEMDOS_EFILNF);
  return 0;
}

// A directory that refuses a new file answers as a write-protected medium.
static int GemDOS_CreateError(int err) {
  return err == EACCES || err == EPERM || err == EROFS ? GEMDOS_EWRPRO : GEMDOS_EFILNF;
}

// Fcreate writes a new temporary beside the file, never the file itself: Fclose renames it
// over the name once everything was written, so the old file stays whole until then.
void GemDOS_Create() {
  char name[GEMDOS_PATH_MAX], path[GEMDOS_PATH_MAX], leaf[GEMDOS_PATH_MAX];
  if (!GemDOS_ReadFileName(name)) return;
  int attr = GemDOS_StackWord(4);
  int access = (attr & GEMDOS_FILE_ATTRIB_READONLY) ? O_WRONLY : O_RDWR;
  int dirfd = GemDOS_MapName(name, path, true) ? GemDOS_OpenParentBeneath(path, leaf) : -1;
  if (dirfd < 0) {
    SetReg(0, GEMDOS_EFILNF);
    return;
  }
  // Only a regular file is written over: a link, directory, pipe or device stays as it is.
  struct stat st;
  if (fstatat(dirfd, leaf, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
    close(dirfd);
    SetReg(0, GEMDOS_EFILNF);
    return;
  }
  int slot = GemDOS_FindFreeFileHandle();
  if (slot < 0) {
    close(dirfd);
    SetReg(0, GEMDOS_ENHNDL);
    return;
  }
  if (GemDOS_Faulted(GEMDOS_FAULT_CREATE)) {
    close(dirfd);
    SetReg(0, GemDOS_InjectedResult);
    return;
  }
  FileHandleEntry& h = FileHandles[slot];
  static unsigned serial;
  int fd = -1, err = 0;
  for (int tries = 0; fd < 0 && tries < 100; tries++) {
    snprintf(h.tempName, sizeof h.tempName, "%s%ld-%u", GEMDOS_TEMP_PREFIX, long(getpid()), serial++);
    fd = openat(dirfd, h.tempName, access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    err = errno;
    if (fd < 0 && err != EEXIST) break;
  }
  FILE* f = fd >= 0 ? fdopen(fd, access == O_WRONLY ? "wb" : "w+b") : nullptr;
  if (!f) {
    if (fd >= 0) {
      close(fd);
      unlinkat(dirfd, h.tempName, 0);
    }
    close(dirfd);
    SetReg(0, GemDOS_CreateError(err));
    return;
  }
  snprintf(h.finalName, sizeof h.finalName, "%s", leaf);
  h.inUse = 1;
  h.file = f;
  h.dirFd = dirfd;
  h.failed = 0;
  SetReg(0, slot + BASE_FILEHANDLE);
}

// An open finds a file that exists and creates none, in every mode: mode 1 empties the file
// it writes (Fcreate makes new ones).
void GemDOS_Open() {
  static const int modes[4] = {O_RDONLY, O_WRONLY | O_TRUNC, O_RDWR, -1};  // mode 3 does not exist
  char name[GEMDOS_PATH_MAX];
  if (!GemDOS_ReadFileName(name)) return;
  GemDOS_OpenHandle(name, modes[GemDOS_StackWord(4) & 3]);
}

// The slot of the handle at a7, or -1 with d0 = -37 when the handle is not open.
static int GemDOS_OpenSlot() {
  int slot = GemDOS_StackWord(0) - BASE_FILEHANDLE;
  if (!GemDOS_IsInvalidFileHandle(slot)) return slot;
  SetReg(0, GEMDOS_EIHNDL);
  return -1;
}

// Closing a created file puts it in place: its data flushed to the disk and the temporary
// renamed over the name. A write that came short, or a flush or rename that fails, discards
// the temporary and answers -10, the old file left whole.
void GemDOS_Close() {
  int slot = GemDOS_OpenSlot();
  if (slot < 0) return;
  FileHandleEntry& h = FileHandles[slot];
  bool ok = h.dirFd < 0 || !h.failed;  // an open's short write is the caller's to judge
  if (h.dirFd >= 0 && ok) ok = fflush(h.file) == 0 && fsync(fileno(h.file)) == 0;
  ok = fclose(h.file) == 0 && ok;
  h.file = nullptr;
  if (h.dirFd >= 0 && GemDOS_Faulted(GEMDOS_FAULT_CLOSE)) ok = false;
  if (h.dirFd >= 0 && ok) ok = renameat(h.dirFd, h.tempName, h.dirFd, h.finalName) == 0;
  if (h.dirFd >= 0 && ok) {
    fsync(h.dirFd);
    close(h.dirFd);
    h.dirFd = -1;  // renamed: nothing left to discard
  }
  GemDOS_FreeHandle(h);
  SetReg(0, ok ? 0 : GEMDOS_EWRITF);
}

// The handle, count and buffer of a read or write. False when the call is to end here: a
// handle that is not open answers -37, a buffer outside the image -40.
static bool GemDOS_TransferArgs(int& slot, uint32_t& count, uint32_t& buffer) {
  slot = GemDOS_OpenSlot();
  if (slot < 0) return false;
  count = GemDOS_StackLong(2);
  buffer = GemDOS_StackLong(6) & GEMDOS_ADDRESS_MASK;
  if (!MemInImage(buffer, count)) {
    SetReg(0, GEMDOS_EIMBA);
    return false;
  }
  return true;
}

void GemDOS_Read() {
  int slot;
  uint32_t count, buffer;
  if (!GemDOS_TransferArgs(slot, count, buffer)) return;
  FILE* f = FileHandles[slot].file;
  long pos = ftell(f);
  long len = (pos >= 0 && fseek(f, 0, SEEK_END) == 0) ? ftell(f) : -1;
  if (pos < 0 || len < 0 || fseek(f, pos, SEEK_SET) != 0 || pos >= len) {
    SetReg(0, 0);
    return;
  }
  uint32_t left = uint32_t(len - pos);
  size_t got = fread(m68kram + buffer, 1, count < left ? count : left, f);
  SetReg(0, int(got));
}

void GemDOS_Write() {
  int slot;
  uint32_t count, buffer;
  if (!GemDOS_TransferArgs(slot, count, buffer)) return;
  FILE* f = FileHandles[slot].file;
  if (GemDOS_Faulted(GEMDOS_FAULT_WRITE)) {
    FileHandles[slot].failed = 1;
    SetReg(0, GemDOS_InjectedResult);
    return;
  }
  // A stream that was last read must be positioned before it can be written.
  fseek(f, 0, SEEK_CUR);
  size_t put = fwrite(m68kram + buffer, 1, count, f);
  if (put != count) FileHandles[slot].failed = 1;
  SetReg(0, int(put));
}

void GemDOS_UnLink() {
  char name[GEMDOS_PATH_MAX], path[GEMDOS_PATH_MAX];
  if (!GemDOS_ReadFileName(name)) return;
  if (!GemDOS_MapName(name, path, true) || GemDOS_UnlinkBeneath(path) != 0) {
    SetReg(0, GEMDOS_EFILNF);
    return;
  }
  SetReg(0, 0);
}

void GemDOS_SFirst() {
  char name[GEMDOS_PATH_MAX], path[GEMDOS_PATH_MAX];
  if (!GemDOS_ReadGameName(GemDOS_StackLong(0), name) ||
      !GemDOS_CreateHardDriveFileName(name, path)) {
    SetReg(0, GEMDOS_EPTHNF);
    return;
  }
  int attr = GemDOS_StackWord(4);
  if (!pDTA) {
    SetReg(0, GEMDOS_EFILNF);
    return;
  }

  pDTA[DTA_OFS_INDEX] = uint8_t(DTAIndex >> 8);
  pDTA[DTA_OFS_INDEX + 1] = uint8_t(DTAIndex);
  do_put_mem_long(pDTA + DTA_OFS_MAGIC, DTA_MAGIC_NUMBER);
  ClearInternalDTA();
  DirSearchEntry* search = &InternalDTAs[DTAIndex];
  search->inUse = 1;

  if (attr & GEMDOS_FILE_ATTRIB_VOLUME_LABEL) {
    memcpy(pDTA + DTA_OFS_NAME, "EMULATED.001", 13);
    SetReg(0, 0);
    return;
  }

  fsfirst_dirname(path, search->searchDir);
  int dirfd = GemDOS_OpenDirBeneath(search->searchDir);
  if (dirfd < 0) {
    SetReg(0, GEMDOS_EPTHNF);
    return;
  }
  struct dirent** list;
  int n = GemDOS_ScanDir(dirfd, &list, alphasort);
  if (n < 0) {
    close(dirfd);
    SetReg(0, GEMDOS_EFILNF);
    return;
  }
  // Only regular files and directories are listed: no link, pipe or device.
  char mask[GEMDOS_PATH_MAX];
  fsfirst_dirmask(path, mask);
  int kept = 0;
  for (int i = 0; i < n; i++) {
    struct stat st;
    if (match(mask, list[i]->d_name) && GemDOS_IsPlainEntry(dirfd, list[i]->d_name, &st))
      list[kept++] = list[i];
    else
      free(list[i]);
  }
  close(dirfd);
  if (kept == 0) {
    free(list);
    SetReg(0, GEMDOS_EFILNF);
    return;
  }
  search->names = list;
  search->nameCount = kept;
  search->nextName = 0;

  GemDOS_FillNextEntry(search);
  DTAIndex = (DTAIndex + 1) % MAX_DTAS_FILES;
}

void GemDOS_SNext() {
  if (!pDTA) {
    SetReg(0, GEMDOS_ENMFIL);
    return;
  }
  if (do_get_mem_long(pDTA + DTA_OFS_MAGIC) != DTA_MAGIC_NUMBER) return;
  GemDOS_FillNextEntry(&InternalDTAs[pDTA[DTA_OFS_INDEX + 1]]);
}
