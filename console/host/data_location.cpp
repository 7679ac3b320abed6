#include "console/host/data_location.h"

#include <cstdlib>
#include <system_error>

namespace console::host {

namespace {

bool inside(const std::filesystem::path& path, const std::filesystem::path& directory) {
  auto relative = path.lexically_relative(directory);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<std::filesystem::path> data_directories() {
  if (const char* directory = std::getenv("SEPTET_DATA_DIR"); directory && *directory) {
    return {std::filesystem::path(directory)};
  }
  std::error_code error;
  const auto executable = std::filesystem::canonical("/proc/self/exe", error);
  const auto build_tree = std::filesystem::weakly_canonical(SEPTET_BUILD_DIR, error);
  if (!executable.empty() && !build_tree.empty() && inside(executable, build_tree)) {
    return {std::filesystem::path(SEPTET_BUILD_DATA_DIR)};
  }
  // Installed: beside the executable's bin directory (an install moved to another
  // prefix keeps working), else where the build was configured to install it.
  if (!executable.empty()) {
    const auto beside = executable.parent_path().parent_path() / SEPTET_INSTALLED_DATA_SUBDIR;
    if (std::filesystem::is_directory(beside, error)) return {beside};
  }
  return {std::filesystem::path(SEPTET_INSTALLED_DATA_DIR)};
}

}  // namespace console::host
