/*
 * Makes a directory with a random name under the system temporary directory, writes and reads
 * whole files in it as raw bytes, and removes the directory with everything in it when the object
 * goes.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace tilecut_test {

temp_dir::temp_dir() {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the name is already taken, so a clash draws another random
  // name; after 100 clashes the constructor throws.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = base / ("tilecut-test-" + std::to_string(seed()));
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("cannot make a temporary directory");
}

temp_dir::~temp_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void temp_dir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::optional<std::string> temp_dir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tilecut_test
