#include "output_set.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace tools {

namespace {

bool SameContents(const std::string& path, const std::string& contents) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string old;
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0 && old.size() <= contents.size()) old.append(buf, size_t(n));
  close(fd);
  return n == 0 && old == contents;
}

// Writes the whole of `s` to a new file; errno tells why not.
bool WriteAll(const std::string& path, const std::string& s) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  for (size_t done = 0; done < s.size();) {
    ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      int e = errno;
      close(fd);
      errno = e;
      return false;
    }
    done += size_t(n);
  }
  return close(fd) == 0;
}

// Makes the folders of `path` that are missing, outermost first, and notes them in `made`.
void MakeFolders(const std::string& path, std::vector<std::string>& made) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string dir = path.substr(0, slash);
    if (mkdir(dir.c_str(), 0777) == 0) made.push_back(dir);
  }
}

}  // namespace

void OutputSet::Add(std::string path, std::string contents, bool unlessSame) {
  files_.push_back({std::move(path), std::move(contents), unlessSame});
}

bool OutputSet::Commit() {
  // Past a file-size limit a write fails with EFBIG instead of ending the process, which
  // could then not remove its temporaries.
  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  std::vector<const File*> changed;
  for (const File& f : files_)
    if (!f.unlessSame || !SameContents(f.path, f.contents)) changed.push_back(&f);
  std::vector<std::string> made;
  for (const File* f : changed) MakeFolders(f->path, made);
  bool ok = true;
  for (size_t k = 0; ok && k < changed.size(); k++)
    if (!WriteAll(changed[k]->path + ".tmp", changed[k]->contents)) {
      fprintf(stderr, "%s: cannot write %s: %s\n", tool_.c_str(), changed[k]->path.c_str(), strerror(errno));
      ok = false;
    }
  if (!ok) {
    for (const File* f : changed) unlink((f->path + ".tmp").c_str());
  } else {
    for (size_t k = 0; ok && k < changed.size(); k++)
      if (rename((changed[k]->path + ".tmp").c_str(), changed[k]->path.c_str()) != 0) {
        fprintf(stderr, "%s: cannot rename %s.tmp: %s; removing all the outputs\n", tool_.c_str(),
                changed[k]->path.c_str(), strerror(errno));
        ok = false;
      }
    if (!ok)
      for (const File& f : files_) {
        unlink((f.path + ".tmp").c_str());
        unlink(f.path.c_str());
      }
  }
  if (!ok)  // innermost first; a folder that holds anything else stays
    for (size_t k = made.size(); k-- > 0;) rmdir(made[k].c_str());
  sigaction(SIGXFSZ, &old, nullptr);
  files_.clear();
  return ok;
}

}  // namespace tools
