// File-name helpers shared by the file services, the file selector and the keyboard dialog.
// Names are NUL-terminated byte strings with "/" as the separator.
#pragma once
#include <cstdint>

// Size of every path buffer these helpers fill (folder, name, extension, joined path).
constexpr int MAX_FILENAME_LENGTH = 256;

// Cuts a path longer than 256 characters to 255; otherwise drops one trailing "/" from a path
// of 3 or more characters. "./" stays as it is.
void File_CleanFileName(char* pszFileName);
// The path after a leading "X:", else the path itself.
const char* File_RemoveFileNameDrive(const char* pszFileName);
// Appends "/" to a non-empty path that does not end with one; the buffer needs one more byte.
void File_AddSlashToEndFileName(char* pszFileName);
int File_DoesFileNameEndWithSlash(const char* pszFileName);
// A path longer than 2 characters that ends with "//" loses its last "/".
void File_RemoveFileNameTrailingSlashes(char* pszFileName);
int File_IsRootFileName(const char* pszFileName);
// 1 when the name ends with the given ending, ignoring case.
int File_DoesFileExtensionMatch(const char* pszFileName, const char* pszExtension);
int File_FileNameIsZIP(const char* pszFileName);
int File_FileNameIsST(const char* pszFileName);
int File_FileNameIsMSA(const char* pszFileName);
int File_FileNameIsSTGZ(const char* pszFileName);
int File_FileNameIsMSAGZ(const char* pszFileName);

int File_Exists(const char* pszFileName);
// Length in bytes, or -1 when the file does not open.
long File_Length(const char* pszFileName);
void File_Delete(const char* pszFileName);

// Splits a path into folder (up to and including the last "/", "./" when there is none) and
// name; with an extension buffer, the extension after the name's last "." (not its first
// character) is cut off into it. Every output buffer holds MAX_FILENAME_LENGTH bytes.
void File_splitpath(const char* pszSrcPath, char* pszDir, char* pszName, char* pszExt);
// Joins folder ("./" when empty), "/" when needed, name and, when given, extension into a
// buffer of MAX_FILENAME_LENGTH bytes; a longer result is cut.
void File_makepath(char* pszDestPath, const char* pszDir, const char* pszName, const char* pszExt);
// Copies a text shorter than the limit; otherwise replaces its middle with "..." so that the
// result is exactly the limit long. The output needs limit + 1 bytes.
void File_ShrinkName(char* pszDestFileName, const char* pszSrcFileName, int maxlen);
// Tries the path's folder and name with each extension of a list that ends with a null entry;
// the first file that opens replaces the path (a MAX_FILENAME_LENGTH buffer) and gives 1.
int File_FindPossibleExtFileName(char* pszFileName, const char* const ppszExts[]);
// Reads a whole file. With a buffer, the file must fit in its nBufferSize bytes; without one a
// new buffer is allocated (free it with free()). Stores the length in *pFileSize when given.
// Returns the buffer, or null when the file does not open, does not fit or cannot be read.
uint8_t* File_Read(const char* pszFileName, uint8_t* pAddress, long nBufferSize, long* pFileSize,
                   const char* const ppszExts[]);
// Writes the bytes to the file; 1 when all were written.
int File_Save(const char* pszFileName, const uint8_t* pAddress, long Size, int bQueryOverwrite);
int File_QueryOverwrite(const char* pszFileName);
