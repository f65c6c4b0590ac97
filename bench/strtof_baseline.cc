// The practical limit of a run of PAVLEX on a data file: read the file and
// convert every number on it with the C library, nothing else.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* file = std::fopen(argv[1], "rb");
  if (!file) return 1;
  static char text[1 << 22];
  const std::size_t size = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[size] = '\0';
  float sum = 0;
  long count = 0;
  for (char* p = text;;) {
    char* end;
    const float value = std::strtof(p, &end);
    if (end == p) break;
    sum += value;
    ++count;
    p = end;
  }
  std::printf("%ld values, sum %g\n", count, static_cast<double>(sum));
  return 0;
}
