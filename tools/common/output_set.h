// The outputs of one run of a build tool, committed together: every file is written to a
// temporary beside it, and only when all are complete are they renamed into place. A write
// that fails part way (a full disk, a file-size limit) leaves the previous outputs as they
// were and removes the temporaries; a rename that fails part way removes every output of
// the set, so that a later build never takes new files beside old ones. Folders that the
// paths need are made, and removed again when the set fails.
#pragma once
#include <string>
#include <vector>

namespace tools {

class OutputSet {
 public:
  // `tool` prefixes the messages.
  explicit OutputSet(std::string tool) : tool_(std::move(tool)) {}

  // A file to write. With `unlessSame`, a file that already holds these contents is left
  // alone, so that what depends on it is not rebuilt.
  void Add(std::string path, std::string contents, bool unlessSame = false);

  // Writes and renames them all; false, with a message on standard error, on a failure.
  bool Commit();

 private:
  struct File {
    std::string path, contents;
    bool unlessSame;
  };
  std::string tool_;
  std::vector<File> files_;
};

}  // namespace tools
