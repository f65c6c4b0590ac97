// A file of the audit's written whole, by the replacement pavlex writes its
// residual file with (textio/output_file.h): the bytes go to a new file
// beside the named one, which takes the name only once they are all written
// and on the disk, so a failure leaves neither a part of the file nor the
// new file behind, and an existing file of that name unchanged; a symbolic
// link keeps pointing at its target, which is replaced, and an earlier
// file's mode, owner and group are kept. The picture and the shifted data
// file are written so.
#ifndef PAVLEX_AUDIT_OUTPUT_REPLACE_FILE_H_
#define PAVLEX_AUDIT_OUTPUT_REPLACE_FILE_H_

#include <string>

namespace pavlex::audit {

// Empty when the file is written, else why not, for a person
// ("'out/fit.png' cannot be written: No such file or directory").
std::string replaceFile(const std::string& path, const std::string& bytes);

// The folder a file of that name is in: "." for a name without a slash,
// "/" for one in the root.
std::string folderOf(const std::string& path);

// "'out/fit.png' cannot be written: " and the reason.
std::string cannotWrite(const std::string& path, const std::string& reason);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_OUTPUT_REPLACE_FILE_H_
