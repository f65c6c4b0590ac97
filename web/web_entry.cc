// The program's entry in the page. The page's build compiles app/main.cc
// with its main renamed pavlexMain; this main runs it and ends the process
// with its status through exit(), since the value main returns is lost
// when the run has been suspended for console input.
#include <cstdlib>

int pavlexMain(int argc, char** argv);

int main(int argc, char** argv) { std::exit(pavlexMain(argc, argv)); }
