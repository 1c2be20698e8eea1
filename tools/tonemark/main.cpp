// pinyin-tonemark: reads lines "LETTERS TONE" and prints, one line each, the label the tone
// button shows for those stored letters, or the letters unchanged when nothing matches.
#include <iostream>
#include <sstream>
#include <string>

#include "games/pindu/ToneMark.h"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string letters;
    int tone = 0;
    words >> letters >> tone;
    std::cout << pinyin::pindu::toneMarkLabel(letters, tone) << '\n';
  }
  return 0;
}
