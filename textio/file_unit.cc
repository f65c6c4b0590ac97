#include "textio/file_unit.h"

#include <cstdlib>

namespace pavlex {

// Placeholder until named files land.
FileUnit::FileUnit(FileSystem&, Console&, CommandLine&) {}
void FileUnit::openNamed(std::string_view) { std::abort(); }
void FileUnit::closeUnit() { std::abort(); }
void FileUnit::closeQuietly() {}
bool FileUnit::isOpen() const { return false; }
const std::string& FileUnit::name() const { std::abort(); }
const FileIdentity& FileUnit::identity() const { std::abort(); }
ListSource& FileUnit::listSource() { std::abort(); }
void FileUnit::writeRecord(std::string_view) { std::abort(); }

}  // namespace pavlex
