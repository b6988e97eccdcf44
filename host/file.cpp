// File-name helpers.
#include "host/file.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Copies at most size - 1 bytes and always terminates.
static void File_CopyBounded(char* pszDest, const char* pszSrc, size_t size) {
  size_t n = strlen(pszSrc);
  // Needs size of at least 1: size - 1 is unsigned and would wrap at 0, lifting the limit.
  if (n > size - 1) n = size - 1;
  // memmove, because File_splitpath may be given the source path's own buffer as its name output.
  memmove(pszDest, pszSrc, n);
  pszDest[n] = '\0';
}

void File_CleanFileName(char* pszFileName) {
  size_t len = strlen(pszFileName);
  if (len > 256) {
    pszFileName[255] = '\0';
    return;
  }
  // A lone "/" is kept too, as dropping it would leave an empty path. One call removes one slash:
  // "a//" becomes "a/".
  if (len >= 3 && pszFileName[len - 1] == '/') pszFileName[len - 1] = '\0';
}

const char* File_RemoveFileNameDrive(const char* pszFileName) {
  // The first test keeps an empty string from being read past its end. Whatever character stands
  // before the colon counts as a drive.
  if (pszFileName[0] != '\0' && pszFileName[1] == ':') return pszFileName + 2;
  return pszFileName;
}

void File_AddSlashToEndFileName(char* pszFileName) {
  size_t len = strlen(pszFileName);
  // An empty path stays empty, since a "/" added to it would name the root.
  if (len > 0 && pszFileName[len - 1] != '/') {
    pszFileName[len] = '/';
    pszFileName[len + 1] = '\0';
  }
}

int File_DoesFileNameEndWithSlash(const char* pszFileName) {
  size_t len = strlen(pszFileName);
  return len > 0 && pszFileName[len - 1] == '/';
}

void File_RemoveFileNameTrailingSlashes(char* pszFileName) {
  size_t len = strlen(pszFileName);
  if (len > 2 && pszFileName[len - 1] == '/' && pszFileName[len - 2] == '/')
    pszFileName[len - 1] = '\0';
}

int File_IsRootFileName(const char* pszFileName) {
  return pszFileName[0] == '/';
}

int File_DoesFileExtensionMatch(const char* pszFileName, const char* pszExtension) {
  size_t len = strlen(pszFileName), extLen = strlen(pszExtension);
  // Without this test the pointer below would start before the name.
  if (len < extLen) return 0;
  // "disk.ST" with ".st" compares from offset 7 - 3 = 4, so ".ST" matches.
  return strcasecmp(pszFileName + len - extLen, pszExtension) == 0;
}

int File_FileNameIsZIP(const char* pszFileName) {
  return File_DoesFileExtensionMatch(pszFileName, ".zip");
}
int File_FileNameIsST(const char* pszFileName) {
  return File_DoesFileExtensionMatch(pszFileName, ".st");
}
int File_FileNameIsMSA(const char* pszFileName) {
  return File_DoesFileExtensionMatch(pszFileName, ".msa");
}
int File_FileNameIsSTGZ(const char* pszFileName) {
  return File_DoesFileExtensionMatch(pszFileName, ".st.gz");
}
int File_FileNameIsMSAGZ(const char* pszFileName) {
  return File_DoesFileExtensionMatch(pszFileName, ".msa.gz");
}

int File_Exists(const char* pszFileName) {
  // A file counts as existing only if it opens for reading.
  FILE* f = fopen(pszFileName, "rb");
  if (!f) return 0;
  fclose(f);
  return 1;
}

long File_Length(const char* pszFileName) {
  FILE* f = fopen(pszFileName, "rb");
  if (!f) return -1;
  long len = -1;
  if (fseek(f, 0, SEEK_END) == 0) len = ftell(f);
  fclose(f);
  return len;
}

void File_Delete(const char* pszFileName) {
  remove(pszFileName);
}

void File_splitpath(const char* pszSrcPath, char* pszDir, char* pszName, char* pszExt) {
  const char* slash = strrchr(pszSrcPath, '/');
  if (!slash) {
    File_CopyBounded(pszDir, "./", MAX_FILENAME_LENGTH);
    File_CopyBounded(pszName, pszSrcPath, MAX_FILENAME_LENGTH);
  } else {
    // The + 1 takes the slash along: in "a/b/c.st" it is at 3, so 4 bytes give "a/b/" and the name
    // is "c.st".
    size_t dirLen = size_t(slash - pszSrcPath) + 1;
    if (dirLen > size_t(MAX_FILENAME_LENGTH - 1)) dirLen = MAX_FILENAME_LENGTH - 1;
    memcpy(pszDir, pszSrcPath, dirLen);
    // pszDir must not be the source buffer: this zero would overwrite the first character of the
    // name before it is copied.
    pszDir[dirLen] = '\0';
    File_CopyBounded(pszName, slash + 1, MAX_FILENAME_LENGTH);
  }
  if (pszExt) {
    // A leading "." belongs to the name (".profile" has no extension).
    char* dot = pszName[0] ? strrchr(pszName + 1, '.') : nullptr;
    // Only the last extension is cut: "a.st.gz" gives "a.st" and "gz".
    if (dot) {
      File_CopyBounded(pszExt, dot + 1, MAX_FILENAME_LENGTH);
      *dot = '\0';
    } else {
      pszExt[0] = '\0';
    }
  }
}

void File_makepath(char* pszDestPath, const char* pszDir, const char* pszName, const char* pszExt) {
  char buf[MAX_FILENAME_LENGTH];
  // Must come before the next line, which would index before the start of an empty folder.
  if (!pszDir || !pszDir[0]) pszDir = "./";
  const char* sep = pszDir[strlen(pszDir) - 1] == '/' ? "" : "/";
  const char* dot = "";
  // "st" and ".st" join alike; an empty extension adds no dot, so a name split without one is
  // rejoined unchanged.
  if (!pszExt)
    pszExt = "";
  else if (pszExt[0] != '\0' && pszExt[0] != '.')
    dot = ".";
  // Built in a local buffer so that the destination may be one of the inputs.
  snprintf(buf, sizeof buf, "%s%s%s%s%s", pszDir, sep, pszName ? pszName : "", dot, pszExt);
  memcpy(pszDestPath, buf, strlen(buf) + 1);
}

void File_ShrinkName(char* pszDestFileName, const char* pszSrcFileName, int maxlen) {
  int len = int(strlen(pszSrcFileName));
  if (len < maxlen) {
    memmove(pszDestFileName, pszSrcFileName, size_t(len) + 1);
    return;
  }
  if (maxlen < 3) {
    // No room for "...": keep the start.
    int n = maxlen < 0 ? 0 : maxlen;
    // The text has at least maxlen characters here, so n never reaches past its end.
    memmove(pszDestFileName, pszSrcFileName, size_t(n));
    pszDestFileName[n] = '\0';
    return;
  }
  // head + 3 + tail equals maxlen. For 10: h = 5, head 3, tail 4; for 11: head 4, tail 4. An even
  // limit takes the missing character from the head.
  int h = maxlen / 2;
  int head = (maxlen % 2 == 0) ? h - 2 : h - 1;
  int tail = h - 1;
  // In this order the copy also works in place: the tail lies behind the "..." written.
  memmove(pszDestFileName, pszSrcFileName, size_t(head));
  memcpy(pszDestFileName + head, "...", 3);
  memmove(pszDestFileName + head + 3, pszSrcFileName + len - tail, size_t(tail));
  pszDestFileName[maxlen] = '\0';
}

int File_FindPossibleExtFileName(char* pszFileName, const char* const ppszExts[]) {
  char dir[MAX_FILENAME_LENGTH], name[MAX_FILENAME_LENGTH], ext[MAX_FILENAME_LENGTH];
  char candidate[MAX_FILENAME_LENGTH];
  // The path's own extension is split off only to be replaced: "disk.zip" with "st" tries
  // "disk.st".
  File_splitpath(pszFileName, dir, name, ext);
  for (int i = 0; ppszExts[i]; i++) {
    File_makepath(candidate, dir, name, ppszExts[i]);
    if (File_Exists(candidate)) {
      // The path changes only on success; after a failed search it is still the caller's.
      memcpy(pszFileName, candidate, strlen(candidate) + 1);
      return 1;
    }
  }
  return 0;
}

uint8_t* File_Read(const char* pszFileName, uint8_t* pAddress, long nBufferSize, long* pFileSize,
                   const char* const ppszExts[]) {
  char path[MAX_FILENAME_LENGTH];
  // The extension search rewrites its path, so it works on a copy.
  File_CopyBounded(path, pszFileName, sizeof path);
  FILE* f = fopen(path, "rb");
  if (!f && ppszExts && File_FindPossibleExtFileName(path, ppszExts)) f = fopen(path, "rb");
  if (!f) return nullptr;

  long len = -1;
  if (fseek(f, 0, SEEK_END) == 0) len = ftell(f);
  if (len < 0 || fseek(f, 0, SEEK_SET) != 0 || (pAddress && len > nBufferSize)) {
    fclose(f);
    return nullptr;
  }
  uint8_t* buf = pAddress;
  // The extra byte keeps the request above zero for an empty file, where malloc may return null
  // and look like a failure.
  if (!buf) buf = static_cast<uint8_t*>(malloc(size_t(len) + 1));
  if (!buf) {
    fclose(f);
    return nullptr;
  }
  size_t got = fread(buf, 1, size_t(len), f);
  fclose(f);
  if (got != size_t(len)) {
    // Only a buffer allocated here is freed; the caller's stays theirs, though it may be partly
    // filled.
    if (buf != pAddress) free(buf);
    return nullptr;
  }
  if (pFileSize) *pFileSize = len;
  return buf;
}

int File_Save(const char* pszFileName, const uint8_t* pAddress, long Size, int bQueryOverwrite) {
  // Runs before the open, because "wb" empties an existing file at once.
  if (bQueryOverwrite && File_Exists(pszFileName) && !File_QueryOverwrite(pszFileName)) return 0;
  FILE* f = fopen(pszFileName, "wb");
  if (!f) return 0;
  // A Size of zero or less leaves an empty file, counts as success and never reads pAddress.
  size_t put = Size > 0 ? fwrite(pAddress, 1, size_t(Size), f) : 0;
  // Buffered bytes may only be written out by fclose, so its failure counts as a failed save.
  int closed = fclose(f) == 0;
  return closed && long(put) == (Size > 0 ? Size : 0);
}

int File_QueryOverwrite(const char*) {
  return 1;
}
