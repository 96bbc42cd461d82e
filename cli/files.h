// SPDX-License-Identifier: GPL-3.0-or-later
// Files the command line writes (the SVG pages), each written whole: first
// beside its target under another name, then renamed over it, so that a
// failed write or a stopped run never leaves a cut-off file or destroys the
// one that was there.
#pragma once

#include <string>
#include <string_view>

namespace kavelo::cli {

class WholeFile {
  public:
    // Makes the file that will become target: in target's directory, with the
    // permissions target has, or those a new file gets. A target that exists
    // and is not a regular file (/dev/null, a pipe) is written directly.
    // Returns 0 or the errno of what failed.
    int begin(std::string targetName);

    // Writes all of contents, then closes the file. Returns 0 or an errno.
    int write(std::string_view contents);

    // Puts the written file in target's place. Returns 0 or an errno.
    int commit();

    std::string const& target() const { return targetName; }

    // Whether the file is written beside the target and renamed over it:
    // the target is a regular file, or there is none yet.
    bool besideTarget() const { return !partName.empty(); }

    WholeFile() = default;
    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&&) = delete;
    WholeFile(WholeFile const&) = delete;
    // Removes the file beside the target unless it was committed.
    ~WholeFile();

  private:
    std::string targetName;
    std::string partName; // "" when the target is written directly
    int fd = -1;
    bool committed = false;
};

} // namespace kavelo::cli
