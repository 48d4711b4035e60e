// quorix-replay: runs a scenario script against the dialog logic and prints its transcript.
#include <fstream>
#include <iostream>

#include "script.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: quorix-replay [FILE]\n";
    return 2;
  }
  if (argc == 2) {
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
      std::cerr << "quorix-replay: cannot open " << argv[1] << '\n';
      return 2;
    }
    return quorix::replay::RunScript(file, std::cout, std::cerr);
  }
  return quorix::replay::RunScript(std::cin, std::cout, std::cerr);
}
